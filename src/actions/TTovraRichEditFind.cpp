/*
 * Implements Find and Replace over one dialog, created on the first execution and kept for later
 * ones. ExecuteTarget remembers the editor in FRichEdit, fills in the search text from the trimmed
 * selection when the dialog has none, and runs the dialog between the show and close events.
 * DialogRequest is the dialog's callback and does the actual search or replace on the remembered
 * editor. The after event fires only when the selection start moved while the dialog ran.
 */
#include "actions/TTovraRichEditFind.h"

#include "editor/TEditCollection.h"
#include "editor/TTovraCustomRichEdit.h"
#include "framework/MessageBoxes.h"
#include "framework/dialogs/TFindDialog.h"

#include "resources/TovraStrings.h"
#include <QDialog>

namespace {

// The selected text without the blanks and control characters around it.
QString trimmedSelection(const QString& text) {
    qsizetype from = 0, to = text.size();
    // Every character at or below space, such as tabs and line breaks, is stripped from both ends;
    // an all-blank selection gives an empty string.
    while (from < to && text[from].unicode() <= u' ')
        ++from;
    while (to > from && text[to - 1].unicode() <= u' ')
        --to;
    return text.mid(from, to - from);
}

void tell(const QString& message, QWidget* over) {
    MessageDlg(message, mtInformation, {mbOK}, over);
}

} // namespace

TTovraRichEditFind::TTovraRichEditFind(QObject* parent) : TTovraRichEditAction(parent) {
    CaptionFromTable(sidActionFind);
}

TTovraRichEditFind::~TTovraRichEditFind() = default;

bool TTovraRichEditFind::CanExecute(QObject* Target) {
    return HasText(Target);
}

std::unique_ptr<TFindDialog> TTovraRichEditFind::CreateDialog() {
    auto dialog = std::make_unique<TFindDialog>();
    // The callback captures this; FDialog owns the dialog, so it is destroyed with the action.
    dialog->SetOnFind([this](QObject*) { DialogRequest(); });
    return dialog;
}

void TTovraRichEditFind::ExecuteTarget(QObject* Target) {
    TTovraCustomRichEdit* editor = GetControl(Target);
    if (!editor)
        return;
    FRichEdit = editor;
    const int32_t s0 = editor->SelStart();
    if (!FDialog)
        FDialog = CreateDialog();
    // Text already in the dialog wins over the selection, so later searches keep what was typed.
    if (editor->SelLength() > 0 && FDialog->FindText().isEmpty())
        FDialog->SetFindText(trimmedSelection(editor->SelText()));
    if (FDlgOnShow)
        FDlgOnShow(FDialog.get());
    FDialog->Execute(editor);
    if (FDlgOnClose)
        FDlgOnClose(FDialog.get());
    // A moved selection start is how the action tells that the dialog found or replaced something.
    if (editor->SelStart() != s0)
        DoAfterExecute();
}

void TTovraRichEditFind::DialogRequest() {
    // FRichEdit is set in ExecuteTarget; a request before any execution does nothing.
    TTovraCustomRichEdit* e = FRichEdit;
    if (!e || !FDialog)
        return;
    const TFindOptions o = FDialog->Options();
    const QString findText = FDialog->FindText();
    QWidget* over = FDialog->Form();
    if (findText.isEmpty()) {
        tell(LoadStr(sidSearchNotFound), over);
        return;
    }
    TTovraSearchTypes options;
    const int32_t textLength = e->GetTextLen();
    int32_t startPos = e->SelStart();
    int32_t length = 0;
    const bool down = o.contains(frDown);
    // Find Next starts after the current selection so the same match is not found again. Down
    // covers the rest of the text, up covers everything before startPos. E.g. text length 100,
    // selection at 10 of length 5: down searches 85 characters from 15, up searches 10 characters
    // before 10.
    if (down) {
        options += stSearchDown;
        if (e->SelLength() > 0 && o.contains(frFindNext))
            startPos += e->SelLength();
        length = textLength - startPos;
    } else {
        length = startPos;
    }
    if (o.contains(frMatchCase))
        options += stMatchCase;
    if (o.contains(frWholeWord))
        options += stWholeWord;

    if (o.contains(frReplaceAll)) {
        // The cast relies on the dialog being a TReplaceDialog, which
        // TTovraRichEditReplace::CreateDialog makes; the replace flags are expected only from that
        // dialog.
        auto* replace = static_cast<TReplaceDialog*>(FDialog.get());
        const QString replaceText = replace->ReplaceText();
        int32_t count = 0;
        {
            // Every replacement together is one undo step.
            const TEditCollection oneUndoStep(e);
            int32_t pos = startPos;
            int32_t span = length;
            for (;;) {
                const int32_t before = e->GetTextLen();
                const int32_t p = e->ReplaceTextExt(findText, replaceText, pos, span, options);
                if (p < 0)
                    break;
                const int32_t after = e->GetTextLen();
                // Protected text stays as it was: count only what changed, and go past it.
                const bool replaced =
                    after - before == replaceText.size() - findText.size() &&
                    e->GetTextRange(p, p + int32_t(replaceText.size())) == replaceText;
                if (replaced)
                    ++count;
                if (down) {
                    // Down, the next search starts after the replacement, or after the unchanged
                    // match: a match at 20 replaced by 3 characters continues at 23. Up, only the
                    // text before the match is searched.
                    pos = p + int32_t(replaced ? replaceText.size() : findText.size());
                    span = e->GetTextLen() - pos;
                } else {
                    pos = p;
                    span = p;
                }
                // The loop ends when nothing is left below, or when searching up has matched at
                // the start of the text.
                if (span <= 0 && down)
                    break;
                if (!down && p == 0)
                    break;
            }
        }
        if (count > 0)
            tell(LoadStr(sidReplacedCount).replace(QStringLiteral("%d"), QString::number(count)),
                 over);
        else
            tell(LoadStr(sidSearchNotFound), over);
        return;
    }
    if (o.contains(frReplace)) {
        auto* replace = static_cast<TReplaceDialog*>(FDialog.get());
        const QString replaceText = replace->ReplaceText();
        // A single replace changes one match from startPos and selects the new text.
        const int32_t p = e->ReplaceTextExt(findText, replaceText, startPos, length, options);
        if (p < 0) {
            tell(LoadStr(sidSearchNotFound), over);
            return;
        }
        e->SetSelStart(p);
        e->SetSelLength(int32_t(replaceText.size()));
        return;
    }
    const int32_t p = e->FindTextExt(findText, startPos, length, options);
    if (p < 0) {
        tell(LoadStr(sidSearchNotFound), over);
        return;
    }
    e->setFocus();
    e->SetSelStart(p);
    e->SetSelLength(int32_t(findText.size()));
}

TTovraRichEditReplace::TTovraRichEditReplace(QObject* parent) : TTovraRichEditFind(parent) {
    CaptionFromTable(sidActionReplace);
}

std::unique_ptr<TFindDialog> TTovraRichEditReplace::CreateDialog() {
    auto dialog = std::make_unique<TReplaceDialog>();
    // Both the find and the replace buttons lead to the same DialogRequest, which tells them apart
    // by the dialog's options.
    dialog->SetOnFind([this](QObject*) { DialogRequest(); });
    dialog->SetOnReplace([this](QObject*) { DialogRequest(); });
    return dialog;
}
