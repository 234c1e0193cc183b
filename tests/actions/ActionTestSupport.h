#pragma once

#include "editor/TTovraRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/MessageBoxes.h"
#include "framework/TAction.h"
#include "framework/TActionList.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// A window with an editor, a line edit to take the focus away from it, and a tool bar that
// shows every action added with add(), so the dispatcher keeps their states current. The
// window is active and the editor has the focus.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        toolbar = new QToolBar(&window);
        edit = new TTovraRichEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(toolbar);
        layout->addWidget(edit);
        layout->addWidget(other);
        list = new TActionList(&window);
        window.resize(500, 400);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QApplication::processEvents();
    }

    template <typename A> A* add() {
        auto* action = new A(list);
        toolbar->addAction(action);
        return action;
    }
    // Lets the event loop run until it would wait, so that the idle refresh has run.
    static void idle() {
        QTimer::singleShot(0, [] {});
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }
    // A click on the action's button: the idle refresh has run before any input reaches the
    // program, so the click meets the state of the moment (a disabled button takes no click).
    static void click(TAction* action) {
        idle();
        action->trigger();
    }
    // Enabled after an idle refresh.
    static bool enabled(TAction* action) {
        idle();
        return action->isEnabled();
    }
    static bool checked(TAction* action) {
        idle();
        return action->isChecked();
    }
    void setText(const QString& rtfOrText) {
        edit->SetRTFText(rtfOrText);
        edit->SetSelRange(0, 0);
    }
    richedit::RichEditEngine& engine() { return *edit->Engine(); }

    QWidget window;
    QToolBar* toolbar = nullptr;
    TTovraRichEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    TActionList* list = nullptr;
    // Every message box is recorded and answered with answer.
    QStringList messages;
    int answer = mrOk;
    ScopedMessageDlgHook messageHook{[this](const QString& msg, TMsgDlgType, TMsgDlgButtons) {
        messages << msg;
        return answer;
    }};
};
