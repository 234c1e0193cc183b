#pragma once

#include <QString>

#include <cstdint>

class TTovraCustomRichEdit;

// Links and bookmarks live in the text as hidden marker text. A link is a hidden start marker
// "\001HR\002", the visible display text, and a hidden tail "\001/HR:URL=" or "\001/HR:LNK="
// with the target and a closing "\002". A bookmark is the hidden run "\001BM\002", its name,
// "\001/BM\002". The editor finds them here for its link clicks; the hypertext engine builds on
// the same search to insert, change and list them.
namespace TovraLinkMarkers {
inline const QString StartMarker = QStringLiteral("\001HR\002");
inline const QString TailStart = QStringLiteral("\001/HR:");
inline const QString UrlTail = QStringLiteral("\001/HR:URL=");
inline const QString LinkTail = QStringLiteral("\001/HR:LNK=");
inline const QString TailEnd = QStringLiteral("\002");
inline const QString BookMarkStart = QStringLiteral("\001BM\002");
inline const QString BookMarkEnd = QStringLiteral("\001/BM\002");
// The display text may hold at most this many characters.
constexpr int32_t MaxDisplay = 45;

// The whole hidden text of a bookmark named aName.
inline QString BookMarkText(const QString& aName) {
    return BookMarkStart + aName + BookMarkEnd;
}
} // namespace TovraLinkMarkers

// Finds what from a position with the engine's find request, ignoring letter case: forward to
// the end of the text, or backward to its start. A negative start means the caret. Answers the
// match's position, or -1 (also when the editor has no window).
int32_t FindMarker(TTovraCustomRichEdit& editor, const QString& what, int32_t from, bool forward);

// Finds the link whose display text holds Pos (a negative Pos means the caret): its start
// marker s and the start e of its tail. The display text is [s + 4, e), at most 45 characters
// and not empty.
bool LocateLinkAround(TTovraCustomRichEdit& editor, int32_t Pos, int32_t& s, int32_t& e);
// Finds the first recognisable link whose start marker lies at or after Pos.
bool LocateLinkAfter(TTovraCustomRichEdit& editor, int32_t Pos, int32_t& s, int32_t& e);

// The link lookup at a character position: aType is true for a link to a bookmark and false for
// a web link, aAddress the target. False when no whole link holds the position.
bool GetLinkParams(TTovraCustomRichEdit& editor, int32_t Pos, bool& aType, QString& aAddress);

// Where the bookmark named aName starts: its marker text, or else a bookmark the document
// brought from Rich Text Format. -1 when the document has no such bookmark.
int32_t FindBookMark(TTovraCustomRichEdit& editor, const QString& aName);
