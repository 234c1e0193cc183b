#pragma once

#include <QStringView>

#include <cstdint>

namespace richedit::rtf {

// Fonts whose bytes stand for pictures of symbols rather than letters of a code page. Documents
// name them with the symbol character set, and write their characters either as bytes or as
// the private-use characters U+F020-U+F0FF (U+F000 + byte). The two common ones have Unicode
// characters for nearly all of their symbols, which any font on this machine can draw.
enum class SymbolFont : uint8_t { Other, Symbol, Wingdings };

SymbolFont symbolFontOf(QStringView face);

// The Unicode character that byte `b` of the font stands for; U+F000 + b when there is none (the
// private-use character Word itself gives such a byte).
char32_t symbolFontChar(SymbolFont font, uint8_t b);

} // namespace richedit::rtf
