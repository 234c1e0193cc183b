#include "engine/layout/ScriptFonts.h"

namespace richedit::layout {

Script scriptOf(QChar c) {
    const char16_t u = c.unicode();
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

bool namesScriptFonts(const model::CharFormat& f) {
    return !f.eastAsianFace.isEmpty() || !f.complexFace.isEmpty() || f.complexHeight > 0;
}

model::CharFormat formatForScript(const model::CharFormat& f, Script script) {
    model::CharFormat out = f;
    const QString& face = script == Script::EastAsian ? f.eastAsianFace
                          : script == Script::Complex ? f.complexFace
                                                      : QString();
    if (!face.isEmpty() && face != f.face) {
        out.face = face;
        out.faceAlternative.clear();
        out.pitchAndFamily = 0; // the family words described the run's own font
    }
    if (script == Script::Complex && f.complexHeight > 0)
        out.height = f.complexHeight;
    out.eastAsianFace.clear();
    out.complexFace.clear();
    out.complexHeight = 0;
    return out;
}

} // namespace richedit::layout
