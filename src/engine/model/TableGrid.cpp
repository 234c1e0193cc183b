/*
 * Finds the rows and cells of the table around a paragraph by reading paragraph formats alone.
 * tableGridAround walks back from the paragraph to the table's first row, then calls rowFrom for
 * each row going forward until the text leaves the level. If any row is incomplete, no grid is
 * returned at all. rowOf and cellOf then map paragraph indices to rows and cells by linear scans,
 * and cellEdges turns a row definition's right edges into a left and right edge per cell.
 */
#include "engine/model/TableGrid.h"

#include <algorithm>

namespace richedit::model {

namespace {

const ParaFormat& formatOf(const Document& d, int32_t p) {
    return d.paraFormats()[d.paraFormatId(ParaIndex(p))];
}

bool isRowEnd(const Document& d, int32_t p, int level) {
    const ParaFormat& f = formatOf(d, p);
    return f.tableLevel == level && f.tableMark == TableMark::RowEnd;
}

// The row at `level` that starts at paragraph `first`: its cells up to its row end. None when
// the text leaves the level before the row ends.
std::optional<TableGrid::Row> rowFrom(const Document& d, int32_t first, int level) {
    TableGrid::Row row;
    row.first = first;
    int32_t cellStart = first;
    const int32_t n = d.paragraphCount();
    for (int32_t q = first; q < n; ++q) {
        const ParaFormat& f = formatOf(d, q);
        if (f.tableLevel < level)
            return std::nullopt;
        // Paragraphs of deeper nested tables are skipped here, so they fall inside the range of
        // the cell that holds them.
        if (f.tableLevel != level)
            continue;
        if (f.tableMark == TableMark::Cell) {
            row.cells.emplace_back(cellStart, q);
            cellStart = q + 1;
        } else if (f.tableMark == TableMark::RowEnd) {
            // A row end must directly follow a cell mark, and the row needs at least one cell. For
            // example, cells ending at 3 and 5 leave cellStart at 6: a row end at 6 is accepted,
            // one at 7 is not.
            if (cellStart != q || row.cells.empty())
                return std::nullopt;
            row.end = q;
            return row;
        }
    }
    return std::nullopt;
}

} // namespace

int32_t TableGrid::rowOf(int32_t p) const {
    for (size_t r = 0; r < rows.size(); ++r)
        if (p >= rows[r].first && p <= rows[r].end)
            return int32_t(r);
    return -1;
}

int32_t TableGrid::cellOf(int32_t r, int32_t p) const {
    if (r < 0 || size_t(r) >= rows.size())
        return -1;
    const Row& row = rows[size_t(r)];
    for (size_t c = 0; c < row.cells.size(); ++c)
        if (p >= row.cells[c].first && p <= row.cells[c].second)
            return int32_t(c);
    // The row end lies just past the last cell's range, so it is counted as the last cell. With
    // cells (2,3) and (4,4) and the end at 5, paragraph 5 gives cell 1.
    return p == row.end ? int32_t(row.cells.size()) - 1 : -1;
}

std::optional<TableGrid> tableGridAround(const Document& doc, int32_t p, int level) {
    if (p < 0 || p >= doc.paragraphCount())
        return std::nullopt;
    if (level == 0)
        level = formatOf(doc, p).tableLevel;
    // With an explicit level, p may be deeper than it, so a paragraph of a nested table yields the
    // table that encloses it.
    if (level == 0 || formatOf(doc, p).tableLevel < level)
        return std::nullopt;
    const auto before = [&](int32_t q) {
        // The first paragraph of the row whose paragraph q is.
        while (q > 0 && formatOf(doc, q - 1).tableLevel >= level && !isRowEnd(doc, q - 1, level))
            --q;
        return q;
    };
    // The row holding p, then the rows before it back to where the text entered the level.
    int32_t start = before(p);
    // A row end just before start means an earlier row of the same table, and before finds that
    // row's first paragraph. The walk stops at a paragraph outside the level or one that is not a
    // row end.
    while (start > 0 && isRowEnd(doc, start - 1, level))
        start = before(start - 1);
    TableGrid grid;
    grid.level = level;
    int32_t q = start;
    const int32_t n = doc.paragraphCount();
    while (q < n && formatOf(doc, q).tableLevel >= level) {
        std::optional<TableGrid::Row> row = rowFrom(doc, q, level);
        if (!row)
            return std::nullopt;
        q = row->end + 1;
        grid.rows.push_back(std::move(*row));
    }
    if (grid.rowOf(p) < 0)
        return std::nullopt;
    return grid;
}

std::pair<int32_t, int32_t> cellEdges(const TableRow& row, size_t i) {
    if (i >= row.cells.size())
        return {row.left, row.left};
    // The left edge is the previous cell's right edge, or the row's left for the first cell. The
    // right edge is never below the left: with left 0 and rights 1440, 1000, cell 1 is (1440,
    // 1440).
    const int32_t left = i == 0 ? row.left : row.cells[i - 1].right;
    return {left, std::max(left, row.cells[i].right)};
}

} // namespace richedit::model
