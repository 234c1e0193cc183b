#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TCharTable;
class TTovraRichFontComboBox;

// The character map form: a font, the grid of its characters, the character under the pointer
// (or the selected one) enlarged with its code, and the edit that collects the characters to
// insert, shown in the grid's font.
class TfrmTovraRTFCharmapDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTovraRTFCharmapDialog(QWidget* parent = nullptr);

    QString InsertText() const;
    QString FontName() const;
    // The chosen character set's value, 1 (the default set) when none is chosen.
    uint8_t CharSet() const;
    // Selects the character set with that value (none when it is not listed).
    void SetCharSet(uint8_t value);

    // The font or character set changed: the grid starts again at its top.
    void cbFontChange();

    QLabel* lblFont = nullptr;
    QLabel* lblCharSet = nullptr;
    QComboBox* cbCharSet = nullptr;
    TTovraRichFontComboBox* cbFont = nullptr;
    TCharTable* CharTable = nullptr;
    QScrollBar* ScrollBar = nullptr;
    QWidget* CharZoom = nullptr;
    QLineEdit* edSelChar = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

private:
    void appendCharacter(char32_t code);
};
