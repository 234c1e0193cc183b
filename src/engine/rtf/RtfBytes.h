#pragma once

#include <QByteArray>
#include <QString>

namespace richedit::rtf {

// Small helpers over the bytes of Rich Text Format kept or built as text.

// The end (one past the closing brace) of the group whose opening brace is at `open`; the end
// of `s` for a group never closed.
qsizetype groupEnd(const QByteArray& s, qsizetype open);

// Text as RTF: backslashes and braces escaped, what is not printable ASCII as \uN?.
QByteArray rtfText(const QString& text);

} // namespace richedit::rtf
