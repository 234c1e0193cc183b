#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TTovraRichHyperText;

// The bookmark dialog: lists the document's bookmarks, adds one at the caret, jumps to one or
// removes one. Every action but Close ends the dialog after its one change.
class TTovraRichfrmBookMarks : public QDialog {
    Q_OBJECT
public:
    static void Execute(TTovraRichHyperText* aHyperText);

    explicit TTovraRichfrmBookMarks(TTovraRichHyperText* aHyperText);

    void FNameEditorChange();
    void FBookMarkListClick();
    void FBookMarkListDblClick();
    void btnNewClick();
    void btnDeleteClick();
    void btnSelectClick();
    void btnCloseClick();

    QLineEdit* FNameEditor = nullptr;
    QListWidget* FBookMarkList = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSelect = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    // Enter adds the typed name while the name has the focus and can be added, otherwise jumps
    // to the listed bookmark.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString selectedName() const;

    TTovraRichHyperText* FHyperText = nullptr;
};
