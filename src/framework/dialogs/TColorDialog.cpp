/*
 * Runs the colour dialog: an installed hook answers in its place, a missing display counts as
 * cancelled, and otherwise QColorDialog opens at Color and writes the pick back only when
 * accepted.
 */
#include "framework/dialogs/TColorDialog.h"

#include "framework/MessageBoxes.h"

#include <QApplication>
#include <QColorDialog>

namespace {
TColorDialogHook& hookSlot() {
    static TColorDialogHook hook;
    return hook;
}
} // namespace

TColorDialogHook SetColorDialogHook(TColorDialogHook hook) {
    // Returns the replaced hook so the caller can put it back later.
    return std::exchange(hookSlot(), std::move(hook));
}

bool TColorDialog::Execute(QWidget* parent) {
    if (hookSlot())
        return hookSlot()(*this);
    if (!CanShowMessageDlg())
        return false;
    QColorDialog dialog(ColorToQColor(Color), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Color = QColorToColor(dialog.selectedColor());
    return true;
}
