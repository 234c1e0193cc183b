#pragma once

#include "framework/TColor.h"

#include <QMainWindow>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPainter;
class QToolBar;
class QToolButton;
class TAction;
class TActionList;
class TImageList;
class TOwnerDrawMenu;
class TTovraRichEdit;
class TTovraRichEditAction;
class TTovraRichEditBaseEditAction;
class TTovraRichEditCopy;
class TTovraRichEditCut;
class TTovraRichEditDelete;
class TTovraRichEditFind;
class TTovraRichEditIndent;
class TTovraRichEditInsertChar;
class TTovraRichEditInsertObject;
class TTovraRichEditInsertDateTime;
class TTovraRichEditLoad;
class TTovraRichEditNew;
class TTovraRichEditNumbering;
class TTovraRichEditParaAlign;
class TTovraRichEditParagraph;
class TTovraRichEditPrint;
class TTovraRichEditPreview;
class TTovraRichEditPaste;
class TTovraRichEditPasteSpecial;
class TTovraRichEditRedo;
class TTovraRichEditReplace;
class TTovraRichEditSave;
class TTovraRichEditSaveAs;
class TTovraRichEditSelectAll;
class TTovraRichEditStatistics;
class TTovraRichEditTextBold;
class TTovraRichEditTextItalic;
class TTovraRichEditTextSubscript;
class TTovraRichEditTextSuperscript;
class TTovraRichEditTextAttributes;
class TTovraRichFontComboBox;
class TTovraRichFontSizeComboBox;
class TTovraRichEditTextUnderline;
class TTovraRichEditUndo;
class TTovraRichEditUnindent;
class TTableEditAction;

// The program's main window: one editor under two tool bars, the main menu, the colour menu and
// the status bar with the line and column and the modified state. The document's file name is
// in the caption; replacing the document or closing asks to save changes first. Every command is
// an action of the action list alToolbar, shown by the menus and tool bars.
class TfrmTovraRichDialogForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmTovraRichDialogForm(QWidget* parent = nullptr);
    ~TfrmTovraRichDialogForm() override;

    TTovraRichEdit* TovraRichEdit() const { return FTovraRichEdit; }
    // The three status panels: line and column, the modified state, and one left empty.
    QLabel* StatusPanel(int index) const { return FPanels[index]; }
    const QString& FileName() const { return FFileName; }
    QAction* WordWrapItem() const { return FvwWordWrap; }
    QAction* MeasurementItem(int index) const { return FMeasurementItems[index]; }
    QAction* PrinterSupportItem() const { return FmnuPrinterSupport; }
    QAction* AppOnlyItem() const { return FmnuAppOnly; }
    QAction* RulerItem() const { return FvwRuler; }
    QToolBar* Toolbar() const { return FToolbar; }
    QToolBar* FormatBar() const { return FFormatBar; }
    TActionList* alToolbar() const { return FalToolbar; }
    TImageList* ImageList() const { return FImageList; }
    TOwnerDrawMenu* mnuColors() const { return FmnuColors; }
    QToolButton* ColorButton() const { return FColorButton; }
    // The format bar's font name and size boxes.
    TTovraRichFontComboBox* TovraRichFontComboBox1() const { return FTovraRichFontComboBox1; }
    TTovraRichFontSizeComboBox* fsc() const { return Ffsc; }
    // An action of alToolbar by its name ("actNew", "actTextBold" ...), or none.
    TAction* Action(const QString& name) const;
    // A top-level menu by its title without the accelerator ("File", "Edit" ...), or none.
    QMenu* Menu(const QString& title) const;

    // Runs the start-up: the View ticks, the caption, and the file named on the command line.
    void FormCreate(const QStringList& arguments);

    // Whether the document may be replaced or closed: asks to save a modified document.
    bool CheckSave();
    void OpenFile(const QString& path);
    void SetFileName(const QString& name);

    // The handlers of the menu items and actions.
    void OnactionClick(QAction* item);
    void actTabsExecute(QObject* Sender);
    void OnViewClick(QAction* item);
    void actNewAllowExecute(QObject* Sender, bool& Allow);
    void actAfterExecute(QObject* Sender);
    void actSaveUnknownFilename(QObject* Sender, QObject* Target, bool& Saved);
    void mnuColorClick(QAction* item);
    void mnuColorDrawItem(QAction* Sender, QPainter& ACanvas, const QRect& ARect, bool Selected);

protected:
    void closeEvent(QCloseEvent* e) override;
    QMenu* createPopupMenu() override;

private:
    void TovraRichEditSelectionChange();
    void TovraRichEditChange();
    void TovraRichEditDropFile(const QString& fileName, bool& accept);
    void TovraRichEditPrintProgress(int32_t page, bool& cancel);
    void vwWordWrapClick();
    void Measurement1Click(QAction* item);
    void ModeClick(QAction* item);

    void buildImages();
    void buildActions();
    void buildToolbars();
    void buildMenus();
    void buildColorMenu();
    QString documentFolder() const;
    // Runs an action's command on the editor itself (not on whichever control has the focus),
    // showing an error it raises in a message box; answers false after an error.
    bool executeOnEditor(TTovraRichEditAction* action);
    // Says, without stopping the person, when part of the document just opened could not be
    // read (and so will not be saved).
    void tellUnreadableContent();

    TTovraRichEdit* FTovraRichEdit = nullptr; // a child of this window
    QLabel* FPanels[3] = {};
    QAction* FvwWordWrap = nullptr;
    QAction* FMeasurementItems[3] = {};
    QAction* FmnuPrinterSupport = nullptr;
    QAction* FmnuAppOnly = nullptr;
    QAction* FvwToolbar = nullptr;
    QAction* FvwFormatBar = nullptr;
    QAction* FvwStatusBar = nullptr;
    QAction* FvwRuler = nullptr;
    QToolBar* FToolbar = nullptr;
    QToolBar* FFormatBar = nullptr;
    QToolButton* FColorButton = nullptr;
    TTovraRichFontComboBox* FTovraRichFontComboBox1 = nullptr;
    TTovraRichFontSizeComboBox* Ffsc = nullptr;
    TImageList* FImageList = nullptr;
    TActionList* FalToolbar = nullptr;
    TOwnerDrawMenu* FmnuColors = nullptr;
    QString FFileName;
    class QProgressDialog* FPrintProgress = nullptr; // while a job prints

    TTovraRichEditNew* actNew = nullptr;
    TTovraRichEditLoad* actLoad = nullptr;
    TTovraRichEditSave* actSave = nullptr;
    TTovraRichEditSaveAs* actSaveAs = nullptr;
    TTovraRichEditPrint* actPrint = nullptr;
    TTovraRichEditPrint* actPrintDialog = nullptr;
    TTovraRichEditPreview* actPreview = nullptr;
    TTovraRichEditFind* actFind = nullptr;
    TTovraRichEditCut* actCut = nullptr;
    TTovraRichEditCopy* actCopy = nullptr;
    TTovraRichEditPaste* actPaste = nullptr;
    TTovraRichEditPasteSpecial* actPasteSpecial = nullptr;
    TTovraRichEditUndo* actUndo = nullptr;
    TTovraRichEditRedo* actRedo = nullptr;
    TTovraRichEditTextBold* actTextBold = nullptr;
    TTovraRichEditTextItalic* actTextItalic = nullptr;
    TTovraRichEditTextUnderline* actTextUnderline = nullptr;
    TTovraRichEditTextSubscript* actTextSubscript = nullptr;
    TTovraRichEditTextSuperscript* actTextSuperscript = nullptr;
    TTovraRichEditTextAttributes* actTextAttributes = nullptr;
    TTovraRichEditParaAlign* actParaAlign1 = nullptr;
    TTovraRichEditParaAlign* actParaAlign2 = nullptr;
    TTovraRichEditParaAlign* actParaAlign3 = nullptr;
    TTovraRichEditNumbering* actNumbering1 = nullptr;
    TTovraRichEditNumbering* actNumbering2 = nullptr;
    TTovraRichEditIndent* actIndent = nullptr;
    TTovraRichEditUnindent* actUnindent = nullptr;
    TTovraRichEditSelectAll* actSelectAll = nullptr;
    TTovraRichEditDelete* actDelete = nullptr;
    TTovraRichEditReplace* actReplace = nullptr;
    TTovraRichEditBaseEditAction* actMenuColors = nullptr;
    TTovraRichEditParagraph* actParagraph = nullptr;
    TTovraRichEditBaseEditAction* actTabs = nullptr;
    TTovraRichEditInsertDateTime* actInsertDateTime = nullptr;
    TTovraRichEditStatistics* actStatistics = nullptr;
    TTovraRichEditInsertChar* actInsertChar = nullptr;
    TTovraRichEditInsertObject* actInsertObject = nullptr;
    // The Table menu's commands.
    TTableEditAction* actTableInsertRowAbove = nullptr;
    TTableEditAction* actTableInsertRowBelow = nullptr;
    TTableEditAction* actTableInsertColumnLeft = nullptr;
    TTableEditAction* actTableInsertColumnRight = nullptr;
    TTableEditAction* actTableDeleteRows = nullptr;
    TTableEditAction* actTableDeleteColumns = nullptr;
};
