#pragma once

#include "engine/model/CharFormat.h"

#include <QStringView>

#include <cstdint>
#include <deque>

namespace richedit::layout {

// Which of a run's fonts a character is drawn in: East Asian characters and those of complex
// scripts (Arabic, Hebrew, the Indic scripts, Thai, ...) take the fonts a document names for
// them; everything else takes the run's own font.
enum class Script : uint8_t { Common, EastAsian, Complex };

Script scriptOf(QChar c);

// Whether the format names fonts of its own for other scripts.
bool namesScriptFonts(const model::CharFormat& f);

// The format the characters of a script are drawn in: the run's, with the script's face and
// size in place of its own.
model::CharFormat formatForScript(const model::CharFormat& f, Script script);

// Splits [from, to) of a text in a format into stretches drawn in one format each, calling
// piece(start, end, format). Formats made for a script live in `made` as long as it does.
template <class Piece>
void forEachScriptStretch(QStringView text, int32_t from, int32_t to,
                          const model::CharFormat& format, std::deque<model::CharFormat>& made,
                          Piece&& piece) {
    if (!namesScriptFonts(format)) {
        piece(from, to, format);
        return;
    }
    int32_t i = from;
    while (i < to) {
        const Script script = scriptOf(text[i]);
        int32_t j = i + 1;
        // Spaces and marks go with the characters before them.
        while (j < to &&
               (scriptOf(text[j]) == script || text[j].isSpace() || text[j].isLowSurrogate()))
            ++j;
        if (script == Script::Common) {
            piece(i, j, format);
        } else {
            made.push_back(formatForScript(format, script));
            piece(i, j, made.back());
        }
        i = j;
    }
}

} // namespace richedit::layout
