#pragma once

#include <QString>

namespace richedit::rtf {

// The text a word processor shows for a field that a document stores without a result:
// GOTOBUTTON and MACROBUTTON show their display text, EQ a plain-text rendering of its
// equation, SYMBOL its character. A null string for fields that show nothing of their own.
QString fieldDisplayText(const QString& instruction);

} // namespace richedit::rtf
