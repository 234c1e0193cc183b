#pragma once

#include "dialogs/TTovraRichCustomComboBox.h"

#include <QIcon>

#include <cstdint>

// Where a font box takes its fonts from.
enum TTovraRichFontDevice : uint8_t { fdScreen, fdPrinter, fdBoth };

// The installed font names, sorted, each with a glyph that tells outline fonts from the
// printer's own; with DisplayFont the open list shows each name in its own face (symbol fonts
// excepted). Bound to an editor it shows the selection's font and sets the font it is given.
//
// A document may name a font this machine lacks ("Calibri"): the text then draws with the face
// fontconfig substitutes, and the box still shows the document's name.
class TTovraRichFontComboBox : public TTovraRichCustomComboBox {
    Q_OBJECT
public:
    explicit TTovraRichFontComboBox(QWidget* parent = nullptr);

    TTovraRichFontDevice Device() const { return FDevice; }
    void SetDevice(TTovraRichFontDevice value);
    // The name shown: the chosen entry's, or the missing font's name the box was given.
    QString FontName() const;
    // Chooses the entry of that name (ignoring case) and reports the change; a name that is
    // installed but not listed leaves no entry and an empty text.
    void SetFontName(const QString& value);
    bool DisplayFont() const { return FDisplayFont; }
    void SetDisplayFont(bool value);
    bool TrueTypeOnly() const { return FTrueTypeOnly; }
    void SetTrueTypeOnly(bool value);
    bool HideAtPrefixedFonts() const { return FHideAtPrefixedFonts; }
    void SetHideAtPrefixedFonts(bool value);
    // Refills the list.
    void Initialize();

    // The entry's tag: font type bits in the low word, character set in the high word.
    static uint32_t ItemTag(uint32_t fontType, uint8_t charSet) {
        return fontType | (uint32_t(charSet) << 16);
    }

    void ApplyToEditor() override;
    void UpdateFromEditor() override;

    const QIcon& TrueTypeBMP() const { return FTrueTypeBMP; }
    const QIcon& DeviceBMP() const { return FDeviceBMP; }

signals:
    // The chosen font changed (not while the box updates itself).
    void OnChange();

protected:
    virtual void FillList();
    void RefreshFontList();
    void Change();
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HandleNeeded();

    QIcon FTrueTypeBMP;
    QIcon FDeviceBMP;
    TTovraRichFontDevice FDevice = fdScreen;
    bool FTrueTypeOnly = false;
    bool FUpdate = false;
    bool FDisplayFont = false;
    bool FHideAtPrefixedFonts = false;
    bool FFilled = false;
    // A document's font name that no installed font carries, shown without an entry.
    QString FMissingName;
};
