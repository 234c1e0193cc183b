#include "engine/layout/TableLayout.h"

#include <algorithm>

namespace richedit::layout {

using model::TableBorder;
using model::TableCell;
using model::TableMark;
using model::TableRow;

namespace {

constexpr int32_t kDefaultCellWidth = 1440;
constexpr int32_t kMinTextWidth = 60; // a cell narrower than its padding still holds a letter

const model::ParaFormat& formatOf(const model::Document& doc, int32_t p) {
    return doc.paraFormats()[doc.paraFormatId(model::ParaIndex(p))];
}

// The fill of a cell: its background colour with the shading's share of black over it.
bool cellFill(const TableCell& c, uint32_t& fill) {
    if (c.autoShade && c.shading == 0)
        return false;
    const uint32_t base = c.autoShade ? 0xFFFFFFu : c.shadeColor;
    const int32_t keep = 10000 - std::min<int32_t>(c.shading, 10000);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = (base >> shift) & 0xFF;
        out |= (uint32_t(int32_t(v) * keep / 10000) & 0xFF) << shift;
    }
    fill = out;
    return true;
}

} // namespace

class TableLayout::Builder {
public:
    Builder(const model::Document& doc, TableLayout& out, const LayOut& layOut)
        : doc_(doc), out_(out), layOut_(layOut) {}

    // Lays out the row at `level` whose first paragraph is p, with its cell edges measured from
    // x0 in a space `avail` wide, its top at `top`. Returns the paragraph after the row.
    int32_t row(int level, int32_t p, int32_t x0, int32_t avail, int32_t top, int32_t& height,
                int outerCell);

private:
    // Moves a cell's paragraphs and the rows nested in it down.
    void shift(int32_t fromPara, int32_t toPara, size_t fromRow, size_t toRow, int32_t dy);

    const model::Document& doc_;
    TableLayout& out_;
    const LayOut& layOut_;
    static const TableRow kNoRow;
};

const TableRow TableLayout::Builder::kNoRow{};

int32_t TableLayout::Builder::row(int level, int32_t p, int32_t x0, int32_t avail, int32_t top,
                                  int32_t& height, int outerCell) {
    const int32_t last = out_.last_;
    // The row's end at this level, or where the text leaves the level.
    int32_t end = p;
    bool hasEnd = false;
    while (end <= last) {
        const model::ParaFormat& pf = formatOf(doc_, end);
        if (pf.tableLevel < level)
            break;
        if (pf.tableLevel == level && pf.tableMark == TableMark::RowEnd) {
            hasEnd = true;
            break;
        }
        ++end;
    }
    const int32_t contentEnd = end; // paragraphs [p, contentEnd) are cell content
    const model::ParaFormat& endFormat = formatOf(doc_, std::min(end, last));
    const TableRow& def = hasEnd && endFormat.row ? *endFormat.row : kNoRow;

    // The cells: their paragraphs.
    std::vector<std::pair<int32_t, int32_t>> cells; // [first, last] paragraphs
    int32_t start = p;
    for (int32_t q = p; q < contentEnd; ++q) {
        const model::ParaFormat& pf = formatOf(doc_, q);
        if (pf.tableLevel == level && pf.tableMark == TableMark::Cell) {
            cells.emplace_back(start, q);
            start = q + 1;
        }
    }
    if (start < contentEnd)
        cells.emplace_back(start, contentEnd - 1);
    const size_t n = std::max(cells.size(), def.cells.size());

    // Cell edges from the row's definition; edges it lacks, or that go backwards, follow on.
    std::vector<int32_t> edges(n + 1);
    edges[0] = def.left;
    const int32_t minWidth = 2 * std::max(0, def.gap) + kMinTextWidth;
    for (size_t i = 0; i < n; ++i) {
        const int32_t wanted =
            i < def.cells.size() ? def.cells[i].right : edges[i] + kDefaultCellWidth;
        edges[i + 1] = std::clamp(wanted, edges[i] + minWidth, 0x3FFFFFFF);
    }
    int32_t offset = x0;
    const int32_t rowWidth = edges[n] - edges[0];
    if (def.alignment == 1)
        offset = x0 + (avail - rowWidth) / 2 - edges[0];
    else if (def.alignment == 2)
        offset = x0 + avail - rowWidth - edges[0];

    const size_t index = out_.rows_.size();
    out_.rows_.emplace_back();
    std::vector<int32_t> heights(n, 0);
    std::vector<size_t> firstNested(n, 0), endNested(n, 0);
    static const TableCell kNoCell{};
    for (size_t i = 0; i < n; ++i) {
        const TableCell& cd = i < def.cells.size() ? def.cells[i] : kNoCell;
        int32_t left = edges[i] + offset;
        int32_t right = edges[i + 1] + offset;
        if (cd.mergeFirst) {
            // A merged cell reaches over the cells that continue it.
            for (size_t j = i + 1; j < n && j < def.cells.size() && def.cells[j].merged; ++j)
                right = edges[j + 1] + offset;
        }
        const int32_t padL = model::cellPadding(def, cd, model::SideLeft);
        const int32_t padR = model::cellPadding(def, cd, model::SideRight);
        const int32_t padT = model::cellPadding(def, cd, model::SideTop);
        const int32_t padB = model::cellPadding(def, cd, model::SideBottom);
        const int32_t textLeft = left + padL;
        const int32_t textWidth = std::max(kMinTextWidth, right - left - padL - padR);
        int32_t y = top + padT;
        firstNested[i] = out_.rows_.size();
        if (i < cells.size()) {
            for (int32_t q = cells[i].first; q <= cells[i].second;) {
                const model::ParaFormat& pf = formatOf(doc_, q);
                if (level == 1)
                    out_.cellOf_[size_t(q - out_.first_)] = int32_t(i);
                else
                    out_.cellOf_[size_t(q - out_.first_)] = outerCell;
                if (pf.tableLevel > level) {
                    int32_t h = 0;
                    const int32_t next = row(level + 1, q, textLeft, textWidth, y, h,
                                             level == 1 ? int32_t(i) : outerCell);
                    y += h;
                    q = std::max(next, q + 1);
                    continue;
                }
                ParagraphLayout& pl = layOut_(q, Twips(textWidth));
                pl.place(Twips(textLeft), Twips(y));
                y += pl.height().v;
                ++q;
            }
        }
        heights[i] = y - top + padB;
        endNested[i] = out_.rows_.size();
    }
    int32_t rowHeight = 0;
    for (size_t i = 0; i < n; ++i)
        if (!(i < def.cells.size() && def.cells[i].merged))
            rowHeight = std::max(rowHeight, heights[i]);
    if (def.height > 0)
        rowHeight = std::max(rowHeight, def.height);
    else if (def.height < 0)
        rowHeight = -def.height;
    rowHeight = std::max(rowHeight, 1);

    // Cells aligned to the middle or bottom move their content down.
    for (size_t i = 0; i < n && i < cells.size(); ++i) {
        const int align = i < def.cells.size() ? def.cells[i].vertAlign : 0;
        const int32_t room = rowHeight - heights[i];
        if (align == 0 || room <= 0)
            continue;
        shift(cells[i].first, cells[i].second, firstNested[i], endNested[i],
              align == 1 ? room / 2 : room);
    }
    // The row's end stands right of the row.
    if (hasEnd) {
        ParagraphLayout& pl = layOut_(end, Twips(kMinTextWidth));
        pl.place(Twips(edges[n] + offset + std::max(0, def.gap)), Twips(top));
        out_.cellOf_[size_t(end - out_.first_)] = level == 1 ? -1 : outerCell;
    }

    Row& r = out_.rows_[index];
    r.level = level;
    r.top = top;
    r.height = rowHeight;
    r.cells.resize(n);
    // The next row of the table at this level, for the cells merged with those below.
    const TableRow* below = nullptr;
    for (int32_t q = end + 1; hasEnd && q < doc_.paragraphCount(); ++q) {
        const model::ParaFormat& pf = formatOf(doc_, q);
        if (pf.tableLevel < level)
            break;
        if (pf.tableLevel == level && pf.tableMark == TableMark::RowEnd) {
            below = pf.row ? pf.row.row.get() : nullptr;
            break;
        }
    }
    // Borders: the cell's own, else the row's (outer sides, or those between cells).
    const bool firstRow = p == 0 || !(formatOf(doc_, p - 1).tableLevel == level &&
                                      formatOf(doc_, p - 1).tableMark == TableMark::RowEnd);
    for (size_t i = 0; i < n; ++i) {
        const TableCell& cd = i < def.cells.size() ? def.cells[i] : kNoCell;
        Cell& c = r.cells[i];
        c.left = edges[i] + offset;
        c.right = edges[i + 1] + offset;
        if (cd.mergeFirst)
            for (size_t j = i + 1; j < n && j < def.cells.size() && def.cells[j].merged; ++j)
                c.right = edges[j + 1] + offset;
        c.hidden = cd.merged && i > 0;
        c.filled = cellFill(cd, c.fill);
        const auto side = [&](model::TableSide s, const TableBorder& rowBorder) {
            return cd.borders[s].visible() ? cd.borders[s] : rowBorder;
        };
        c.borders[model::SideTop] =
            side(model::SideTop, firstRow ? def.borders[0] : def.borders[4]);
        c.borders[model::SideBottom] = side(model::SideBottom, def.borders[2]);
        c.borders[model::SideLeft] =
            side(model::SideLeft, i == 0 ? def.borders[1] : def.borders[5]);
        c.borders[model::SideRight] =
            side(model::SideRight, i + 1 == n ? def.borders[3] : def.borders[5]);
        // A vertically merged cell continues the one above: no line between them.
        if (cd.vMerged)
            c.borders[model::SideTop] = {};
        if (below && i < below->cells.size() && below->cells[i].vMerged)
            c.borders[model::SideBottom] = {};
    }
    height = rowHeight;
    return hasEnd ? end + 1 : end;
}

void TableLayout::Builder::shift(int32_t fromPara, int32_t toPara, size_t fromRow, size_t toRow,
                                 int32_t dy) {
    for (int32_t q = fromPara; q <= toPara; ++q)
        layOut_(q, Twips(-1)).place(Twips(0), Twips(dy));
    for (size_t k = fromRow; k < toRow; ++k)
        out_.rows_[k].top += dy;
}

TableLayout TableLayout::build(const model::Document& doc, int32_t first, int32_t last, Twips width,
                               const LayOut& layOut) {
    TableLayout out;
    out.first_ = first;
    out.last_ = last;
    out.cellOf_.assign(size_t(last - first + 1), -1);
    Builder b(doc, out, layOut);
    int32_t height = 0;
    const int32_t next = b.row(1, first, 0, width.v, 0, height, -1);
    // Paragraphs the row did not take (a row without its end): stacked below it.
    int32_t y = height;
    for (int32_t q = next; q <= last; ++q) {
        ParagraphLayout& pl = layOut(q, width);
        pl.place(Twips(0), Twips(y));
        y += pl.height().v;
    }
    out.height_ = y;
    const model::ParaFormat& end = formatOf(doc, last);
    out.header_ =
        end.tableLevel == 1 && end.tableMark == TableMark::RowEnd && end.row && end.row->header;
    return out;
}

int32_t TableLayout::cellAt(int32_t x) const {
    if (rows_.empty() || rows_[0].cells.empty() || x < rows_[0].cells.front().left)
        return -1;
    const auto& cells = rows_[0].cells;
    for (size_t i = 0; i < cells.size(); ++i)
        if (x < cells[i].right && !cells[i].hidden)
            return int32_t(i);
    return int32_t(cells.size()) - 1;
}

} // namespace richedit::layout
