/*
 * Keeps the main form in a QPointer that turns null once that window is destroyed; the active form
 * is simply Qt's active window.
 */
#include "framework/TApplication.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& mainForm() {
    static QPointer<QWidget> form;
    return form;
}
} // namespace

namespace TApplication {

QWidget* MainForm() {
    return mainForm();
}

void SetMainForm(QWidget* form) {
    mainForm() = form;
}

QWidget* ActiveForm() {
    return QApplication::activeWindow();
}

} // namespace TApplication
