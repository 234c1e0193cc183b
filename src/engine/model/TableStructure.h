#pragma once

#include "engine/model/Document.h"
#include "engine/model/FormatTable.h"
#include "engine/model/ParaFormat.h"
#include "engine/model/Paragraph.h"

#include <memory>
#include <vector>

namespace richedit::model {

// The deepest table nesting the engine keeps; deeper levels are read as this one.
constexpr int kMaxTableLevel = 32;

// Completes the table structure of a document's paragraphs (the last one is the final
// paragraph): every cell at a level ends with its cell mark before its row ends, every row ends
// with its row end before the text leaves its level, a row's definition has an edge for each of
// its cells, the final paragraph is outside tables, and PFE_TABLE is set exactly on the
// paragraphs in tables. Marks it has to add are empty paragraphs; nothing is removed. A row end
// without cells and a cell mark outside tables become paragraph marks. Structure that is complete
// already is left as it is, so a document read back from what was written stays the same.
void completeTables(std::vector<std::unique_ptr<Paragraph>>& paras,
                    FormatTable<ParaFormat>& formats);

// A row definition with `cells` cells: the given one, with an edge an inch further for each cell
// it lacks (a new one when there is none).
RowRef rowWithCells(const RowRef& row, int32_t cells);

// What paragraph p's mark becomes in plain text, where a table is its rows as lines of
// tab-separated cells: a line end outside tables and after a row; a tab after a cell but the
// row's last; a space for the paragraph breaks inside a cell and for the cells and rows of a
// nested table, so that a row stays on one line. `lineEnd` is the line end to use.
QStringView plainTextOfMark(const Document& doc, ParaIndex p, QStringView lineEnd);

} // namespace richedit::model
