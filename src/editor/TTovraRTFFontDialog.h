#pragma once

#include "editor/TTovraTextAttributes.h"
#include "framework/TColor.h"

#include <QObject>
#include <QPointer>
#include <QString>

class TFontDialogWindow;
class TTovraCustomRichEdit;
struct TFontDlgHookMessage;

// The font dialog of a character attribute object: font, style, size, strike-out and colour,
// and the rich-text effects of the dialog template "TOVRAFONTEDITORDLG" (underline and
// subscript style, background colour, Disabled, Hidden, Revised, Link).
//
// The dialog opens with the attributes of the text; an attribute that differs over a selection
// opens without a choice (empty field, no list entry, a check box neither on nor off). OK writes
// only what the person changed, as one undo step, so that the attributes nobody touched keep
// their values run by run.
class TTovraRTFFontDialog : public QObject {
    Q_OBJECT
public:
    explicit TTovraRTFFontDialog(QObject* AOwner = nullptr);
    ~TTovraRTFFontDialog() override;

    TTovraCustomRichEdit* RichEdit() const { return FRichEdit; }
    void SetRichEdit(TTovraCustomRichEdit* value) { FRichEdit = value; }
    TTovraAttributeType AttributeType() const { return FAttributeType; }
    void SetAttributeType(TTovraAttributeType value) { FAttributeType = value; }
    // The dialog template's name; empty shows the plain font dialog.
    QString Template() const { return FTemplate; }
    void SetTemplate(const QString& value) { FTemplate = value; }

    // The attribute object AttributeType selects. Raises "You must specify 'RichEdit'
    // property!" without an editor.
    TTovraTextAttributes& TextAttributes() const;

    // Shows the dialog; true when the person pressed OK (and the changes are written).
    virtual bool Execute();

private:
    bool FontDialogHook(TFontDialogWindow& dialog, const TFontDlgHookMessage& message);
    bool FontDialogInit(TFontDialogWindow& dialog, const TFontDlgHookMessage& message);
    static void CenterFontDialog(TFontDialogWindow& dialog);
    void drawBackColorItem(TFontDialogWindow& dialog, const TFontDlgHookMessage& message) const;
    void updateSample(TFontDialogWindow& dialog) const;
    // Whether the attribute has one value over the whole text the dialog edits.
    bool consistent(TTovraConsistentAttribute attribute) const;
    void writeChanges(const struct TChooseFont& data);

    bool FDisabled = false;
    bool FLink = false;
    bool FRevised = false;
    bool FHidden = false;
    QPointer<TTovraCustomRichEdit> FRichEdit;
    TTovraAttributeType FAttributeType = atDefaultText;
    TTovraRichSubscriptStyle FSubscriptStyle = TTovraRichSubscriptStyle::ssNone;
    TTovraUnderlineType FUnderlineType = utNone;
    TColor FBkColor = clNone;
    QString FTemplate;

    // What the dialog opened with, and which of the template's values the person changed.
    struct TInitial {
        QString Name;
        uint8_t Charset = 0;
        int32_t Size = 0;
        bool Bold = false;
        bool Italic = false;
        bool StrikeOut = false;
        TColor Color = clWindowText;
        bool Disabled = false;
        bool Link = false;
        bool Revised = false;
        bool Hidden = false;
        TTovraUnderlineType UnderlineType = utNone;
        bool UnderlineKnown = true;
        TTovraRichSubscriptStyle SubscriptStyle = TTovraRichSubscriptStyle::ssNone;
        TColor BkColor = clWindow;
    } FInitial;
    TTovraConsistentAttributes FConsistent;
    bool FAllConsistent = true;
    TTovraConsistentAttributes FChanged;
};

// The font dialog whose Execute is running, or none.
TTovraRTFFontDialog* ActiveRTFFontDialog();
