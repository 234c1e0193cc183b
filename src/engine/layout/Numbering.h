#pragma once

// The labels of numbered paragraphs are the document's business (the plain-text and RTF writers
// need them too); the layout takes them from there.
#include "engine/model/ListLabels.h"
#include "engine/model/Numbering.h"

namespace richedit::layout {

using model::ListLabels;
using model::NumberingCounter;
using model::numberText;

} // namespace richedit::layout
