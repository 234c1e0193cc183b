#pragma once

#include "framework/TColor.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QPainter;
class QWidget;

// Flags of the font dialog request, with the values the platform documents.
constexpr uint32_t CF_SCREENFONTS = 0x00000001;
constexpr uint32_t CF_PRINTERFONTS = 0x00000002;
constexpr uint32_t CF_SHOWHELP = 0x00000004;
constexpr uint32_t CF_ENABLEHOOK = 0x00000008;
constexpr uint32_t CF_ENABLETEMPLATE = 0x00000010;
constexpr uint32_t CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr uint32_t CF_EFFECTS = 0x00000100;
constexpr uint32_t CF_APPLY = 0x00000200;
constexpr uint32_t CF_TTONLY = 0x00040000;
// In: show no initial choice in the list (the selection mixes several). Out: the person chose
// nothing there.
constexpr uint32_t CF_NOFACESEL = 0x00080000;
constexpr uint32_t CF_NOSTYLESEL = 0x00100000;
constexpr uint32_t CF_NOSIZESEL = 0x00200000;

// The dialog's control ids (those of the platform's font dialog).
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int kFontDlgStrikeOut = 1040;
constexpr int kFontDlgUnderline = 1041;
constexpr int kFontDlgEffectsGroup = 1072;
constexpr int kFontDlgSampleGroup = 1073;
constexpr int kFontDlgApply = 1026;
constexpr int kFontDlgHelp = 1038;
constexpr int kFontDlgSample = 1092;
constexpr int kFontDlgFaceList = 1136;
constexpr int kFontDlgStyleList = 1137;
constexpr int kFontDlgSizeList = 1138;
constexpr int kFontDlgColorList = 1139;
constexpr int kFontDlgScriptList = 1140;

// Notification codes of a command message: a button click, a list's selection change.
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;

// The font as the dialog takes and gives it. The height is a character height in screen
// pixels, negative; weight 400 is normal and 700 bold.
struct TLogFont {
    int32_t lfHeight = 0;
    int32_t lfWeight = 400;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    uint8_t lfCharSet = 1;
    QString lfFaceName;
};

// The decorations the live sample shows beyond the font: underline kind (the engine's underline
// codes: 0 none, 1 single, 2 words, 3 double, 4 dotted, 5 dash, 6 dash-dot, 7 dash-dot-dot,
// 8 wave, 9 thick), background colour (clNone for none) and raised or lowered text.
struct TFontSampleDecoration {
    int Underline = 0;
    TColor BackColor = clNone;
    // -1 lowered (subscript), 0 normal, 1 raised (superscript).
    int Position = 0;
};

class TFontDialogWindow;

// What the dialog tells its hook.
enum class TFontDlgMessage {
    InitDialog, // the controls exist and hold the request's values; nothing is shown yet
    Command,    // a control's notification: Id and Code (BN_CLICKED, CBN_SELCHANGE)
    DrawItem,   // an owner-drawn list's item: Id, Painter, ItemRect, ItemIndex, Selected
};

struct TFontDlgHookMessage {
    TFontDlgMessage Message = TFontDlgMessage::InitDialog;
    int Id = 0;
    int Code = 0;
    QPainter* Painter = nullptr;
    QRect ItemRect;
    int ItemIndex = -1;
    bool Selected = false;
    // The item is drawn in the closed list's selection field rather than in its pop-up.
    bool ComboBoxEdit = false;
};

// Answers true when the hook handled the message; the dialog then does nothing more with it.
using TFontDlgHookProc =
    std::function<bool(TFontDialogWindow& dialog, const TFontDlgHookMessage& message)>;

// The request and answer of the font dialog.
struct TChooseFont {
    uint32_t lStructSize = 60;
    QWidget* hwndOwner = nullptr;
    TLogFont LogFont;
    // Out: the size in tenths of a point.
    int32_t iPointSize = 0;
    uint32_t Flags = 0;
    TColor rgbColors = clBlack;
    TFontDlgHookProc lpfnHook;
    // With CF_ENABLETEMPLATE: the template whose controls the dialog shows. The dialog knows
    // "TOVRAFONTEDITORDLG", which replaces the underline check box by lists of underline and
    // subscript styles and adds a background colour list and the Disabled, Hidden, Revised and
    // Link check boxes (ids 1000-1004, 1141-1143).
    QString lpTemplateName;

    // Strike-out, underline and colour without an initial choice (in), or left without one by
    // the person (out), like the CF_NO...SEL flags.
    bool NoStrikeOutSel = false;
    bool NoUnderlineSel = false;
    bool NoColorSel = false;
};

// The template of the rich-text font editor and the ids of its own controls.
inline const QString kFontEditorTemplate = QStringLiteral("TOVRAFONTEDITORDLG");
constexpr int kFontEditorBkColorLabel = 1000;
constexpr int kFontEditorDisabled = 1001;
constexpr int kFontEditorHidden = 1002;
constexpr int kFontEditorRevised = 1003;
constexpr int kFontEditorLink = 1004;
constexpr int kFontEditorBkColorList = 1141;
constexpr int kFontEditorUnderlineList = 1142;
constexpr int kFontEditorSubscriptList = 1143;

// The font dialog window: the installed fonts' names, styles and sizes in lists with an edit
// field above each, the effects, the text colour, a live sample and the scripts of the font.
// Accepting it writes the choices back into the request.
class TFontDialogWindow : public QDialog {
    Q_OBJECT
public:
    TFontDialogWindow(TChooseFont& data, QWidget* parent);
    ~TFontDialogWindow() override;

    // The control of an id, or null.
    QWidget* DlgItem(int id) const;
    // The extra decorations the sample shows; the hook sets them as lists change.
    void SetSampleDecoration(const TFontSampleDecoration& value);
    TFontSampleDecoration SampleDecoration() const;
    // The font the sample shows now (face, style and size as chosen so far).
    QFont SampleFont() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

// Shows the font dialog; answers whether the person confirmed it (then data holds the choices).
// Without a display it answers false.
bool ChooseFont(TChooseFont& data);

// The dialog window, built with data and initialised (the hook has seen InitDialog) but not
// shown: for tests and screenshots.
std::unique_ptr<TFontDialogWindow> CreateFontDialog(TChooseFont& data, QWidget* parent = nullptr);

// Answers in place of a person; an empty hook restores the dialog.
using TChooseFontHook = std::function<bool(TChooseFont& data)>;
TChooseFontHook SetChooseFontHook(TChooseFontHook hook);

class ScopedChooseFontHook {
public:
    explicit ScopedChooseFontHook(TChooseFontHook hook)
        : FPrevious(SetChooseFontHook(std::move(hook))) {}
    ~ScopedChooseFontHook() { SetChooseFontHook(std::move(FPrevious)); }
    ScopedChooseFontHook(const ScopedChooseFontHook&) = delete;
    ScopedChooseFontHook& operator=(const ScopedChooseFontHook&) = delete;

private:
    TChooseFontHook FPrevious;
};
