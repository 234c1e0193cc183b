#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// The date and time form: the current date and time written in several ways, one per line; the
// chosen line is what the dialog component inserts.
class TfrmTovraRichInsertDateTimeDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTovraRichInsertDateTimeDlg(QWidget* parent = nullptr);

    // Fills the list with the current date and time by each pattern of aList, or by the
    // built-in patterns when aList is empty; a text already listed is not listed again.
    void AddItems(const QStringList& aList);
    // The built-in patterns, "" standing for a format of the locale (see builtInText).
    static const QStringList& BuiltInPatterns();

    void ListBoxClick();
    void ListBoxDblClick();

    QLabel* AvailableFormatsLabel = nullptr;
    QListWidget* ListBox = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

private:
    void addText(const QString& text);
};
