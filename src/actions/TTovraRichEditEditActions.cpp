/*
 * Implements the editing commands. Each overrides ExecuteTarget to call the editor directly and
 * skip the allow event, then raises the after event; only Paste Special makes that depend on the
 * command's answer. Undo, Redo, Cut, Paste, Paste Special and Delete take the editable rule from
 * TTovraRichEditBaseEditAction and add their own test. Copy and Select All derive from the plain
 * base, so they stay enabled in a read-only editor.
 */
#include "actions/TTovraRichEditEditActions.h"

#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/surface/RichEditEngine.h"
#include "resources/TovraStrings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Plain text or either of two RTF mime types counts; a missing clipboard or missing mime data
// answers false.
bool clipboardHasText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && (data->hasText() || data->hasFormat(QStringLiteral("text/rtf")) ||
                    data->hasFormat(QStringLiteral("application/rtf")));
}

} // namespace

TTovraRichEditUndo::TTovraRichEditUndo(QObject* parent) : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionUndo);
}

bool TTovraRichEditUndo::CanExecute(QObject* Target) {
    auto* editor = GetControl(Target);
    // IsEditable runs first and fails for anything that is not an editor, so editor is never null
    // when used here; the engine is asked about undo only once a handle is allocated.
    return IsEditable(Target) && editor->HandleAllocated() && editor->Engine()->EM_CANUNDO();
}

void TTovraRichEditUndo::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        editor->Undo();
        DoAfterExecute();
    }
}

TTovraRichEditRedo::TTovraRichEditRedo(QObject* parent) : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionRedo);
}

bool TTovraRichEditRedo::CanExecute(QObject* Target) {
    // The short-circuit means GetControl's result is used only after IsEditable has confirmed
    // Target is an editor.
    return IsEditable(Target) && GetControl(Target)->CanRedo();
}

void TTovraRichEditRedo::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        editor->Redo();
        DoAfterExecute();
    }
}

TTovraRichEditCut::TTovraRichEditCut(QObject* parent) : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionCut);
}

bool TTovraRichEditCut::CanExecute(QObject* Target) {
    return IsEditable(Target) && HasSelection(Target);
}

void TTovraRichEditCut::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        editor->CutToClipboard();
        DoAfterExecute();
    }
}

TTovraRichEditCopy::TTovraRichEditCopy(QObject* parent) : TTovraRichEditAction(parent) {
    CaptionFromTable(sidActionCopy);
}

bool TTovraRichEditCopy::CanExecute(QObject* Target) {
    return HasSelection(Target);
}

void TTovraRichEditCopy::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        editor->CopyToClipboard();
        DoAfterExecute();
    }
}

TTovraRichEditPaste::TTovraRichEditPaste(QObject* parent) : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionPaste);
}

bool TTovraRichEditPaste::CanExecute(QObject* Target) {
    return IsEditable(Target) && clipboardHasText();
}

void TTovraRichEditPaste::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        editor->PasteFromClipboard();
        DoAfterExecute();
    }
}

TTovraRichEditPasteSpecial::TTovraRichEditPasteSpecial(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    SetCaption(tr("Paste Special..."));
    SetHint(tr("Paste in a chosen form"));
}

bool TTovraRichEditPasteSpecial::CanExecute(QObject* Target) {
    auto* editor = GetControl(Target);
    // Asks the editor's own CanPaste instead of clipboardHasText, so the test differs from
    // Paste's.
    return IsEditable(Target) && editor && editor->CanPaste();
}

void TTovraRichEditPasteSpecial::ExecuteTarget(QObject* Target) {
    // DoAfterExecute runs only when PasteSpecialDialog answers true; the other commands here raise
    // it whenever an editor is found.
    if (auto* editor = GetControl(Target); editor && editor->PasteSpecialDialog())
        DoAfterExecute();
}

TTovraRichEditDelete::TTovraRichEditDelete(QObject* parent) : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionDelete);
}

bool TTovraRichEditDelete::CanExecute(QObject* Target) {
    return IsEditable(Target) && HasSelection(Target);
}

void TTovraRichEditDelete::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        // The handle is made first so the engine call has one to act on.
        editor->HandleNeeded();
        editor->Engine()->WM_CLEAR();
        DoAfterExecute();
    }
}

TTovraRichEditSelectAll::TTovraRichEditSelectAll(QObject* parent) : TTovraRichEditAction(parent) {
    CaptionFromTable(sidActionSelectAll);
}

bool TTovraRichEditSelectAll::CanExecute(QObject* Target) {
    return HasText(Target);
}

void TTovraRichEditSelectAll::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        editor->HandleNeeded();
        // In the EM_EXSETSEL convention an end of -1 means the end of the text, so this selects
        // everything.
        editor->Engine()->EM_EXSETSEL({0, -1});
        DoAfterExecute();
    }
}
