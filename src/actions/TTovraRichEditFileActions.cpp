/*
 * Implements New, Open, Save As and Save, which keep the document's file name in the editor's
 * Title. New and Open go through the standard DoExecute path, so the allow and after events wrap
 * them. Save As and Save override ExecuteTarget, reset Saved first and raise the after event
 * themselves. Save As derives from the load action and reuses its dialog settings through
 * SetupDialog.
 */
#include "actions/TTovraRichEditFileActions.h"

#include "editor/TRichEditStrings.h"
#include "editor/TTovraCustomRichEdit.h"
#include "framework/TovraException.h"
#include "resources/TovraStrings.h"

#include <QFile>

QString TovraDefaultFileFilter() {
    return QStringLiteral(
        "Rich Text files (*.rtf)|*.rtf|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
}

// ---- New ----

TTovraRichEditNew::TTovraRichEditNew(QObject* parent) : TTovraRichEditAction(parent) {
    CaptionFromTable(sidActionNew);
}

bool TTovraRichEditNew::DoExecute(TTovraCustomRichEdit* Editor) {
    Editor->Clear();
    Editor->SetTitle(QString());
    Editor->SetModified(false);
    return true;
}

// ---- Open ----

TTovraRichEditLoad::TTovraRichEditLoad(QObject* parent) : TTovraRichEditAction(parent) {
    CaptionFromTable(sidActionOpen);
}

void TTovraRichEditLoad::SetupDialog(TOpenDialog& dialog) const {
    dialog.DefaultExt = FDefaultExt;
    dialog.Filter = FFilter;
    dialog.InitialDir = FInitialDir;
    dialog.Options = FOptions;
    dialog.Title = FTitle;
}

bool TTovraRichEditLoad::DoExecute(TTovraCustomRichEdit* Editor) {
    TOpenDialog dialog;
    SetupDialog(dialog);
    // A cancelled dialog answers false, so DoAfterExecute does not run.
    if (!dialog.Execute())
        return false;
    // A file that cannot be opened leaves the open document as it was.
    {
        // The file is opened, and closed at the end of this block, only to prove it can be read
        // before Clear discards the current text; failure throws EFOpenError with the device's
        // reason.
        QFile probe(dialog.FileName);
        if (!probe.open(QIODevice::ReadOnly))
            throw EFOpenError(dialog.FileName, probe.errorString());
    }
    Editor->Clear();
    Editor->Lines()->LoadFromFile(dialog.FileName);
    Editor->SetTitle(dialog.FileName);
    // The editor is read-only exactly when the dialog's read-only option was set.
    Editor->SetReadOnly(dialog.Options.contains(ofReadOnly));
    Editor->SetModified(false);
    return true;
}

// ---- Save As ----

TTovraRichEditSaveAs::TTovraRichEditSaveAs(QObject* parent) : TTovraRichEditLoad(parent) {
    CaptionFromTable(sidActionSaveAs);
}

void TTovraRichEditSaveAs::ExecuteTarget(QObject* Target) {
    FSaved = false;
    TTovraCustomRichEdit* editor = GetControl(Target);
    if (!editor)
        return;
    TSaveDialog dialog;
    SetupDialog(dialog);
    dialog.FileName = editor->Title();
    // With DefaultExt "rtf", an unnamed document is offered the untitled name followed by ".rtf".
    if (dialog.FileName.isEmpty())
        dialog.FileName = LoadStr(sidUntitledDocument) + u'.' + DefaultExt();
    if (!dialog.Execute())
        return;
    const QString previous = editor->Title();
    // The title is set before writing and restored if SaveToFile throws, so a failed save keeps
    // the old name; the exception still reaches the caller and FSaved stays false.
    editor->SetTitle(dialog.FileName);
    try {
        editor->Lines()->SaveToFile(dialog.FileName);
    } catch (...) {
        // The document keeps the name it was saved under.
        editor->SetTitle(previous);
        throw;
    }
    editor->SetModified(false);
    FSaved = true;
    DoAfterExecute();
}

// ---- Save ----

TTovraRichEditSave::TTovraRichEditSave(QObject* parent) : TTovraRichEditOutTo(parent) {
    CaptionFromTable(sidActionSave);
}

void TTovraRichEditSave::ExecuteTarget(QObject* Target) {
    FSaved = false;
    TTovraCustomRichEdit* editor = GetControl(Target);
    if (!editor)
        return;
    if (!editor->Title().isEmpty()) {
        editor->Lines()->SaveToFile(editor->Title());
        editor->SetModified(false);
        // Only this path calls OnChange, after Modified is cleared, so listeners see the
        // unmodified state; it also skips DoAfterExecute.
        if (editor->OnChange())
            editor->OnChange()(editor);
        FSaved = true;
        return;
    }
    if (FOnUnknownFilename) {
        bool saved = false;
        // The handler reports whether it saved; DoAfterExecute runs either way.
        FOnUnknownFilename(this, Target, saved);
        FSaved = saved;
        DoAfterExecute();
        return;
    }
    TSaveDialog dialog;
    dialog.DefaultExt = QStringLiteral("rtf");
    dialog.Filter = TovraDefaultFileFilter();
    // Title is empty on this path, so the dialog opens unnamed; unlike Save As, the title is set
    // only after the write succeeds.
    dialog.FileName = editor->Title();
    if (!dialog.Execute())
        return;
    editor->Lines()->SaveToFile(dialog.FileName);
    editor->SetTitle(dialog.FileName);
    editor->SetModified(false);
    FSaved = true;
    DoAfterExecute();
}
