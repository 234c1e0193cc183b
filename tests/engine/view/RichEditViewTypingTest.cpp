/*
 * Drives a view through the ViewTest fixture with key, input-method and mouse events, then checks
 * the engine's text, selection, undo name and scroll position. Typing, deleting, overwrite, the
 * undo keys and read-only mode are checked through the text. Caret moves, wrapped lines, surrogate
 * pairs, single and multiple clicks, drags and clicks on an embedded picture are checked through
 * the selection. gtest gives each test a fresh fixture, and setText replaces the text wherever a
 * test needs its own.
 */
#include "engine/model/PictureObject.h"
#include "engine/view/ViewTestSupport.h"

#include <QInputMethodEvent>

using namespace richedit;

TEST_F(ViewTest, TypingEnterSoftBreakTabAndDeleting) {
    type(u"Hello world"_qs);
    // Return inserts a paragraph mark \r, Shift+Return a \v line break, and Tab a tab character.
    key(Qt::Key_Return);
    type(u"two"_qs);
    key(Qt::Key_Return, Qt::ShiftModifier);
    key(Qt::Key_Tab);
    type(u"x"_qs);
    EXPECT_EQ(text(), u"Hello world\rtwo\v\tx"_qs);
    EXPECT_EQ(engine().EM_GETUNDONAME(), UID_TYPING);

    // Backspace removes the x, leaving "Hello world\rtwo\v\t".
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace, Qt::ControlModifier); // the tab and the break before: a word back
    EXPECT_TRUE(text().startsWith(u"Hello world\r"_qs));
    key(Qt::Key_Home, Qt::ControlModifier);
    // From position 0, Ctrl+Delete removes the word Hello together with the space after it.
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(text().startsWith(u"world\r"_qs)) << text().toStdString();
    key(Qt::Key_Delete);
    EXPECT_TRUE(text().startsWith(u"orld\r"_qs));
}

TEST_F(ViewTest, TypingReplacesTheSelectionAndOverwriteReplacesCharacters) {
    setText(u"abcdef"_qs);
    engine().EM_EXSETSEL({1, 3});
    // The X replaces the selected b and c and leaves the caret at 2.
    type(u"X"_qs);
    EXPECT_EQ(text(), u"aXdef"_qs);
    key(Qt::Key_Insert);
    EXPECT_TRUE(engine().Overwrite());
    // In overwrite mode each typed character replaces the one after the caret, so Y and Z take the
    // place of d and e.
    type(u"YZ"_qs);
    EXPECT_EQ(text(), u"aXYZf"_qs) << "overwrite replaces d and e";
    // The ! replaces f; with nothing left to overwrite, the ? is added at the end.
    type(u"!?"_qs);
    EXPECT_EQ(text(), u"aXYZ!?"_qs) << "and appends at the end";
    key(Qt::Key_Insert);
    EXPECT_FALSE(engine().Overwrite());
}

TEST_F(ViewTest, AutorepeatedKeysTypeEachTime) {
    for (int i = 0; i < 5; ++i) {
        // The last argument marks every press after the first as an autorepeat, and each of those
        // still types an a.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_qs, i > 0);
        QApplication::sendEvent(view.get(), &press);
    }
    EXPECT_EQ(text(), u"aaaaa"_qs);
    EXPECT_EQ(engine().EM_GETUNDONAME(), UID_TYPING);
    engine().WM_UNDO();
    EXPECT_EQ(text(), QString()) << "typing merges into one undo step";
}

TEST_F(ViewTest, UndoRedoKeys) {
    type(u"abc"_qs);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QString());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), u"abc"_qs);
    key(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z redoes just as Ctrl+Y does.
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), u"abc"_qs);
}

TEST_F(ViewTest, CaretMovesByCharacterWordLineAndDocument) {
    setText(u"one two three\rsecond line\rthird"_qs);
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int32_t cpMin, cpMax;
    };
    // Each step starts from the selection the previous step left. Ctrl+Right stops at the start of
    // the next word, Ctrl+Down and Ctrl+Up go to paragraph starts, and Right or Left on a
    // selection collapses it to its end or start, so Right after Ctrl+Shift+Home from 31 returns
    // to 31.
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1, 1},
        {Qt::Key_Right, Qt::ControlModifier, 4, 4},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 4, 8},
        {Qt::Key_Left, Qt::NoModifier, 4, 4}, // collapses to the start
        {Qt::Key_End, Qt::NoModifier, 13, 13},
        {Qt::Key_Down, Qt::NoModifier, 25, 25}, // column 13 on a line of 11
        {Qt::Key_Home, Qt::NoModifier, 14, 14},
        {Qt::Key_Up, Qt::NoModifier, 0, 0},
        {Qt::Key_Down, Qt::ControlModifier, 14, 14},
        {Qt::Key_Down, Qt::ControlModifier, 26, 26},
        {Qt::Key_Up, Qt::ControlModifier, 14, 14},
        {Qt::Key_End, Qt::ControlModifier, 31, 31},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 0, 31},
        {Qt::Key_Right, Qt::NoModifier, 31, 31},
        {Qt::Key_Left, Qt::ControlModifier, 26, 26},
    };
    for (const Step& s : steps) {
        key(s.key, s.mods);
        const CHARRANGE r = sel();
        EXPECT_EQ(r.cpMin, s.cpMin) << int(s.key) << " " << int(s.mods);
        EXPECT_EQ(r.cpMax, s.cpMax) << int(s.key) << " " << int(s.mods);
    }
}

TEST_F(ViewTest, VerticalMovesKeepTheirColumnAndFollowWrappedLines) {
    // Sixty copies of "word " make 300 characters, enough to wrap in the window.
    QString words;
    for (int i = 0; i < 60; ++i)
        words += u"word "_qs;
    setText(words);
    ASSERT_GT(engine().EM_GETLINECOUNT(), 2) << "the paragraph wraps in the window";
    // Position 7 lies inside the second word, seven columns into the first line.
    engine().EM_EXSETSEL({7, 7});
    key(Qt::Key_Down);
    const int32_t second = engine().EM_LINEINDEX(1);
    const int32_t atDown = sel().cpMin;
    EXPECT_EQ(engine().EM_EXLINEFROMCHAR(atDown), 1);
    // Down may land one character either side of seven columns into the second line.
    EXPECT_NEAR(atDown - second, 7, 1);
    key(Qt::Key_Up);
    // Up returns exactly to 7, so the column from before the Down move is kept.
    EXPECT_EQ(sel().cpMin, 7);
    // End stops on the line, before the space it wrapped at.
    key(Qt::Key_End);
    EXPECT_EQ(engine().EM_EXLINEFROMCHAR(sel().cpMin), 0);
    EXPECT_EQ(sel().cpMin, second - 1);
}

TEST_F(ViewTest, SurrogatePairsMoveAndDeleteAsOneCharacter) {
    // The emoji takes two UTF-16 units, at 1 and 2, so b is at 3.
    setText(u"a\U0001F600b"_qs);
    engine().EM_EXSETSEL({1, 1});
    key(Qt::Key_Right);
    EXPECT_EQ(sel().cpMin, 3);
    key(Qt::Key_Left);
    EXPECT_EQ(sel().cpMin, 1);
    // Delete at 1 removes both units of the pair.
    key(Qt::Key_Delete);
    EXPECT_EQ(text(), u"ab"_qs);
}

TEST_F(ViewTest, ReadOnlyStillSelectsAndCopiesButDoesNotChange) {
    setText(u"fixed text"_qs);
    engine().EM_SETREADONLY(true);
    // Typing, Backspace and Return change nothing while the engine is read-only.
    type(u"x"_qs);
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);
    EXPECT_EQ(text(), u"fixed text"_qs);
    key(Qt::Key_End, Qt::ShiftModifier);
    // 10 is the length of "fixed text", which Shift+End selects from the start.
    EXPECT_EQ(sel().cpMax, 10);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"fixed text"_qs);
    // Cut and paste are refused, so the text stays unchanged even though the clipboard now holds
    // it.
    key(Qt::Key_X, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), u"fixed text"_qs);
}

TEST_F(ViewTest, WantTabsAndReturnsOffLeaveTheKeysToTheParent) {
    view->setWantTabs(false);
    view->setWantReturns(false);
    // With both options off, plain Return is left unhandled, while Ctrl+Return and Ctrl+Tab still
    // insert \r and \t.
    key(Qt::Key_Return);
    EXPECT_EQ(text(), QString());
    key(Qt::Key_Return, Qt::ControlModifier);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(text(), u"\r\t"_qs);
}

TEST_F(ViewTest, InputMethodPreeditThenCommit) {
    setText(u"ab"_qs);
    engine().EM_EXSETSEL({1, 1});
    {
        QList<QInputMethodEvent::Attribute> attrs;
        // The Cursor attribute puts the input method's cursor at 1 within "ni".
        attrs.append({QInputMethodEvent::Cursor, 1, 1, QVariant()});
        QInputMethodEvent preedit(u"ni"_qs, attrs);
        QApplication::sendEvent(view.get(), &preedit);
    }
    EXPECT_EQ(view->preeditText(), u"ni"_qs);
    EXPECT_EQ(text(), u"ab"_qs) << "a preedit is not text yet";
    const QRect caret = view->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_FALSE(caret.isNull());
    // The surrounding text and cursor position report only the committed text and caret, not the
    // preedit.
    EXPECT_EQ(view->inputMethodQuery(Qt::ImSurroundingText).toString(), u"ab"_qs);
    EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorPosition).toInt(), 1);
    {
        QInputMethodEvent commit;
        // The commit replaces the preedit at the caret and moves the caret past the inserted
        // character, to 2.
        commit.setCommitString(u"\u4F60"_qs);
        QApplication::sendEvent(view.get(), &commit);
    }
    EXPECT_EQ(view->preeditText(), QString());
    EXPECT_EQ(text(), u"a\u4F60b"_qs);
    EXPECT_EQ(sel().cpMin, 2);
    // A commit that replaces the character before the caret (a correction).
    {
        QInputMethodEvent fix;
        // The replacement starts 2 before the caret, at 0, and spans 2 characters, so a and the
        // inserted character both give way to Z.
        fix.setCommitString(u"Z"_qs, -2, 2);
        QApplication::sendEvent(view.get(), &fix);
    }
    EXPECT_EQ(text(), u"Zb"_qs);
}

TEST_F(ViewTest, MouseClicksDragsAndMultipleClicks) {
    setText(u"alpha beta gamma\rsecond paragraph here"_qs);
    // In this text position 7 is inside beta, and the first paragraph's mark is at 16.
    click(pointOf(7));
    EXPECT_EQ(sel().cpMin, 7);
    EXPECT_EQ(sel().cpMax, 7);
    // Shift+click keeps the anchor at 7 and moves the active end to 13.
    click(pointOf(13), Qt::ShiftModifier);
    EXPECT_EQ(sel().cpMin, 7);
    EXPECT_EQ(sel().cpMax, 13);

    // Press, drag, release.
    mouse(QEvent::MouseButtonPress, pointOf(1));
    // The drag runs from the press at 1 to the release at 20, and the move at 4 along the way does
    // not cut it short.
    mouse(QEvent::MouseMove, pointOf(4), Qt::NoButton);
    mouse(QEvent::MouseMove, pointOf(20), Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, pointOf(20), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(sel().cpMin, 1);
    EXPECT_EQ(sel().cpMax, 20);

    // A double-click selects the word and the space after it; a third click the paragraph.
    const QPoint beta = pointOf(7);
    mouse(QEvent::MouseButtonPress, beta);
    mouse(QEvent::MouseButtonRelease, beta, Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonDblClick, beta);
    mouse(QEvent::MouseButtonRelease, beta, Qt::LeftButton, Qt::NoButton);
    // The word beta spans 6..9 and its space is at 10, so the double-click selects 6 to 11.
    EXPECT_EQ(sel().cpMin, 6);
    EXPECT_EQ(sel().cpMax, 11);
    // A press right after the double-click counts as a third click and selects 0..17, the first
    // paragraph through its mark at 16.
    mouse(QEvent::MouseButtonPress, beta);
    mouse(QEvent::MouseButtonRelease, beta, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(sel().cpMin, 0);
    EXPECT_EQ(sel().cpMax, 17) << "the paragraph with its mark";

    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(sel().cpMin, 0);
    // Ctrl+A selects from 0 up to the full text length.
    EXPECT_EQ(sel().cpMax, engine().WM_GETTEXTLENGTH());
}

TEST_F(ViewTest, DraggingBelowTheWindowScrollsAndExtends) {
    QString many;
    // Two hundred short paragraphs make the text far taller than the window.
    for (int i = 0; i < 200; ++i)
        many += u"line %1\r"_qs.arg(i);
    setText(many);
    mouse(QEvent::MouseButtonPress, pointOf(0));
    // The pointer sits 40 px below the window while the button is still down.
    mouse(QEvent::MouseMove, QPoint(50, port()->height() + 40), Qt::NoButton);
    // The waits, 600 ms in all, let the event loop run so the view can scroll and extend the
    // selection while the pointer stays below.
    for (int i = 0; i < 10; ++i)
        QTest::qWait(60);
    mouse(QEvent::MouseButtonRelease, QPoint(50, port()->height() + 40), Qt::LeftButton,
          Qt::NoButton);
    EXPECT_GT(engine().EM_GETSCROLLPOS().y, 0);
    EXPECT_GT(engine().EM_GETFIRSTVISIBLELINE(), 0);
    EXPECT_EQ(sel().cpMin, 0);
    EXPECT_GT(engine().EM_EXLINEFROMCHAR(sel().cpMax), 20);
}

TEST_F(ViewTest, AClickOnAnObjectSelectsIt) {
    setText(u"ab"_qs);
    auto picture = std::make_shared<richedit::model::PictureObject>();
    picture->format = richedit::model::PictureFormat::Png;
    // 1440 twips is one inch each way.
    picture->goalWidth = picture->goalHeight = 1440; // an inch square
    ASSERT_TRUE(engine().InsertObject(1, picture));
    // Processing events lets the view lay out the new object before its position is read.
    QApplication::processEvents();
    // Positions 1 and 2 bound the object on screen; more than 40 px between them means there is
    // room for three distinct clicks.
    const richedit::POINT left = engine().EM_POSFROMCHAR(1);
    const richedit::POINT right = engine().EM_POSFROMCHAR(2);
    ASSERT_GT(right.x - left.x, 40);
    const int y = left.y + 10;
    for (const int x : {left.x + 2, (left.x + right.x) / 2, right.x - 2}) {
        SCOPED_TRACE(x);
        // A click at 0 first resets the selection to a caret, so each trial starts from the same
        // state.
        click(pointOf(0));
        click(QPoint(x, y));
        EXPECT_EQ(sel().cpMin, 1) << "the object alone, from either half";
        EXPECT_EQ(sel().cpMax, 2);
    }
    click(pointOf(0));
    // From the caret at 0, Shift+click on the object extends the selection over it.
    click(QPoint((left.x + right.x) / 2, y), Qt::ShiftModifier);
    EXPECT_EQ(sel().cpMin, 0) << "Shift extends as over text";
    // 40 px right of the object is beside it, so the click gives a caret.
    click(QPoint(right.x + 40, y));
    EXPECT_EQ(sel().cpMin, sel().cpMax) << "beside it: a caret";
    // A drag that starts on the object selects from it onwards.
    mouse(QEvent::MouseButtonPress, QPoint((left.x + right.x) / 2, y));
    mouse(QEvent::MouseMove, pointOf(2) + QPoint(20, 0), Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, pointOf(2) + QPoint(20, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(sel().cpMin, 1);
    EXPECT_EQ(sel().cpMax, 3);
}
