#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TTovraRichHyperText;

// The link dialog: makes the selected text a link to a web address or to a bookmark, or
// changes or removes the link under the caret, through the hypertext engine.
class TTovraRichfrmLinkDialog : public QDialog {
    Q_OBJECT
public:
    // Runs the dialog; false without showing it when there is neither a selection nor a link at
    // the caret, and false when it was cancelled.
    static bool Execute(TTovraRichHyperText* aHyperText);

    explicit TTovraRichfrmLinkDialog(TTovraRichHyperText* aHyperText);

    void FormShow();
    void btnOKClick();
    void btnDeleteClick();
    void btnCancelClick();
    void LINKAddressChange();
    // Whether the internal-link page is the active one.
    bool InternalLink() const;

    QTabWidget* pcLinkType = nullptr;
    QWidget* tabURL = nullptr;
    QLineEdit* URLAddress = nullptr;
    QWidget* tabLink = nullptr;
    QComboBox* LINKAddress = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString activeAddress() const;

    TTovraRichHyperText* FHyperText = nullptr;
    QString FOldLink;
};
