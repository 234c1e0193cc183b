// Editing in tables: moving from cell to cell, vertical moves by the rows' geometry, and the
// marks that hold a table together, which edits leave in place.

#include "engine/layout/DocumentLayout.h"
#include "engine/model/TableStructure.h"
#include "engine/surface/RichEditEngine.h"

namespace richedit {

using model::CharPos;
using model::ParaIndex;
using model::TableMark;
using model::Twips;

namespace {

const model::ParaFormat& formatOf(const model::Document& d, int32_t p) {
    return d.paraFormats()[d.paraFormatId(ParaIndex(p))];
}

// The first and last paragraph of the cell at `level` that holds paragraph p.
std::pair<int32_t, int32_t> cellAround(const model::Document& d, int32_t p, int level) {
    // Walks back over paragraphs at this level or deeper; it stops below a paragraph outside the
    // table (lower level) or one that ends a cell or row at this level. Marks of nested, deeper
    // tables do not stop it.
    int32_t first = p;
    while (first > 0) {
        const model::ParaFormat& f = formatOf(d, first - 1);
        if (f.tableLevel < level || (f.tableLevel == level && f.tableMark != TableMark::None))
            break;
        --first;
    }
    int32_t last = p;
    const int32_t n = d.paragraphCount();
    // Walks forward until the current paragraph carries a mark at this level, which closes the
    // cell, or the next paragraph drops below this level. So `last` is the cell's closing
    // paragraph, or the table's last paragraph if no mark is met.
    while (last + 1 < n) {
        const model::ParaFormat& f = formatOf(d, last);
        if (f.tableLevel == level && f.tableMark != TableMark::None)
            break;
        if (formatOf(d, last + 1).tableLevel < level)
            break;
        ++last;
    }
    return {first, last};
}

} // namespace

// Selects the whole text of the next or previous cell at the caret's table level, without the
// cell's final mark. Going forward past the last cell adds a row below (when editable); going back
// past the first cell fails.
bool RichEditEngine::MoveToCell(bool back) {
    const int32_t p = doc_.paragraphAt(sel_.active).v;
    const int level = formatOf(doc_, p).tableLevel;
    if (level == 0)
        return false;
    const auto [first, last] = cellAround(doc_, p, level);
    const auto isRowEnd = [&](int32_t q) {
        const model::ParaFormat& f = formatOf(doc_, q);
        return f.tableLevel == level && f.tableMark == TableMark::RowEnd;
    };
    const int32_t n = doc_.paragraphCount();
    int32_t target = back ? first - 1 : last + 1;
    const int step = back ? -1 : 1;
    // Row-end paragraphs at this level hold no cell text, so crossing into another row skips them.
    while (target >= 0 && target < n && isRowEnd(target))
        target += step;
    // Leaving the document or dropping below this level means the table's edge was passed.
    if (target < 0 || target >= n || formatOf(doc_, target).tableLevel < level) {
        if (back || readOnly_)
            return false;
        // Past the last cell: a new row below, like this one.
        std::optional<model::TableGrid> grid = model::tableGridAround(doc_, p, level);
        if (!grid)
            return false;
        TableSpan span;
        // A one-cell span at the caret's row makes insertRows copy that row; toNew puts the caret
        // at the start of the new row.
        span.firstRow = span.lastRow = grid->rowOf(p);
        span.firstCell = span.lastCell = grid->cellOf(span.lastRow, p);
        span.grid = std::move(*grid);
        return insertRows(span, true, 1, true);
    }
    const auto [a, b] = cellAround(doc_, target, level);
    const CharPos from = doc_.paragraphStart(ParaIndex(a));
    // The end stops one short of the cell's last paragraph mark, so the mark is never selected and
    // a typed replacement keeps the cell intact.
    const CharPos to =
        doc_.paragraphStart(ParaIndex(b)) + doc_.paragraph(ParaIndex(b)).length() - 1;
    setSelection({from, to});
    // Resetting the goal column lets the next vertical move take its column from the new caret.
    goalX_ = -1;
    return true;
}

// Splits [from, to) into pieces that leave out each paragraph mark holding a table together. That
// is a mark with a table mark, or one whose next paragraph has another table level. With one such
// mark at m the result is [from, m) and [m+1, to); pieces that would be empty are dropped.
std::vector<std::pair<CharPos, CharPos>> RichEditEngine::removableParts(CharPos from,
                                                                        CharPos to) const {
    std::vector<std::pair<CharPos, CharPos>> parts;
    CharPos start = from;
    const int32_t n = doc_.paragraphCount();
    doc_.forEachSegment(from, to, [&](const QChar*, int32_t count, CharPos at) {
        const ParaIndex p = doc_.paragraphAt(at);
        const CharPos mark = doc_.paragraphStart(p) + doc_.paragraph(p).length() - 1;
        // Only a segment holding the mark of the paragraph it begins in is looked at.
        if (mark < at || mark >= at + count)
            return;
        const model::ParaFormat& f = formatOf(doc_, p.v);
        const bool holds = f.tableMark != TableMark::None ||
                           (p.v + 1 < n && formatOf(doc_, p.v + 1).tableLevel != f.tableLevel);
        if (!holds)
            return;
        if (start < mark)
            parts.emplace_back(start, mark);
        start = mark + 1;
    });
    if (start < to)
        parts.emplace_back(start, to);
    return parts;
}

// Widens a selection that crosses cells to whole cells, and one that crosses a table's edge to
// whole top-level rows. The anchor/active direction is kept. It is unchanged when empty, within
// one paragraph, outside any table, or within one cell.
model::Selection RichEditEngine::wholeCells(model::Selection s) const {
    if (s.empty())
        return s;
    const int32_t a = doc_.paragraphAt(s.min()).v;
    const int32_t b = doc_.paragraphAt(s.max()).v;
    const int la = formatOf(doc_, a).tableLevel;
    const int lb = formatOf(doc_, b).tableLevel;
    if (a == b || (la == 0 && lb == 0))
        return s;
    const auto paraEnd = [&](int32_t p) {
        // The end is clamped to doc_.end() for a paragraph whose mark would reach past it.
        return std::min(doc_.end(),
                        doc_.paragraphStart(ParaIndex(p)) + doc_.paragraph(ParaIndex(p)).length());
    };
    CharPos from = s.min(), to = s.max();
    if (la > 0 && lb > 0) {
        const int level = std::min(la, lb);
        const auto first = cellAround(doc_, a, level);
        const auto last = cellAround(doc_, b, level);
        if (first == last)
            return s;
        from = doc_.paragraphStart(ParaIndex(first.first));
        to = paraEnd(last.second) - 1; // up to the cell's mark
    } else if (la > 0) {
        // From inside a table to the text after it: the rows from the first one touched.
        int32_t p = a;
        // Walks back to the paragraph just after the previous top-level row end, or to the table's
        // first paragraph.
        while (p > 0 && formatOf(doc_, p - 1).tableLevel > 0 &&
               !(formatOf(doc_, p - 1).tableLevel == 1 &&
                 formatOf(doc_, p - 1).tableMark == TableMark::RowEnd))
            --p;
        from = doc_.paragraphStart(ParaIndex(p));
    } else {
        // From before a table into it: the rows up to the last one touched.
        int32_t p = b;
        const int32_t n = doc_.paragraphCount();
        // Walks forward to the top-level row end; paraEnd then includes that row's mark.
        while (p + 1 < n && !(formatOf(doc_, p).tableLevel == 1 &&
                              formatOf(doc_, p).tableMark == TableMark::RowEnd))
            ++p;
        to = paraEnd(p);
    }
    return s.anchor <= s.active ? model::Selection{from, to} : model::Selection{to, from};
}

// When the selection begins in a table, moves each paragraph of the pasted fragment down by that
// table's level, capped at kMaxTableLevel. Plain paragraphs lose any mark or row definition and
// become cell text. For example, at level 1 a plain paragraph gets level 1 and a level-1 table
// paragraph gets level 2.
void RichEditEngine::fitIntoCell(model::Fragment& fragment) {
    const int level = formatOf(doc_, doc_.paragraphAt(sel_.min()).v).tableLevel;
    if (level == 0)
        return;
    for (model::ParaFormatId& id : fragment.marks) {
        model::ParaFormat pf = doc_.paraFormats()[id];
        if (pf.tableLevel == 0) {
            pf.tableMark = TableMark::None;
            pf.row = {};
        }
        pf.tableLevel = uint8_t(std::min(pf.tableLevel + level, model::kMaxTableLevel));
        pf.effects |= PFE_TABLE;
        id = doc_.paraFormats().intern(pf);
    }
}

// Returns nullopt when there is no display, lines is 0, or neither the caret's paragraph nor the
// target line's paragraph is in a table, so the caller's ordinary move applies. The probe steps
// only one line in the direction of `lines`; its size only picks the line checked for a table.
std::optional<CharPos> RichEditEngine::tableLineMove(CharPos from, int32_t lines,
                                                     int32_t goalX) const {
    if (!display_ || lines == 0)
        return std::nullopt;
    const ParaIndex p = doc_.paragraphAt(from);
    const int32_t line = lines_->lineFromChar(from).v;
    const int32_t target = std::clamp(line + lines, 0, std::max(0, lines_->lineCount() - 1));
    const ParaIndex to = doc_.paragraphAt(lines_->lineStart(model::LineNumber(target)));
    if (!display_->tableOf(p) && !display_->tableOf(to))
        return std::nullopt;
    // Step a line up or down from the caret's line at the goal column; where that lands in
    // the same line (a taller cell beside it), step past the row.
    const layout::ParagraphLayout& pl = display_->paragraphLayout(p);
    const int32_t offset = from - doc_.paragraphStart(p);
    const layout::LineBox& box = pl.line(pl.lineOfOffset(offset));
    const int32_t top = display_->paragraphTop(p).v + box.top.v;
    const int32_t y = lines > 0 ? top + box.height.v + 1 : top - 1;
    // A probe above the top goes to the start, one below the total height to the end.
    if (y < 0)
        return CharPos(0);
    if (y >= display_->totalHeight().v)
        return doc_.end();
    CharPos at = display_->charFromPoint({Twips(goalX), Twips(y)});
    if (lines_->lineFromChar(at).v == line) {
        if (const layout::TableLayout* t = display_->tableOf(p)) {
            const int32_t rowTop = display_->paragraphTop(ParaIndex(t->first())).v;
            // The jump goes past the whole table layout of p, measured from its first paragraph's
            // top.
            const int32_t past = lines > 0 ? rowTop + t->height() : rowTop - 1;
            if (past < 0)
                return CharPos(0);
            if (past >= display_->totalHeight().v)
                return doc_.end();
            at = display_->charFromPoint({Twips(goalX), Twips(past)});
        }
    }
    // Hit-testing may return a position past the end, so it is clamped.
    return std::min(at, doc_.end());
}

} // namespace richedit
