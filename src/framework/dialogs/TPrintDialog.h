#pragma once

#include <functional>
#include <utility>

class QWidget;

// The desktop's print dialog (Qt's QPrintDialog) on the program's printer: the person picks the
// printer (or a PDF file), the paper and the copies; confirming makes them the printer's.
// A replaceable hook answers instead of a person (it may change Printer() itself); without a
// hook and without a display the dialog answers as if cancelled.
bool ExecutePrintDialog(QWidget* parent = nullptr);

using TPrintDialogHook = std::function<bool()>;
TPrintDialogHook SetPrintDialogHook(TPrintDialogHook hook);

class ScopedPrintDialogHook {
public:
    explicit ScopedPrintDialogHook(TPrintDialogHook hook)
        : FPrevious(SetPrintDialogHook(std::move(hook))) {}
    ~ScopedPrintDialogHook() { SetPrintDialogHook(std::move(FPrevious)); }
    ScopedPrintDialogHook(const ScopedPrintDialogHook&) = delete;
    ScopedPrintDialogHook& operator=(const ScopedPrintDialogHook&) = delete;

private:
    TPrintDialogHook FPrevious;
};
