/*
 * Remembers the last focus widget that is not a menu by listening to QApplication::focusChanged,
 * so commands picked from a menu act on the control that held the focus before. The watch starts
 * on the first call made after a QApplication exists, seeded with the current focus widget; the
 * QPointer clears itself when that widget is destroyed.
 */
#include "framework/FocusedControl.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

bool isMenu(const QWidget* w) {
    return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w);
}

// The last focus widget that was not a menu, followed through the application's focus changes.
QPointer<QWidget>& lastControl() {
    static QPointer<QWidget> control;
    static bool watching = false;
    if (!watching && qApp) {
        watching = true;
        control = QApplication::focusWidget();
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            if (now && !isMenu(now))
                control = now;
        });
    }
    return control;
}

} // namespace

QWidget* FocusedControl() {
    QWidget* previous = lastControl();
    QWidget* focus = QApplication::focusWidget();
    // If the remembered control is gone, the menu itself is answered.
    if (focus && isMenu(focus) && previous)
        return previous;
    return focus;
}

bool HasCommandFocus(const QWidget* w) {
    if (!w)
        return false;
    // The whole chain of proxies is followed to its end.
    while (w->focusProxy())
        w = w->focusProxy();
    return FocusedControl() == w;
}
