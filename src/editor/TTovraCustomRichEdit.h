#pragma once

#include "editor/TRichEditStrings.h"
#include "editor/TTovraBaseCustomRichEdit.h"
#include "editor/TTovraConversion.h"
#include "editor/TTovraCustomRTFRuler.h"
#include "editor/TTovraCustomRichStorage.h"
#include "editor/TTovraLinkUpdater.h"
#include "editor/TTovraParaAttributes.h"
#include "editor/TTovraRichEditOleCallback.h"
#include "editor/TTovraRichPageMargins.h"
#include "editor/TTovraTextAttributes.h"
#include "editor/TovraUnits.h"
#include "foundation/TTovraRichBaseDialog.h"

#include <QBuffer>
#include <QComboBox>
#include <QMenu>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <vector>

// The rich editor: hosts the text engine's window and exposes it as a component with properties,
// events and operations. Every request reaches the engine through its message surface; every
// notification comes back through Notify.
namespace richedit::objects {
class RichEditOle;
}

class TTovraCustomRichEdit : public TTovraBaseCustomRichEdit {
    Q_OBJECT
public:
    explicit TTovraCustomRichEdit(QWidget* parent = nullptr);
    ~TTovraCustomRichEdit() override;

    // ---- Virtual steps ----
    virtual bool CanPaste();
    // The colour the engine paints behind the text.
    virtual QColor BackgroundColor();
    // Stream steps run by the lines object around saving and loading.
    virtual void BeforeStreamSave(QIODevice& Stream);
    virtual void AfterStreamSave();
    virtual void BeforeStreamLoad(QIODevice& Stream);
    virtual void AfterStreamLoad();

    // ---- Properties ----
    bool AllowObjects() const { return FAllowObjects; }
    void SetAllowObjects(bool value);
    bool AllowInPlace() const { return FAllowInPlace; }
    void SetAllowInPlace(bool value) { FAllowInPlace = value; }
    bool AutoURLDetect();
    void SetAutoURLDetect(bool value);
    bool AutoVerbMenu() const { return FAutoVerbMenu; }
    void SetAutoVerbMenu(bool value) { FAutoVerbMenu = value; }
    bool CanRedo();
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool value);
    bool HideScrollBars() const { return FHideScrollBars; }
    void SetHideScrollBars(bool value);
    TTovraRichLangOptions LanguageOptions();
    void SetLanguageOptions(TTovraRichLangOptions value);
    // The stream format of Lines and the engine's text mode; a change re-creates the window.
    bool PlainText() const { return FRichEditStrings->PlainText(); }
    void SetPlainText(bool value);
    // The document's lines; assigning a string list loads its text (Rich Text Format code gives
    // formatted text).
    TRichEditStrings* Lines() const { return FRichEditStrings.get(); }
    void SetLines(const TStrings* value);
    // The conversion class Lines uses while it has no converter of its own.
    TTovraConversionClass DefaultConverter() const { return FDefaultConverter; }
    void SetDefaultConverter(TTovraConversionClass value) { FDefaultConverter = value; }
    // The document as Rich Text Format code (as plain text when PlainText is set). Reading
    // runs the save steps and so raises OnAfterSave; writing replaces the document.
    QString RTFText();
    void SetRTFText(const QString& value);
    TTovraRedoUndoType NextUndoAction();
    TTovraRedoUndoType NextRedoAction();
    TTovraRichSelectionType SelectionType();
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value);
    int32_t UndoLimit() const { return FUndoLimit; }
    void SetUndoLimit(int32_t value);
    int32_t Version() const;
    TTovraZoom Zoom();
    void SetZoom(TTovraZoom value);
    // X the 1-based column and Y the 1-based line of SelStart.
    QPoint CursorPos();
    TTovraRichTypographyOptions TypographyOptions();
    void SetTypographyOptions(TTovraRichTypographyOptions value);
    int32_t TopLineIndex();
    void SetTopLineIndex(int32_t value);
    TTovraUnits Measurement() const { return FMeasurement; }
    // Converts PageMargins and PageRect into the new unit.
    void SetMeasurement(TTovraUnits value);
    bool AcceptDropFiles() const { return FAcceptDropFiles; }
    void SetAcceptDropFiles(bool value);
    bool ProtectLinks() const { return FProtectLinks; }
    void SetProtectLinks(bool value) { FProtectLinks = value; }
    // Whether an attempt to change protected text is allowed when no handler decides otherwise.
    bool DefaultProtect() const { return FDefaultProtect; }
    void SetDefaultProtect(bool value) { FDefaultProtect = value; }
    // ---- Pages and printing ----
    // The text laid out at the window's width, or at the printed page's text width.
    TTovraRichEditMode Mode() const { return FRichEditMode; }
    void SetMode(TTovraRichEditMode value);
    // The person's page margins, in Measurement.
    TTovraRichPageMargins& PageMargins() const { return *FPageMargins; }
    void SetPageMargins(const TTovraRichPageMargins& value) { FPageMargins->Assign(&value); }
    // An explicit page rectangle for printing (all 0: the printer's page).
    TTovraRichPageMargins& PageRect() const { return *FPageRect; }
    // The text column in printer-support mode, in screen pixels.
    int32_t PrinterPageWidth() const { return FPrinterPageWidth; }
    // The engine's format rectangle (all 0 without a window).
    richedit::RECT GetEditRect();
    // The format rectangle where its text lies in the window: moved left by the text's
    // horizontal scroll. The ruler measures from it.
    richedit::RECT VisibleEditRect();

    // ---- The ruler ----
    // Whether a ruler lies over the top of the text area; switching re-creates the window so
    // that the text moves below the ruler or back up.
    bool ShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool value);
    // The ruler while one is shown (none without a registered ruler class).
    TTovraCustomRTFRuler* Ruler() const { return FRuler.data(); }
    void SetRuler(TTovraCustomRTFRuler* value) { FRuler = value; }
    // The ruler's events, read from and written into the ruler; without a ruler a read gives
    // none and a write is dropped.
    TTovraRTFRulerEvent OnRulerTabCreate() const;
    void SetOnRulerTabCreate(TTovraRTFRulerEvent value);
    TTovraRTFRulerEvent OnRulerTabChange() const;
    void SetOnRulerTabChange(TTovraRTFRulerEvent value);
    TTovraRTFRulerEvent OnRulerTabDestroy() const;
    void SetOnRulerTabDestroy(TTovraRTFRulerEvent value);
    TTovraRTFRulerEvent OnRulerFirstIdentChange() const;
    void SetOnRulerFirstIdentChange(TTovraRTFRulerEvent value);
    TTovraRTFRulerEvent OnRulerLeftIdentChange() const;
    void SetOnRulerLeftIdentChange(TTovraRTFRulerEvent value);
    TTovraRTFRulerEvent OnRulerRightIdentChange() const;
    void SetOnRulerRightIdentChange(TTovraRTFRulerEvent value);
    // Where the ruler goes, in the editor's coordinates: the left, top and right edges of the
    // text area (the engine window's client area). Untouched without a ruler.
    void GetRulerPosition(richedit::RECT& Rect);
    // Moves the ruler to GetRulerPosition, keeping its height.
    void SetRulerPosition();
    // Gives the ruler the page margins in points (printer-support mode) or none.
    void UpdateRulerMargins();
    // The class of ruler ShowRuler creates; the ruler components register theirs.
    using TTovraRulerFactory = TTovraCustomRTFRuler* (*)(TTovraCustomRichEdit* aOwner);
    static void RegisterRulerClass(TTovraRulerFactory factory);
    // Prints the whole document as one job titled Caption (or the file name of Title).
    virtual void Print(const QString& Caption);
    // Formats the page that starts at LastChar for the printer (or, without one, for a page of
    // 4676 x 6744 pixels of PrintTo) and draws it on PrintTo; LastChar becomes the start of the
    // next page or -1 after the last. Answers the area used, in points.
    virtual QRect Preview(QPainter& PrintTo, bool Render, int32_t& LastChar);
    // Draws the text from LastChar into BMP at its size; LastChar as for Preview.
    void Render(QImage& BMP, int32_t& LastChar);
    // Draws the text from LastChar into BMP, sized to fit the text within Wd x Hg pixels (at
    // most MaxWidth x MaxHeight), leaving room for scroll bars the caller would need.
    void Render(QImage& BMP, int32_t Wd, int32_t Hg, int32_t MaxWidth, int32_t MaxHeight,
                int32_t VSB_Width, int32_t HSB_Height, int32_t& LastChar,
                TTovraSmoothingType Smoothing);
    // Runs the page setup dialog on PageMargins; true when the person confirmed.
    bool PagePropertiesDialog();
    // Shows the print preview; true when the person chose to print from it. The preview window
    // lives with the printing components, which register it here.
    bool PreviewDialog();
    // A dialog of a layer above the editor, run on this editor.
    using TTovraEditorDialogRunner = bool (*)(TTovraCustomRichEdit* aRichEdit);
    using TTovraPreviewDialogRunner = TTovraEditorDialogRunner;
    static void RegisterPreviewDialog(TTovraPreviewDialogRunner runner);
    // The date and time dialog (true when it inserted a line) and the statistics window. Their
    // dialogs live in a layer above the editor and make themselves known here; without them
    // these do nothing and answer false.
    bool InsertDateTimeDialog();
    void StatisticsDialog();
    // The character map (true when it inserted its text).
    bool InsertCharDialog();
    static void RegisterInsertCharDialog(TTovraEditorDialogRunner runner);
    static void RegisterInsertDateTimeDialog(TTovraEditorDialogRunner runner);
    static void RegisterStatisticsDialog(TTovraEditorDialogRunner runner);

    // ---- Rich storage ----
    // The storage whose item this editor shows, and the item's index. Writing either loads the
    // item's text when the editor is bound; every change of the storage loads it again. Edits
    // are never written back to the item.
    TTovraCustomRichStorage* RichStorage() const {
        return FStorageLink ? FStorageLink->Sender() : nullptr;
    }
    void SetRichStorage(TTovraCustomRichStorage* value);
    int32_t RichStorageItem() const { return FRichStorageItem; }
    void SetRichStorageItem(int32_t value);
    // Whether RichStorage is set and RichStorageItem names one of its items.
    bool StorageBound() const;
    // The editor's stored form: RichStorageItem, and Lines unless the editor shows a storage
    // item. Reading also takes the older "RichStorageIndex".
    void WriteProperties(TWriter& Writer) const;
    void ReadProperties(const TReader& Reader);

    // ---- HTML ----
    // Appends the document to aStream as a simple HTML page in UTF-8; the editor's own text,
    // selection and undo history stay as they are.
    void SaveToStreamAsHTML(QIODevice& aStream);

    // ---- Dialogs ----
    // Where the editor's dialogs are placed.
    TTovraRichDialogPosition DlgPosition() const { return FDlgPosition; }
    void SetDlgPosition(TTovraRichDialogPosition value) { FDlgPosition = value; }
    const TNotifyEvent& OnDlgCustomize() const { return FOnCustomize; }
    void SetOnDlgCustomize(TNotifyEvent value) { FOnCustomize = std::move(value); }
    const TNotifyEvent& OnDlgInit() const { return FOnDlgInit; }
    void SetOnDlgInit(TNotifyEvent value) { FOnDlgInit = std::move(value); }
    const TNotifyEvent& OnDlgAfterShow() const { return FOnDlgAfterShow; }
    void SetOnDlgAfterShow(TNotifyEvent value) { FOnDlgAfterShow = std::move(value); }
    // Places a dialog form by DlgPosition, then calls OnDlgCustomize with it.
    void PrepareDialog(QWidget* dlg);
    // Gives a dialog component the centring options of DlgPosition and OnDlgCustomize, then
    // calls OnDlgInit with it.
    void PrepareDialog(TTovraRichBaseDialog* dlg);
    // The window the desktop's dialogs take as their parent: the editor, the main window, or
    // none (the dialog is placed by the desktop).
    QWidget* DialogParentHandle();

    // True from the start of a window destruction until the end of the next window creation.
    bool RecreateInProcess() const { return FRecreateInProcess; }

    // The character formats of the selection, of the word at the caret and of new text, and
    // the paragraph format of the selected paragraphs. The setters copy the given object's
    // values into the editor's own object.
    TTovraTextAttributes& SelAttributes() const { return *FSelAttributes; }
    void SetSelAttributes(const TTovraTextAttributes& value) { FSelAttributes->Assign(&value); }
    TTovraTextAttributes& WordAttributes() const { return *FWordAttributes; }
    void SetWordAttributes(const TTovraTextAttributes& value) { FWordAttributes->Assign(&value); }
    TTovraTextAttributes& DefAttributes() const { return *FDefAttributes; }
    void SetDefAttributes(const TTovraTextAttributes& value) { FDefAttributes->Assign(&value); }
    TTovraParaAttributes& Paragraph() const { return *FParagraph; }

    // Setting the selection's length scrolls the caret into view.
    void SetSelLength(int32_t value) override;
    QString SelText() override;
    // The caret as a point: X the offset in its line, Y the line, both from 0.
    QPoint CaretPos();
    void SetCaretPos(const QPoint& value);

    // The engine's interface to its embedded objects, while the window exists.
    richedit::objects::RichEditOle* RichEditOle() const { return FRichEditOle; }

    // ---- Pictures ----
    // Inserts a copy of aBitmap at the selection as a static picture; a picture wider than the
    // text is shrunk to the text width, keeping its aspect. Nothing for an absent or empty
    // bitmap or without the engine's object interface.
    void InsertBitmap(const QImage* aBitmap);
    // Inserts a picture in any format Qt reads (PNG, JPEG, GIF, BMP, SVG, WebP ... as far as
    // its image plugins go) as a bitmap of its image. Nothing for absent or empty data; data
    // that is no readable picture raises EConvertError.
    void InsertGraphic(const QByteArray* aGraphic);

    // ---- Object dialogs ----
    // Runs the insert-object dialog and inserts the file chosen there at the selection as an
    // embedded object (shown as its picture or as an icon with its name), selected afterwards.
    // False without showing anything in a read-only editor or without the engine's object
    // interface; false when cancelled. A file that cannot be read raises EOleError.
    bool InsertObjectDialog();
    // Inserts a file as an embedded object at the selection and selects it, as the
    // insert-object dialog does; false when the engine refuses it.
    bool InsertObjectFromFile(const QString& FileName, bool AsIcon);
    // Inserts an empty document of a kind the program makes (Create New: a MIME type of
    // NewDocumentKinds) as an embedded file, selects it and opens it with the desktop's
    // application (its "Open" verb); false when the engine refuses it. The object stays in the
    // document, one undo step, even when the application then fails to start.
    bool InsertNewObject(const QString& MimeType, bool AsIcon);
    // Inserts a link to a file (the file stays where it is; the document keeps its path and its
    // picture as it is now) at the selection and selects it; false when the engine refuses it,
    // EOleError when the file cannot be read.
    bool InsertObjectLink(const QString& FileName, bool AsIcon);
    // Runs the object-properties dialog on the selected object; its view page switches the
    // object between its content and an icon (one undoable change). False unless the selection
    // is exactly one object that is not active in place, and when cancelled.
    bool ObjectPropertiesDialog();
    // Runs the paste-special dialog with the ways to paste the clipboard offers (an embedded
    // object, rich text, rich text without objects, unformatted text, a picture) and pastes
    // the one chosen. False when nothing can be pasted and when cancelled.
    bool PasteSpecialDialog();
    // An object of this editor becomes active with its own interface (true) or gives it back
    // (false): the editor becomes, or stops being, its form's active object control. Errors on
    // the way are shown, never passed on.
    void SetUIActive(bool Active);
    // The engine's object callback of this editor.
    TTovraRichEditOleCallback* OleCallback() const { return FCallback.get(); }
    // Reads the file at path into the link object at cp (same place; a new source or the
    // file's new contents) as one undoable change, shown as the link was shown and updated as
    // it was; with onlyWhenChanged nothing happens when the file shows the same. An error to
    // show (the link keeps what it had), or an empty string.
    QString UpdateLinkAt(int32_t cp, const QString& path, bool onlyWhenChanged);
    // Reads the files of the document's automatic links again (after the document was opened).
    void UpdateAutomaticLinks();
    // Sets the page margins to those the document asks for, side by side (what it does not
    // state stays as it was).
    void TakeDocumentMargins();

    // ---- Context menu ----
    // The application's menu; none lets the editor show its own (ShowDefaultPopup).
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* value) { FPopupMenu = value; }
    bool ShowDefaultPopup() const { return FShowDefaultPopup; }
    void SetShowDefaultPopup(bool value) { FShowDefaultPopup = value; }
    // The menu for the current selection: the application's or the built-in one, with the
    // selected object's properties entry and verb submenu added for this showing only.
    QMenu* GetPopupMenu();
    // Raised before a context menu shows; setting Handled shows none.
    using TContextPopupEvent = std::function<void(QObject* Sender, QPoint MousePos, bool& Handled)>;
    void SetOnContextPopup(TContextPopupEvent value) { FOnContextPopup = std::move(value); }
    // The built-in menu's entries are actions of a layer above the editor, which makes them
    // known here.
    using TTovraPopupBuilder = void (*)(TTovraCustomRichEdit* aRichEdit, QMenu* aMenu);
    static void RegisterDefaultPopupBuilder(TTovraPopupBuilder builder);
    // The verb menu of the last menu request (for tests): none when the selection is no object.
    QMenu* PopupVerbMenu() const { return FPopupVerbMenu.get(); }
    // Shows the context menu for a point in the editor's client area; a point with a negative
    // x (the menu key) shows it at the selection start. Answers whether a menu was shown.
    bool ContextPopup(QPoint MousePos);
    // A verb of the selected object, as its menu item runs it: raises EOleError when it fails.
    void VerbClick(int32_t Verb);
    void PropertiesClick();
    // Runs a verb on the selected object (0 opens it); the object layer registers how.
    using TTovraVerbRunner = bool (*)(TTovraCustomRichEdit* aRichEdit, int32_t Verb);
    static void RegisterVerbRunner(TTovraVerbRunner runner);

    // ---- Events ----
    const TNotifyEvent& OnSelectionChange() const { return FOnSelChange; }
    void SetOnSelectionChange(TNotifyEvent value) { FOnSelChange = std::move(value); }
    void SetOnResizeRequest(TRichEditResizeEvent value) { FOnResizeRequest = std::move(value); }
    void SetOnProtectChange(TRichEditProtectChange value) { FOnProtectChange = std::move(value); }
    void SetOnSaveClipboard(TRichEditSaveClipboard value) { FOnSaveClipboard = std::move(value); }
    void SetOnURLClick(TTovraRichURLClickEvent value) { FOnURLClick = std::move(value); }
    void SetOnLinkClick(TTovraRichURLClickEvent value) { FOnLinkClick = std::move(value); }
    void SetOnLinkMouseMove(TTovraLinkMouseMoveEvent value) { FOnLinkMouseMove = std::move(value); }
    void SetOnDropFile(TTovraRichDropFileEvent value) { FOnDropFile = std::move(value); }
    void SetOnVScroll(TNotifyEvent value) { FOnVScroll = std::move(value); }
    void SetOnHScroll(TNotifyEvent value) { FOnHScroll = std::move(value); }
    const TTovraRichHandleEvent& OnAfterSave() const { return FOnAfterSave; }
    void SetOnAfterSave(TTovraRichHandleEvent value) { FOnAfterSave = std::move(value); }
    void SetOnBeforeSave(TNotifyEvent value) { FOnBeforeSave = std::move(value); }
    // Raised after each printed page; the handler may show progress and cancel the job.
    void SetOnPrintProgress(TTovraPrintProgressEvent value) { FOnPrintProgress = std::move(value); }

    // ---- Operations ----
    int32_t FindTextExt(const QString& SearchStr, int32_t StartPos, int32_t Length,
                        TTovraSearchTypes Options);
    int32_t ReplaceTextExt(const QString& SearchStr, const QString& ReplaceStr, int32_t StartPos,
                           int32_t Len, TTovraSearchTypes Options);
    void Clear();
    QString GetTextRange(int32_t StartPos, int32_t EndPos);
    // Copies at most BufSize characters of the selected text; answers the number copied.
    int32_t GetSelTextBuf(QString& Buffer, int32_t BufSize);
    void Redo();
    void Undo();
    void SetSelRange(int32_t SelStart, int32_t SelLength);
    void ScrollByLines(int32_t delta);
    void SynchronizeLines(TTovraCustomRichEdit* aControl);
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void UpdateOleHostNames();
    void CloseOleObjects();
    // The plain-text paste: the clipboard's text without its formatting.
    void PastePlainText();
    // One stream-out of the document (or the selection) straight into aStream, without a
    // converter; the engine's error is not examined.
    void CopyToStream(QIODevice& aStream, bool aSelection, bool aPlainText, bool aObjects,
                      bool aPlainRtf);
    // One stream-in from aStream's position, replacing the document (or the selection),
    // without a converter; the engine's error is not examined.
    void PasteFromStream(QIODevice& aStream, bool aSelection, bool aPlainText, bool aPlainRtf);
    // Registers a conversion class for a file extension (given without its dot) for every
    // editor; a later registration of an extension wins over earlier ones.
    static void RegisterConversionFormat(const QString& AExtension,
                                         TTovraConversionClass AConversionClass);

    // ---- Notification handling ----
    void DoSelectionChange();
    bool DoProtectChange(int32_t StartPos, int32_t EndPos);
    bool DoSaveClipboard(int32_t NumObjects, int32_t NumChars);
    void DoRequestResize(QRect& Rect);
    void DoURLClick(const QString& text, TMouseButton Button);
    void DoLinkClick(const QString& text, TMouseButton Button);
    bool DoDropFile(const QString& FileName);
    // The selection chain's hooks: refresh registered combo boxes and the ruler from the
    // selection.
    void UpdateCombos();
    void UpdateRulerIndents();
    void RegisterCombo(QComboBox* combo);
    void UnRegisterCombo(QComboBox* combo);

    // ---- Steps the engine window runs first (see TTovraRichEditWindow) ----
    bool WindowKeyDown(QKeyEvent* e);
    void WindowPaste();
    void WindowRButtonUp(const QPoint& pos);
    bool WindowDropFiles(const QStringList& paths);
    void WindowContextMenu(const QPoint& pos);
    void WindowResized();

signals:
    // The selection or the caret moved (with the OnSelectionChange event).
    void SelectionChanged();
    // A context menu is asked for at a screen point (the right button or the menu key).
    void ContextPopupRequested(const QPoint& globalPos);
    // The text changed in a batch of changes of Lines (told once, when the batch ends).
    void TextChanged();

protected:
    int32_t DoFindText(const QString& SearchStr, int32_t StartPos, int32_t Length,
                       TTovraSearchTypes Options) override;
    int32_t DoReplaceText(const QString& SearchStr, const QString& ReplaceStr, int32_t StartPos,
                          int32_t Len, TTovraSearchTypes Options) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Change() override;
    intptr_t WMNotify(richedit::NMHDR& header) override;
    void ColorChanged() override;
    // The control's font becomes the format of new text.
    void FontChanged() override;
    void ApplyWindowStyle() override;
    bool KeepScrollBars() const override { return !FHideScrollBars; }
    // Computes the format rectangle from the mode, the margins and the printer, and sends it.
    virtual void SetEditRect();
    // The change notification of PageMargins.
    void PageMarginsChanged();
    // Reads the printer's text width (screen pixels) into W and raises M to its unprintable
    // edges; only in printer-support mode.
    void ReadPrinterPage(int32_t& W, TTovraRichPageMargins& M);
    // A change of the reading direction sets the selection's paragraph alignment from
    // Alignment.
    void changeEvent(QEvent* e) override;

private:
    void handleLink(const richedit::ENLINK& link);
    void ReloadFromStorage();
    void StorageReleased();
    void applyAlignment();
    void connectScrollEvents();
    void hoverCountdown();
    bool windowAndVersion(int atLeast);

    std::vector<QPointer<QComboBox>> FCombos;
    bool FAllowObjects = true;
    bool FAllowInPlace = true;
    bool FAutoURLDetect = false;
    bool FAutoVerbMenu = true;
    bool FShowDefaultPopup = true;
    QPointer<QMenu> FPopupMenu;
    std::unique_ptr<QMenu> FDefaultPopup;
    std::unique_ptr<QMenu> FPopupVerbMenu;
    TContextPopupEvent FOnContextPopup;
    bool FHideSelection = true;
    bool FHideScrollBars = true;
    TTovraRichLangOptions FLangOptions{rlAutoFont};
    TTovraConversionClass FDefaultConverter = TTovraConversionClass::Of<TTovraConversion>();
    std::unique_ptr<QBuffer> FMemStream;
    std::unique_ptr<TTovraParaAttributes> FParagraph;
    std::unique_ptr<TRichEditStrings> FRichEditStrings = std::make_unique<TRichEditStrings>(this);
    QString FTitle;
    richedit::objects::RichEditOle* FRichEditOle = nullptr;
    std::unique_ptr<TTovraRichEditOleCallback> FCallback;
    // Follows the files of automatic links while the document is open.
    QPointer<TTovraLinkUpdater> FLinkUpdater;
    int32_t FUndoLimit = 100;
    TTovraZoom FZoom = 0;
    std::unique_ptr<TTovraTextAttributes> FSelAttributes;
    std::unique_ptr<TTovraTextAttributes> FWordAttributes;
    std::unique_ptr<TTovraTextAttributes> FDefAttributes;
    // The control's font was set: every new window takes it as the format of new text.
    bool FFontAssigned = false;
    bool FDefaultProtect = false;
    TTovraUnits FMeasurement = unPoints;
    bool FRecreateInProcess = false;
    bool FTextEmpty = false;

    TNotifyEvent FOnSelChange;
    TRichEditResizeEvent FOnResizeRequest;
    TRichEditProtectChange FOnProtectChange;
    TRichEditSaveClipboard FOnSaveClipboard;
    TTovraRichURLClickEvent FOnURLClick;
    TTovraRichURLClickEvent FOnLinkClick;
    bool FAcceptDropFiles = true;
    TNotifyEvent FOnVScroll;
    TNotifyEvent FOnHScroll;
    TTovraRichDropFileEvent FOnDropFile;
    TTovraLinkMouseMoveEvent FOnLinkMouseMove;
    QString FInMousePosURL;
    int32_t FInMousePosURLc = 0;
    TTovraRichHandleEvent FOnAfterSave;
    TNotifyEvent FOnBeforeSave;
    bool FProtectLinks = true;
    TTovraRichDialogPosition FDlgPosition = rdpOwner;
    TTovraPrintProgressEvent FOnPrintProgress;
    std::unique_ptr<TTovraRichPageMargins> FPageRect;
    std::unique_ptr<TTovraRichPageMargins> FPageMargins;
    std::unique_ptr<TTovraRichPageMargins> FTempMargins;
    int32_t FPrinterPageWidth = 672;
    TTovraRichEditMode FRichEditMode = edModeAppOnly;
    // The printed text width in twips, in printer-support mode (0 when unknown).
    int32_t FPrinterTextTwips = 0;
    TNotifyEvent FOnCustomize;
    TNotifyEvent FOnDlgInit;
    TNotifyEvent FOnDlgAfterShow;
    QPointer<TTovraCustomRTFRuler> FRuler;
    bool FShowRuler = false;
    bool FInRulerPosition = false;
    std::unique_ptr<TTovraRTFChangeLink> FStorageLink;
    int32_t FRichStorageItem = -1;
};
