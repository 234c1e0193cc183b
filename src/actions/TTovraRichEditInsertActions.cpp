/*
 * Runs the insert and statistics commands, each by opening one of the editor's own dialogs. The
 * three insert commands call the base execution first and call DoAfterExecute only when the
 * editor's dialog returns true. The statistics command needs nothing but an editor, and calls
 * DoAfterExecute after its dialog whatever the dialog returns.
 */
#include "actions/TTovraRichEditInsertActions.h"

#include "editor/TTovraCustomRichEdit.h"
#include "resources/TovraStrings.h"

TTovraRichEditInsertChar::TTovraRichEditInsertChar(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionInsertChar);
}

void TTovraRichEditInsertChar::ExecuteTarget(QObject* Target) {
    // The standard execution first: it tells OnAllowExecute, which cannot stop the dialog.
    TTovraRichEditBaseEditAction::ExecuteTarget(Target);
    // The dialog's result decides: with a cancelled dialog, or with no editor, DoAfterExecute is
    // not called.
    if (auto* editor = GetControl(Target); editor && editor->InsertCharDialog())
        DoAfterExecute();
}

TTovraRichEditInsertObject::TTovraRichEditInsertObject(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionInsertObject);
}

void TTovraRichEditInsertObject::ExecuteTarget(QObject* Target) {
    TTovraRichEditBaseEditAction::ExecuteTarget(Target);
    if (auto* editor = GetControl(Target); editor && editor->InsertObjectDialog())
        DoAfterExecute();
}

TTovraRichEditInsertDateTime::TTovraRichEditInsertDateTime(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionInsertDateTime);
}

void TTovraRichEditInsertDateTime::ExecuteTarget(QObject* Target) {
    // The standard execution first: it tells OnAllowExecute, which cannot stop the dialog.
    TTovraRichEditBaseEditAction::ExecuteTarget(Target);
    if (auto* editor = GetControl(Target); editor && editor->InsertDateTimeDialog())
        DoAfterExecute();
}

TTovraRichEditStatistics::TTovraRichEditStatistics(QObject* parent) : TTovraRichEditAction(parent) {
    CaptionFromTable(sidActionStatistics);
}

// No editability test: any editor found for Target is enough.
bool TTovraRichEditStatistics::CanExecute(QObject* Target) {
    return GetControl(Target) != nullptr;
}

void TTovraRichEditStatistics::ExecuteTarget(QObject* Target) {
    // The execution of the plain action runs first, not that of the edit action.
    TTovraRichEditAction::ExecuteTarget(Target);
    if (auto* editor = GetControl(Target)) {
        // The dialog's result is not consulted; DoAfterExecute follows in every case.
        editor->StatisticsDialog();
        DoAfterExecute();
    }
}
