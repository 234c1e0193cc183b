#pragma once

#include "engine/model/KeptContent.h"

#include <QByteArray>

namespace richedit::rtf {

// Kept RTF with its font and colour references spelled out (\f"Arial",0,34 and \cf#RRGGBB in
// place of the numbers), so that kept content from two documents compares equal when it says
// the same, whatever the numbering of their tables.
QByteArray canonicalKept(const model::KeptRtf& kept);

} // namespace richedit::rtf
