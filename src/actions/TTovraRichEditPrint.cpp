/*
 * Implements the print and preview commands for editors in printer-support mode. Printing goes
 * either through the print dialog or straight to the current printer; in the second case it first
 * asks for a target file when that printer writes PDF. Every path, cancelled or not, ends in
 * DoAfterExecute.
 */
#include "actions/TTovraRichEditPrint.h"

#include "framework/FileDialogs.h"
#include "framework/TPrinter.h"
#include "framework/dialogs/TPrintDialog.h"
#include "resources/TovraStrings.h"

#include <QFileInfo>

TTovraRichEditPrint::TTovraRichEditPrint(QObject* parent) : TTovraRichEditOutTo(parent) {
    CaptionFromTable(sidActionPrint);
}

bool TTovraRichEditPrint::CanExecute(QObject* Target) {
    auto* editor = GetControl(Target);
    return editor && editor->Mode() == edModePrinterSupport;
}

void TTovraRichEditPrint::ExecuteTarget(QObject* Target) {
    TTovraCustomRichEdit* editor = GetControl(Target);
    if (!editor)
        return;
    // Kept in one lambda so that each early return still calls DoAfterExecute.
    const auto after = [this] { DoAfterExecute(); };
    if (FShowDialog) {
        // With the dialog, a cancel skips printing, and the PDF file question below is not asked
        // on this path.
        if (ExecutePrintDialog(nullptr))
            editor->Print(editor->Title());
        after();
        return;
    }
    // Printing to a file needs the file's name first.
    TPrinter& printer = Printer();
    if (printer.IsPdfPrinter()) {
        TSaveDialog dialog;
        dialog.DefaultExt = QStringLiteral("pdf");
        dialog.Filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
        const QFileInfo document(editor->Title());
        // Example: the title /docs/report.rtf proposes report.pdf in /docs; an empty title
        // proposes the untitled name plus .pdf and leaves the folder to the dialog.
        dialog.FileName = (editor->Title().isEmpty() ? LoadStr(sidUntitledDocument)
                                                     : document.completeBaseName()) +
                          QStringLiteral(".pdf");
        dialog.InitialDir = editor->Title().isEmpty() ? QString() : document.absolutePath();
        dialog.Options = {ofOverwritePrompt, ofEnableSizing};
        // Cancelling the save dialog prints nothing but still counts as an execution.
        if (!dialog.Execute()) {
            after();
            return;
        }
        // The chosen name goes to the printer before Print, which then writes into that file.
        printer.SetOutputFileName(dialog.FileName);
    }
    editor->Print(editor->Title());
    after();
}

TTovraRichEditPreview::TTovraRichEditPreview(QObject* parent) : TTovraRichEditOutTo(parent) {
    CaptionFromTable(sidActionPreview);
}

bool TTovraRichEditPreview::CanExecute(QObject* Target) {
    auto* editor = GetControl(Target);
    return editor && editor->Mode() == edModePrinterSupport;
}

void TTovraRichEditPreview::ExecuteTarget(QObject* Target) {
    if (TTovraCustomRichEdit* editor = GetControl(Target)) {
        // DoAfterExecute follows whatever the preview does.
        editor->PreviewDialog();
        DoAfterExecute();
    }
}
