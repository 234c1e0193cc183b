/*
 * Opens the font dialog for the editor's selection. A target that cannot be edited only gets its
 * state refreshed, and DoAfterExecute follows only when the dialog returns true.
 */
#include "actions/TTovraRichEditTextAttributes.h"

#include "editor/TTovraTextAttributes.h"
#include "resources/TovraStrings.h"

TTovraRichEditTextAttributes::TTovraRichEditTextAttributes(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionFont);
}

void TTovraRichEditTextAttributes::ExecuteTarget(QObject* Target) {
    if (!IsEditable(Target)) {
        UpdateTarget(Target);
        return;
    }
    if (GetControl(Target)->SelAttributes().TextAttributesDialog())
        DoAfterExecute();
}
