/*
 * Carries out the character and paragraph formatting commands on the editor that GetControl finds
 * for a Target. Each UpdateTarget runs the base update, then sets the checked state from the
 * editor's current format. Each ExecuteTarget changes the selection's text attributes or the
 * paragraph attributes, then calls DoAfterExecute. The character commands fall back to a state
 * refresh when IsEditable says no; the paragraph commands check only that an editor exists.
 * Subclasses choose their format through the GetFontStyle, Style and Step virtuals rather than by
 * overriding the execution.
 */
#include "actions/TTovraRichEditFormatActions.h"

#include "editor/TEditCollection.h"
#include "editor/TTovraCustomRichEdit.h"
#include "resources/TovraStrings.h"

// ---- Font styles ----

void TTovraRichEditTextFontStyle::UpdateTarget(QObject* Target) {
    TTovraRichEditBaseEditAction::UpdateTarget(Target);
    auto* editor = GetControl(Target);
    // Checked only when an editor exists and the selection shares at least one style with
    // GetFontStyle; with no editor the action is unchecked.
    SetChecked(editor && !(editor->SelAttributes().Style() * GetFontStyle()).empty());
}

void TTovraRichEditTextFontStyle::ExecuteTarget(QObject* Target) {
    // A target that cannot be edited gets only a state refresh, and DoAfterExecute is not called.
    if (!IsEditable(Target)) {
        UpdateTarget(Target);
        return;
    }
    // A reference, so SetStyle below writes straight into the editor's selection.
    TTovraTextAttributes& attributes = GetControl(Target)->SelAttributes();
    const TFontStyles styles = attributes.Style();
    // Example for bold: a selection styled bold and italic shares bold, so it becomes italic only;
    // a plain selection becomes bold. When GetFontStyle holds several styles, any one of them
    // being present removes all of them.
    if (!(styles * GetFontStyle()).empty())
        attributes.SetStyle(styles - GetFontStyle());
    else
        attributes.SetStyle(styles + GetFontStyle());
    DoAfterExecute();
}

TTovraRichEditTextBold::TTovraRichEditTextBold(QObject* parent)
    : TTovraRichEditTextFontStyle(parent) {
    // Only the caption differs; the style comes from the GetFontStyle override.
    CaptionFromTable(sidActionBold);
}

TTovraRichEditTextItalic::TTovraRichEditTextItalic(QObject* parent)
    : TTovraRichEditTextFontStyle(parent) {
    CaptionFromTable(sidActionItalic);
}

// ---- Underline ----

TTovraRichEditTextUnderline::TTovraRichEditTextUnderline(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionUnderline);
}

void TTovraRichEditTextUnderline::UpdateTarget(QObject* Target) {
    TTovraRichEditBaseEditAction::UpdateTarget(Target);
    auto* editor = GetControl(Target);
    // Checked only for the exact underline kind, so another kind of underline leaves this action
    // unchecked.
    SetChecked(editor && editor->SelAttributes().UnderlineType() == FUnderlineType);
}

void TTovraRichEditTextUnderline::ExecuteTarget(QObject* Target) {
    if (!IsEditable(Target)) {
        UpdateTarget(Target);
        return;
    }
    // Running it again with the same kind removes the underline (utNone); any other kind, or none,
    // is replaced by FUnderlineType.
    TTovraTextAttributes& attributes = GetControl(Target)->SelAttributes();
    attributes.SetUnderlineType(attributes.UnderlineType() == FUnderlineType ? utNone
                                                                             : FUnderlineType);
    DoAfterExecute();
}

// ---- Subscript and superscript ----

TTovraRichEditTextSubscript::TTovraRichEditTextSubscript(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionSubscript);
}

void TTovraRichEditTextSubscript::UpdateTarget(QObject* Target) {
    TTovraRichEditBaseEditAction::UpdateTarget(Target);
    // Without an editor the checked state stays as it was.
    if (auto* editor = GetControl(Target))
        SetChecked(editor->SelAttributes().SubscriptStyle() == Style());
}

void TTovraRichEditTextSubscript::ExecuteTarget(QObject* Target) {
    if (!IsEditable(Target)) {
        UpdateTarget(Target);
        return;
    }
    // With an empty selection the default attributes change instead, so the position applies to
    // the text typed next.
    TTovraCustomRichEdit* editor = GetControl(Target);
    TTovraTextAttributes& attributes =
        editor->SelLength() > 0 ? editor->SelAttributes() : editor->DefAttributes();
    // Subscript on subscript text returns to ssNone; on superscript text it switches straight to
    // subscript.
    attributes.SetSubscriptStyle(
        attributes.SubscriptStyle() == Style() ? TTovraRichSubscriptStyle::ssNone : Style());
    DoAfterExecute();
}

TTovraRichEditTextSuperscript::TTovraRichEditTextSuperscript(QObject* parent)
    : TTovraRichEditTextSubscript(parent) {
    // Reuses all of the subscript logic; only the Style override differs.
    CaptionFromTable(sidActionSuperscript);
}

// ---- Alignment ----

TTovraRichEditParagraph::TTovraRichEditParagraph(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionParagraph);
}

void TTovraRichEditParagraph::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        // Whatever the dialog answers, the command has run.
        editor->Paragraph().ParagraphDialog();
        DoAfterExecute();
    }
}

TTovraRichEditParaAlign::TTovraRichEditParaAlign(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionAlign);
}

void TTovraRichEditParaAlign::UpdateTarget(QObject* Target) {
    TTovraRichEditBaseEditAction::UpdateTarget(Target);
    auto* editor = GetControl(Target);
    // Several alignment actions can serve one editor; only the one whose FAlignment matches shows
    // as checked.
    SetChecked(editor && editor->Paragraph().Alignment() == FAlignment);
}

void TTovraRichEditParaAlign::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        // No toggle: running an already checked alignment sets it again.
        editor->Paragraph().SetAlignment(FAlignment);
        DoAfterExecute();
    }
}

// ---- Indents ----

TTovraRichEditIndent::TTovraRichEditIndent(QObject* parent) : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionIndent);
}

void TTovraRichEditIndent::ExecuteTarget(QObject* Target) {
    if (auto* editor = GetControl(Target)) {
        TTovraParaAttributes& paragraph = editor->Paragraph();
        // Step is virtual, so this one line serves both indenting and unindenting. Example: left
        // 20 with IndentValue 10 becomes 30, or 10 for the unindent action.
        paragraph.SetLeftIndent(paragraph.LeftIndent() + Step());
        DoAfterExecute();
    }
}

TTovraRichEditUnindent::TTovraRichEditUnindent(QObject* parent) : TTovraRichEditIndent(parent) {
    CaptionFromTable(sidActionUnindent);
}

bool TTovraRichEditUnindent::CanExecute(QObject* Target) {
    if (!IsEditable(Target))
        return false;
    // Zeroed before the call so that the test below always compares set values.
    int32_t left = 0, first = 0, right = 0;
    GetControl(Target)->Paragraph().GetIndents(left, first, right);
    // Both the left indent and the first line's start (left plus first) must be at least 1.
    // Example: the numbering defaults, left 10 and first -10, put the first line at 0, so the
    // action is disabled although the left indent is 10.
    return left >= 1 && left + first >= 1;
}

// ---- Numbering ----

TTovraRichEditNumbering::TTovraRichEditNumbering(QObject* parent)
    : TTovraRichEditBaseEditAction(parent) {
    CaptionFromTable(sidActionNumbering);
}

void TTovraRichEditNumbering::UpdateTarget(QObject* Target) {
    TTovraRichEditBaseEditAction::UpdateTarget(Target);
    auto* editor = GetControl(Target);
    // Checked only for the same numbering kind; a paragraph numbered with another kind leaves the
    // action unchecked.
    SetChecked(editor && editor->Paragraph().Numbering() == FNumbering);
}

void TTovraRichEditNumbering::ExecuteTarget(QObject* Target) {
    // The standard execution raises OnAllowExecute; its answer does not stop the command.
    TTovraRichEditBaseEditAction::ExecuteTarget(Target);
    TTovraCustomRichEdit* editor = GetControl(Target);
    if (!editor)
        return;
    TTovraParaAttributes& paragraph = editor->Paragraph();
    // Lives until the method returns, so it spans all five paragraph changes below.
    const TEditCollection oneUndoStep(editor);
    // Only the kind toggles; style, start and both indents are set every time, even when numbering
    // is switched off. Example: a bullet action on a bulleted paragraph sets nsNone but still
    // applies left 10 and first -10 with the defaults.
    paragraph.SetNumbering(paragraph.Numbering() == FNumbering ? nsNone : FNumbering);
    paragraph.SetNumberingStyle(FNumberingStyle);
    paragraph.SetNumberingStart(FNumberingStart);
    paragraph.SetLeftIndent(FLeftIndent);
    paragraph.SetFirstIndent(FFirstIndent);
    DoAfterExecute();
}
