/*
 * Wraps an engine command as a table action that is offered only while the editor is editable, has
 * its handle allocated and has its selection inside a table.
 */
#include "TableActions.h"

#include "editor/TTovraCustomRichEdit.h"
#include "engine/surface/RichEditEngine.h"

TTableEditAction::TTableEditAction(QObject* parent, TCommand command)
    : TTovraRichEditBaseEditAction(parent), FCommand(std::move(command)) {}

bool TTableEditAction::CanExecute(QObject* Target) {
    auto* editor = GetControl(Target);
    return IsEditable(Target) && editor->HandleAllocated() && editor->Engine()->SelectionInTable();
}

bool TTableEditAction::DoExecute(TTovraCustomRichEdit* Editor) {
    // The stored command's own result is the outcome; without a handle nothing runs and false is
    // returned.
    return Editor->HandleAllocated() && FCommand(*Editor->Engine());
}
