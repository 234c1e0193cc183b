/*
 * Implements the base editor action. HandlesTarget accepts a focused editor that is the bound
 * Control, or any focused editor when none is bound. UpdateTarget copies CanExecute into the
 * enabled state. ExecuteTarget runs DoAllowExecute, DoExecute and DoAfterExecute in that order and
 * stops at the first that fails. The base CanExecute always answers true and the base DoExecute
 * always answers false, so a subclass that keeps the standard execution must override DoExecute
 * for anything to happen.
 */
#include "actions/TTovraRichEditAction.h"

#include "editor/TTovraCustomRichEdit.h"
#include "framework/FocusedControl.h"
#include "resources/TovraStrings.h"

TTovraRichEditAction::TTovraRichEditAction(QObject* parent) : TAction(parent) {}

bool TTovraRichEditAction::HandlesTarget(QObject* Target) {
    auto* editor = qobject_cast<TTovraCustomRichEdit*>(Target);
    if (!editor || !HasCommandFocus(editor))
        return false;
    // FControl is a QPointer, so a destroyed bound editor reads as null and the action then
    // follows any focused editor.
    return !FControl || editor == FControl;
}

void TTovraRichEditAction::UpdateTarget(QObject* Target) {
    setEnabled(CanExecute(Target));
}

void TTovraRichEditAction::ExecuteTarget(QObject* Target) {
    TTovraCustomRichEdit* editor = GetControl(Target);
    if (editor && DoAllowExecute() && DoExecute(editor))
        DoAfterExecute();
}

bool TTovraRichEditAction::IsEditable(QObject* Target) {
    auto* editor = qobject_cast<TTovraCustomRichEdit*>(Target);
    return editor && !editor->ReadOnly() && HasCommandFocus(editor);
}

bool TTovraRichEditAction::HasText(QObject* Target) {
    auto* editor = qobject_cast<TTovraCustomRichEdit*>(Target);
    return editor && editor->Lines()->Count() > 0;
}

bool TTovraRichEditAction::HasSelection(QObject* Target) {
    auto* editor = qobject_cast<TTovraCustomRichEdit*>(Target);
    return editor && editor->SelLength() > 0;
}

void TTovraRichEditAction::CaptionFromTable(int id) {
    SetCaption(LoadStr(id));
    SetHint(LoadStr(id));
}

void TTovraRichEditAction::DoAfterExecute() {
    if (FOnAfterExecute)
        FOnAfterExecute(this);
}

bool TTovraRichEditAction::DoAllowExecute() {
    // Allow starts as the current enabled state; a handler may veto or force execution by writing
    // to it.
    bool allow = isEnabled();
    if (FOnAllowExecute)
        FOnAllowExecute(this, allow);
    return allow;
}

TTovraCustomRichEdit* TTovraRichEditAction::GetControl(QObject* Target) {
    return qobject_cast<TTovraCustomRichEdit*>(Target);
}

bool TTovraRichEditAction::CanExecute(QObject*) {
    return true;
}

bool TTovraRichEditAction::DoExecute(TTovraCustomRichEdit*) {
    return false;
}

void TTovraRichEditOutTo::UpdateTarget(QObject* Target) {
    setEnabled(CanExecute(Target));
}

bool TTovraRichEditBaseEditAction::CanExecute(QObject* Target) {
    return IsEditable(Target);
}
