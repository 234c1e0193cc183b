#include "foundation/DialogPlacement.h"
#include "foundation/TTovraRichBaseDialog.h"
#include "framework/TApplication.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QSize monitor() {
    return QGuiApplication::primaryScreen()->geometry().size();
}

// A dialog component whose Execute places its form by PlaceDialog.
class TPlacedDialog : public TTovraRichBaseDialog {
public:
    using TTovraRichBaseDialog::TTovraRichBaseDialog;
    bool Execute(QWidget* AOwner, int X, int Y) override {
        PlaceDialog(&Form, AOwner, X, Y);
        return true;
    }
    QWidget Form;
};

// Counts change notifications.
class TCounted : public TTovraCustomComponent {
public:
    TCounted() {
        SetOnChange([this](QObject*) { ++Changes; });
    }
    int Changes = 0;
};

} // namespace

TEST(DialogPlacement, CenteredOverTheOwnerAndKeptOnTheMonitor) {
    const QSize screen = monitor();
    QWidget owner, dialog;
    struct Case {
        QRect Owner;
        QSize Dialog;
        QPoint Expected;
    } cases[] = {
        // Centred: halves rounded toward zero.
        {{100, 100, 401, 301}, {200, 100}, {200, 200}},
        // Wider than a narrow owner near the left edge: x would be -40, becomes 0.
        {{10, 50, 300, 200}, {400, 100}, {0, 100}},
        // An owner at the right and bottom edges pushes the dialog back onto the monitor.
        {{screen.width() - 100, screen.height() - 50, 100, 50},
         {300, 200},
         {screen.width() - 300, screen.height() - 200}},
    };
    for (const Case& c : cases) {
        owner.setGeometry(c.Owner);
        dialog.resize(c.Dialog);
        EXPECT_EQ(CenterOnOwner(&owner, &dialog, false), 0);
        EXPECT_EQ(dialog.pos(), c.Expected) << c.Owner.x() << "," << c.Owner.y();
    }
    EXPECT_EQ(CenterOnOwner(nullptr, &dialog, true), 0) << "no owner, nothing shown";

    dialog.resize(200, 100);
    CenterOnScreen(&dialog);
    EXPECT_EQ(dialog.pos(), QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2));
}

TEST(DialogPlacement, PlaceDialogFollowsTheOptions) {
    const QSize screen = monitor();
    QWidget form; // the form that owns the component
    form.setGeometry(40, 60, 500, 400);
    TPlacedDialog dialog(&form);
    dialog.Form.resize(100, 80);
    QWidget* customized = nullptr;
    dialog.SetOnCustomize([&](QObject* f) { customized = qobject_cast<QWidget*>(f); });

    // Default options: centred over the owning form.
    dialog.Execute(nullptr, -1, -1);
    EXPECT_EQ(customized, &dialog.Form);
    EXPECT_EQ(dialog.Form.pos(), QPoint(40 + 200, 60 + 160));

    dialog.SetOptions({rdoCenterDialog});
    dialog.Execute(nullptr, -1, -1);
    EXPECT_EQ(dialog.Form.pos(), QPoint((screen.width() - 100) / 2, (screen.height() - 80) / 2));

    // Neither centring option: X and Y where given, -1 keeps that coordinate.
    dialog.SetOptions({});
    dialog.Form.move(5, 6);
    dialog.Execute(nullptr, 70, -1);
    EXPECT_EQ(dialog.Form.pos(), QPoint(70, 6));
    dialog.Execute(nullptr, -1, -1);
    EXPECT_EQ(dialog.Form.pos(), QPoint(70, 6));

    // An explicit owner wins over the options.
    QWidget other;
    other.setGeometry(300, 300, 200, 180);
    dialog.Execute(&other, 1, 1);
    EXPECT_EQ(dialog.Form.pos(), QPoint(350, 350));
}

TEST(DialogPlacement, CenterWindowOnMonitorSitsHigherWithALargerDivisor) {
    const QSize screen = monitor();
    QWidget window;
    window.resize(200, 100);
    CenterWindowOnMonitor(&window, 0);
    const int width = window.frameGeometry().width(), height = window.frameGeometry().height();
    EXPECT_EQ(window.x(), (screen.width() - width) / 2);
    EXPECT_EQ(window.y(), (screen.height() - height) / 2);
    CenterWindowOnMonitor(&window, 2);
    EXPECT_EQ(window.y(), (screen.height() - height) / 4);
}

TEST(ComponentUpdates, OnlyTheOutermostEndUpdateNotifies) {
    TCounted c;
    c.EndUpdate(true);
    EXPECT_EQ(c.Changes, 1) << "without a BeginUpdate the count stays 0 and it notifies";
    EXPECT_FALSE(c.IsUpdating());
    c.BeginUpdate();
    c.BeginUpdate();
    EXPECT_TRUE(c.IsUpdating());
    c.EndUpdate(true);
    EXPECT_EQ(c.Changes, 1) << "still inside the outer bracket";
    c.EndUpdate(true);
    EXPECT_EQ(c.Changes, 2);
    c.BeginUpdate();
    c.EndUpdate(false);
    EXPECT_EQ(c.Changes, 2) << "EndUpdate(false) never notifies";
}
