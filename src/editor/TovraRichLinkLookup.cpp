/*
 * Finds link and bookmark markers in the editor's text with the engine's find request. A link
 * counts only when a start marker is followed by a tail start with 1 to 45 display characters
 * between them. GetLinkParams then reads that tail up to its closing marker.
 */
#include "editor/TovraRichLinkLookup.h"

#include "editor/TTovraCustomRichEdit.h"
#include "engine/surface/RichEditEngine.h"

#include <limits>

using namespace TovraLinkMarkers;

int32_t FindMarker(TTovraCustomRichEdit& editor, const QString& what, int32_t from, bool forward) {
    if (!editor.HandleAllocated())
        return -1;
    if (from < 0)
        from = editor.SelStart();
    richedit::FINDTEXTW find;
    find.chrg.cpMin = from;
    // A backward search runs down to position 0; leaving FR_MATCHCASE out ignores case.
    find.chrg.cpMax = forward ? std::numeric_limits<int32_t>::max() : 0;
    find.lpstrText = what;
    return editor.Engine()->EM_FINDTEXT(forward ? richedit::FR_DOWN : 0, find);
}

namespace {

bool locateLink(TTovraCustomRichEdit& editor, int32_t Pos, bool around, int32_t& s, int32_t& e) {
    if (Pos < 0)
        Pos = editor.SelStart();
    s = FindMarker(editor, StartMarker, Pos, !around);
    if (s < 0)
        return false;
    e = FindMarker(editor, TailStart, s + 4, true);
    // s + 4 skips the four-character start marker; the display length is e - s - 4, so e - s of 50
    // or more is too long.
    if (e <= s + 4 || e - s >= MaxDisplay + 5)
        return false;
    // Around needs Pos strictly between s and e.
    return !around || (s < Pos && Pos < e);
}

} // namespace

bool LocateLinkAround(TTovraCustomRichEdit& editor, int32_t Pos, int32_t& s, int32_t& e) {
    return locateLink(editor, Pos, true, s, e);
}

bool LocateLinkAfter(TTovraCustomRichEdit& editor, int32_t Pos, int32_t& s, int32_t& e) {
    return locateLink(editor, Pos, false, s, e);
}

bool GetLinkParams(TTovraCustomRichEdit& editor, int32_t Pos, bool& aType, QString& aAddress) {
    aType = false;
    aAddress.clear();
    int32_t s = 0, e = 0;
    if (!LocateLinkAround(editor, Pos, s, e))
        return false;
    const int32_t t = FindMarker(editor, TailEnd, e, true);
    if (t <= e)
        return false;
    const QString tail = editor.GetTextRange(e, t + 1);
    aType = tail.mid(5, 3).compare(u"URL", Qt::CaseInsensitive) != 0;
    // The type sits at 5 and the address at 9: a tail at e = 100 closing at t = 112 holds a
    // 3-character address.
    aAddress = tail.mid(9, t - e - 9);
    return true;
}

int32_t FindBookMark(TTovraCustomRichEdit& editor, const QString& aName) {
    const int32_t at = FindMarker(editor, BookMarkText(aName), 0, true);
    if (at >= 0 || !editor.HandleAllocated())
        return at;
    for (const auto& mark : editor.Engine()->DocumentBookmarks())
        if (mark.name == aName)
            return mark.position;
    return -1;
}
