/*
 * Runs the main window's life cycle and its handling of the document. The constructor registers
 * the editor's dialogs and helpers, creates the editor and the three status panels, builds the
 * images, actions, colour menu, tool bars and menus, and then sizes and centres the window.
 * FormCreate must follow to set the View ticks from the editor and to open a file named on the
 * command line. Dropping a file, closing, and the New and Open actions all pass through CheckSave,
 * which may run the Save action on the editor. Editor events keep panel 0 (line and column) and
 * panel 1 (modified) current. Print progress appears in a progress dialog that is created on
 * demand and deleted when a negative page arrives.
 */
#include "TfrmTovraRichDialogForm.h"

#include "ProgramIcons.h"
#include "actions/TTovraRichEditFileActions.h"
#include "actions/TTovraRichEditPopupActions.h"
#include "dialogs/TTovraRTFStatisticsDlg.h"
#include "dialogs/TTovraRichCharmapDialog.h"
#include "dialogs/TTovraRichfrmParagraph.h"
#include "editor/TRichEditStrings.h"
#include "editor/TTovraRichEdit.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/MessageBoxes.h"
#include "framework/TAction.h"
#include "framework/TActionList.h"
#include "framework/TApplication.h"
#include "framework/TovraException.h"
#include "objects/TTovraObjectOpener.h"
#include "printing/TTovraRichfrmPrintPreview.h"
#include "ruler/TTovraRTFRuler.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString kTitle = QStringLiteral("TovraRichEdit Demo");
const QString kUntitled = QStringLiteral("Untitled");

// A status panel of a fixed width.
QLabel* makePanel(QStatusBar* bar, int width, Qt::Alignment alignment) {
    auto* panel = new QLabel(bar); // the status bar owns it
    panel->setFixedWidth(width);
    panel->setAlignment(alignment | Qt::AlignVCenter);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    bar->addWidget(panel);
    return panel;
}

} // namespace

TfrmTovraRichDialogForm::TfrmTovraRichDialogForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmTovraRichDialogForm"));
    setWindowIcon(ProgramIcon());
    setMinimumSize(640, 300);
    // The first window created becomes the application's main form; the destructor clears it again
    // only while it is still this window.
    if (!TApplication::MainForm())
        TApplication::SetMainForm(this);
    RegisterPrintPreview();
    RegisterParagraphDialogs();
    RegisterInsertDialogs();
    RegisterCharmapDialog();
    RegisterRuler();
    RegisterEditorPopupActions();
    RegisterObjectVerbs();

    FTovraRichEdit = new TTovraRichEdit(this); // the window owns its editor
    FTovraRichEdit->setObjectName(QStringLiteral("TovraRichEdit"));
    FTovraRichEdit->SetAutoURLDetect(true);
    FTovraRichEdit->SetBorderStyle(bsNone);
    FTovraRichEdit->SetDlgPosition(rdpMainForm);
    FTovraRichEdit->SetMode(edModePrinterSupport);
    QFont editorFont(QStringLiteral("Segoe UI"));
    editorFont.setPixelSize(13);
    FTovraRichEdit->SetFont(editorFont);
    FTovraRichEdit->SetHideScrollBars(false);
    FTovraRichEdit->SetScrollBars(ssBoth);
    FTovraRichEdit->SetShowRuler(true);
    // Each editor callback forwards to a private handler and ignores the sender argument.
    FTovraRichEdit->SetOnChange([this](QObject*) { TovraRichEditChange(); });
    FTovraRichEdit->SetOnSelectionChange([this](QObject*) { TovraRichEditSelectionChange(); });
    FTovraRichEdit->SetOnDropFile([this](QObject*, const QString& name, bool& accept) {
        TovraRichEditDropFile(name, accept);
    });
    FTovraRichEdit->SetOnPrintProgress(
        [this](QObject*, int32_t page, bool& cancel) { TovraRichEditPrintProgress(page, cancel); });
    setCentralWidget(FTovraRichEdit);

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    // Widths are in pixels; the third panel is never written by this window.
    FPanels[0] = makePanel(bar, 70, Qt::AlignHCenter);
    FPanels[1] = makePanel(bar, 70, Qt::AlignHCenter);
    FPanels[2] = makePanel(bar, 50, Qt::AlignLeft);

    // The order matters: actions take their pictures from the image list, the tool bars hand the
    // colour menu to the colour button, and the menus use the actions.
    buildImages();
    buildActions();
    buildColorMenu();
    buildToolbars();
    buildMenus();

    // The client area is 810 x 536, centred on the screen.
    resize(810, 536 + menuBar()->sizeHint().height() + FToolbar->sizeHint().height() +
                    FFormatBar->sizeHint().height() + bar->sizeHint().height());
    // Without a primary screen the window falls back to a fixed position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // For example, an available area centred at (960, 520) with an 810 x 620 window puts the
        // top-left corner at (555, 210).
        move(area.center() - QPoint(width() / 2, height() / 2));
    } else {
        move(272, 182);
    }
    FTovraRichEdit->setFocus();
}

TfrmTovraRichDialogForm::~TfrmTovraRichDialogForm() {
    if (TApplication::MainForm() == this)
        TApplication::SetMainForm(nullptr);
}

QString TfrmTovraRichDialogForm::documentFolder() const {
    // Serves as the starting folder for both the Open and the Save As dialogs.
    return QCoreApplication::applicationDirPath();
}

void TfrmTovraRichDialogForm::FormCreate(const QStringList& arguments) {
    // Copies the editor's current settings into the View menu ticks, because buildMenus creates
    // those items unticked.
    FvwWordWrap->setChecked(FTovraRichEdit->WordWrap());
    (FTovraRichEdit->Mode() == edModePrinterSupport ? FmnuPrinterSupport : FmnuAppOnly)
        ->setChecked(true);
    // Ticks the measurement item whose data equals the editor's unit; if none matches, no item is
    // ticked.
    for (QAction* item : FMeasurementItems)
        if (item->data().toInt() == int(FTovraRichEdit->Measurement())) {
            item->setChecked(true);
            break;
        }
    actSaveAs->SetInitialDir(documentFolder());
    actLoad->SetInitialDir(documentFolder());
    // Starts with the Untitled caption; SetFileName leaves the editor's Title alone for that name.
    SetFileName(kUntitled);
    // Only the first argument is used, and only when it is non-empty; OpenFile ignores a path that
    // is not an existing file.
    if (!arguments.isEmpty() && !arguments.first().isEmpty())
        OpenFile(arguments.first());
}

// ---- The document ----

void TfrmTovraRichDialogForm::SetFileName(const QString& name) {
    FFileName = name;
    // Only the name part appears, so "docs/a.rtf" gives the caption "TovraRichEdit Demo -
    // [a.rtf]".
    setWindowTitle(QStringLiteral("%1 - [%2]").arg(kTitle, QFileInfo(name).fileName()));
    // The editor's Title is where Save writes: it keeps the full path.
    if (name != kUntitled)
        FTovraRichEdit->SetTitle(name);
    TovraRichEditChange();
}

void TfrmTovraRichDialogForm::OpenFile(const QString& path) {
    const QFileInfo info(path);
    // A missing path or a directory is ignored silently, and the current document stays as it is.
    if (!info.exists() || !info.isFile())
        return;
    const QString fullPath = info.absoluteFilePath();
    try {
        // On a load error the message is shown and the file name and modified state stay as they
        // were.
        FTovraRichEdit->Lines()->LoadFromFile(fullPath);
    } catch (const ETovraError& error) {
        MessageDlg(error.Message(), mtError, {mbOK}, this);
        return;
    }
    FFileName = fullPath;
    // A document that has just been loaded starts unmodified, so the following change call clears
    // panel 1.
    FTovraRichEdit->SetModified(false);
    TovraRichEditChange();
    SetFileName(FFileName);
    tellUnreadableContent();
}

void TfrmTovraRichDialogForm::tellUnreadableContent() {
    // There is nothing to report without an editor handle, or when the engine counted no
    // unreadable groups.
    if (!FTovraRichEdit->HandleAllocated() ||
        FTovraRichEdit->Engine()->document().unreadableGroups() == 0)
        return;
    const QString text =
        QStringLiteral("Some content of this document could not be read and will not be saved");
    // The same text stays 15 seconds in the status bar, next to the box.
    statusBar()->showMessage(text, 15000);
    auto* box = new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(), text,
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("UnreadableContent"));
    // The modeless box deletes itself when it is closed, so no pointer to it is kept.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show(); // the person reads on; the box goes with OK
}

bool TfrmTovraRichDialogForm::executeOnEditor(TTovraRichEditAction* action) {
    try {
        // Targets the editor directly; any std::exception is shown to the person and leads to a
        // false result.
        action->ExecuteTarget(FTovraRichEdit);
        return true;
    } catch (const std::exception& error) {
        ShowErrorMessage(error, this);
    }
    return false;
}

bool TfrmTovraRichDialogForm::CheckSave() {
    // An unmodified document can always be replaced.
    if (!FTovraRichEdit->Modified())
        return true;
    QString prompt = QStringLiteral("Save changes");
    // Prefers the window's file name and falls back to the editor's Title; after FormCreate the
    // prompt reads "Save changes to Untitled?".
    const QString name = FFileName.isEmpty() ? FTovraRichEdit->Title() : FFileName;
    if (!name.isEmpty())
        prompt = QStringLiteral("%1 to %2?").arg(prompt, name);
    switch (MessageDlg(prompt, mtConfirmation, mbYesNoCancel, this)) {
    // Yes allows replacing only when the Save action ran without error and reports that it saved.
    case mrYes:
        // The document is saved whatever control has the focus.
        return executeOnEditor(actSave) && actSave->Saved();
    case mrNo:
        return true;
    // Cancel, or any other answer, keeps the document open.
    default:
        return false;
    }
}

void TfrmTovraRichDialogForm::closeEvent(QCloseEvent* e) {
    // Ignoring the event keeps the window open when the person cancels or saving does not
    // complete.
    if (CheckSave())
        e->accept();
    else
        e->ignore();
}

// ---- The editor's events ----

void TfrmTovraRichDialogForm::TovraRichEditSelectionChange() {
    // Shows y before x as "line: column", for example "12: 5".
    const QPoint at = FTovraRichEdit->CursorPos();
    FPanels[0]->setText(QStringLiteral("%1: %2").arg(at.y()).arg(at.x()));
    TovraRichEditChange();
}

void TfrmTovraRichDialogForm::TovraRichEditChange() {
    // Panel 1 reads "Modified" or is left empty.
    FPanels[1]->setText(FTovraRichEdit->Modified() ? QStringLiteral("Modified") : QString());
}

void TfrmTovraRichDialogForm::TovraRichEditDropFile(const QString& fileName, bool& accept) {
    accept = false; // the window stays where it is
    // The dropped file replaces the document only after the save check passes.
    if (CheckSave())
        OpenFile(fileName);
}

void TfrmTovraRichDialogForm::TovraRichEditPrintProgress(int32_t page, bool& cancel) {
    // A negative page ends the job: the dialog is deleted and the pointer reset, so the next job
    // creates a new one.
    if (page < 0) {
        delete FPrintProgress;
        FPrintProgress = nullptr;
        return;
    }
    if (!FPrintProgress) {
        // Shown only when the job takes a while; Cancel drops it.
        FPrintProgress = new QProgressDialog(this);
        FPrintProgress->setObjectName(QStringLiteral("PrintProgress"));
        FPrintProgress->setWindowTitle(QStringLiteral("Print"));
        FPrintProgress->setWindowModality(Qt::WindowModal);
        // A range of 0 to 0 shows a busy indicator instead of a percentage.
        FPrintProgress->setRange(0, 0);
        FPrintProgress->setMinimumDuration(700);
    }
    FPrintProgress->setLabelText(QStringLiteral("Printing page %1...").arg(page));
    // Calling setValue lets the dialog time its minimum duration and appear once 700 ms have
    // passed.
    FPrintProgress->setValue(0);
    // Processing events keeps the dialog responsive, so a Cancel click is seen before this handler
    // returns.
    QCoreApplication::processEvents();
    // Passes a Cancel click back to the caller through the out parameter.
    cancel = FPrintProgress->wasCanceled();
}

// ---- View ----

void TfrmTovraRichDialogForm::vwWordWrapClick() {
    // Keeps the caret at the same character offset across the change of word wrap.
    const int32_t selStart = FTovraRichEdit->SelStart();
    FTovraRichEdit->SetWordWrap(FvwWordWrap->isChecked());
    TovraRichEditChange();
    FTovraRichEdit->SetSelStart(selStart);
}

void TfrmTovraRichDialogForm::Measurement1Click(QAction* item) {
    // The action group also keeps the three units exclusive.
    item->setChecked(true);
    // The item's data holds the TTovraUnits value stored in buildMenus.
    FTovraRichEdit->SetMeasurement(TTovraUnits(item->data().toInt()));
}

void TfrmTovraRichDialogForm::ModeClick(QAction* item) {
    // Any item other than AppOnly selects printer support.
    FTovraRichEdit->SetMode(item == FmnuAppOnly ? edModeAppOnly : edModePrinterSupport);
    item->setChecked(true);
}

// Every View switch calls this handler, so it re-reads all four ticks instead of checking which
// item was clicked.
void TfrmTovraRichDialogForm::OnViewClick(QAction*) {
    // The items are checkable: the click has toggled the tick already.
    FToolbar->setVisible(FvwToolbar->isChecked());
    FFormatBar->setVisible(FvwFormatBar->isChecked());
    statusBar()->setVisible(FvwStatusBar->isChecked());
    FTovraRichEdit->SetShowRuler(FvwRuler->isChecked());
}

QMenu* TfrmTovraRichDialogForm::createPopupMenu() {
    // The tool bars' own menu offers the View menu's switches, so both stay in step.
    auto* menu = new QMenu(this);
    // The caller owns and deletes the returned menu; the shared actions remain owned by the View
    // menu.
    menu->addAction(FvwToolbar);
    menu->addAction(FvwFormatBar);
    menu->addAction(FvwStatusBar);
    menu->addAction(FvwRuler);
    return menu;
}
