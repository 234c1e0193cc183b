/*
 * Positions dialogs and windows relative to an owner or to a monitor, keeping them within the
 * monitor's width and height. The monitor comes from the active form, else the main form, else the
 * first screen, and a 1024 by 768 area stands in when there is no screen at all. Each placing
 * function computes a top-left corner from that size and moves the widget.
 */
#include "foundation/DialogPlacement.h"

#include "framework/TApplication.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// With mainFormOnly the active form is passed over and the main form's screen is used.
QScreen* placementScreen(bool mainFormOnly) {
    QWidget* main = TApplication::MainForm();
    if (!main)
        return QGuiApplication::screens().isEmpty() ? nullptr : QGuiApplication::screens().first();
    QWidget* form = mainFormOnly ? nullptr : TApplication::ActiveForm();
    if (!form)
        form = main;
    return form->screen();
}

QRect monitorRect(bool mainFormOnly) {
    const QScreen* screen = placementScreen(mainFormOnly);
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

int CenterOnOwner(QWidget* O, QWidget* F, bool show) {
    if (!O || !F)
        return 0;
    // A window that is moved here keeps the place; nothing moves it again when it is shown.
    const QRect monitor = monitorRect(false);
    // Example: an owner at x 100 that is 800 wide and a 400-wide dialog give x = 100 + 200 = 300;
    // on a 1024-wide monitor 300 + 400 fits, so x stays.
    int x = O->x() + (O->width() - F->width()) / 2;
    if (monitor.width() < x + F->width())
        x = monitor.width() - F->width();
    x = std::max(x, 0);
    int y = O->y() + (O->height() - F->height()) / 2;
    if (monitor.height() < y + F->height())
        y = monitor.height() - F->height();
    y = std::max(y, 0);
    F->move(x, y);
    if (show)
        if (auto* dialog = qobject_cast<QDialog*>(F))
            return dialog->exec();
    return 0;
}

void CenterOnScreen(QWidget* F) {
    if (!F)
        return;
    const QRect monitor = monitorRect(false);
    F->move((monitor.width() - F->width()) / 2, (monitor.height() - F->height()) / 2);
}

void CenterWindowOnMonitor(QWidget* W, uint8_t divisor) {
    if (!W)
        return;
    const QRect monitor = monitorRect(true);
    const QRect r = W->frameGeometry();
    int x = monitor.left() + (monitor.width() - r.width()) / 2;
    // Example: a 768-high monitor, a 368-high frame and divisor 2 give y = 400 / 4 = 100 below the
    // monitor's top.
    int y = (monitor.height() - r.height()) / (divisor + 2) + monitor.top();
    x = std::max(0, std::min(x, monitor.width() - r.width()));
    y = std::max(0, std::min(y, monitor.height() - r.height()));
    // Moving neither activates the window nor changes its stacking order or size.
    W->move(x, y);
}
