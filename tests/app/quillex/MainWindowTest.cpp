/*
 * Drives the rich-edit demo's main window through GoogleTest and QtTest. Each test builds a fresh
 * form with the fixture's start, then sends it key clicks, mouse clicks, drop events or triggered
 * actions, and checks the window title, the status panels, the menus, the toolbars and the
 * editor's text and formatting. Scoped hooks replace every modal step: message boxes return the
 * fixture's answer, and the file, colour, font and page-setup dialogs run lambdas that read and
 * set their fields, so no test waits for a user. Action enabled and checked states are read only
 * after idle() has let queued work run. Files go into a per-test temporary folder and are reopened
 * to check that content survives a round trip.
 */
#include "TfrmAboutBox.h"
#include "TfrmTovraRichDialogForm.h"

#include "dialogs/DialogTestSupport.h"

#include "dialogs/TTovraRichFontComboBox.h"
#include "dialogs/TTovraRichFontSizeComboBox.h"

#include "editor/TRichEditStrings.h"
#include "editor/TTovraRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/FileDialogs.h"
#include "framework/MessageBoxes.h"
#include "framework/TAction.h"
#include "framework/TOwnerDrawMenu.h"
#include "framework/dialogs/TColorDialog.h"
#include "framework/dialogs/TFontDlg.h"
#include "framework/dialogs/TPageSetupDlg.h"
#include "framework/dialogs/TPasteSpecialDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes bytes to name inside dir and returns the full path. The QFile closes when it leaves
// scope, so the content is on disk before the caller opens the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The members are declared so that dir outlives form: the window is destroyed before its temporary
// folder is removed.
class MainWindowTest : public ::testing::Test {
protected:
    // Can be called more than once in a test. make_unique replaces and destroys the earlier form,
    // which is how tests reopen a saved file in a clean window.
    void start(const QStringList& arguments = {}) {
        form = std::make_unique<TfrmTovraRichDialogForm>();
        form->FormCreate(arguments);
        form->show();
        form->activateWindow();
        // EXPECT rather than ASSERT, so a slow window manager reports a failure but the test still
        // runs.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Focus goes to the editor so that key clicks and shortcuts reach the document.
        // processEvents then delivers what show and focus queued.
        edit()->setFocus();
        QApplication::processEvents();
    }
    // Looked up through the current form on each call, so it stays correct after start replaces
    // the window.
    TTovraRichEdit* edit() { return form->TovraRichEdit(); }
    // Index 0 shows "line: column", index 1 shows "Modified" or nothing, and index 2 is expected
    // to stay empty in these tests.
    QString panel(int i) { return form->StatusPanel(i)->text(); }
    // Keys go to EngineWindow rather than to the TTovraRichEdit wrapper, since that is the widget
    // the tests treat as taking key input.
    void type(const QString& text) { QTest::keyClicks(edit()->EngineWindow(), text); }

    // Lives as long as the fixture, so files written early in a test still exist when start
    // reopens them.
    QTemporaryDir dir;
    std::unique_ptr<TfrmTovraRichDialogForm> form;
    // Every question is recorded and answered as the test says.
    QStringList questions;
    // The default reply of Cancel means an unexpected question leaves the document untouched.
    int answer = mrCancel;
    // Installed for the whole fixture lifetime. The lambda records each message text in questions
    // and returns answer, so a test sets answer before the action that asks. questions and answer
    // are declared above this member, so they exist before the hook can run.
    ScopedMessageDlgHook messages{[this](const QString& msg, TMsgDlgType, TMsgDlgButtons) {
        questions.append(msg);
        return answer;
    }};
};

} // namespace

TEST_F(MainWindowTest, StartsUntitledAndShowsLineColumnAndModified) {
    start();
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [Untitled]"_qs);
    EXPECT_EQ(panel(1), QString());
    // The form enforces a minimum size of 640 by 300.
    EXPECT_EQ(form->minimumSize(), QSize(640, 300));
    type(u"a"_qs);
    EXPECT_EQ(panel(0), u"1: 2"_qs);
    EXPECT_EQ(panel(1), u"Modified"_qs);
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_Return);
    type(u"xyz"_qs);
    EXPECT_EQ(panel(0), u"2: 4"_qs) << "line then column";
    EXPECT_EQ(panel(2), QString());
}

TEST_F(MainWindowTest, OpensTheFileNamedOnTheCommandLine) {
    // The bold group disappears in Text(), which returns the plain characters "Dear reader.".
    const QString path = writeFile(dir, u"letter.rtf"_qs, "{\\rtf1\\ansi Dear {\\b reader}.}");
    start({path});
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [letter.rtf]"_qs);
    EXPECT_EQ(edit()->Text(), u"Dear reader."_qs);
    EXPECT_EQ(panel(1), QString());
    // Both FileName and the editor's Title hold the absolute path, so a later Save targets the
    // opened file and not a relative name.
    EXPECT_EQ(form->FileName(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(edit()->Title(), QFileInfo(path).absoluteFilePath()) << "Save writes there";

    // A path that names no file is ignored.
    start({dir.filePath(u"missing.rtf"_qs)});
    // The form falls back to Untitled. An empty questions list shows that neither the missing file
    // nor replacing the old, unmodified form raised a message dialog.
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [Untitled]"_qs);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(MainWindowTest, DroppingAFileOnAModifiedDocumentAsksFirst) {
    const QString path = writeFile(dir, u"other.txt"_qs, "other text\n");
    start();
    type(u"draft"_qs);
    // Builds a fresh QMimeData for each call and sends DragEnter before Drop to the viewport,
    // which is the order of a real drag. The mime data lives on the stack for both events.
    auto drop = [&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget* port = edit()->EngineWindow()->viewport();
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(port, &enter);
        QDropEvent dropEvent(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
        QApplication::sendEvent(port, &dropEvent);
    };
    answer = mrCancel;
    drop();
    // The save question names the document as Untitled.
    EXPECT_EQ(questions, QStringList{u"Save changes to Untitled?"_qs});
    EXPECT_EQ(edit()->Text(), u"draft"_qs) << "Cancel keeps the document";
    answer = mrNo;
    drop();
    // The file's trailing newline comes back as a carriage return, the editor's paragraph end in
    // Text().
    EXPECT_EQ(edit()->Text(), u"other text\r"_qs);
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [other.txt]"_qs);
}

TEST_F(MainWindowTest, ClosingAsksAndYesSavesRtfThatReopensEqual) {
    start();
    type(u"Hello "_qs);
    edit()->SelectAll();
    // dwMask limits the change to the bold bit, so only boldness is set on the selected "Hello ".
    richedit::CHARFORMAT2W cf;
    cf.dwMask = richedit::CFM_BOLD;
    cf.dwEffects = richedit::CFE_BOLD;
    edit()->Engine()->EM_SETCHARFORMAT(richedit::SCF_SELECTION, cf);
    const QString target = dir.filePath(u"saved.rtf"_qs);

    // Cancelling the question keeps the window open.
    answer = mrCancel;
    // close() returns false when the close is refused. With Cancel the document stays and so does
    // the window.
    EXPECT_FALSE(form->close());
    // Yes on an untitled document asks for a name; cancelling that keeps it open too.
    answer = mrYes;
    {
        // Returning false acts as a cancelled Save dialog. The block scope removes this hook
        // before the next one is installed.
        ScopedFileDialogHook noName([](TOpenDialog&) { return false; });
        EXPECT_FALSE(form->close());
    }
    // Checks that Yes on an untitled document opens a Save dialog offering "document.rtf", then
    // redirects it to the temporary folder.
    ScopedFileDialogHook name([&](TOpenDialog& dialog) {
        EXPECT_EQ(dialog.Kind(), TFileDialogKind::Save);
        EXPECT_EQ(dialog.FileName, u"document.rtf"_qs) << "the name offered";
        dialog.FileName = target;
        return true;
    });
    EXPECT_TRUE(form->close());
    // ASSERT, because the reopen below makes no sense without the file.
    ASSERT_TRUE(QFile::exists(target));

    start({target});
    EXPECT_EQ(edit()->Text(), u"Hello "_qs);
    // Selects the reopened "Hello" so the read-back format reflects the saved bold.
    edit()->Engine()->EM_EXSETSEL({0, 5});
    richedit::CHARFORMAT2W back;
    edit()->Engine()->EM_GETCHARFORMAT(richedit::SCF_SELECTION, back);
    EXPECT_TRUE(back.dwEffects & richedit::CFE_BOLD);
    // A freshly opened document starts unmodified.
    EXPECT_FALSE(edit()->Modified());
}

TEST_F(MainWindowTest, WordWrapSwitchKeepsTheCaretAndTheModifiedState) {
    start();
    type(u"some words to keep"_qs);
    // The caret is placed mid-text so the test can show the wrap switch does not move it.
    edit()->SetSelStart(5);
    ASSERT_TRUE(form->WordWrapItem()->isChecked());
    // Word wrap starts on; triggering the item turns it off. The document must stay modified,
    // since a view change is not a save.
    form->WordWrapItem()->trigger();
    EXPECT_FALSE(edit()->WordWrap());
    EXPECT_EQ(edit()->SelStart(), 5);
    EXPECT_TRUE(edit()->Modified());
    EXPECT_EQ(panel(1), u"Modified"_qs);

    // Item 0 is points and item 1 is inches. The two items act as a group, so checking one clears
    // the other.
    ASSERT_TRUE(form->MeasurementItem(0)->isChecked()) << "points to begin with";
    form->MeasurementItem(1)->trigger();
    EXPECT_EQ(edit()->Measurement(), unInches);
    EXPECT_TRUE(form->MeasurementItem(1)->isChecked());
    EXPECT_FALSE(form->MeasurementItem(0)->isChecked());
}

TEST_F(MainWindowTest, TheSampleSavedAndReopenedIsTheSameDocument) {
    // QUILLEX_SOURCE_DIR is a compile-time string literal, joined with the path at compile time.
    start({QStringLiteral(QUILLEX_SOURCE_DIR "/docs/sample.rtf")});
    ASSERT_FALSE(edit()->Text().isEmpty());
    // A typed "!" makes the document modified, so the Save As below has to clear the modified
    // panel.
    type(u"!"_qs);
    // The RTF is captured before saving and compared after reopening, so any loss in writing or
    // reading shows up as a difference.
    const QString rtf = edit()->RTFText();
    const QString target = dir.filePath(u"sample-copy.rtf"_qs);
    ScopedFileDialogHook name([&](TOpenDialog& dialog) {
        dialog.FileName = target;
        return true;
    });
    form->Action(u"actSaveAs"_qs)->trigger();
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [sample-copy.rtf]"_qs);
    EXPECT_EQ(panel(1), QString());
    start({target});
    EXPECT_EQ(edit()->RTFText(), rtf) << "the same text, formats, pictures and links";
}

// ---- Commands ----

namespace {

// Maps each toolbar entry to a name: "-" for a separator, the default widget's object name for a
// widget action, the action's own object name, or else the object name of the widget the bar made
// for it. An entry with none of these adds nothing.
QStringList toolbarNames(QToolBar* bar) {
    QStringList names;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            names << u"-"_qs;
        else if (auto* w = qobject_cast<QWidgetAction*>(a))
            names << w->defaultWidget()->objectName();
        else if (!a->objectName().isEmpty())
            names << a->objectName();
        else if (QWidget* w = bar->widgetForAction(a))
            names << w->objectName();
    }
    return names;
}

// Lists only visible actions, so the result matches what a user sees. Separators appear as "-".
QStringList menuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions())
        if (a->isVisible())
            texts << (a->isSeparator() ? u"-"_qs : a->text());
    return texts;
}

// The zero-delay timer makes sure an event exists, so the WaitForMoreEvents round returns instead
// of blocking. The second round handles whatever the first one posted, such as deferred action
// updates.
void idle() {
    QTimer::singleShot(0, [] {});
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
}

} // namespace

TEST_F(MainWindowTest, ToolbarsAndMenusHoldTheCommandsInOrder) {
    start();
    EXPECT_EQ(toolbarNames(form->Toolbar()),
              (QStringList{u"actNew"_qs, u"actLoad"_qs, u"actSave"_qs, u"-"_qs, u"actPrint"_qs,
                           u"actPreview"_qs, u"-"_qs, u"actFind"_qs, u"-"_qs, u"actCut"_qs,
                           u"actCopy"_qs, u"actPaste"_qs, u"-"_qs, u"actUndo"_qs, u"actRedo"_qs,
                           u"-"_qs, u"actInsertDateTime"_qs}));
    // Widgets are listed by object name, so the font and size boxes, spacer labels and colour
    // button appear alongside the action names.
    EXPECT_EQ(toolbarNames(form->FormatBar()), (QStringList{u"TovraRichFontComboBox1"_qs,
                                                            u"lblFontSpacer"_qs,
                                                            u"fsc"_qs,
                                                            u"lblSizeSpacer"_qs,
                                                            u"actTextUnderline"_qs,
                                                            u"actTextItalic"_qs,
                                                            u"actTextBold"_qs,
                                                            u"ColorButton"_qs,
                                                            u"-"_qs,
                                                            u"actTextAttributes"_qs,
                                                            u"-"_qs,
                                                            u"actParaAlign1"_qs,
                                                            u"actParaAlign2"_qs,
                                                            u"actParaAlign3"_qs,
                                                            u"-"_qs,
                                                            u"actNumbering2"_qs,
                                                            u"actNumbering1"_qs,
                                                            u"-"_qs,
                                                            u"actUnindent"_qs,
                                                            u"actIndent"_qs}));
    // Compares geometry to prove the format bar sits on a row below the tool bar and not beside
    // it.
    EXPECT_LT(form->Toolbar()->geometry().bottom(), form->FormatBar()->geometry().top())
        << "the format bar sits below the tool bar";

    EXPECT_EQ(menuTexts(form->Menu(u"File"_qs)),
              (QStringList{u"New..."_qs, u"Open..."_qs, u"Save"_qs, u"Saves As..."_qs, u"-"_qs,
                           u"Print..."_qs, u"Print Preview"_qs, u"Page Settings..."_qs, u"-"_qs,
                           u"E&xit"_qs}));
    EXPECT_EQ(menuTexts(form->Menu(u"Edit"_qs)),
              (QStringList{u"Undo"_qs, u"Redo"_qs, u"-"_qs, u"Cut"_qs, u"Copy"_qs, u"Paste"_qs,
                           u"Paste Special..."_qs, u"Delete"_qs, u"Select All"_qs, u"-"_qs,
                           u"Find..."_qs, u"Replace"_qs}));
    EXPECT_EQ(menuTexts(form->Menu(u"Insert"_qs)),
              (QStringList{u"Date and Time..."_qs, u"Insert char..."_qs, u"Insert Object..."_qs}));
    EXPECT_EQ(
        menuTexts(form->Menu(u"Format"_qs)),
        (QStringList{u"Font..."_qs, u"Bullet style"_qs, u"Paragraph..."_qs, u"Tabstops..."_qs}));
    const QStringList view = menuTexts(form->Menu(u"View"_qs));
    // Only the last two View entries are fixed here. The test for the ruler item checks the first
    // four.
    EXPECT_EQ(view.mid(view.size() - 2), (QStringList{u"-"_qs, u"Statistics..."_qs}));
    EXPECT_EQ(menuTexts(form->Menu(u"?"_qs)), QStringList{u"&Info"_qs});
    EXPECT_EQ(form->Action(u"actReplace"_qs)->shortcut(), QKeySequence(u"Ctrl+H"_qs));
    EXPECT_EQ(form->Action(u"actRedo"_qs)->shortcut(), QKeySequence(u"Shift+Ctrl+Z"_qs));
    EXPECT_EQ(form->Action(u"actNew"_qs)->toolTip(), u"New file"_qs);
    // Spot-checks that one action from each group has an icon loaded.
    for (const char* name : {"actNew", "actTextBold", "actFind", "actMenuColors"})
        EXPECT_FALSE(form->Action(QString::fromLatin1(name))->icon().isNull()) << name;
}

TEST_F(MainWindowTest, TheBoldButtonAndTheBulletItemFollowTheSelection) {
    const QString path =
        writeFile(dir, u"f.rtf"_qs, "{\\rtf1\\ansi plain {\\b strong} words\\par}");
    start({path});
    TAction* bold = form->Action(u"actTextBold"_qs);
    // The caret sits inside "strong". The bold action's checked state follows the selection only
    // after idle() runs the update.
    edit()->SetSelRange(6, 6);
    idle();
    EXPECT_TRUE(bold->isChecked());
    edit()->SetSelRange(0, 5);
    idle();
    EXPECT_FALSE(bold->isChecked());
    // A click on the button makes the selection bold.
    QTest::mouseClick(form->FormatBar()->widgetForAction(bold), Qt::LeftButton);
    EXPECT_TRUE(edit()->SelAttributes().Style().contains(fsBold));
    idle();
    EXPECT_TRUE(bold->isChecked());

    // "Bullet style" in the Format menu and the bullet button are one command.
    QAction* bulletItem = form->Menu(u"Format"_qs)->actions().value(1);
    EXPECT_EQ(bulletItem->text(), u"Bullet style"_qs);
    EXPECT_FALSE(bulletItem->isChecked());
    bulletItem->trigger();
    EXPECT_EQ(edit()->Paragraph().Numbering(), nsBullet);
    idle();
    EXPECT_TRUE(bulletItem->isChecked());
    // Checking actNumbering1 after the menu item changed shows that both are the same command.
    EXPECT_TRUE(form->Action(u"actNumbering1"_qs)->isChecked());

    // The font name box would take the focus: then nothing edits the document.
    QLineEdit elsewhere(form.get());
    elsewhere.show();
    elsewhere.setFocus();
    idle();
    EXPECT_FALSE(bold->isEnabled());
    EXPECT_FALSE(bulletItem->isEnabled());
}

// The font name and size boxes show the caret's font (a font this machine lacks by the
// document's name), nothing for a mixed selection, and set the selection's font; Format >
// Font... edits the selection in the font dialog.
TEST_F(MainWindowTest, TheFontBoxesFollowTheCaretAndFormatFontOpensTheDialog) {
    // The RTF font sizes are in half-points, so \fs24 is 12 and \fs32 is 16. "serif " holds
    // characters 0 to 5 and "calibri" holds 6 to 12.
    const QString path = writeFile(dir, u"f.rtf"_qs,
                                   "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 "
                                   "Calibri;}}\\f0\\fs24 serif \\f1\\fs32 calibri\\par}");
    start({path});
    TTovraRichFontComboBox* names = form->TovraRichFontComboBox1();
    TTovraRichFontSizeComboBox* sizes = form->fsc();
    // Before any move of the caret the boxes show its font, not their start-up values.
    EXPECT_EQ(names->FontName(), u"Liberation Serif"_qs);
    EXPECT_EQ(sizes->currentText(), u"12"_qs);
    edit()->SetSelRange(2, 2);
    EXPECT_EQ(names->FontName(), u"Liberation Serif"_qs);
    EXPECT_EQ(sizes->currentText(), u"12"_qs);
    // The caret inside "calibri" shows Calibri at 16. An index of -1 means the name is shown as
    // typed text, not as a list entry.
    edit()->SetSelRange(8, 8);
    EXPECT_EQ(names->FontName(), u"Calibri"_qs);
    EXPECT_EQ(names->currentIndex(), -1) << "not installed, shown by its own name";
    EXPECT_EQ(sizes->currentText(), u"16"_qs);
    // The selection spans both fonts and sizes, so both boxes show nothing rather than one of the
    // two values.
    edit()->SetSelRange(0, 13);
    EXPECT_EQ(names->FontName(), QString());
    EXPECT_EQ(sizes->currentText(), QString());

    // A name chosen in the box goes to the whole selection.
    const int dejaVu = names->findText(u"DejaVu Sans"_qs);
    // The test needs DejaVu Sans to be installed; ASSERT stops it cleanly if it is not.
    ASSERT_GE(dejaVu, 0);
    names->setCurrentIndex(dejaVu);
    // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so the
    // signal is raised by hand to copy what a pick does.
    emit names->activated(dejaVu);
    EXPECT_EQ(edit()->SelAttributes().Name(), u"DejaVu Sans"_qs);
    // Digits typed wait for Enter; Escape returns to the selection's size.
    edit()->SetSelRange(0, 5);
    sizes->lineEdit()->selectAll();
    QTest::keyClicks(sizes->lineEdit(), u"20"_qs);
    // Typed digits alone leave the size at 12. Only Return applies 20 to the selection.
    EXPECT_EQ(edit()->SelAttributes().Size(), 12);
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(edit()->SelAttributes().Size(), 20);
    sizes->lineEdit()->selectAll();
    QTest::keyClicks(sizes->lineEdit(), u"9"_qs);
    // Escape throws away the typed "9" and restores the box to the selection's 20.
    QTest::keyClick(sizes->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(sizes->currentText(), u"20"_qs);
    EXPECT_EQ(edit()->SelAttributes().Size(), 20);

    // Format > Font... opens the dialog on the selection.
    edit()->setFocus();
    idle();
    QAction* fontItem = form->Menu(u"Format"_qs)->actions().first();
    EXPECT_EQ(fontItem->text(), u"Font..."_qs);
    QString shownFace;
    // Records the face name the dialog receives, then returns a different one as the user's
    // choice.
    ScopedChooseFontHook hook([&](TChooseFont& data) {
        shownFace = data.LogFont.lfFaceName;
        data.LogFont.lfFaceName = u"Liberation Mono"_qs;
        return true;
    });
    fontItem->trigger();
    // The dialog received DejaVu Sans, the face set on the whole selection earlier, which shows it
    // reads the current selection.
    EXPECT_EQ(shownFace, u"DejaVu Sans"_qs);
    EXPECT_EQ(edit()->SelAttributes().Name(), u"Liberation Mono"_qs);
    idle();
    // After idle() the name box shows the face the dialog chose.
    EXPECT_EQ(names->FontName(), u"Liberation Mono"_qs);
}

TEST_F(MainWindowTest, ShortcutsRunTheirCommandsAndAltLettersTypeNothing) {
    start();
    type(u"hello"_qs);
    idle();
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects all five characters of "hello".
    EXPECT_EQ(edit()->SelLength(), 5);
    // Alt with a letter no menu takes, and Alt+F that opens the File menu, type nothing.
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_Right);
    // Right collapses the selection first, so a stray character would be added rather than replace
    // the text.
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(edit()->Text(), u"hello"_qs);
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_F, Qt::AltModifier);
    QApplication::processEvents();
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "Alt+F opens the File menu";
    EXPECT_EQ(popup, form->Menu(u"File"_qs));
    idle();
    EXPECT_TRUE(form->Action(u"actSave"_qs)->isEnabled())
        << "the menu bar borrows the keyboard, the commands still work on the document";
    // The first Escape closes the popup. The second leaves the menu bar's keyboard mode so focus
    // returns to the editor.
    QTest::keyClick(popup, Qt::Key_Escape);
    QTest::keyClick(static_cast<QWidget*>(form->menuBar()), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(edit()->Text(), u"hello"_qs);

    // Ctrl+N asks to save the modified document; Cancel keeps it.
    idle();
    answer = mrCancel;
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(questions, QStringList{u"Save changes to Untitled?"_qs});
    EXPECT_EQ(edit()->Text(), u"hello"_qs);
    // No: the new document replaces it.
    answer = mrNo;
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(edit()->Text(), QString());
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [Untitled]"_qs);
}

TEST_F(MainWindowTest, OpenAsksToSaveFirstAndCaptionsTheWindow) {
    const QString path = writeFile(dir, u"next.rtf"_qs, "{\\rtf1\\ansi next}");
    start();
    type(u"draft"_qs);
    idle();
    int dialogs = 0;
    // Counts how often the Open dialog runs, checks its filter as converted to Qt's format, and
    // picks the prepared file.
    ScopedFileDialogHook pick([&](TOpenDialog& dialog) {
        ++dialogs;
        EXPECT_EQ(dialog.Kind(), TFileDialogKind::Open);
        EXPECT_EQ(TOpenDialog::QtFilter(dialog.Filter),
                  u"Rich Text files (*.rtf);;Text Files (*.txt);;All Files (*)"_qs);
        dialog.FileName = path;
        return true;
    });
    answer = mrCancel;
    form->Action(u"actLoad"_qs)->trigger();
    // The save question comes first. Cancel there stops the whole command, so the file dialog
    // never opens.
    EXPECT_EQ(dialogs, 0) << "Cancel in the question stops before the dialog";
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [Untitled]"_qs);
    answer = mrNo;
    idle();
    form->Action(u"actLoad"_qs)->trigger();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(edit()->Text(), u"next"_qs);
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [next.rtf]"_qs);
    EXPECT_EQ(panel(1), QString());

    // Save now writes to the opened file, not to a name in the working folder.
    type(u"!"_qs);
    idle();
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_S, Qt::ControlModifier);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("!next"));
    EXPECT_EQ(panel(1), QString()) << "the saved document is no longer modified";
}

TEST_F(MainWindowTest, TheColourMenuSetsNamedAutomaticAndCustomColours) {
    start();
    type(u"colour"_qs);
    edit()->SetSelRange(0, 6);
    TOwnerDrawMenu* colours = form->mnuColors();
    const QList<QAction*> items = colours->actions();
    // Entries 0 to 15 are named colours, 16 is Automatic and 17 is Custom. Index 9 is Red.
    ASSERT_EQ(items.size(), 18);
    EXPECT_EQ(items[0]->text(), u"Black"_qs);
    // The trailing spaces are part of the item text, so the comparison must keep them.
    EXPECT_EQ(items[16]->text(), u"Automatic         "_qs);
    EXPECT_EQ(items[17]->text(), u"Custom"_qs);

    items[9]->trigger(); // Red
    EXPECT_EQ(edit()->SelAttributes().Color(), clRed);

    // Automatic is the editor's font colour, not a fixed black.
    edit()->SetFontColor(QColor(0x12, 0x34, 0x56));
    items[16]->trigger();
    EXPECT_EQ(edit()->SelAttributes().Color(), RGBColor(0x12, 0x34, 0x56));

    // Custom offers the current colour; cancelling changes nothing.
    TColor offered = -1;
    {
        // Sets blue but returns false. The selection must keep its colour, which shows a cancelled
        // dialog's value is thrown away.
        ScopedColorDialogHook cancel([&](TColorDialog& d) {
            offered = d.Color;
            d.Color = clBlue;
            return false;
        });
        items[17]->trigger();
    }
    EXPECT_EQ(offered, RGBColor(0x12, 0x34, 0x56));
    EXPECT_EQ(edit()->SelAttributes().Color(), RGBColor(0x12, 0x34, 0x56));
    ScopedColorDialogHook choose([](TColorDialog& d) {
        d.Color = clTeal;
        return true;
    });
    items[17]->trigger();
    EXPECT_EQ(edit()->SelAttributes().Color(), clTeal);

    // The menu draws its swatches: the Red item's swatch is red on the shown menu.
    colours->popup(form->mapToGlobal(QPoint(50, 50)));
    QApplication::processEvents();
    const QImage shot = colours->grab().toImage();
    const QRect redItem = colours->actionGeometry(items[9]);
    EXPECT_EQ(shot.pixelColor(redItem.left() + 12, redItem.center().y()), QColor(Qt::red));
    colours->close();
}

TEST_F(MainWindowTest, SavingAnUntitledDocumentGoesThroughSaveAs) {
    start();
    type(u"words"_qs);
    idle();
    // A cancelled Save As dialog must leave the document modified and still titled Untitled.
    ScopedFileDialogHook cancel([](TOpenDialog&) { return false; });
    QTest::keyClick(edit()->EngineWindow(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(edit()->Modified()) << "cancelled: still modified";
    EXPECT_EQ(form->windowTitle(), u"TovraRichEdit Demo - [Untitled]"_qs);
}

TEST_F(MainWindowTest, InfoShowsTheAboutBox) {
    start();
    QAction* info = form->Menu(u"?"_qs)->actions().last();
    // trigger() blocks in the about box's modal loop, so the checks are queued beforehand and run
    // from inside that loop. Return then presses OK, which ends the loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<TfrmAboutBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), u"About"_qs);
        EXPECT_EQ(box->ProductName()->text(), u"Tovra Quillex"_qs);
        EXPECT_TRUE(box->Version()->text().startsWith(u"Version "_qs));
        QTest::keyClick(box, Qt::Key_Return);
    });
    info->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "OK closed it";
}

TEST_F(MainWindowTest, ModeSwitchesPrintingAndPageSettingsSetTheMargins) {
    start();
    TAction* print = form->Action(u"actPrint"_qs);
    EXPECT_EQ(edit()->Mode(), edModePrinterSupport);
    EXPECT_TRUE(form->PrinterSupportItem()->isChecked());
    idle();
    // In printer-support mode Print is enabled. Switching to app-only mode disables it once idle()
    // has updated the actions.
    EXPECT_TRUE(print->isEnabled());
    form->AppOnlyItem()->trigger();
    EXPECT_EQ(edit()->Mode(), edModeAppOnly);
    EXPECT_TRUE(form->AppOnlyItem()->isChecked());
    idle();
    EXPECT_FALSE(print->isEnabled()) << "printing follows the printer-support layout";

    ScopedPageSetupDlgHook pageSetup([](TPageSetupDlg& data) {
        // One inch is 1000 in thousandths of an inch, or 2540 in hundredths of a millimetre (25.4
        // mm). So the hook sets one-inch margins in either unit.
        const int inch = data.InThousandthsOfInches ? 1000 : 2540;
        data.Margin = {inch, inch, inch, inch};
        return true;
    });
    QAction* pageSettings = nullptr;
    // Finds the item by its text. Page Settings has no action name checked here.
    for (QAction* a : form->Menu(u"File"_qs)->actions())
        if (a->text() == u"Page Settings..."_qs)
            pageSettings = a;
    ASSERT_NE(pageSettings, nullptr);
    pageSettings->trigger();
    // The editor stores margins in points, so one inch reads back as 72.
    EXPECT_NEAR(edit()->PageMargins().Left(), 72, 0.01) << "one inch, in the editor's points";
    EXPECT_NEAR(edit()->PageMargins().Bottom(), 72, 0.01);
}

TEST_F(MainWindowTest, OpeningADocumentWithUnreadablePartsSaysSoWithoutStopping) {
    // Only the \pict group is unreadable. "a" and "b" around it must still load, giving "ab".
    const QString path = writeFile(dir, u"odd.rtf"_qs, "{\\rtf1 a{\\pict\\picw10\\pich10 0011}b}");
    start({path});
    // The warning is found by object name and must be non-modal, so loading goes on without
    // waiting for the user.
    auto* box = form->findChild<QMessageBox*>(u"UnreadableContent"_qs);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->text(),
              u"Some content of this document could not be read and will not be saved"_qs);
    EXPECT_EQ(edit()->Text(), u"ab"_qs);
    box->close();

    const QString sound = writeFile(dir, u"sound.rtf"_qs, "{\\rtf1 fine}");
    start({sound});
    // A new form opened on a plain file must not create the warning at all.
    EXPECT_EQ(form->findChild<QMessageBox*>(u"UnreadableContent"_qs), nullptr);
}

TEST_F(MainWindowTest, TheRulerItemShowsAndHidesTheRulerOverTheText) {
    start();
    QStringList view = menuTexts(form->Menu(u"View"_qs));
    ASSERT_GE(view.size(), 4);
    EXPECT_EQ(view.mid(0, 4),
              (QStringList{u"Toolbar"_qs, u"Format Bar"_qs, u"Status Bar"_qs, u"Ruler"_qs}));
    EXPECT_TRUE(form->RulerItem()->isChecked());
    ASSERT_TRUE(edit()->ShowRuler());
    TTovraCustomRTFRuler* ruler = edit()->Ruler();
    ASSERT_NE(ruler, nullptr) << "the program registers its ruler";
    EXPECT_TRUE(ruler->isVisible());
    // The ruler's top-left corner matches the text viewport's top-left corner, both mapped into
    // form coordinates.
    EXPECT_EQ(ruler->mapTo(form.get(), QPoint(0, 0)),
              edit()->EngineWindow()->viewport()->mapTo(form.get(), QPoint(0, 0)));
    // The text area starts 2 pixels below the ruler, and 2 pixels from the top when the ruler is
    // hidden.
    EXPECT_EQ(edit()->GetEditRect().top, ruler->height() + 2);
    EXPECT_EQ(ruler->Mode(), rmWithMargins);

    // Both the unit and the margin mode of the shown ruler follow the window's menu items.
    form->MeasurementItem(1)->trigger();
    EXPECT_EQ(ruler->Measurement(), unInches);
    form->AppOnlyItem()->trigger();
    EXPECT_EQ(ruler->Mode(), rmWithoutMargins);

    form->RulerItem()->trigger();
    EXPECT_FALSE(form->RulerItem()->isChecked());
    EXPECT_FALSE(edit()->ShowRuler());
    // Hiding the ruler removes the ruler object, so the editor has none until it is shown again.
    EXPECT_EQ(edit()->Ruler(), nullptr);
    EXPECT_EQ(edit()->GetEditRect().top, 2);
    form->RulerItem()->trigger();
    ASSERT_NE(edit()->Ruler(), nullptr);
    // The newly made ruler takes the editor's current unit and mode, not defaults.
    EXPECT_EQ(edit()->Ruler()->Measurement(), unInches) << "a new ruler takes the editor's unit";
    EXPECT_EQ(edit()->Ruler()->Mode(), rmWithoutMargins);
}

TEST_F(MainWindowTest, PasteSpecialFollowsTheClipboardAndPastesTheChosenForm) {
    start();
    QAction* pasteSpecial = form->Action(u"actPasteSpecial"_qs);
    ASSERT_NE(pasteSpecial, nullptr);
    // Clearing the clipboard leaves nothing to paste, so Paste Special must be disabled after
    // idle().
    QGuiApplication::clipboard()->clear();
    idle();
    EXPECT_FALSE(pasteSpecial->isEnabled()) << "nothing to paste";

    type(u"ab"_qs);
    edit()->SetSelRange(0, 2);
    edit()->CopyToClipboard();
    // The caret goes after "ab", so the paste appends and the text becomes "abab".
    edit()->SetSelRange(2, 0);
    idle();
    EXPECT_TRUE(pasteSpecial->isEnabled());
    bool offered = false;
    // Runs when the paste-special dialog opens modally. It chooses "Unformatted text" if the
    // format list offers it exactly once, then accepts.
    whenModal<TPasteSpecialDlg>([&](TPasteSpecialDlg& d) {
        auto* list = d.findChild<QListWidget*>(u"lbFormats"_qs);
        const auto items = list->findItems(u"Unformatted text"_qs, Qt::MatchExactly);
        offered = items.size() == 1;
        if (offered)
            list->setCurrentItem(items.first());
        d.accept();
    });
    pasteSpecial->trigger();
    EXPECT_TRUE(offered);
    EXPECT_EQ(edit()->Text(), u"abab"_qs);

    edit()->SetReadOnly(true);
    idle();
    // Read-only mode disables Paste Special even though the clipboard still holds text.
    EXPECT_FALSE(pasteSpecial->isEnabled()) << "a read-only document takes no paste";
}

TEST_F(MainWindowTest, TheTableMenuChangesTheTableAtTheCaret) {
    // A one-row table with cells "a1" and "b1", between the paragraphs "Before" and "After".
    const QString path = writeFile(dir, u"t.rtf"_qs,
                                   "{\\rtf1\\ansi Before\\par\\trowd\\cellx2000\\cellx4000"
                                   "\\pard\\intbl a1\\cell b1\\cell\\row\\pard After\\par}");
    start({path});
    QMenu* menu = form->Menu(u"Table"_qs);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTexts(menu), (QStringList{u"Insert Row Above"_qs, u"Insert Row Below"_qs,
                                            u"Insert Column Left"_qs, u"Insert Column Right"_qs,
                                            u"-"_qs, u"Delete Rows"_qs, u"Delete Columns"_qs}));
    // Counts paragraphs by their table mark: each cell ends in a Cell mark and each row in a
    // RowEnd mark. The file starts at one row and two cells.
    const auto rowsAndCells = [this] {
        int rows = 0, cells = 0;
        const auto& d = edit()->Engine()->document();
        for (int p = 0; p < d.paragraphCount(); ++p) {
            const auto mark =
                d.paraFormats()[d.paraFormatId(richedit::model::ParaIndex(p))].tableMark;
            rows += mark == richedit::model::TableMark::RowEnd;
            cells += mark == richedit::model::TableMark::Cell;
        }
        return std::pair{rows, cells};
    };
    // The caret in "Before" is outside the table, so every table command must be disabled.
    edit()->SetSelRange(1, 0);
    idle();
    for (QAction* a : menu->actions())
        EXPECT_FALSE(a->isEnabled() && !a->isSeparator())
            << "outside the table: " << a->text().toStdString();

    // The plain text is saved so the undo check below can compare against it.
    const QString original = edit()->Engine()->WM_GETTEXT();
    edit()->SetSelRange(11, 0); // in b1
    idle();
    QAction* below = menu->actions().value(1);
    ASSERT_TRUE(below->isEnabled());
    below->trigger();
    // Each step changes the counts. Row below gives 2 rows with 4 cells. Column right gives 6
    // cells. Deleting b1's column gives back 4 cells. Deleting the caret's row leaves 1 row with 2
    // cells.
    EXPECT_EQ(rowsAndCells(), (std::pair{2, 4}));
    menu->actions().value(3)->trigger(); // a column right of b1
    EXPECT_EQ(rowsAndCells(), (std::pair{2, 6}));
    menu->actions().value(6)->trigger(); // b1's column goes
    EXPECT_EQ(rowsAndCells(), (std::pair{2, 4}));
    menu->actions().value(5)->trigger();
    EXPECT_EQ(rowsAndCells(), (std::pair{1, 2}));
    EXPECT_TRUE(edit()->Modified());
    // Each was one step.
    for (int i = 0; i < 4; ++i)
        edit()->Undo();
    // Exactly four undos restore the original text, and nothing is left to undo after them. So
    // each table command is one undo step and loading added none.
    EXPECT_EQ(edit()->Engine()->WM_GETTEXT(), original);
    EXPECT_FALSE(edit()->Engine()->EM_CANUNDO());

    edit()->SetReadOnly(true);
    idle();
    // Read-only mode also disables the table commands.
    EXPECT_FALSE(below->isEnabled()) << "a read-only document";
}
