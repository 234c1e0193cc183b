/*
 * groupEnd finds a group's end by counting brace depth, and rtfText escapes text for writing into
 * RTF.
 */
#include "engine/rtf/RtfBytes.h"

namespace richedit::rtf {

qsizetype groupEnd(const QByteArray& s, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            // Skipping the character after a backslash keeps \{ and \} from changing the depth.
            ++i; // an escaped brace or backslash, or the first letter of a word
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return s.size();
}

QByteArray rtfText(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out.append('\\').append(char(u));
        else if (u >= 0x20 && u < 0x80)
            out.append(char(u));
        else
            out.append("\\u").append(QByteArray::number(int16_t(u))).append('?');
    }
    return out;
}

} // namespace richedit::rtf
