#pragma once

#include "engine/layout/ParagraphLayout.h"
#include "engine/model/TableRow.h"

#include <functional>
#include <vector>

namespace richedit::layout {

// The geometry of one outer table row and the rows nested in its cells: where each cell stands,
// how tall each row is, and the borders and fill that each cell draws. Outer rows joined by
// vertically merged cells are laid out together, so that the merged cell's text spans them.
// Everything is in twips from the first outer row's top left of the layout. The paragraphs of the
// rows are laid out in their cells' widths and placed in them while the rows are built.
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
        int32_t firstCell = -1; // an outer row's: the number of its first cell
        int32_t top = 0;
        int32_t height = 0;
        std::vector<Cell> cells;
    };

    // Lays a paragraph out in a width and hands it back to be placed (a width below 0: the
    // layout made already).
    using LayOut = std::function<ParagraphLayout&(int32_t para, Twips width)>;

    // The outer rows of paragraphs [first, last] in a layout `width` wide.
    static TableLayout build(const model::Document& doc, int32_t first, int32_t last, Twips width,
                             const LayOut& layOut);
    // The outer row [first, last] widened to the rows joined to it by vertically merged cells.
    static std::pair<int32_t, int32_t> mergedRows(const model::Document& doc, int32_t first,
                                                  int32_t last);

    // Paragraphs added or removed before the rows move them by `delta` paragraphs.
    void moveBy(int32_t delta) {
        first_ += delta;
        last_ += delta;
    }
    int32_t first() const { return first_; }
    int32_t last() const { return last_; }
    // The outer rows' height: what the rows add to the flow of the text.
    int32_t height() const { return height_; }
    bool header() const { return header_; }
    // Each outer row, with the rows nested in it after it.
    const std::vector<Row>& rows() const { return rows_; }
    // The outer cell at a point (-1 left of the rows), to find the paragraph there: a cell
    // merged with the one above answers the first cell of the merge, which holds the text.
    int32_t cellAt(int32_t x, int32_t y = 0) const;
    // The outer cell each paragraph stands in (-1 for an outer row's end). Outer cells are
    // numbered across the outer rows.
    int32_t cellOf(int32_t para) const {
        const int32_t i = para - first_;
        return i >= 0 && size_t(i) < cellOf_.size() ? cellOf_[size_t(i)] : -1;
    }
    // An outer cell by its number.
    const Cell* outerCell(int32_t id) const {
        if (id < 0 || size_t(id) >= outer_.size())
            return nullptr;
        return &rows_[outer_[size_t(id)].row].cells[outer_[size_t(id)].cell];
    }
    // The rectangle a paragraph's lines are cut to: the cell of a row of exact height that
    // holds it. Null when nothing cuts them.
    struct Clip {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    const Clip* clipOf(int32_t para) const {
        const int32_t i = para - first_;
        if (i < 0 || size_t(i) >= clipOf_.size() || clipOf_[size_t(i)] < 0)
            return nullptr;
        return &clips_[size_t(clipOf_[size_t(i)])];
    }

private:
    class Builder;
    int32_t first_ = 0;
    int32_t last_ = 0;
    int32_t height_ = 0;
    bool header_ = false;
    std::vector<Row> rows_;
    std::vector<int32_t> cellOf_;
    struct OuterCell {
        size_t row = 0, cell = 0;
        int32_t holder = 0; // the outer cell whose text covers it (itself but in a merge)
    };
    std::vector<OuterCell> outer_;
    std::vector<Clip> clips_;
    std::vector<int32_t> clipOf_; // by paragraph, -1 for none
};

} // namespace richedit::layout
