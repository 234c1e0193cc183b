/*
 * Shows Qt's print dialog on the shared Printer() device, unless a hook kept in a function-local
 * static answers instead.
 */
#include "framework/dialogs/TPrintDialog.h"

#include "framework/MessageBoxes.h"
#include "framework/TPrinter.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace {
TPrintDialogHook& hookSlot() {
    static TPrintDialogHook hook;
    return hook;
}
} // namespace

TPrintDialogHook SetPrintDialogHook(TPrintDialogHook hook) {
    return std::exchange(hookSlot(), std::move(hook));
}

bool ExecutePrintDialog(QWidget* parent) {
    if (hookSlot())
        return hookSlot()();
    if (!CanShowMessageDlg())
        return false;
    // Only acceptance makes Printer() take the device's new settings.
    QPrintDialog dialog(&Printer().Device(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Printer().TakeFromDevice();
    return true;
}
