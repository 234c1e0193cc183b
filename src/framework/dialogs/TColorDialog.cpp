#include "framework/dialogs/TColorDialog.h"

#include <QApplication>
#include <QColorDialog>

namespace {
TColorDialogHook& hookSlot() {
    static TColorDialogHook hook;
    return hook;
}
} // namespace

TColorDialogHook SetColorDialogHook(TColorDialogHook hook) {
    return std::exchange(hookSlot(), std::move(hook));
}

bool TColorDialog::Execute(QWidget* parent) {
    if (hookSlot())
        return hookSlot()(*this);
    const QString platform = QGuiApplication::platformName();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || platform == u"offscreen" ||
        platform == u"minimal")
        return false;
    QColorDialog dialog(ColorToQColor(Color), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Color = QColorToColor(dialog.selectedColor());
    return true;
}
