/*
 * Checks the editor actions through the ActionTest fixture. Each test adds actions to the tool bar
 * with add(), loads text with setText and then uses enabled, checked and click. These helpers run
 * the idle refresh first, so each reading or press sees states that match the editor at that
 * moment. The tests cover enabled states under focus, read-only mode and selection, the character
 * toggles, alignment and indents, bullets as single undo steps, and undo, redo and the clipboard.
 */
#include "ActionTestSupport.h"

#include "actions/TTovraRichEditEditActions.h"
#include "actions/TTovraRichEditFind.h"
#include "actions/TTovraRichEditFormatActions.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The first paragraph reads "plain bold end", with "plain " at 0 to 5 and the bold "bold" at 6 to
// 9, followed by a second paragraph.
const QString kTwoParagraphs =
    u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 plain {\\b bold} end\\par second\\par}"_qs;

} // namespace

TEST_F(ActionTest, EnabledStatesFollowTheFocusReadOnlyTextAndSelection) {
    auto* cut = add<TTovraRichEditCut>();
    auto* copy = add<TTovraRichEditCopy>();
    auto* paste = add<TTovraRichEditPaste>();
    auto* del = add<TTovraRichEditDelete>();
    auto* selectAll = add<TTovraRichEditSelectAll>();
    auto* bold = add<TTovraRichEditTextBold>();
    auto* align = add<TTovraRichEditParaAlign>();
    auto* find = add<TTovraRichEditFind>();
    // This one is tied to the editor with SetControl. The test shows it obeys read-only mode and
    // focus like the unbound actions, and drops the binding when the editor is destroyed.
    auto* bound = add<TTovraRichEditTextItalic>();
    bound->SetControl(edit);
    // Text on the clipboard is what lets Paste be enabled even in an empty document.
    QGuiApplication::clipboard()->setText(u"clip"_qs);

    // An empty document: nothing to select or find.
    EXPECT_FALSE(enabled(selectAll));
    EXPECT_FALSE(enabled(find));
    EXPECT_TRUE(enabled(paste));
    // Character formatting stays available with no text, since it can apply to text typed next.
    EXPECT_TRUE(enabled(bold));

    setText(kTwoParagraphs);
    EXPECT_TRUE(enabled(selectAll));
    EXPECT_TRUE(enabled(find));
    EXPECT_FALSE(enabled(copy)) << "no selection";
    EXPECT_FALSE(enabled(cut));
    // Start 0 and length 5 select "plain".
    edit->SetSelRange(0, 5);
    EXPECT_TRUE(enabled(copy));
    EXPECT_TRUE(enabled(cut));
    EXPECT_TRUE(enabled(del));

    // Read-only: copying, selecting and finding stay; changing goes.
    edit->SetReadOnly(true);
    // One refresh, after which isEnabled is read directly, because the loops need no further
    // refresh between actions.
    idle();
    for (TAction* a : {static_cast<TAction*>(copy), static_cast<TAction*>(selectAll),
                       static_cast<TAction*>(find)})
        EXPECT_TRUE(a->isEnabled()) << a->metaObject()->className();
    for (TAction* a :
         {static_cast<TAction*>(cut), static_cast<TAction*>(paste), static_cast<TAction*>(del),
          static_cast<TAction*>(bold), static_cast<TAction*>(align), static_cast<TAction*>(bound)})
        EXPECT_FALSE(a->isEnabled()) << a->metaObject()->className();
    edit->SetReadOnly(false);

    // Another control has the focus: every editor action is disabled, the bound one too.
    other->setFocus();
    idle();
    // Walks every action in the list, which includes all nine added above, so no editor action is
    // left out.
    for (int i = 0; i < list->ActionCount(); ++i)
        EXPECT_FALSE(list->Actions(i)->isEnabled()) << list->Actions(i)->metaObject()->className();

    // Bound to an editor that is destroyed, the action follows the focused editor again.
    edit->setFocus();
    EXPECT_TRUE(enabled(bound));
    // The window would otherwise delete the editor. The pointer is cleared so nothing later in the
    // test touches the freed editor.
    delete edit;
    edit = nullptr;
    EXPECT_EQ(bound->Control(), nullptr);
}

TEST_F(ActionTest, StyleTogglesFollowTheSelectionsReport) {
    auto* bold = add<TTovraRichEditTextBold>();
    auto* underline = add<TTovraRichEditTextUnderline>();
    setText(kTwoParagraphs);

    // "plain bold": partly bold reads as not bold, so the toggle makes it all bold.
    edit->SetSelRange(0, 10);
    // Offsets 0 to 9 cover "plain " and "bold", so the selection is only partly bold.
    EXPECT_FALSE(checked(bold));
    click(bold);
    EXPECT_TRUE(edit->SelAttributes().Style().contains(fsBold));
    EXPECT_TRUE(checked(bold));
    click(bold);
    EXPECT_FALSE(edit->SelAttributes().Style().contains(fsBold));
    EXPECT_FALSE(checked(bold));

    // A dotted underline becomes solid, a solid one none.
    edit->SelAttributes().SetUnderlineType(utDotted);
    // A dotted underline is not the solid one the toggle stands for, so the action reads as
    // unchecked.
    EXPECT_FALSE(checked(underline));
    click(underline);
    EXPECT_EQ(edit->SelAttributes().UnderlineType(), utSolid);
    EXPECT_TRUE(checked(underline));
    click(underline);
    EXPECT_EQ(edit->SelAttributes().UnderlineType(), utNone);
}

TEST_F(ActionTest, SubscriptWithoutSelectionChangesTheFormatOfNewText) {
    auto* sub = add<TTovraRichEditTextSubscript>();
    auto* super = add<TTovraRichEditTextSuperscript>();
    setText(u"abc"_qs);
    // The caret at 3 is the end of "abc" with nothing selected, so only the format for new text
    // can change.
    edit->SetSelRange(3, 0);
    click(sub);
    EXPECT_EQ(edit->DefAttributes().SubscriptStyle(), TTovraRichSubscriptStyle::ssSubscript);
    EXPECT_EQ(edit->GetTextRange(0, 3), u"abc"_qs);

    // Selects "ab" so the superscript applies to real text, not to the default format.
    edit->SetSelRange(0, 2);
    click(super);
    EXPECT_EQ(edit->SelAttributes().SubscriptStyle(), TTovraRichSubscriptStyle::ssSuperscript);
    EXPECT_TRUE(checked(super));
    EXPECT_FALSE(checked(sub)) << "checked follows the selection, not the default format";
    click(super);
    EXPECT_EQ(edit->SelAttributes().SubscriptStyle(), TTovraRichSubscriptStyle::ssNone);
}

TEST_F(ActionTest, AlignmentAndIndents) {
    // "left" keeps the action's default alignment, which the fresh text matches, so only "center"
    // needs an alignment set.
    auto* left = add<TTovraRichEditParaAlign>();
    auto* center = add<TTovraRichEditParaAlign>();
    center->SetAlignment(paCenter);
    auto* indent = add<TTovraRichEditIndent>();
    auto* unindent = add<TTovraRichEditUnindent>();
    setText(kTwoParagraphs);

    EXPECT_TRUE(checked(left));
    EXPECT_FALSE(checked(center));
    click(center);
    EXPECT_EQ(edit->Paragraph().Alignment(), paCenter);
    EXPECT_TRUE(checked(center));
    EXPECT_FALSE(checked(left));

    EXPECT_FALSE(enabled(unindent)) << "left indent 0";
    click(indent);
    click(indent);
    EXPECT_EQ(edit->Paragraph().LeftIndent(), 20) << "two steps of 10 points";
    EXPECT_TRUE(enabled(unindent));
    // A first line that starts at 0 cannot move further left.
    edit->Paragraph().SetFirstIndent(-20);
    // With the left indent at 20, a first indent of -20 puts the first line at 0, so Unindent is
    // disabled even though LeftIndent is not 0.
    EXPECT_FALSE(enabled(unindent));
    edit->Paragraph().SetFirstIndent(0);
    click(unindent);
    EXPECT_EQ(edit->Paragraph().LeftIndent(), 10);

    // Measured in the editor's unit: 10 millimetres.
    edit->SetMeasurement(unMillimeters);
    // LeftIndent is read in the new unit, so one step adds 10 whatever the unit is.
    const int32_t before = edit->Paragraph().LeftIndent();
    click(indent);
    EXPECT_EQ(edit->Paragraph().LeftIndent(), before + 10);
}

TEST_F(ActionTest, BulletsTwiceAddThenRemoveAndKeepTheHangingIndentInOneUndoStepEach) {
    auto* bullets = add<TTovraRichEditNumbering>();
    bullets->SetNumbering(nsBullet);
    int allowAsked = 0, after = 0;
    bullets->SetOnAllowExecute([&](QObject*, bool& allow) {
        ++allowAsked;
        allow = false; // asked, but it cannot stop the command
    });
    bullets->SetOnAfterExecute([&](QObject*) { ++after; });
    setText(kTwoParagraphs);

    click(bullets);
    EXPECT_EQ(edit->Paragraph().Numbering(), nsBullet);
    // A hanging indent: the left indent 10 and the first indent -10 put the bullet at 0 and the
    // text at 10.
    EXPECT_EQ(edit->Paragraph().LeftIndent(), 10);
    EXPECT_EQ(edit->Paragraph().FirstIndent(), -10);
    EXPECT_TRUE(checked(bullets));
    EXPECT_EQ(allowAsked, 1);
    EXPECT_EQ(after, 1);

    click(bullets);
    EXPECT_EQ(edit->Paragraph().Numbering(), nsNone);
    EXPECT_EQ(edit->Paragraph().LeftIndent(), 10) << "the indent stays";
    EXPECT_EQ(edit->Paragraph().FirstIndent(), -10);

    // Each press is one step: one undo brings the bullets back, a second removes them.
    edit->Undo();
    EXPECT_EQ(edit->Paragraph().Numbering(), nsBullet);
    edit->Undo();
    EXPECT_EQ(edit->Paragraph().Numbering(), nsNone);
    EXPECT_EQ(edit->Paragraph().LeftIndent(), 0);
}

TEST_F(ActionTest, UndoRedoAndTheClipboard) {
    auto* undo = add<TTovraRichEditUndo>();
    auto* redo = add<TTovraRichEditRedo>();
    auto* cut = add<TTovraRichEditCut>();
    auto* paste = add<TTovraRichEditPaste>();
    auto* del = add<TTovraRichEditDelete>();
    auto* selectAll = add<TTovraRichEditSelectAll>();
    EXPECT_FALSE(enabled(undo));
    // Keys go to the engine's window, since that widget is what receives typing.
    QTest::keyClicks(edit->EngineWindow(), u"one two"_qs);
    EXPECT_TRUE(enabled(undo));
    EXPECT_FALSE(enabled(redo));

    // Selects "one " with its blank, so the cut leaves "two".
    edit->SetSelRange(0, 4);
    click(cut);
    EXPECT_EQ(edit->Text(), u"two"_qs);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"one "_qs);
    // The caret at 3 is after "two", so the paste appends to give "twoone ".
    edit->SetSelRange(3, 0);
    click(paste);
    EXPECT_EQ(edit->Text(), u"twoone "_qs);
    click(undo);
    EXPECT_EQ(edit->Text(), u"two"_qs);
    EXPECT_TRUE(enabled(redo));
    click(redo);
    EXPECT_EQ(edit->Text(), u"twoone "_qs);

    click(selectAll);
    // 7 is the length of "twoone ".
    EXPECT_EQ(edit->SelLength(), 7);
    click(del);
    EXPECT_EQ(edit->Text(), QString());
}
