// The editor's dialog placement: where its dialogs appear, and the hooks that let the program
// adjust each one before it shows.

#include "editor/TTovraCustomRichEdit.h"
#include "foundation/DialogPlacement.h"
#include "framework/TApplication.h"

// Places the editor's dialogs according to FDlgPosition. A plain widget is centred here and then
// passed to FOnCustomize. A TTovraRichBaseDialog instead gets centring options and FOnCustomize,
// then goes to FOnDlgInit. DialogParentHandle picks the matching parent.
void TTovraCustomRichEdit::PrepareDialog(QWidget* dlg) {
    switch (FDlgPosition) {
    case rdpOwner: {
        // An editor with no parent has no owner window, so the dialog falls back to the screen
        // centre.
        QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (owner)
            CenterOnOwner(owner, dlg, false);
        else
            CenterOnScreen(dlg);
        break;
    }
    case rdpMainForm:
        CenterOnOwner(TApplication::MainForm(), dlg, false);
        break;
    case rdpScreen:
        CenterOnScreen(dlg);
        break;
    }
    if (FOnCustomize)
        FOnCustomize(dlg);
}

void TTovraCustomRichEdit::PrepareDialog(TTovraRichBaseDialog* dlg) {
    // Only screen placement leaves out rdoCenterOwnerForm; owner and main-form placement both
    // centre on the owner form.
    if (FDlgPosition == rdpScreen)
        dlg->SetOptions({rdoCenterDialog});
    else
        dlg->SetOptions({rdoCenterDialog, rdoCenterOwnerForm});
    dlg->SetOnCustomize(FOnCustomize);
    if (FOnDlgInit)
        FOnDlgInit(dlg);
}

QWidget* TTovraCustomRichEdit::DialogParentHandle() {
    switch (FDlgPosition) {
    case rdpOwner:
        return this;
    case rdpMainForm:
        return TApplication::MainForm();
    case rdpScreen:
        // Screen placement returns no parent, so the dialog stands alone.
        break;
    }
    return nullptr;
}
