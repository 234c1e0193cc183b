#pragma once

#include "engine/model/CharFormat.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <optional>

namespace richedit::layout {

// Which of a run's fonts a character is drawn in: East Asian characters and those of complex
// scripts (Arabic, Hebrew, the Indic scripts, Thai, ...) take the fonts a document names for
// them; everything else takes the run's own font.
enum class Script : uint8_t { Common, EastAsian, Complex };

Script scriptOf(QChar c);

// The fonts a run's kept words name for other scripts (associated fonts after \rtlch or
// \ltrch for complex scripts, after \dbch for East Asian text, and the complex-script size,
// bold and italic); empty faces, a zero height and no bold or italic where the run's own serve.
struct ScriptFontNames {
    QString complexFace;
    QString eastAsianFace;
    int32_t complexHeight = 0; // twips
    // Bold and italic of complex-script characters (\ab, \ai), where the words say.
    std::optional<bool> complexBold;
    std::optional<bool> complexItalic;

    bool any() const {
        return !complexFace.isEmpty() || !eastAsianFace.isEmpty() || complexHeight > 0 ||
               complexBold || complexItalic;
    }
};

ScriptFontNames scriptFontsOf(const model::CharFormat& f);

// The format the characters of a script are drawn in: the run's, with the script's face and
// size in place of its own.
model::CharFormat formatForScript(const model::CharFormat& f, const ScriptFontNames& names,
                                  Script script);

// Splits [from, to) of a text in a format into stretches drawn in one format each, calling
// piece(start, end, format). Formats made for a script live in `made` as long as it does.
template <class Piece>
void forEachScriptStretch(QStringView text, int32_t from, int32_t to,
                          const model::CharFormat& format, std::deque<model::CharFormat>& made,
                          Piece&& piece) {
    const ScriptFontNames names = scriptFontsOf(format);
    if (!names.any()) {
        piece(from, to, format);
        return;
    }
    int32_t i = from;
    while (i < to) {
        const Script script = scriptOf(text[i]);
        int32_t j = i + 1;
        // Spaces and the second halves of pairs go with the characters before them.
        while (j < to &&
               (scriptOf(text[j]) == script || text[j].isSpace() || text[j].isLowSurrogate()))
            ++j;
        if (script == Script::Common) {
            piece(i, j, format);
        } else {
            made.push_back(formatForScript(format, names, script));
            piece(i, j, made.back());
        }
        i = j;
    }
}

} // namespace richedit::layout
