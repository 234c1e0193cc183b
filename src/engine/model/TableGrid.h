#pragma once

#include "engine/model/Document.h"

#include <optional>
#include <utility>
#include <vector>

namespace richedit::model {

// The rows and cells of one table as paragraph ranges, for the edits that work on a table's
// grid (rows and columns added and deleted). The table is the run of rows at one nesting level
// that holds a paragraph: rows follow each other until the text leaves the level.
struct TableGrid {
    struct Row {
        int32_t first = 0; // the row's first paragraph
        int32_t end = 0;   // its row end, which holds the row's definition
        std::vector<std::pair<int32_t, int32_t>> cells; // first and last paragraph of each cell
    };
    int level = 0;
    std::vector<Row> rows;

    // The row holding paragraph p, or -1.
    int32_t rowOf(int32_t p) const;
    // The cell of row r holding paragraph p (the row's last cell for its row end), or -1.
    int32_t cellOf(int32_t r, int32_t p) const;
};

// The table at `level` around paragraph p (its own level when level is 0); none when p is not in
// a table at that level or the table's structure is not complete.
std::optional<TableGrid> tableGridAround(const Document& doc, int32_t p, int level = 0);

// The left and right edge of cell i of a row definition, twips from the row's origin.
std::pair<int32_t, int32_t> cellEdges(const TableRow& row, size_t i);

} // namespace richedit::model
