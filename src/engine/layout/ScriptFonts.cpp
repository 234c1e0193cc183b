/*
 * Sorts characters into script classes and reads the associated fonts that a run's kept RTF words
 * name for complex-script and East Asian text. It then builds the format that a script's
 * characters are drawn in. scriptFontsOf walks the kept words once and tracks which script the
 * next \af applies to. formatForScript lays those names over a copy of the run's format.
 */
#include "engine/layout/ScriptFonts.h"

#include "engine/model/KeptWords.h"

#include <algorithm>

namespace richedit::layout {

Script scriptOf(QChar c) {
    const char16_t u = c.unicode();
    // Anything below U+0590 is Common. The later ranges are tested complex first, then East Asian.
    // Every other code unit, low surrogates included, falls back to Common.
    if (u < 0x0590)
        return Script::Common;
    if (u <= 0x08FF || (u >= 0x0900 && u <= 0x0DFF) || (u >= 0x0E00 && u <= 0x0FFF) ||
        (u >= 0x1000 && u <= 0x109F) || (u >= 0x1780 && u <= 0x17FF) ||
        (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF))
        return Script::Complex;
    if ((u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E80 && u <= 0x9FFF) ||
        (u >= 0xA960 && u <= 0xA97F) || (u >= 0xAC00 && u <= 0xD7AF) ||
        (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
        (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0xD840 && u <= 0xD87F)) // CJK beyond the plane
        return Script::EastAsian;
    return Script::Common;
}

ScriptFontNames scriptFontsOf(const model::CharFormat& f) {
    ScriptFontNames names;
    // Every word that sets a value here begins with "a" after its backslash, so a run whose kept
    // text lacks "\a" can skip the walk.
    if (!f.kept.rtf.contains("\\a"))
        return names;
    // Which characters an associated font names follows the words before it.
    enum { Complex, EastAsian, SingleByte } target = Complex;
    model::forEachKeptWord(f.kept.rtf, [&](std::string_view w, bool has, int32_t n) {
        if (w == "rtlch" || w == "ltrch") {
            target = Complex;
        } else if (w == "dbch") {
            target = EastAsian;
        } else if (w == "loch" || w == "hich") {
            target = SingleByte;
        } else if (w == "af" && has && f.kept.source) {
            const auto it = f.kept.source->fonts.constFind(n);
            if (it == f.kept.source->fonts.constEnd())
                return;
            if (target == Complex)
                names.complexFace = it->face;
            else if (target == EastAsian)
                names.eastAsianFace = it->face;
        } else if (w == "afs" && has && n > 0) {
            // \afs counts half-points, so \afs24 gives 240 twips. The product is clamped to 32760
            // so that a huge value cannot overflow.
            names.complexHeight = int32_t(std::min<int64_t>(int64_t(n) * 10, 32760));
        } else if (w == "ab") {
            // A bare \ab turns bold on and \ab0 turns it off; \ai below works the same way.
            names.complexBold = !has || n != 0;
        } else if (w == "ai") {
            names.complexItalic = !has || n != 0;
        }
    });
    return names;
}

model::CharFormat formatForScript(const model::CharFormat& f, const ScriptFontNames& names,
                                  Script script) {
    model::CharFormat out = f;
    const QString& face = script == Script::EastAsian ? names.eastAsianFace
                          : script == Script::Complex ? names.complexFace
                                                      : f.face;
    // The Common script picks the run's own face, so nothing changes. An empty name also keeps the
    // run's face.
    if (!face.isEmpty() && face != f.face) {
        out.face = face;
        out.faceAlternative.clear();
        out.pitchAndFamily = 0; // the family words described the run's own font
    }
    if (script == Script::Complex && names.complexHeight > 0)
        out.height = names.complexHeight;
    if (script == Script::Complex && names.complexBold) {
        out.effects = *names.complexBold ? out.effects | CFE_BOLD : out.effects & ~CFE_BOLD;
        // Weight follows the bold flag, so the effects bit and the weight agree.
        out.weight = *names.complexBold ? 700 : 400;
    }
    if (script == Script::Complex && names.complexItalic)
        out.effects = *names.complexItalic ? out.effects | CFE_ITALIC : out.effects & ~CFE_ITALIC;
    return out;
}

} // namespace richedit::layout
