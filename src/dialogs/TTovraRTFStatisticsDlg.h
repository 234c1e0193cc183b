#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TTovraCustomRichEdit;

// The text statistics window: pages, words, characters without and with spaces, paragraphs and
// lines of the whole document, counted once when it opens.
class TTovraRTFStatisticsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTovraRTFStatisticsDlg(QWidget* parent = nullptr);

    // Counts aValue's document into the value labels; nothing without an editor.
    void ProcessEditor(TTovraCustomRichEdit* aValue);

    // The counts of a plain text as the window shows them.
    struct TextCounts {
        int64_t words = 0;
        int64_t characters = 0; // without spaces
        int64_t blanks = 0;     // spaces and tabs
        int64_t paragraphs = 1;
    };
    static TextCounts CountText(const QString& text);

    QLabel* lbPages = nullptr;
    QLabel* lbWords = nullptr;
    QLabel* lbChars1 = nullptr;
    QLabel* lbChars2 = nullptr;
    QLabel* lbPara = nullptr;
    QLabel* lbLines = nullptr;
    QPushButton* btnClose = nullptr;
};

// Makes the editors' InsertDateTimeDialog and StatisticsDialog show these dialogs.
void RegisterInsertDialogs();
