#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

namespace richedit::rtf {

// How a document numbers its footnotes or its endnotes: the sign set of the numbers, the
// first number, and when numbering starts again.
struct NoteNumbering {
    // The sign sets, besides the list number formats: *, †, ‡, § and then doubled, tripled ...
    static constexpr int16_t kSymbols = -1;
    int16_t format = 0; // a list number format (decimal, roman, letters) or kSymbols
    int32_t start = 1;
    bool restartEachSection = false;
    bool restartEachPage = false;
};

// Reads a word of the document's or a section's footnote and endnote numbering (\ftnnalc,
// \aftnnrlc, \ftnstart5, \sftnrestart ...) into `foot` or `end`. False for any other word.
bool noteNumberingWord(std::string_view word, bool hasParam, int32_t param, NoteNumbering& foot,
                       NoteNumbering& end);

// Whether a kept group is a footnote or endnote ({\footnote ...}, which some writers star).
bool isNoteGroup(const QByteArray& group);
// Whether a note's group makes it an endnote.
bool isEndnoteGroup(const QByteArray& group);

// The mark of the note numbered `ordinal` (0 for the first one numbered) in `numbering`.
QString noteMarkText(const NoteNumbering& numbering, int32_t ordinal);

} // namespace richedit::rtf
