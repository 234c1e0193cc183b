#pragma once

#include <QByteArray>
#include <QRawFont>

namespace richedit::layout {

// One of a font's OpenType tables. A face that Qt loaded from a Type 1 file has none: the same
// family and style installed as an OpenType file (the URW fonts that stand in for Times and
// Helvetica come both ways) gives them instead. Empty when neither has the table.
QByteArray fontTable(const QRawFont& raw, const char* tag);

} // namespace richedit::layout
