#pragma once

#include "editor/TTovraCustomRichEdit.h"
#include "foundation/TTovraRichBaseDialog.h"

#include <QPointer>

#include <cstdint>

// The character map component: runs the character map on FontName and inserts the collected
// text at the bound editor's caret in that font, as one undo step; with RestoreFont typing then
// goes on in the font the caret had. It keeps the font and the text between runs.
class TTovraRichCharmapDialog : public TTovraRichBaseDialog {
    Q_OBJECT
public:
    explicit TTovraRichCharmapDialog(QObject* AOwner = nullptr);

    bool Execute(QWidget* AOwner, int X, int Y) override;

    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& value) { FFontName = value; }
    uint8_t FontCharSet() const { return FFontCharSet; }
    void SetFontCharSet(uint8_t value) { FFontCharSet = value; }
    TTovraCustomRichEdit* RichEditControl() const { return FControl; }
    void SetRichEditControl(TTovraCustomRichEdit* value) { FControl = value; }
    bool RestoreFont() const { return FRestoreFont; }
    void SetRestoreFont(bool value) { FRestoreFont = value; }
    const QString& InsertText() const { return FInsertText; }

    // The font the map opens on: FontName when this machine has it, or else the bound editor's
    // font at the caret, or the desktop's font.
    QString OpeningFont() const;

private:
    QString FFontName = QStringLiteral("WingDings");
    uint8_t FFontCharSet = 1;
    QPointer<TTovraCustomRichEdit> FControl;
    QString FInsertText;
    bool FRestoreFont = true;
};

// Makes the editors' InsertCharDialog show the character map.
void RegisterCharmapDialog();
