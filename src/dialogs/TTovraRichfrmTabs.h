#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TTovraCustomRichEdit;
class TTovraParaAttributes;

// The tab stops dialog: a working list of tab positions, whole numbers in the editor's unit,
// added with Set and removed with Delete or Delete All; OK writes the whole list to the selected
// paragraphs.
class TTovraRichfrmTabs : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxTabs = 32;

    // Runs the dialog on aParagraph; true when OK wrote the positions.
    static bool Execute(TTovraParaAttributes& aParagraph, TTovraCustomRichEdit* aRichEdit);

    explicit TTovraRichfrmTabs(QWidget* aOwner = nullptr);

    // Inserts value before the first listed position that is larger (equal ones are kept).
    void InsertTabSorted(int32_t value);
    void UpdateTabButtons();
    void btnSetClick();
    void btnDeleteClick();
    void btnDeleteAllClick();
    void ListBoxClick();
    // The positions listed, in list order.
    std::vector<int32_t> Positions() const;

    QLabel* labTabPosition = nullptr;
    QLineEdit* MaskEdit = nullptr;
    QListWidget* ListBox = nullptr;
    QPushButton* btnSet = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnDeleteAll = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The listed line whose text is the edit's, or -1.
    int lineOfEdit() const;
    // Enter anywhere in the form: Set while the edit has the focus and Set is possible,
    // otherwise OK.
    void enterPressed();
};
