#include "framework/TAction.h"
#include "framework/MessageBoxes.h"
#include "framework/TActionList.h"
#include "framework/TovraException.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An action that works on line edits holding the focus, enabled while the edit has text; its
// command appends "!".
class TAppendAction : public TAction {
public:
    using TAction::TAction;
    bool HandlesTarget(QObject* Target) override {
        auto* edit = qobject_cast<QLineEdit*>(Target);
        return edit && edit->hasFocus();
    }
    void UpdateTarget(QObject* Target) override {
        setEnabled(!static_cast<QLineEdit*>(Target)->text().isEmpty());
    }
    void ExecuteTarget(QObject* Target) override {
        auto* edit = static_cast<QLineEdit*>(Target);
        if (FailWith.isEmpty())
            edit->setText(edit->text() + u'!');
        else
            throw ETovraError(FailWith);
    }
    QString FailWith;
};

// A window with two edits, a tool bar and a menu, and one list of actions.
class ActionDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setCentralWidget(new QWidget(&window));
        auto* layout = new QVBoxLayout(window.centralWidget());
        first = new QLineEdit(window.centralWidget());
        second = new QLineEdit(window.centralWidget());
        layout->addWidget(first);
        layout->addWidget(second);
        list = new TActionList(&window);
        append = new TAppendAction(list);
        append->SetCaption(u"Append"_qs);
        toolbar = window.addToolBar(u"tools"_qs);
        toolbar->addAction(append);
        editMenu = window.menuBar()->addMenu(u"&Edit"_qs);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Lets the event loop run until it would wait: the idle refresh has happened.
    static void idle() {
        QTimer::singleShot(0, [] {});
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }

    QMainWindow window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    TActionList* list = nullptr;
    TAppendAction* append = nullptr;
    QToolBar* toolbar = nullptr;
    QMenu* editMenu = nullptr;
};

} // namespace

TEST_F(ActionDispatchTest, IdleTimeRefreshFollowsTheFocusedControl) {
    first->setText(u"text"_qs);
    first->setFocus();
    idle();
    EXPECT_TRUE(append->isEnabled()) << "the focused edit has text";

    second->setFocus();
    idle();
    EXPECT_FALSE(append->isEnabled()) << "the empty edit now has the focus";

    // Nothing has the focus: no control handles the action, and it has no handler of its own.
    window.centralWidget()->setFocus();
    idle();
    EXPECT_FALSE(append->isEnabled());
    append->SetOnExecute([](QObject*) {});
    idle();
    EXPECT_TRUE(append->isEnabled()) << "an action with a handler of its own stays usable";
}

TEST_F(ActionDispatchTest, OnlyLinkedActionsAreRefreshedAndAHiddenBarUnlinks) {
    auto* unlinked = new TAppendAction(list);
    unlinked->setEnabled(false);
    first->setText(u"text"_qs);
    first->setFocus();
    idle();
    EXPECT_FALSE(unlinked->isEnabled()) << "no menu item or button shows it";

    toolbar->hide();
    append->setEnabled(false);
    idle();
    EXPECT_FALSE(append->isEnabled()) << "its only button is hidden";

    // A menu of the window's menu bar links its actions even while it is closed.
    editMenu->addAction(append);
    idle();
    EXPECT_TRUE(append->isEnabled());
}

TEST_F(ActionDispatchTest, TriggerRunsOnTheFocusedControlOrTheOwnHandler) {
    first->setText(u"a"_qs);
    second->setText(u"b"_qs);
    second->setFocus();
    idle();
    append->trigger();
    EXPECT_EQ(second->text(), u"b!"_qs);
    EXPECT_EQ(first->text(), u"a"_qs);

    int ownRuns = 0;
    append->SetOnExecute([&](QObject* sender) {
        EXPECT_EQ(sender, append);
        ++ownRuns;
    });
    append->trigger();
    EXPECT_EQ(ownRuns, 1);
    EXPECT_EQ(second->text(), u"b!"_qs) << "the own handler replaces the dispatch";
}

TEST_F(ActionDispatchTest, AStaleEnabledStateIsCheckedAgainBeforeRunning) {
    first->setText(u"text"_qs);
    first->setFocus();
    idle();
    ASSERT_TRUE(append->isEnabled());
    first->clear(); // no idle moment in between
    EXPECT_FALSE(append->Execute());
    EXPECT_EQ(first->text(), QString());
}

TEST_F(ActionDispatchTest, AnErrorOfTheCommandIsShownInAMessageBox) {
    QStringList shown;
    ScopedMessageDlgHook hook([&](const QString& msg, TMsgDlgType type, TMsgDlgButtons) {
        EXPECT_EQ(type, mtError);
        shown << msg;
        return int(mrOk);
    });
    first->setText(u"text"_qs);
    first->setFocus();
    append->FailWith = u"Cannot create file \"x\"."_qs;
    append->trigger();
    EXPECT_EQ(shown, QStringList{u"Cannot create file \"x\"."_qs});
}

TEST_F(ActionDispatchTest, ShortcutsReachTheAction) {
    append->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_E));
    first->setText(u"x"_qs);
    first->setFocus();
    idle();
    QTest::keyClick(first, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(first->text(), u"x!"_qs);
}

TEST_F(ActionDispatchTest, AnIdleWindowRunsNoRefreshOfItsOwn) {
    first->setFocus();
    idle();
    // With nothing to do, the loop waits: no timer wakes it to refresh the actions again.
    const quint64 before = TActionList::IdleUpdateCount();
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_LE(TActionList::IdleUpdateCount() - before, 3u);
}
