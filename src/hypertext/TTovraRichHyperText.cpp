/*
 * Edits links and bookmarks kept in an editor's text as hidden marker strings. A link is a hidden
 * start marker, then display text with the link attribute, then a hidden tail of a kind marker,
 * the trimmed address and an end marker. Every s + 4 assumes the start marker takes four
 * positions. Edits select ranges and replace them, so each step relies on the positions left by
 * the one before.
 */
#include "hypertext/TTovraRichHyperText.h"

#include "editor/TTovraCustomRichEdit.h"
#include "editor/TovraRichLinkLookup.h"
#include "editor/TovraUnits.h"
#include "framework/TStrings.h"
#include "hypertext/TTovraRichfrmBookMarks.h"
#include "hypertext/TTovraRichfrmLinkDialog.h"

#include <QFontMetrics>

using namespace TovraLinkMarkers;

namespace {

// aType true picks LinkTail and false picks UrlTail; the address is trimmed.
QString linkTail(bool aType, const QString& aAddress) {
    return (aType ? LinkTail : UrlTail) + aAddress.trimmed() + TailEnd;
}

// Brackets a multi-step edit with the lines' update, so that the editor hears of it once.
class LinesUpdate {
public:
    explicit LinesUpdate(TTovraCustomRichEdit& editor) : FEditor(editor) {
        FEditor.Lines()->BeginUpdate();
    }
    ~LinesUpdate() { FEditor.Lines()->EndUpdate(); }
    LinesUpdate(const LinesUpdate&) = delete;
    LinesUpdate& operator=(const LinesUpdate&) = delete;

private:
    TTovraCustomRichEdit& FEditor;
};

// The hidden attribute is set on the collapsed selection before inserting, so the marker goes in
// hidden.
void insertHidden(TTovraCustomRichEdit& editor, int32_t at, const QString& text) {
    editor.SetSelRange(at, 0);
    editor.SelAttributes().SetHidden(true);
    editor.SetSelText(text);
}

} // namespace

// Indices run 0, 1, 2 in order of Add, each being the count before adding.
TTovraRichHyperLink* TTovraRichHyperLinks::Add() {
    FItems.push_back(std::make_unique<TTovraRichHyperLink>(Count()));
    return FItems.back().get();
}

// Copies only kind and address; the item keeps its index, and Items throws std::out_of_range on a
// bad Index.
void TTovraRichHyperLinks::SetItems(int32_t Index, const TTovraRichHyperLink& Value) {
    TTovraRichHyperLink* item = Items(Index);
    item->SetLinkType(Value.LinkType());
    item->SetLinkAddress(Value.LinkAddress());
}

bool TTovraRichHyperText::InsertLink(bool aType, const QString& aAddress) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor || editor->SelLength() < 1 || aAddress.trimmed().isEmpty())
        return false;
    LinesUpdate update(*editor);
    int32_t s = editor->SelStart();
    QString selected = editor->SelText();
    // Trailing characters below 0x20, such as paragraph marks, are dropped, so n counts only what
    // the link shows.
    while (!selected.isEmpty() && selected.back().unicode() < 0x20)
        selected.chop(1);
    int32_t n = int32_t(selected.size());
    if (n == 0)
        return false; // only paragraph marks were selected: nothing to show
    if (s == 0) {
        // No link starts at position 0.
        editor->SetSelRange(0, 0);
        editor->SetSelText(QStringLiteral(" "));
        s = 1;
    }
    bool moveCaret = false;
    // When the last display character reads back empty, a space takes its place, the display text
    // shrinks by one, and the caret is later moved past the link.
    editor->SetSelRange(s + n - 1, 1);
    if (editor->SelText().isEmpty()) {
        editor->SetSelText(QStringLiteral(" "));
        n -= 1;
        moveCaret = true;
    }
    // The start marker goes in first, so the tail lands four positions later: s = 10, n = 5 puts
    // the marker at 10 to 13, the display text at 14 to 18 and the tail at 19.
    insertHidden(*editor, s, StartMarker);
    insertHidden(*editor, s + n + 4, linkTail(aType, aAddress));
    editor->SetSelRange(s + 4, n);
    editor->SelAttributes().SetLink(true);
    editor->SelAttributes().SetProtected(editor->ProtectLinks());
    if (moveCaret)
        editor->SetSelRange(s + n + 100, 0);
    return true;
}

void TTovraRichHyperText::InsertLinkedText(bool aType, const QString& Text,
                                           const QString& aAddress) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor || Text.isEmpty() || aAddress.isEmpty())
        return;
    // InsertLink's answer is ignored. On a blank address (only an empty one is refused here) or on
    // text made only of control characters, Text stays as plain text.
    editor->SetSelLength(0);
    const int32_t at = editor->SelStart();
    editor->SetSelText(Text);
    editor->SetSelRange(at, int32_t(Text.size()));
    InsertLink(aType, aAddress);
    const int32_t end = editor->SelStart() + editor->SelLength();
    editor->SetSelRange(end + int32_t(aAddress.size()) + 10, 0);
}

bool TTovraRichHyperText::ChangeLink(bool aType, const QString& aAddress) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return false;
    const int32_t caret = editor->SelStart();
    const int32_t caretLength = editor->SelLength();
    if (aAddress.trimmed().isEmpty())
        return DeleteLink();
    bool answer = false;
    int32_t s = 0, e = 0;
    // s is the start marker and e is where the tail begins. t, the end marker found from e, is the
    // tail's last position, so e to t + 1 spans the tail.
    if (LocateLinkAround(*editor, -1, s, e)) {
        const int32_t t = FindMarker(*editor, TailEnd, e, true);
        if (t > e) {
            answer = true;
            const QString tail = linkTail(aType, aAddress);
            if (tail != editor->GetTextRange(e, t + 1)) {
                LinesUpdate update(*editor);
                // An identical tail is left alone but still answers true. Otherwise the old tail
                // is unprotected and replaced, and the display text gets its link effect again,
                // protected afterwards if either range was.
                editor->SetSelRange(e, t + 1 - e);
                const bool wasProtected = editor->SelAttributes().Protected();
                if (wasProtected)
                    editor->SelAttributes().SetProtected(false);
                editor->SetSelText(QString());
                insertHidden(*editor, e, tail);
                editor->SetSelRange(s + 4, e - s - 4);
                const bool displayProtected = editor->SelAttributes().Protected();
                if (displayProtected)
                    editor->SelAttributes().SetProtected(false);
                editor->SelAttributes().SetLink(true);
                if (displayProtected || wasProtected)
                    editor->SelAttributes().SetProtected(true);
            }
        }
    }
    editor->SetSelRange(caret, caretLength);
    return answer;
}

bool TTovraRichHyperText::DeleteLink() {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor || !editor->HandleAllocated())
        return false;
    const int32_t c = editor->SelStart();
    // The next tail after the caret must come before any next start marker, or the caret is
    // outside a link.
    const int32_t a = FindMarker(*editor, StartMarker, c, true);
    const int32_t e = FindMarker(*editor, TailStart, c, true);
    if (e < 0 || (a >= 1 && a < e))
        return false;
    const int32_t s = FindMarker(*editor, StartMarker, c, false);
    if (s <= 0 || c < s)
        return false;
    const int32_t t = FindMarker(*editor, TailEnd, e, true);
    if (t < e)
        return false;
    const int32_t b = t + 1;
    LinesUpdate update(*editor);
    // The tail is removed before the start marker, because removing the four start positions first
    // would shift e and b: s = 10, e = 19, t = 30 deletes 19 to 30, then 10 to 13.
    editor->SetSelRange(s, b - s);
    editor->SelAttributes().SetProtected(false);
    editor->SetSelRange(s + 4, e - s - 4);
    editor->SelAttributes().SetLink(false);
    editor->SetSelRange(e, b - e);
    editor->SetSelText(QString());
    editor->SetSelRange(s, 4);
    editor->SetSelText(QString());
    return true;
}

bool TTovraRichHyperText::GetLinkParams(int32_t Pos, bool& aType, QString& aAddress) {
    // Outputs are cleared first, so any failure leaves false and an empty address.
    aType = false;
    aAddress.clear();
    TTovraCustomRichEdit* editor = Editor();
    return editor && ::GetLinkParams(*editor, Pos, aType, aAddress);
}

bool TTovraRichHyperText::GetLinkParams(bool& aType, QString& aAddress) {
    return GetLinkParams(-1, aType, aAddress);
}

bool TTovraRichHyperText::ValidLinkSelection() {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return false;
    if (editor->SelAttributes().Link())
        return true;
    bool type = false;
    QString address;
    return GetLinkParams(-1, type, address);
}

void TTovraRichHyperText::GetBookMarks(TStrings& aBookMarks) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return;
    aBookMarks.BeginUpdate();
    aBookMarks.Clear();
    // Starting at 1 skips a bookmark at position 0; each later search resumes past the end marker.
    int32_t a = FindMarker(*editor, BookMarkStart, 1, true);
    while (a > 0) {
        const int32_t e = FindMarker(*editor, BookMarkEnd, a + 4, true);
        // A bookmark without a name is passed over; a start without an end ends the list.
        if (e < a + 4)
            break;
        const QString name = editor->GetTextRange(a + 4, e);
        if (!name.isEmpty())
            aBookMarks.Add(name);
        a = FindMarker(*editor, BookMarkStart, e + 5, true);
    }
    aBookMarks.EndUpdate();
}

void TTovraRichHyperText::InsertBookMark(const QString& aBookMark) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return;
    editor->SetSelLength(0);
    editor->SelAttributes().SetHidden(true);
    editor->SetSelText(BookMarkText(aBookMark));
    editor->SetSelLength(0);
}

void TTovraRichHyperText::DeleteBookMark(const QString& aBookMark) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return;
    const QString text = BookMarkText(aBookMark);
    // Only the first exact match is removed; the saved selection is reapplied by number
    // afterwards.
    const int32_t at = FindMarker(*editor, text, 0, true);
    if (at < 0)
        return;
    const int32_t start = editor->SelStart();
    const int32_t length = editor->SelLength();
    editor->SetSelRange(at, int32_t(text.size()));
    editor->SetSelText(QString());
    editor->SetSelRange(start, length);
}

void TTovraRichHyperText::GoToBookMark(const QString& aBookMark) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return;
    const int32_t at = FindBookMark(*editor, aBookMark);
    if (at < 0)
        return;
    editor->setFocus();
    editor->SetSelStart(at);
    editor->SetSelLength(0);
}

QPoint TTovraRichHyperText::GetBookMarkPos(const QString& aBookMark) {
    QPoint answer(0, 0);
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return answer;
    const int32_t target = FindMarker(*editor, BookMarkText(aBookMark), 0, true);
    if (target < 0)
        return answer;
    // Every character from the start is then selected in turn. Each change of cursor y adds the
    // largest font size of the finished line to the answer's y.
    editor->SetSelRange(target, 0);
    const QPoint targetPos = editor->CursorPos();
    editor->SetSelRange(0, 0);
    const QFontMetrics metrics(editor->font());
    const int dpi = std::max(1, editor->logicalDpiX());
    const int32_t length = editor->GetTextLen();
    int32_t line = editor->CursorPos().y();
    int32_t largest = 0;
    for (int32_t pos = 0; pos < length; ++pos) {
        editor->SetSelRange(pos, 1);
        const QPoint walk = editor->CursorPos();
        if (walk.y() != line) {
            answer.ry() += largest;
            largest = 0;
            line = walk.y();
        }
        if (walk.y() == targetPos.y()) {
            if (walk.x() > targetPos.x())
                break;
            // Each character left of the target on its line adds its width in points: at 96 dpi,
            // 12 pixels add RoundHalfEven(12 * 72 / 96) = 9.
            answer.rx() += RoundHalfEven(metrics.horizontalAdvance(editor->SelText()) * 72.0 / dpi);
        }
        // Passing the target's line or position adds that line's height and stops; the selection
        // stays on the last character examined.
        if (walk.y() > targetPos.y() || pos > target) {
            answer.ry() += largest;
            break;
        }
        largest = std::max(largest, editor->SelAttributes().Size());
    }
    return answer;
}

void TTovraRichHyperText::MarkAllLink(bool aProtectLinks) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return;
    // Re-marking changes only attributes, so the modified flag and selection are set back after
    // the update block closes.
    const bool modified = editor->Modified();
    const int32_t start = editor->SelStart();
    const int32_t length = editor->SelLength();
    {
        LinesUpdate update(*editor);
        int32_t pos = 0, s = 0, e = 0;
        while (LocateLinkAfter(*editor, pos, s, e)) {
            // Protection is lifted before the link effect is set, then set to aProtectLinks.
            editor->SetSelRange(s + 4, e - s - 4);
            editor->SelAttributes().SetProtected(false);
            editor->SelAttributes().SetLink(true);
            editor->SelAttributes().SetProtected(aProtectLinks);
            pos = e;
        }
    }
    editor->SetModified(modified);
    editor->SetSelRange(start, length);
}

void TTovraRichHyperText::MarkLinksForLabel(TTovraRichHyperLinks& FLinkStorage) {
    TTovraCustomRichEdit* editor = Editor();
    if (!editor)
        return;
    const int32_t start = editor->SelStart();
    const int32_t length = editor->SelLength();
    // Starts at 1, unlike MarkAllLink, and leaves the modified flag as the edits set it.
    int32_t pos = 1, s = 0, e = 0;
    while (LocateLinkAfter(*editor, pos, s, e)) {
        editor->SetSelRange(s + 4, e - s - 4);
        bool type = false;
        QString address;
        // Kind and address are read before the link attribute is cleared; the attribute is cleared
        // even when none are found.
        const bool found = ::GetLinkParams(*editor, s + 4, type, address);
        TTovraTextAttributes& attrs = editor->SelAttributes();
        const bool wasProtected = attrs.Protected();
        if (wasProtected)
            attrs.SetProtected(false);
        attrs.SetLink(false);
        if (found) {
            TTovraRichHyperLink* link = FLinkStorage.Add();
            link->SetLinkType(type);
            link->SetLinkAddress(address);
            // Text and background both take (index + 1) * 8: the first link gets 8, the third 24.
            const TColor color = TColor((link->Index() + 1) * 8);
            attrs.SetColor(color);
            attrs.SetBackColor(color);
        }
        if (wasProtected)
            attrs.SetProtected(true);
        pos = e;
    }
    editor->SetSelRange(start, length);
}

void TTovraRichHyperText::ShowLinkDialog() {
    if (Editor())
        TTovraRichfrmLinkDialog::Execute(this);
}

void TTovraRichHyperText::ShowBookMarksDialog() {
    if (Editor())
        TTovraRichfrmBookMarks::Execute(this);
}
