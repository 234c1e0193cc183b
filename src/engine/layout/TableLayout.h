#pragma once

#include "engine/layout/ParagraphLayout.h"
#include "engine/model/TableRow.h"

#include <functional>
#include <vector>

namespace richedit::layout {

// The geometry of one outer table row and the rows nested in its cells: where each cell stands,
// how tall each row is, and the borders and fill that each cell draws. Everything is in twips
// from the outer row's top left of the layout. The paragraphs of the row are laid out in their
// cells' widths and placed in them while the row is built.
class TableLayout {
public:
    struct Cell {
        int32_t left = 0; // outer edges
        int32_t right = 0;
        std::array<model::TableBorder, 4> borders{}; // by TableSide, resolved from the row's
        bool filled = false;
        uint32_t fill = 0;   // 0x00BBGGRR
        bool hidden = false; // a continuation of a horizontally merged cell: drawn by the first
    };
    struct Row {
        int level = 1;
        int32_t top = 0;
        int32_t height = 0;
        std::vector<Cell> cells;
    };

    // Lays a paragraph out in a width and hands it back to be placed (a width below 0: the
    // layout made already).
    using LayOut = std::function<ParagraphLayout&(int32_t para, Twips width)>;

    // The outer row of paragraphs [first, last] in a layout `width` wide.
    static TableLayout build(const model::Document& doc, int32_t first, int32_t last, Twips width,
                             const LayOut& layOut);

    int32_t first() const { return first_; }
    int32_t last() const { return last_; }
    // The outer row's height: what the row adds to the flow of the text.
    int32_t height() const { return height_; }
    bool header() const { return header_; }
    // The outer row first, nested rows after it.
    const std::vector<Row>& rows() const { return rows_; }
    // The cell of the outer row at x (-1 left of the row), to find the paragraph at a point.
    int32_t cellAt(int32_t x) const;
    // The outer row's cell each paragraph stands in (-1 for the row's end).
    int32_t cellOf(int32_t para) const {
        const int32_t i = para - first_;
        return i >= 0 && size_t(i) < cellOf_.size() ? cellOf_[size_t(i)] : -1;
    }

private:
    class Builder;
    int32_t first_ = 0;
    int32_t last_ = 0;
    int32_t height_ = 0;
    bool header_ = false;
    std::vector<Row> rows_;
    std::vector<int32_t> cellOf_;
};

} // namespace richedit::layout
