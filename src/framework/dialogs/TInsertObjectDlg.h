#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// Choices of the insert-object dialog, set before it runs and read after.
constexpr uint32_t IOF_SHOWHELP = 0x00000001;
constexpr uint32_t IOF_SELECTCREATENEW = 0x00000002;
constexpr uint32_t IOF_SELECTCREATEFROMFILE = 0x00000004;
constexpr uint32_t IOF_CHECKLINK = 0x00000008;
constexpr uint32_t IOF_CHECKDISPLAYASICON = 0x00000010;
constexpr uint32_t IOF_CREATENEWOBJECT = 0x00000020;
constexpr uint32_t IOF_CREATEFILEOBJECT = 0x00000040;
constexpr uint32_t IOF_CREATELINKOBJECT = 0x00000080;
constexpr uint32_t IOF_DISABLELINK = 0x00000100;
constexpr uint32_t IOF_VERIFYSERVERSEXIST = 0x00000200;
constexpr uint32_t IOF_DISABLEDISPLAYASICON = 0x00000400;

// What the object dialogs answer.
constexpr uint32_t OLEUI_OK = 1;
constexpr uint32_t OLEUI_CANCEL = 2;

// The request and answer of the insert-object dialog.
struct OLEUIINSERTOBJECT {
    uint32_t dwFlags = 0;
    QString lpszCaption; // empty: "Insert Object"
    QString szFile;      // the file chosen (Create from File)
    uint32_t cchFile = 256;
    QImage hMetaPict;    // the icon picture chosen with Display As Icon
    QString lpszNewType; // the MIME type of the new document chosen (Create New)
    QString lpszNewName; // its name as the list showed it
};

// The dialog: "Create New" with the kinds of document this program can make empty and the
// desktop has an application for (not offered when there are none), "Create from File" with a
// file name, Browse..., Link, and "Display As Icon" with the icon it will show. Each widget's
// objectName names it for tests.
class TInsertObjectDlg : public QDialog {
    Q_OBJECT
public:
    explicit TInsertObjectDlg(OLEUIINSERTOBJECT& request, QWidget* parent = nullptr);

    // Writes the choices back into the request.
    void ReadChoices();

private:
    void UpdateState();
    void Browse();

    OLEUIINSERTOBJECT& FRequest;
    QRadioButton* FCreateNew = nullptr;
    QRadioButton* FCreateFromFile = nullptr;
    QStackedWidget* FPages = nullptr;
    QListWidget* FTypes = nullptr;
    QLineEdit* FFile = nullptr;
    QPushButton* FBrowse = nullptr;
    QCheckBox* FLink = nullptr;
    QCheckBox* FDisplayAsIcon = nullptr;
    QLabel* FIcon = nullptr;
    QLabel* FResult = nullptr;
    QPushButton* FOk = nullptr;
};

// Runs the dialog modally over owner (none: centred on the screen); OLEUI_OK when the person
// chose a file that exists or a kind of new document and confirmed, OLEUI_CANCEL otherwise.
uint32_t OleUIInsertObject(OLEUIINSERTOBJECT& request, QWidget* owner);
