/*
 * Checks the Find and Replace dialogs that the TTovraRichEditFind and TTovraRichEditReplace
 * actions open. FindTest opens the dialog through the action and drives its child widgets by
 * object name with real key presses and mouse clicks. It checks the editor's selection as (start,
 * length), the text and the recorded messages. dialog() and child() are only usable after open()
 * has made the action create its dialog.
 */
#include "ActionTestSupport.h"

#include "actions/TTovraRichEditFind.h"
#include "framework/dialogs/TFindDialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace {

// The selection as (start, length).
using Sel = std::pair<int32_t, int32_t>;

class FindTest : public ActionTest {
protected:
    template <typename A> void useAction() { action = add<A>(); }
    template <typename W> W* child(const char* name) {
        return dialog()->findChild<W*>(QString::fromLatin1(name));
    }
    // Valid only once the action has created its dialog, which open() asserts.
    QDialog* dialog() { return action->Dialog()->Form(); }
    // Opens the dialog through the action, as the menu does.
    void open() {
        // An earlier open may have left the dialog as the active window. The editor must have the
        // focus again because the action works on the focused editor.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        click(action);
        ASSERT_NE(action->Dialog(), nullptr);
        ASSERT_TRUE(dialog()->isVisible());
    }
    void typeInto(const char* name, const QString& text) {
        auto* e = child<QLineEdit>(name);
        // Cleared first, so the typed text replaces what is there instead of adding to it.
        e->clear();
        QTest::keyClicks(e, text);
    }
    void press(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    Sel sel() { return {edit->SelStart(), edit->SelLength()}; }

    TTovraRichEditFind* action = nullptr;
};

} // namespace

TEST_F(FindTest, TheSelectedWordFillsAnEmptyFindBoxOnly) {
    useAction<TTovraRichEditFind>();
    setText(u"alpha beta gamma"_qs);
    edit->SetSelRange(5, 6); // " beta " with its blanks
    open();
    // The blanks around the selected word are dropped.
    EXPECT_EQ(child<QLineEdit>("editFindWhat")->text(), u"beta"_qs);
    typeInto("editFindWhat", u"typed"_qs);
    // Escape closes the dialog, but the typed text stays for the next open.
    QTest::keyClick(child<QLineEdit>("editFindWhat"), Qt::Key_Escape);
    edit->SetSelRange(0, 5);
    open();
    EXPECT_EQ(child<QLineEdit>("editFindWhat")->text(), u"typed"_qs) << "kept between uses";
}

TEST_F(FindTest, FindNextWalksTheMatchesAndReportsTheEnd) {
    useAction<TTovraRichEditFind>();
    setText(u"one cat, two cats, no dog"_qs);
    open();
    typeInto("editFindWhat", u"cat"_qs);
    press("btnFindNext");
    // "one " is 0 to 3, so the first "cat" starts at 4.
    EXPECT_EQ(sel(), Sel(4, 3));
    QTest::keyClick(child<QLineEdit>("editFindWhat"), Qt::Key_Return);
    // Return in the find box acts as Find Next. "one cat, two " is 13 characters, so "cats" starts
    // at 13.
    EXPECT_EQ(sel(), Sel(13, 3));
    EXPECT_TRUE(messages.isEmpty());
    press("btnFindNext");
    EXPECT_EQ(messages, QStringList{u"Search string not found!"_qs}) << "no wrap-around";
    EXPECT_EQ(sel(), Sel(13, 3)) << "the last match stays selected";

    // Whole words only skips "cats"; upwards from the end finds the nearest match before.
    messages.clear();
    child<QCheckBox>("chkWholeWord")->setChecked(true);
    child<QRadioButton>("rbUp")->setChecked(true);
    // The caret at the end makes the upward search pass "cats" at 13, which Whole word rejects,
    // and stop at 4.
    edit->SetSelRange(edit->GetTextLen(), 0);
    press("btnFindNext");
    EXPECT_EQ(sel(), Sel(4, 3));
    // Match case: "Cat" is not there.
    child<QCheckBox>("chkMatchCase")->setChecked(true);
    typeInto("editFindWhat", u"Cat"_qs);
    edit->SetSelRange(edit->GetTextLen(), 0);
    press("btnFindNext");
    EXPECT_EQ(messages, QStringList{u"Search string not found!"_qs});
}

TEST_F(FindTest, ReplaceAllCountsEachReplacementOnceAndIsOneUndoStep) {
    useAction<TTovraRichEditReplace>();
    setText(u"a cat and a cat"_qs);
    open();
    typeInto("editFindWhat", u"cat"_qs);
    typeInto("editReplaceWith", u"catalogue"_qs);
    press("btnReplaceAll");
    // "catalogue" itself contains "cat", so the search must resume after each inserted text or it
    // would keep finding its own replacement.
    EXPECT_EQ(edit->Text(), u"a catalogue and a catalogue"_qs) << "never inside an inserted text";
    EXPECT_EQ(messages, QStringList{u"2 occurences were replaced."_qs});
    EXPECT_EQ(edit->SelStart(), edit->GetTextLen()) << "the caret after the last replacement";

    edit->Undo();
    EXPECT_EQ(edit->Text(), u"a cat and a cat"_qs) << "one undo takes all back";

    messages.clear();
    typeInto("editFindWhat", u"dog"_qs);
    press("btnReplaceAll");
    EXPECT_EQ(messages, QStringList{u"Search string not found!"_qs}) << "not a count of 0";
}

TEST_F(FindTest, ReplaceAllStartsAtTheCaretAndRunsUpwardsWhenAsked) {
    useAction<TTovraRichEditReplace>();
    setText(u"x1 x2 x3"_qs);
    // The caret at 3 sits just before "x2", so a downward run only reaches "x2" and "x3".
    edit->SetSelRange(3, 0);
    open();
    typeInto("editFindWhat", u"x"_qs);
    typeInto("editReplaceWith", u"yy"_qs);
    press("btnReplaceAll");
    EXPECT_EQ(edit->Text(), u"x1 yy2 yy3"_qs) << "nothing before the caret";
    child<QRadioButton>("rbUp")->setChecked(true);
    // The caret at 3 is again just before "yy2", so upwards only "x1" at 0 remains, which gives a
    // count of 1.
    edit->SetSelRange(3, 0);
    press("btnReplaceAll");
    EXPECT_EQ(edit->Text(), u"yy1 yy2 yy3"_qs);
    EXPECT_EQ(messages.last(), u"1 occurences were replaced."_qs);
}

TEST_F(FindTest, ReplaceReplacesTheFoundMatchAndSelectsTheReplacement) {
    useAction<TTovraRichEditReplace>();
    setText(u"red green red"_qs);
    open();
    typeInto("editFindWhat", u"red"_qs);
    typeInto("editReplaceWith", u"blue"_qs);
    press("btnFindNext");
    EXPECT_EQ(sel(), Sel(0, 3));
    press("btnReplace");
    EXPECT_EQ(edit->Text(), u"blue green red"_qs);
    // The selection now covers "blue", length 4, and the dialog stays open for the next match.
    EXPECT_EQ(sel(), Sel(0, 4));
    EXPECT_TRUE(dialog()->isVisible());
}

TEST_F(FindTest, ReplaceAllSkipsProtectedTextAndCountsOnlyWhatChanged) {
    useAction<TTovraRichEditReplace>();
    setText(u"cat cat cat"_qs);
    // Protects the middle "cat" at 4 to 6. The handler then refuses every change to protected
    // text, so that match must be skipped.
    edit->SetSelRange(4, 3);
    edit->SelAttributes().SetProtected(true);
    edit->SetSelRange(0, 0);
    int asked = 0;
    edit->SetOnProtectChange([&](QObject*, int32_t, int32_t, bool& allow) {
        ++asked;
        allow = false;
    });
    open();
    typeInto("editFindWhat", u"cat"_qs);
    typeInto("editReplaceWith", u"dog"_qs);
    press("btnReplaceAll");
    EXPECT_EQ(edit->Text(), u"dog cat dog"_qs);
    EXPECT_GE(asked, 1);
    EXPECT_EQ(messages, QStringList{u"2 occurences were replaced."_qs});
}
