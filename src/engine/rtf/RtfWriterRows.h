#pragma once

#include "engine/model/TableRow.h"
#include "engine/rtf/RtfOutput.h"
#include "engine/rtf/RtfWriterTables.h"

namespace richedit::rtf::detail {

// Writes a row's definition: \trowd, the row's properties, then each cell's properties and
// its \cellx.
void writeRowDefinition(RtfOutput& out, const model::TableRow& row, const WriterTables& tables,
                        const KeptFilter& filter);

} // namespace richedit::rtf::detail
