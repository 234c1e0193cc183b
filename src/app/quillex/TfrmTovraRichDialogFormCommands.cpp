// The main window's commands: the action list, the two tool bars, the main menu and the
// owner-drawn colour menu.

#include "ProgramIcons.h"
#include "TableActions.h"
#include "TfrmAboutBox.h"
#include "TfrmTovraRichDialogForm.h"

#include "actions/TTovraRichEditEditActions.h"
#include "actions/TTovraRichEditFileActions.h"
#include "actions/TTovraRichEditFind.h"
#include "actions/TTovraRichEditFormatActions.h"
#include "actions/TTovraRichEditInsertActions.h"
#include "actions/TTovraRichEditPrint.h"
#include "actions/TTovraRichEditTextAttributes.h"
#include "dialogs/TTovraRichFontComboBox.h"
#include "dialogs/TTovraRichFontSizeComboBox.h"
#include "editor/TTovraRichEdit.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/TActionList.h"
#include "framework/TImageList.h"
#include "framework/TOwnerDrawMenu.h"
#include "framework/dialogs/TColorDialog.h"

#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// The pictures of the image list, by index, as freedesktop icon names. Index 18 is not shown by
// any action; it holds the justified alignment.
const char* const kImageNames[] = {
    "document-new",
    "document-open",
    "document-save",
    "document-print",
    "document-print-preview",
    "edit-cut",
    "edit-copy",
    "edit-paste",
    "edit-undo",
    "edit-redo",
    "format-text-bold",
    "format-text-italic",
    "format-text-underline",
    "format-text-subscript",
    "format-text-superscript",
    "format-justify-left",
    "format-justify-center",
    "format-justify-right",
    "format-justify-fill",
    "format-list-unordered",
    "format-list-ordered",
    "format-indent-less",
    "format-indent-more",
    "preferences-desktop-font",
    "edit-find",
    "format-text-color",
    "x-office-calendar",
};

// One entry of the colour menu: its caption, and the tag stored as the action's data.
struct TColorItem {
    const char* Caption;
    int Tag;
};

// The colour menu; tags are 0x00BBGGRR colours, except 1 (automatic) and 2 (custom).
const TColorItem kColorItems[] = {
    {"Black", 0},        {"Maroon", 128},           {"Green", 32768},
    {"Olive", 32896},    {"Navy", 8388608},         {"Purple", 8388736},
    {"Teal", 8421376},   {"Gray", 8421504},         {"Silver", 12632256},
    {"Red", 255},        {"Lime", 65280},           {"Yellow", 65535},
    {"Blue", 16711680},  {"Fuchsia", 16711935},     {"Aqua", 16776960},
    {"White", 16777215}, {"Automatic         ", 1}, {"Custom", 2},
};

// Tags of the plain menu items, stored as item data and matched in OnactionClick.
constexpr int kTagPageSettings = 30;
constexpr int kTagInfo = 500;
constexpr int kTagExit = 1000;

// Gives an action its name, caption, hint, picture and shortcut as the window shows them.
template <typename A>
A* setUp(A* action, const char* name, const QString& caption, const QString& hint, int image,
         const QKeySequence& shortcut = {}) {
    // Action() finds actions by this object name and returns the first match.
    action->setObjectName(QString::fromLatin1(name));
    action->SetCategory(QStringLiteral("TovraRichEdit"));
    action->SetCaption(caption);
    action->SetHint(hint);
    // The index points into the image list filled from kImageNames in order, so 24 is edit-find;
    // text-only actions pass -1.
    action->SetImageIndex(image);
    // Sets a shortcut only when one is given.
    if (!shortcut.isEmpty())
        action->SetShortCut(shortcut);
    return action;
}

} // namespace

void TfrmTovraRichDialogForm::buildImages() {
    // Adds the icons in array order, so a name's position is the image index used in buildActions.
    FImageList = new TImageList(this);
    FImageList->setObjectName(QStringLiteral("ImageList"));
    for (const char* name : kImageNames)
        FImageList->Add(ThemeIcon(QString::fromLatin1(name)));
}

void TfrmTovraRichDialogForm::buildActions() {
    FalToolbar = new TActionList(this);
    FalToolbar->setObjectName(QStringLiteral("alToolbar"));
    // The actions take their pictures from this list by image index.
    FalToolbar->SetImages(FImageList);
    TActionList* list = FalToolbar;
    // s turns UTF-8 literals into QStrings.
    auto s = [](const char* text) { return QString::fromUtf8(text); };

    actNew = setUp(new TTovraRichEditNew(list), "actNew", s("New..."), s("New file"), 0,
                   QKeySequence(Qt::CTRL | Qt::Key_N));
    actLoad = setUp(new TTovraRichEditLoad(list), "actLoad", s("Open..."), s("Open a file..."), 1,
                    QKeySequence(Qt::CTRL | Qt::Key_O));
    // Open and Save As both default to the rtf extension; Save As also asks before overwriting a
    // file.
    actLoad->SetDefaultExt(s("rtf"));
    actLoad->SetOptions({ofHideReadOnly, ofEnableSizing});
    actSave = setUp(new TTovraRichEditSave(list), "actSave", s("Save"), s("Save"), 2,
                    QKeySequence(Qt::CTRL | Qt::Key_S));
    actSaveAs =
        setUp(new TTovraRichEditSaveAs(list), "actSaveAs", s("Saves As..."), s("Saves As..."), -1);
    actSaveAs->SetDefaultExt(s("rtf"));
    actSaveAs->SetOptions({ofOverwritePrompt, ofEnableSizing});
    actPrint = setUp(new TTovraRichEditPrint(list), "actPrint", s("Print"), s("Print"), 3,
                     QKeySequence(Qt::CTRL | Qt::Key_P));
    // A second Print action with the same picture: the tool bar uses actPrint and the File menu
    // uses this one, which differs only by SetShowDialog(true).
    actPrintDialog =
        setUp(new TTovraRichEditPrint(list), "actPrintDialog", s("Print..."), s("Print..."), 3);
    actPrintDialog->SetShowDialog(true);
    actPreview = setUp(new TTovraRichEditPreview(list), "actPreview", s("Print Preview"),
                       s("Preview..."), 4);
    actFind = setUp(new TTovraRichEditFind(list), "actFind", s("Find..."), s("Find..."), 24,
                    QKeySequence(Qt::CTRL | Qt::Key_F));
    actCut = setUp(new TTovraRichEditCut(list), "actCut", s("Cut"), s("Cut"), 5,
                   QKeySequence(Qt::CTRL | Qt::Key_X));
    actCopy = setUp(new TTovraRichEditCopy(list), "actCopy", s("Copy"), s("Copy"), 6,
                    QKeySequence(Qt::CTRL | Qt::Key_C));
    actPaste = setUp(new TTovraRichEditPaste(list), "actPaste", s("Paste"), s("Paste"), 7,
                     QKeySequence(Qt::CTRL | Qt::Key_V));
    actPasteSpecial =
        setUp(new TTovraRichEditPasteSpecial(list), "actPasteSpecial", s("Paste Special..."),
              s("Paste in a chosen form"), -1, QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V));
    actUndo = setUp(new TTovraRichEditUndo(list), "actUndo", s("Undo"), s("Undo"), 8,
                    QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo = setUp(new TTovraRichEditRedo(list), "actRedo", s("Redo"), s("Redo"), 9,
                    QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z));
    actTextAttributes = setUp(new TTovraRichEditTextAttributes(list), "actTextAttributes",
                              s("Font..."), s("Font..."), 23);
    actTextBold = setUp(new TTovraRichEditTextBold(list), "actTextBold", s("Bold"), s("Bold"), 10);
    actTextItalic =
        setUp(new TTovraRichEditTextItalic(list), "actTextItalic", s("Italic"), s("Italic"), 11);
    actTextUnderline = setUp(new TTovraRichEditTextUnderline(list), "actTextUnderline",
                             s("Underline"), s("Underline"), 12);
    actTextSubscript = setUp(new TTovraRichEditTextSubscript(list), "actTextSubscript",
                             s("Subscript"), s("Subscript"), 13);
    actTextSuperscript = setUp(new TTovraRichEditTextSuperscript(list), "actTextSuperscript",
                               s("Superscript"), s("Superscript"), 14);
    actParaAlign1 =
        setUp(new TTovraRichEditParaAlign(list), "actParaAlign1", s("Align"), s("Align"), 15);
    // The three alignment actions share one class and differ only in alignment and picture.
    actParaAlign1->SetAlignment(paLeftJustify);
    actParaAlign2 =
        setUp(new TTovraRichEditParaAlign(list), "actParaAlign2", s("Align"), s("Align"), 16);
    actParaAlign2->SetAlignment(paCenter);
    actParaAlign3 =
        setUp(new TTovraRichEditParaAlign(list), "actParaAlign3", s("Align"), s("Align"), 17);
    actParaAlign3->SetAlignment(paRightJustify);
    actNumbering1 = setUp(new TTovraRichEditNumbering(list), "actNumbering1", s("Numbering"),
                          s("Numbering"), 19);
    // The two numbering actions differ in numbering kind and picture; both use the parenthesis
    // style.
    actNumbering1->SetNumbering(nsBullet);
    actNumbering1->SetNumberingStyle(nsParenthesis);
    actNumbering2 = setUp(new TTovraRichEditNumbering(list), "actNumbering2", s("Numbering"),
                          s("Numbering"), 20);
    actNumbering2->SetNumbering(nsArabicNumbers);
    actNumbering2->SetNumberingStyle(nsParenthesis);
    actIndent = setUp(new TTovraRichEditIndent(list), "actIndent", s("Increase indent"),
                      s("Increase indent"), 22);
    actUnindent = setUp(new TTovraRichEditUnindent(list), "actUnindent", s("Decrease indent"),
                        s("Decrease indent"), 21);
    actSelectAll = setUp(new TTovraRichEditSelectAll(list), "actSelectAll", s("Select All"),
                         s("Select All"), -1, QKeySequence(Qt::CTRL | Qt::Key_A));
    actDelete = setUp(new TTovraRichEditDelete(list), "actDelete", s("Delete"), s("Delete"), -1);
    actReplace = setUp(new TTovraRichEditReplace(list), "actReplace", s("Replace"), s("Replace"),
                       -1, QKeySequence(Qt::CTRL | Qt::Key_H));
    // This action has no caption; the colour button uses its picture and hint, and opens the
    // colour menu on a click.
    actMenuColors = setUp(new TTovraRichEditBaseEditAction(list), "actMenuColors", QString(),
                          s("ShowColors"), 25);
    actParagraph = setUp(new TTovraRichEditParagraph(list), "actParagraph", s("Paragraph..."),
                         s("Paragraph..."), -1);
    actTabs =
        setUp(new TTovraRichEditBaseEditAction(list), "actTabs", s("Tabstops..."), QString(), -1);
    // actTabs is a plain base action, so its work comes from this handler.
    actTabs->SetOnExecute([this](QObject* sender) { actTabsExecute(sender); });
    actInsertDateTime = setUp(new TTovraRichEditInsertDateTime(list), "actInsertDateTime",
                              s("Date and Time..."), s("Date and Time..."), 26);
    actInsertChar = setUp(new TTovraRichEditInsertChar(list), "actInsertChar", s("Insert char..."),
                          s("Insert char..."), -1);
    actInsertObject = setUp(new TTovraRichEditInsertObject(list), "actInsertObject",
                            s("Insert Object..."), s("Insert Object..."), -1);
    actStatistics = setUp(new TTovraRichEditStatistics(list), "actStatistics", s("Statistics..."),
                          s("Statistics..."), -1);

    // The Table menu: rows and columns of the table at the selection.
    using richedit::RichEditEngine;
    // Makes a Table action whose caption also serves as its hint, with no picture and no shortcut;
    // it captures list and s by reference, and is only called within this method.
    const auto table = [&](const char* name, const char* caption,
                           TTableEditAction::TCommand command) {
        return setUp(new TTableEditAction(list, std::move(command)), name, s(caption), s(caption),
                     -1);
    };
    // The bool picks the side: false inserts above or to the left, true below or to the right,
    // matching the captions.
    actTableInsertRowAbove = table("actTableInsertRowAbove", "Insert Row Above",
                                   [](RichEditEngine& e) { return e.InsertTableRows(false); });
    actTableInsertRowBelow = table("actTableInsertRowBelow", "Insert Row Below",
                                   [](RichEditEngine& e) { return e.InsertTableRows(true); });
    actTableInsertColumnLeft = table("actTableInsertColumnLeft", "Insert Column Left",
                                     [](RichEditEngine& e) { return e.InsertTableColumn(false); });
    actTableInsertColumnRight = table("actTableInsertColumnRight", "Insert Column Right",
                                      [](RichEditEngine& e) { return e.InsertTableColumn(true); });
    // The delete commands act on the rows or columns that the selection covers in the engine.
    actTableDeleteRows = table("actTableDeleteRows", "Delete Rows",
                               [](RichEditEngine& e) { return e.DeleteTableRows(); });
    actTableDeleteColumns = table("actTableDeleteColumns", "Delete Columns",
                                  [](RichEditEngine& e) { return e.DeleteTableColumns(); });

    // The checked states show on check buttons.
    for (TAction* a :
         {static_cast<TAction*>(actTextBold), static_cast<TAction*>(actTextItalic),
          static_cast<TAction*>(actTextUnderline), static_cast<TAction*>(actTextSubscript),
          static_cast<TAction*>(actTextSuperscript), static_cast<TAction*>(actParaAlign1),
          static_cast<TAction*>(actParaAlign2), static_cast<TAction*>(actParaAlign3),
          static_cast<TAction*>(actNumbering1), static_cast<TAction*>(actNumbering2)})
        a->setCheckable(true);

    // New and Open both ask to save changes first through the same handler, and both refresh the
    // caption after they run.
    actNew->SetOnAllowExecute([this](QObject* o, bool& allow) { actNewAllowExecute(o, allow); });
    actNew->SetOnAfterExecute([this](QObject* o) { actAfterExecute(o); });
    actLoad->SetOnAllowExecute([this](QObject* o, bool& allow) { actNewAllowExecute(o, allow); });
    actLoad->SetOnAfterExecute([this](QObject* o) { actAfterExecute(o); });
    // Save As refreshes the caption after it runs; Save has no after handler.
    actSaveAs->SetOnAfterExecute([this](QObject* o) { actAfterExecute(o); });
    // When the document has no file name yet, Save hands the work over to Save As.
    actSave->SetOnUnknownFilename([this](QObject* o, QObject* target, bool& saved) {
        actSaveUnknownFilename(o, target, saved);
    });
}

void TfrmTovraRichDialogForm::buildToolbars() {
    // Both bars are fixed in place, and the tool bar takes the first row of the top area.
    FToolbar = addToolBar(QStringLiteral("Toolbar"));
    FToolbar->setObjectName(QStringLiteral("Toolbar"));
    FToolbar->setMovable(false);
    FToolbar->setIconSize(QSize(16, 16));
    FToolbar->addAction(actNew);
    FToolbar->addAction(actLoad);
    FToolbar->addAction(actSave);
    FToolbar->addSeparator();
    FToolbar->addAction(actPrint);
    FToolbar->addAction(actPreview);
    FToolbar->addSeparator();
    FToolbar->addAction(actFind);
    FToolbar->addSeparator();
    FToolbar->addAction(actCut);
    FToolbar->addAction(actCopy);
    FToolbar->addAction(actPaste);
    FToolbar->addSeparator();
    FToolbar->addAction(actUndo);
    FToolbar->addAction(actRedo);
    FToolbar->addSeparator();
    FToolbar->addAction(actInsertDateTime);

    // The format bar sits on a row of its own below the tool bar.
    addToolBarBreak();
    // The format bar holds the font boxes, the text style buttons, the colour button, alignment,
    // lists and indent.
    FFormatBar = addToolBar(QStringLiteral("Format Bar"));
    FFormatBar->setObjectName(QStringLiteral("FormatBar"));
    FFormatBar->setMovable(false);
    FFormatBar->setIconSize(QSize(16, 16));
    // The font name and size boxes, bound to the editor: they follow the caret and set the
    // selection's font.
    FTovraRichFontComboBox1 = new TTovraRichFontComboBox(FFormatBar);
    FTovraRichFontComboBox1->setObjectName(QStringLiteral("TovraRichFontComboBox1"));
    FTovraRichFontComboBox1->setFixedWidth(145);
    FTovraRichFontComboBox1->SetFlat(true);
    FTovraRichFontComboBox1->SetDropDownWidth(200);
    FTovraRichFontComboBox1->SetFontName(QStringLiteral("Segoe UI"));
    FTovraRichFontComboBox1->SetDisplayFont(true);
    // Binding to FTovraRichEdit needs the editor to exist already; the constructor creates it
    // before buildToolbars runs.
    FTovraRichFontComboBox1->SetRichEditControl(FTovraRichEdit);
    FTovraRichFontComboBox1->setToolTip(QStringLiteral("Font"));
    FFormatBar->addWidget(FTovraRichFontComboBox1);
    // spacer adds a 6-pixel empty label between neighbouring widgets.
    auto spacer = [this](const char* name) {
        auto* label = new QLabel(FFormatBar);
        label->setObjectName(QString::fromLatin1(name));
        label->setFixedWidth(6);
        FFormatBar->addWidget(label);
    };
    spacer("lblFontSpacer");
    Ffsc = new TTovraRichFontSizeComboBox(FFormatBar);
    Ffsc->setObjectName(QStringLiteral("fsc"));
    Ffsc->setFixedWidth(62);
    Ffsc->SetFlat(true);
    Ffsc->SetFontName(QStringLiteral("Segoe UI"));
    // The size box is bound to the same editor, so both boxes follow the caret.
    Ffsc->SetRichEditControl(FTovraRichEdit);
    Ffsc->setToolTip(QStringLiteral("Font Size"));
    FFormatBar->addWidget(Ffsc);
    spacer("lblSizeSpacer");
    // The style buttons run underline, italic and bold from left to right.
    FFormatBar->addAction(actTextUnderline);
    FFormatBar->addAction(actTextItalic);
    FFormatBar->addAction(actTextBold);
    FColorButton = new QToolButton(FFormatBar);
    FColorButton->setObjectName(QStringLiteral("ColorButton"));
    // The button shows actMenuColors' picture and hint.
    FColorButton->setDefaultAction(actMenuColors);
    FColorButton->setMenu(FmnuColors);
    // InstantPopup opens the menu on any click, so actMenuColors itself is never triggered from
    // here; FmnuColors must already exist, which is why buildColorMenu runs first.
    FColorButton->setPopupMode(QToolButton::InstantPopup);
    FColorButton->setAutoRaise(true);
    FFormatBar->addWidget(FColorButton);
    FFormatBar->addSeparator();
    FFormatBar->addAction(actTextAttributes);
    FFormatBar->addSeparator();
    FFormatBar->addAction(actParaAlign1);
    FFormatBar->addAction(actParaAlign2);
    FFormatBar->addAction(actParaAlign3);
    FFormatBar->addSeparator();
    // The numbered list comes before bullets on the bar, and decrease indent comes before
    // increase.
    FFormatBar->addAction(actNumbering2);
    FFormatBar->addAction(actNumbering1);
    FFormatBar->addSeparator();
    FFormatBar->addAction(actUnindent);
    FFormatBar->addAction(actIndent);
}

void TfrmTovraRichDialogForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // item adds a plain menu entry whose tag is dispatched by OnactionClick when it is triggered.
    auto item = [this](QMenu* menu, const QString& caption, int tag) {
        QAction* a = menu->addAction(caption);
        a->setData(tag);
        // Capturing the action lets the handler read its tag.
        connect(a, &QAction::triggered, this, [this, a] { OnactionClick(a); });
        return a;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(actNew);
    file->addAction(actLoad);
    file->addAction(actSave);
    file->addAction(actSaveAs);
    file->addSeparator();
    // The File menu prints through the action that shows the print dialog.
    file->addAction(actPrintDialog);
    file->addAction(actPreview);
    // Page Settings and Exit are plain tagged items, not actions of the list.
    item(file, QStringLiteral("Page Settings..."), kTagPageSettings);
    file->addSeparator();
    item(file, QStringLiteral("E&xit"), kTagExit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(actUndo);
    edit->addAction(actRedo);
    edit->addSeparator();
    edit->addAction(actCut);
    edit->addAction(actCopy);
    edit->addAction(actPaste);
    edit->addAction(actPasteSpecial);
    edit->addAction(actDelete);
    edit->addAction(actSelectAll);
    edit->addSeparator();
    edit->addAction(actFind);
    edit->addAction(actReplace);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    // The View switches start ticked because the bars, the status bar and the ruler all start
    // visible.
    auto viewItem = [this, view](const QString& caption) {
        QAction* a = view->addAction(caption);
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::triggered, this, [this, a] { OnViewClick(a); });
        return a;
    };
    FvwToolbar = viewItem(QStringLiteral("Toolbar"));
    FvwFormatBar = viewItem(QStringLiteral("Format Bar"));
    FvwStatusBar = viewItem(QStringLiteral("Status Bar"));
    FvwRuler = viewItem(QStringLiteral("Ruler"));
    view->addSeparator();
    // Word wrap starts unticked here; FormCreate ticks it from the editor.
    FvwWordWrap = view->addAction(QStringLiteral("WordWrap"));
    FvwWordWrap->setCheckable(true);
    connect(FvwWordWrap, &QAction::triggered, this, [this] { vwWordWrapClick(); });
    view->addSeparator();
    QMenu* measurement = view->addMenu(QStringLiteral("Measurement"));
    // A QActionGroup is exclusive by default, so only one unit is ticked at a time.
    auto* group = new QActionGroup(measurement); // the menu owns it
    const std::pair<QString, TTovraUnits> units[] = {
        {QStringLiteral("Points"), unPoints},
        {QStringLiteral("Inches"), unInches},
        {QStringLiteral("Millimeters"), unMillimeters}};
    // The three entries fill FMeasurementItems in this order, and FormCreate matches their data
    // against the editor's Measurement.
    for (int i = 0; i < 3; ++i) {
        QAction* a = measurement->addAction(units[i].first);
        a->setCheckable(true);
        a->setData(int(units[i].second)); // the item's tag
        group->addAction(a);
        FMeasurementItems[i] = a;
    }
    // The group's triggered signal handles all three units in one place.
    connect(group, &QActionGroup::triggered, this, [this](QAction* a) { Measurement1Click(a); });
    QMenu* mode = view->addMenu(QStringLiteral("Mode"));
    // The mode pair works the same way; FormCreate ticks the editor's current mode.
    auto* modes = new QActionGroup(mode); // the menu owns it
    FmnuPrinterSupport = mode->addAction(QStringLiteral("Printer Support"));
    FmnuAppOnly = mode->addAction(QStringLiteral("AppOnly"));
    for (QAction* a : {FmnuPrinterSupport, FmnuAppOnly}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    connect(modes, &QActionGroup::triggered, this, [this](QAction* a) { ModeClick(a); });
    view->addSeparator();
    view->addAction(actStatistics);

    QMenu* insert = bar->addMenu(QStringLiteral("&Insert"));
    insert->addAction(actInsertDateTime);
    insert->addAction(actInsertChar);
    insert->addAction(actInsertObject);

    QMenu* format = bar->addMenu(QStringLiteral("F&ormat"));
    format->addAction(actTextAttributes);
    // The bullet action under a caption of its own: a menu entry that mirrors it.
    QAction* bulletStyle = format->addAction(QStringLiteral("Bullet style"));
    // The object name lets the entry be found apart from the action it mirrors.
    bulletStyle->setObjectName(QStringLiteral("mnuBulletStyle"));
    bulletStyle->setCheckable(true);
    bulletStyle->setIcon(actNumbering1->icon());
    // mirror copies actNumbering1's enabled and checked states onto the menu entry.
    auto mirror = [bulletStyle, this] {
        bulletStyle->setEnabled(actNumbering1->isEnabled());
        bulletStyle->setChecked(actNumbering1->isChecked());
    };
    // QAction::changed is emitted when the action's properties change, which keeps the entry in
    // step; the direct call sets the state it starts with.
    connect(actNumbering1, &QAction::changed, bulletStyle, mirror);
    mirror();
    connect(bulletStyle, &QAction::triggered, this, [this, mirror] {
        // Runs the bullet action and then mirrors again, because clicking the checkable entry has
        // already toggled its own tick.
        actNumbering1->Execute();
        mirror();
    });
    format->addAction(actParagraph);
    format->addAction(actTabs);

    // Every Table command is disabled unless the selection is in a table.
    QMenu* table = bar->addMenu(QStringLiteral("T&able"));
    table->addAction(actTableInsertRowAbove);
    table->addAction(actTableInsertRowBelow);
    table->addAction(actTableInsertColumnLeft);
    table->addAction(actTableInsertColumnRight);
    table->addSeparator();
    table->addAction(actTableDeleteRows);
    table->addAction(actTableDeleteColumns);

    QMenu* help = bar->addMenu(QStringLiteral("?"));
    QAction* helpItem = help->addAction(QStringLiteral("Help"));
    // The Help entry and its separator exist but are hidden, leaving Info as the only visible
    // item.
    helpItem->setVisible(false);
    help->addSeparator()->setVisible(false);
    // Info opens the About box through OnactionClick.
    item(help, QStringLiteral("&Info"), kTagInfo);
}

void TfrmTovraRichDialogForm::buildColorMenu() {
    FmnuColors = new TOwnerDrawMenu(this);
    FmnuColors->setObjectName(QStringLiteral("mnuColors"));
    // Sets a 28-pixel leading width; the swatch drawn later covers 4 to 21 pixels in from the
    // item's left edge.
    FmnuColors->SetLeadingWidth(28);
    for (const TColorItem& c : kColorItems) {
        QAction* a = FmnuColors->addAction(QString::fromLatin1(c.Caption));
        // The tag picks the colour in mnuColorClick and the swatch in mnuColorDrawItem.
        a->setData(c.Tag);
        connect(a, &QAction::triggered, this, [this, a] { mnuColorClick(a); });
    }
    // Each item is painted by mnuColorDrawItem instead of the default menu drawing.
    FmnuColors->SetOnDrawItem(
        [this](QAction* item, QPainter& canvas, const QRect& rect, bool selected) {
            mnuColorDrawItem(item, canvas, rect, selected);
        });
}

TAction* TfrmTovraRichDialogForm::Action(const QString& name) const {
    // A linear search by object name; the first action with the name wins, and an unknown name
    // gives nullptr.
    for (int i = 0; i < FalToolbar->ActionCount(); ++i)
        if (FalToolbar->Actions(i)->objectName() == name)
            return FalToolbar->Actions(i);
    return nullptr;
}

QMenu* TfrmTovraRichDialogForm::Menu(const QString& title) const {
    // Ampersands are removed before comparing, so "F&ormat" matches "Format"; only entries that
    // own a submenu count.
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->text().remove(u'&') == title)
            return a->menu();
    return nullptr;
}

// ---- Handlers ----

void TfrmTovraRichDialogForm::OnactionClick(QAction* item) {
    switch (item->data().toInt()) {
    case kTagInfo: {
        // The box goes when the block ends, also when showing it fails.
        const auto box = std::make_unique<TfrmAboutBox>(this);
        // exec blocks until the box is closed; the unique_ptr then deletes it.
        box->exec();
        break;
    }
    case kTagExit:
        // close() goes through closeEvent, so Exit also asks to save changes.
        close();
        break;
    case kTagPageSettings:
        // Opens the editor's own page properties dialog.
        FTovraRichEdit->PagePropertiesDialog();
        break;
    default:
        break;
    }
}

void TfrmTovraRichDialogForm::actTabsExecute(QObject* Sender) {
    (void)Sender;
    // The sender is unused; the tabs dialog always works on the main editor's paragraph.
    FTovraRichEdit->Paragraph().TabsDialog();
}

void TfrmTovraRichDialogForm::actNewAllowExecute(QObject* Sender, bool& Allow) {
    // New is matched by cast, which includes subclasses, while Open is matched by its exact class
    // name; any other sender leaves Allow unchanged.
    if (qobject_cast<TTovraRichEditNew*>(Sender) ||
        QString::fromLatin1(Sender->metaObject()->className()) ==
            QLatin1String(TTovraRichEditLoad::staticMetaObject.className()))
        Allow = CheckSave();
}

void TfrmTovraRichDialogForm::actAfterExecute(QObject* Sender) {
    // After New the caption returns to Untitled; after a sender that casts to the Load action, it
    // takes the editor's Title.
    if (qobject_cast<TTovraRichEditNew*>(Sender))
        SetFileName(QStringLiteral("Untitled"));
    else if (qobject_cast<TTovraRichEditLoad*>(Sender)) {
        SetFileName(FTovraRichEdit->Title());
        // A sender that also casts to Save As gets the caption update but no unreadable-content
        // notice.
        if (!qobject_cast<TTovraRichEditSaveAs*>(Sender))
            tellUnreadableContent();
    }
}

void TfrmTovraRichDialogForm::actSaveUnknownFilename(QObject*, QObject* Target, bool& Saved) {
    // Runs Save As on the same target, and its Saved result becomes Save's own result.
    actSaveAs->ExecuteTarget(Target);
    Saved = actSaveAs->Saved();
}

void TfrmTovraRichDialogForm::mnuColorClick(QAction* item) {
    // Changes go to the selection's attributes through this reference.
    TTovraTextAttributes& attributes = FTovraRichEdit->SelAttributes();
    switch (const int tag = item->data().toInt()) {
    // Tag 1, Automatic, applies the editor's font colour converted to a TColor.
    case 1:
        attributes.SetColor(QColorToColor(FTovraRichEdit->FontColor()));
        break;
    case 2: {
        // Tag 2, Custom, starts the dialog on the selection's colour and applies a new one only
        // when Execute returns true.
        TColorDialog dialog;
        dialog.Color = attributes.Color();
        if (dialog.Execute(this))
            attributes.SetColor(dialog.Color);
        break;
    }
    default:
        // Any other tag is itself the colour value; for example, Red's tag is 255.
        attributes.SetColor(TColor(tag));
        break;
    }
}

void TfrmTovraRichDialogForm::mnuColorDrawItem(QAction* Sender, QPainter& ACanvas,
                                               const QRect& ARect, bool Selected) {
    const QPalette& palette = FmnuColors->palette();
    // The hovered item is filled with the highlight colour, and the others with the window colour.
    ACanvas.fillRect(ARect, palette.color(Selected ? QPalette::Highlight : QPalette::Window));
    // The swatch, as tall as the item less a margin; the device pixel ratio keeps it crisp.
    const QRect swatch(ARect.left() + 4, ARect.top() + 2, 18, ARect.height() - 4);
    QColor fill;
    // The swatch follows the same tags as mnuColorClick: Automatic shows the font colour, and
    // Custom shows the selection's current colour.
    switch (const int tag = Sender->data().toInt()) {
    case 1:
        fill = FTovraRichEdit->FontColor();
        break;
    case 2:
        fill = ColorToQColor(FTovraRichEdit->SelAttributes().Color());
        break;
    default:
        fill = ColorToQColor(TColor(tag));
        break;
    }
    // The outline uses the same text colour as the caption, so it stays visible on the highlight.
    ACanvas.setPen(palette.color(Selected ? QPalette::HighlightedText : QPalette::WindowText));
    ACanvas.setBrush(fill);
    // adjusted(0, 0, -1, -1) keeps the outline inside the 18-pixel swatch, since a rectangle drawn
    // with a one-pixel pen reaches one pixel further right and down.
    ACanvas.drawRect(swatch.adjusted(0, 0, -1, -1));
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.setPen(palette.color(Selected ? QPalette::HighlightedText : QPalette::WindowText));
    // The text starts 6 pixels right of the swatch and fills the rest of the row; for an item at x
    // 0 the swatch covers 4 to 21 and the text starts at 27.
    const QRect text(swatch.right() + 6, ARect.top(), ARect.right() - swatch.right() - 6,
                     ARect.height());
    // TextShowMnemonic draws an ampersand as an underline, and trimmed() removes the padding
    // spaces in the Automatic caption.
    ACanvas.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
                     Sender->text().trimmed());
}
