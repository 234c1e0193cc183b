#include "engine/layout/TableLayout.h"

#include <algorithm>
#include <tuple>
#include <utility>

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

} // namespace

class TableLayout::Builder {
public:
    Builder(const model::Document& doc, TableLayout& out, const LayOut& layOut)
        : doc_(doc), out_(out), layOut_(layOut) {}

    // Lays out the row at `level` whose first paragraph is p, with its cell edges measured from
    // x0 in a space `avail` wide, its top at `top`. Returns the paragraph after the row.
    int32_t row(int level, int32_t p, int32_t x0, int32_t avail, int32_t top, int32_t& height,
                int outerCell);

    // Ends the vertical merges still open when the rows end at `bottom`.
    void closeMerges(int32_t bottom);

private:
    // Moves a cell's paragraphs and the rows nested in it down.
    void shift(int32_t fromPara, int32_t toPara, size_t fromRow, size_t toRow, int32_t dy);
    // Cuts the lines of paragraphs [fromPara, toPara] to a rectangle.
    void clip(int32_t fromPara, int32_t toPara, const Clip& rect);

    // An outer cell whose text goes on over the merged cells below it.
    struct Merge {
        bool open = false;
        int32_t top = 0;
        int32_t content = 0; // the height its text needs
        int32_t firstPara = 0, lastPara = -1;
        size_t firstNested = 0, endNested = 0;
        int align = 0;
        int32_t holder = -1;
    };
    void endMerge(Merge& m, int32_t bottom);

    const model::Document& doc_;
    TableLayout& out_;
    const LayOut& layOut_;
    std::vector<Merge> merges_; // by column of the outer rows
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
    // A right-to-left row has its first cell at the right: its cells are mirrored within the
    // row's own extent, as other word processors lay them out.
    const bool rightToLeft = def.kept.rtf.contains("\\taprtl") || def.kept.rtf.contains("\\rtlrow");
    // The left and right edges of cell i, reaching over the cells that a merge joins to it.
    const auto cellSpan = [&](size_t i) {
        size_t last = i;
        if (i < def.cells.size() && def.cells[i].mergeFirst)
            for (size_t j = i + 1; j < n && j < def.cells.size() && def.cells[j].merged; ++j)
                last = j;
        int32_t left = edges[i], right = edges[last + 1];
        if (rightToLeft) {
            const int32_t mirror = edges[0] + edges[n];
            std::tie(left, right) = std::pair(mirror - right, mirror - left);
        }
        return std::pair(left + offset, right + offset);
    };
    if (def.alignment == 1)
        offset = x0 + (avail - rowWidth) / 2 - edges[0];
    else if (def.alignment == 2)
        offset = x0 + avail - rowWidth - edges[0];

    const size_t index = out_.rows_.size();
    out_.rows_.emplace_back();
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
    const auto mergedBelow = [&](size_t i) {
        return below && i < below->cells.size() && below->cells[i].vMerged;
    };
    // Outer cells are numbered across the rows laid out together.
    const bool outer = level == 1;
    const int32_t firstId = int32_t(out_.outer_.size());
    if (outer) {
        for (size_t i = 0; i < n; ++i)
            out_.outer_.push_back({index, i, firstId + int32_t(i)});
        if (merges_.size() < n)
            merges_.resize(n);
    }
    std::vector<int32_t> heights(n, 0);
    std::vector<size_t> firstNested(n, 0), endNested(n, 0);
    static const TableCell kNoCell{};
    for (size_t i = 0; i < n; ++i) {
        const TableCell& cd = i < def.cells.size() ? def.cells[i] : kNoCell;
        const auto [left, right] = cellSpan(i);
        const int32_t padL = model::cellPadding(def, cd, model::SideLeft);
        const int32_t padR = model::cellPadding(def, cd, model::SideRight);
        const int32_t padT = model::cellPadding(def, cd, model::SideTop);
        const int32_t padB = model::cellPadding(def, cd, model::SideBottom);
        const int32_t textLeft = left + padL;
        const int32_t textWidth = std::max(kMinTextWidth, right - left - padL - padR);
        const int32_t cellId = outer ? firstId + int32_t(i) : outerCell;
        int32_t y = top + padT;
        firstNested[i] = out_.rows_.size();
        if (i < cells.size()) {
            for (int32_t q = cells[i].first; q <= cells[i].second;) {
                const model::ParaFormat& pf = formatOf(doc_, q);
                out_.cellOf_[size_t(q - out_.first_)] = cellId;
                if (pf.tableLevel > level) {
                    int32_t h = 0;
                    const int32_t next = row(level + 1, q, textLeft, textWidth, y, h, cellId);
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
    // What each outer cell is in a vertical merge: the first cell, whose text goes on below
    // (1), a cell merged with the one above (2), or neither (0). Only the others set the
    // row's height; the last row of a merge grows when the merged text needs more room.
    std::vector<uint8_t> role(n, 0);
    for (size_t i = 0; outer && i < n; ++i) {
        const bool merged = i < def.cells.size() && def.cells[i].vMerged;
        if (merged && merges_[i].open)
            role[i] = 2;
        else if (mergedBelow(i))
            role[i] = 1;
    }
    int32_t rowHeight = 0;
    for (size_t i = 0; i < n; ++i)
        if (!(i < def.cells.size() && def.cells[i].merged) && role[i] == 0)
            rowHeight = std::max(rowHeight, heights[i]);
    for (size_t i = 0; i < n; ++i)
        if (role[i] == 2 && !mergedBelow(i) && def.height >= 0)
            rowHeight = std::max(rowHeight, merges_[i].content - (top - merges_[i].top));
    if (def.height > 0)
        rowHeight = std::max(rowHeight, def.height);
    else if (def.height < 0)
        rowHeight = -def.height;
    rowHeight = std::max(rowHeight, 1);

    // Cells aligned to the middle or bottom move their content down.
    for (size_t i = 0; i < n && i < cells.size(); ++i) {
        const int align = i < def.cells.size() ? def.cells[i].vertAlign : 0;
        const int32_t room = rowHeight - heights[i];
        if (align == 0 || room <= 0 || role[i] != 0)
            continue;
        shift(cells[i].first, cells[i].second, firstNested[i], endNested[i],
              align == 1 ? room / 2 : room);
    }
    for (size_t i = 0; i < n; ++i) {
        if (role[i] == 1) {
            Merge& m = merges_[i];
            m = {true,
                 top,
                 heights[i],
                 i < cells.size() ? cells[i].first : 0,
                 i < cells.size() ? cells[i].second : -1,
                 firstNested[i],
                 endNested[i],
                 i < def.cells.size() ? def.cells[i].vertAlign : 0,
                 firstId + int32_t(i)};
        } else if (role[i] == 2) {
            out_.outer_[size_t(firstId) + i].holder = merges_[i].holder;
            if (!mergedBelow(i))
                endMerge(merges_[i], top + rowHeight);
        }
    }
    // A row of exact height cuts what overflows its cells.
    for (size_t i = 0; def.height < 0 && i < n && i < cells.size(); ++i) {
        if (role[i] == 1)
            continue;
        const auto [left, right] = cellSpan(i);
        clip(cells[i].first, cells[i].second, {left, top, right, top + rowHeight});
    }
    // The row's end stands right of the row.
    if (hasEnd) {
        ParagraphLayout& pl = layOut_(end, Twips(kMinTextWidth));
        pl.place(Twips(edges[n] + offset + std::max(0, def.gap)), Twips(top));
        out_.cellOf_[size_t(end - out_.first_)] = level == 1 ? -1 : outerCell;
    }

    Row& r = out_.rows_[index];
    r.level = level;
    r.firstCell = outer ? firstId : -1;
    r.top = top;
    r.height = rowHeight;
    r.cells.resize(n);
    // Borders: the cell's own, else the row's (outer sides, or those between cells).
    const bool firstRow = p == 0 || !(formatOf(doc_, p - 1).tableLevel == level &&
                                      formatOf(doc_, p - 1).tableMark == TableMark::RowEnd);
    for (size_t i = 0; i < n; ++i) {
        const TableCell& cd = i < def.cells.size() ? def.cells[i] : kNoCell;
        Cell& c = r.cells[i];
        std::tie(c.left, c.right) = cellSpan(i);
        c.hidden = cd.merged && i > 0;
        c.filled = model::cellFill(cd, c.fill);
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
        if (mergedBelow(i))
            c.borders[model::SideBottom] = {};
    }
    height = rowHeight;
    return hasEnd ? end + 1 : end;
}

void TableLayout::Builder::endMerge(Merge& m, int32_t bottom) {
    m.open = false;
    const int32_t room = bottom - m.top - m.content;
    if (m.align != 0 && room > 0 && m.firstPara <= m.lastPara)
        shift(m.firstPara, m.lastPara, m.firstNested, m.endNested, m.align == 1 ? room / 2 : room);
}

void TableLayout::Builder::closeMerges(int32_t bottom) {
    for (Merge& m : merges_)
        if (m.open)
            endMerge(m, bottom);
}

void TableLayout::Builder::clip(int32_t fromPara, int32_t toPara, const Clip& rect) {
    for (int32_t q = fromPara; q <= toPara; ++q) {
        int32_t& at = out_.clipOf_[size_t(q - out_.first_)];
        if (at < 0) {
            at = int32_t(out_.clips_.size());
            out_.clips_.push_back(rect);
            continue;
        }
        // Inside a cut cell of a nested row: both cuts hold.
        Clip& c = out_.clips_[size_t(at)];
        c = {std::max(c.left, rect.left), std::max(c.top, rect.top), std::min(c.right, rect.right),
             std::min(c.bottom, rect.bottom)};
    }
}

void TableLayout::Builder::shift(int32_t fromPara, int32_t toPara, size_t fromRow, size_t toRow,
                                 int32_t dy) {
    for (int32_t q = fromPara; q <= toPara; ++q) {
        layOut_(q, Twips(-1)).place(Twips(0), Twips(dy));
        if (const int32_t c = out_.clipOf_[size_t(q - out_.first_)]; c >= 0) {
            out_.clips_[size_t(c)].top += dy;
            out_.clips_[size_t(c)].bottom += dy;
        }
    }
    for (size_t k = fromRow; k < toRow; ++k)
        out_.rows_[k].top += dy;
}

TableLayout TableLayout::build(const model::Document& doc, int32_t first, int32_t last, Twips width,
                               const LayOut& layOut) {
    TableLayout out;
    out.first_ = first;
    out.last_ = last;
    out.cellOf_.assign(size_t(last - first + 1), -1);
    out.clipOf_.assign(size_t(last - first + 1), -1);
    Builder b(doc, out, layOut);
    int32_t y = 0;
    int32_t q = first;
    while (q <= last) {
        int32_t height = 0;
        const int32_t next = std::max(b.row(1, q, 0, width.v, y, height, -1), q + 1);
        y += height;
        const model::ParaFormat& end = formatOf(doc, next - 1);
        q = next;
        if (!(end.tableLevel == 1 && end.tableMark == TableMark::RowEnd))
            break;
    }
    b.closeMerges(y);
    // Paragraphs the rows did not take (a row without its end): stacked below them.
    for (; q <= last; ++q) {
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

std::pair<int32_t, int32_t> TableLayout::mergedRows(const model::Document& doc, int32_t first,
                                                    int32_t last) {
    const auto rowEnd = [&](int32_t q) {
        const model::ParaFormat& f = formatOf(doc, q);
        return f.tableLevel == 1 && f.tableMark == TableMark::RowEnd;
    };
    // Whether the row that ends at q has cells merged with those above.
    const auto joinsAbove = [&](int32_t q) {
        const model::ParaFormat& f = formatOf(doc, q);
        return f.row && std::any_of(f.row->cells.begin(), f.row->cells.end(),
                                    [](const TableCell& c) { return c.vMerged; });
    };
    const int32_t n = doc.paragraphCount();
    if (!rowEnd(last))
        return {first, last};
    int32_t firstEnd = first;
    while (!rowEnd(firstEnd))
        ++firstEnd;
    while (first > 0 && rowEnd(first - 1) && joinsAbove(firstEnd)) {
        firstEnd = first - 1;
        int32_t s = first - 1;
        while (s > 0 && formatOf(doc, s - 1).tableLevel != 0 && !rowEnd(s - 1))
            --s;
        first = s;
    }
    while (last + 1 < n) {
        int32_t e = last + 1;
        while (e < n && formatOf(doc, e).tableLevel != 0 && !rowEnd(e))
            ++e;
        if (e >= n || !rowEnd(e) || !joinsAbove(e))
            break;
        last = e;
    }
    return {first, last};
}

int32_t TableLayout::cellAt(int32_t x, int32_t y) const {
    const Row* at = nullptr;
    for (const Row& r : rows_) {
        if (r.level != 1)
            continue;
        if (!at || r.top <= y)
            at = &r;
        if (r.top > y)
            break;
    }
    if (!at || at->cells.empty())
        return -1;
    // The cell under x, else the nearest one (cells run right to left in a right-to-left row).
    const auto& cells = at->cells;
    size_t i = cells.size();
    int32_t best = INT32_MAX;
    for (size_t k = 0; k < cells.size(); ++k) {
        if (cells[k].hidden)
            continue;
        const int32_t d = x < cells[k].left     ? cells[k].left - x
                          : x >= cells[k].right ? x - cells[k].right + 1
                                                : 0;
        if (d < best) {
            best = d;
            i = k;
        }
    }
    const int32_t leftmost = std::min(cells.front().left, cells.back().left);
    if (i == cells.size() || x < leftmost)
        return -1;
    return outer_[size_t(at->firstCell) + i].holder;
}

} // namespace richedit::layout
