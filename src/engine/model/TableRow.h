#pragma once

#include "engine/model/KeptContent.h"

#include <QHash>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace richedit::model {

// Tables. A table is a run of paragraphs whose formats say they are in a table (a nesting level of
// 1 or more). The last paragraph of a cell ends with a cell mark, and every row ends with a
// paragraph of its own, empty but for its mark, that ends the row and carries the row's
// definition. A cell holds whole paragraphs, and a nested table is paragraphs one level deeper
// inside a cell. The marks stay paragraph marks (U+000D) in the text: what a mark ends is part of
// its paragraph's format, so everything that splits text at paragraph marks holds for tables.
enum class TableMark : uint8_t {
    None,   // a paragraph mark
    Cell,   // ends the cell
    RowEnd, // ends the row: the paragraph is the row's end and holds its definition
};

// One border line of a cell or row.
struct TableBorder {
    enum Kind : uint8_t {
        None,
        Single,
        Thick,
        Shadow,
        Double,
        Dotted,
        Dashed,
        Hairline,
        DashSmall,
        DotDash,
        DotDotDash,
        Triple,
        Wavy,
        DoubleWavy,
        Inset,
        Outset,
        Emboss,
        Engrave,
        KindCount
    };
    Kind kind = None;
    int16_t width = 0; // twips of one line
    bool autoColor = true;
    uint32_t color = 0; // 0x00BBGGRR when not automatic

    bool visible() const { return kind != None; }
    friend bool operator==(const TableBorder&, const TableBorder&) = default;
};

enum TableSide : uint8_t { SideTop, SideLeft, SideBottom, SideRight };

struct TableCell {
    int32_t right = 0; // \cellx: the cell's right edge, twips from the row's origin
    std::array<TableBorder, 4> borders{};      // by TableSide
    uint8_t vertAlign = 0;                     // 0 top, 1 centre, 2 bottom
    bool mergeFirst = false, merged = false;   // horizontal merge: first cell, continued cell
    bool vMergeFirst = false, vMerged = false; // vertical merge
    bool autoShade = true;
    uint32_t shadeColor = 0;                        // background, 0x00BBGGRR
    uint16_t shading = 0;                           // percentage of the pattern in hundredths
    std::array<int32_t, 4> padding{-1, -1, -1, -1}; // by TableSide, twips; -1 the row's
    KeptRtf kept; // cell properties read but not modelled, written back before \cellx

    friend bool operator==(const TableCell&, const TableCell&) = default;
};

struct TableRow {
    int32_t left = 0;      // \trleft
    int32_t gap = 0;       // \trgaph: half the space between cells
    int32_t height = 0;    // \trrh: at least this, exactly -height when negative, 0 automatic
    uint8_t alignment = 0; // 0 left, 1 centre, 2 right
    bool header = false;   // repeated at the top of each page
    bool keep = false;     // not split across pages
    std::array<int32_t, 4> padding{-1, -1, -1, -1}; // by TableSide, twips; -1 the gap
    // Borders of the row: top, left, bottom, right, then between rows and between cells.
    std::array<TableBorder, 6> borders{};
    std::vector<TableCell> cells;
    KeptRtf kept; // row properties read but not modelled, written back after \trowd

    friend bool operator==(const TableRow&, const TableRow&) = default;
};

size_t qHash(const TableBorder& b, size_t seed = 0);
size_t qHash(const TableRow& r, size_t seed = 0);

// A row definition shared by formats: equal when the rows are equal.
struct RowRef {
    std::shared_ptr<const TableRow> row;

    explicit operator bool() const { return row != nullptr; }
    const TableRow* operator->() const { return row.get(); }
    const TableRow& operator*() const { return *row; }
    friend bool operator==(const RowRef& a, const RowRef& b) {
        return a.row == b.row || (a.row && b.row && *a.row == *b.row);
    }
};

inline size_t qHash(const RowRef& r, size_t seed = 0) {
    return r.row ? qHash(*r.row, seed) : seed;
}

// The cell padding of a side: the cell's own, else the row's, else the gap (left and right)
// or nothing (top and bottom).
int32_t cellPadding(const TableRow& row, const TableCell& cell, TableSide side);

// The fill of a cell: its background colour with the shading's share of black over it
// (0x00BBGGRR); false when the cell has none.
bool cellFill(const TableCell& cell, uint32_t& fill);

} // namespace richedit::model
