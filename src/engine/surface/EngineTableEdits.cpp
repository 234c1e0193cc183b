// Rows and columns of a table added and deleted at the selection, each as one undo step. A new
// row copies the cells of the row it stands next to, empty; a new column copies the cell it
// stands next to in each row. The row definitions change with the cells, so that the table stays
// whole (every row's definition has an edge for each of its cells).

#include "engine/model/EditTransaction.h"
#include "engine/model/TableGrid.h"
#include "engine/surface/RichEditEngine.h"

#include <algorithm>

namespace richedit {

using model::CharPos;
using model::ParaIndex;
using model::TableGrid;
using model::TableMark;

namespace {

const model::ParaFormat& formatOf(const model::Document& d, int32_t p) {
    return d.paraFormats()[d.paraFormatId(ParaIndex(p))];
}

CharPos startOf(const model::Document& d, int32_t p) {
    return d.paragraphStart(ParaIndex(p));
}

CharPos markOf(const model::Document& d, int32_t p) {
    return d.paragraphStart(ParaIndex(p)) + d.paragraph(ParaIndex(p)).length() - 1;
}

const model::TableRow& rowDefinition(const model::Document& d, const TableGrid::Row& row) {
    static const model::TableRow kNone{};
    const model::ParaFormat& f = formatOf(d, row.end);
    return f.row ? *f.row : kNone;
}

// Adds an empty paragraph ending with the mark of paragraph p (its paragraph and mark formats)
// to a fragment.
void appendMark(const model::Document& d, model::Fragment& f, int32_t p,
                std::optional<model::ParaFormatId> format = std::nullopt) {
    f.text.append(QChar(model::kParagraphMark));
    f.marks.push_back(format ? *format : d.paraFormatId(ParaIndex(p)));
    const model::CharFormatId mark = d.charFormatIdAt(markOf(d, p));
    if (!f.runs.empty() && f.runs.back().format == mark)
        ++f.runs.back().length;
    else
        f.runs.push_back({1, mark});
}

// A row end's format with another definition.
model::ParaFormatId withRow(model::Document& d, int32_t rowEnd, model::TableRow def) {
    model::ParaFormat pf = formatOf(d, rowEnd);
    pf.row = model::RowRef{std::make_shared<const model::TableRow>(std::move(def))};
    return d.paraFormats().intern(pf);
}

} // namespace

std::optional<RichEditEngine::TableSpan> RichEditEngine::tableSpan() const {
    const int32_t a = doc_.paragraphAt(sel_.min()).v;
    const int32_t b = doc_.paragraphAt(sel_.max() > sel_.min() ? sel_.max() - 1 : sel_.max()).v;
    const int la = formatOf(doc_, a).tableLevel;
    const int lb = formatOf(doc_, b).tableLevel;
    if (la == 0 && lb == 0)
        return std::nullopt;
    const int level = la == 0 ? lb : lb == 0 ? la : std::min(la, lb);
    std::optional<TableGrid> grid = model::tableGridAround(doc_, la >= level ? a : b, level);
    if (!grid)
        return std::nullopt;
    TableSpan span;
    const int32_t firstPara = grid->rows.front().first;
    const int32_t lastPara = grid->rows.back().end;
    const int32_t from = std::clamp(a, firstPara, lastPara);
    const int32_t to = std::clamp(b, firstPara, lastPara);
    span.firstRow = grid->rowOf(from);
    span.lastRow = grid->rowOf(to);
    span.firstCell = grid->cellOf(span.firstRow, from);
    span.lastCell = grid->cellOf(span.lastRow, to);
    span.grid = std::move(*grid);
    return span;
}

bool RichEditEngine::SelectionInTable() const {
    return tableSpan().has_value();
}

bool RichEditEngine::InsertTableRows(bool below) {
    if (readOnly_)
        return false;
    const std::optional<TableSpan> span = tableSpan();
    if (!span)
        return false;
    return insertRows(*span, below, span->lastRow - span->firstRow + 1, false);
}

bool RichEditEngine::insertRows(const TableSpan& span, bool below, int32_t count, bool toNew) {
    const TableGrid& grid = span.grid;
    const int32_t r = below ? span.lastRow : span.firstRow;
    const TableGrid::Row& source = grid.rows[size_t(r)];
    const model::TableRow& def = rowDefinition(doc_, source);

    // The new rows continue the vertical merges that go through the place they are put.
    model::TableRow made = def;
    const TableGrid::Row* next =
        below ? (size_t(r) + 1 < grid.rows.size() ? &grid.rows[size_t(r) + 1] : nullptr) : &source;
    const model::TableRow* nextDef = next ? &rowDefinition(doc_, *next) : nullptr;
    for (size_t i = 0; i < made.cells.size(); ++i) {
        model::TableCell& c = made.cells[i];
        c.vMergeFirst = false;
        c.vMerged = nextDef && i < nextDef->cells.size() && nextDef->cells[i].vMerged &&
                    (!below || def.cells[i].vMergeFirst || def.cells[i].vMerged);
    }
    const model::ParaFormatId endFormat = withRow(doc_, source.end, std::move(made));
    model::Fragment rows;
    for (int32_t k = 0; k < count; ++k) {
        for (const auto& cell : source.cells)
            appendMark(doc_, rows, cell.second);
        appendMark(doc_, rows, source.end, endFormat);
    }
    const CharPos at = startOf(doc_, below ? source.end + 1 : source.first);
    if (!allowChange(toNew ? msg::WM_KEYDOWN : msg::EM_REPLACESEL, at, at))
        return false;
    model::EditTransaction edit(doc_, UID_UNKNOWN, sel_);
    edit.replace(at, at, rows);
    if (toNew) {
        sel_ = {at, at};
        goalX_ = -1;
    } else if (!below) {
        sel_ = {sel_.anchor + rows.length(), sel_.active + rows.length()};
    }
    pendingFormat_.reset();
    commit(edit, true);
    return true;
}

bool RichEditEngine::InsertTableColumn(bool right) {
    if (readOnly_)
        return false;
    const std::optional<TableSpan> span = tableSpan();
    if (!span)
        return false;
    const TableGrid& grid = span->grid;
    // The column stands next to the selection's first (or last) cell; each row takes its new
    // cell where that cell's middle falls in it.
    const int32_t r0 = right ? span->lastRow : span->firstRow;
    const int32_t c0 = right ? span->lastCell : span->firstCell;
    const model::TableRow& def0 = rowDefinition(doc_, grid.rows[size_t(r0)]);
    const auto [left0, right0] = model::cellEdges(def0, size_t(c0));
    const int32_t width = std::max<int32_t>(right0 - left0, 2 * std::max(0, def0.gap) + 360);
    const int32_t middle = (left0 + right0) / 2;

    struct Insert {
        CharPos at;
        int32_t row;
        model::ParaFormatId cellFormat;
        int32_t markPara;
        model::TableRow made; // the row's new definition
    };
    std::vector<Insert> inserts;
    int32_t widest = 0, widestBefore = 0;
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        const TableGrid::Row& row = grid.rows[r];
        const model::TableRow& def = rowDefinition(doc_, row);
        const size_t n = std::min(row.cells.size(), def.cells.size());
        if (n == 0)
            continue;
        size_t k = n - 1;
        for (size_t i = 0; i < n; ++i) {
            if (middle < model::cellEdges(def, i).second) {
                k = i;
                break;
            }
        }
        const size_t index = right ? k + 1 : k;
        model::TableRow made = def;
        made.cells.resize(n);
        model::TableCell cell = def.cells[k];
        cell.mergeFirst = false;
        cell.vMergeFirst = cell.vMerged = false;
        // Put inside a horizontal merge, the cell joins it.
        cell.merged = index < n && def.cells[index].merged;
        cell.right =
            (index < n ? model::cellEdges(def, index).first : def.cells[n - 1].right) + width;
        for (size_t i = index; i < n; ++i)
            made.cells[i].right += width;
        made.cells.insert(made.cells.begin() + ptrdiff_t(index), cell);
        widestBefore = std::max(widestBefore, def.cells[n - 1].right - def.left);
        widest = std::max(widest, made.cells.back().right - made.left);
        const int32_t neighbour = row.cells[k].second;
        inserts.push_back({startOf(doc_, right ? row.cells[k].second + 1 : row.cells[k].first),
                           int32_t(r), doc_.paraFormatId(ParaIndex(neighbour)), neighbour,
                           std::move(made)});
    }
    if (inserts.empty())
        return false;
    // A table that would grow past the width the text wraps at keeps its width instead: its
    // columns narrow in proportion.
    const int32_t wrap = WrapWidthTwips();
    if (wrap > 0 && widest > wrap && widestBefore > 0 && widest > widestBefore) {
        for (Insert& i : inserts)
            for (model::TableCell& c : i.made.cells)
                c.right =
                    i.made.left + int32_t(int64_t(c.right - i.made.left) * widestBefore / widest);
    }
    for (const Insert& i : inserts)
        if (!allowChange(msg::EM_REPLACESEL, i.at, i.at))
            return false;
    model::EditTransaction edit(doc_, UID_UNKNOWN, sel_);
    // From the last row up, so that the places found before stay where they are.
    for (auto it = inserts.rbegin(); it != inserts.rend(); ++it) {
        const int32_t end = grid.rows[size_t(it->row)].end;
        edit.setParaFormats(ParaIndex(end), {withRow(doc_, end, std::move(it->made))});
        model::Fragment f;
        appendMark(doc_, f, it->markPara, it->cellFormat);
        edit.replace(it->at, it->at, f);
    }
    const auto moved = [&](CharPos p) {
        int32_t shift = 0;
        for (const Insert& i : inserts)
            if (i.at <= p)
                ++shift;
        return p + shift;
    };
    sel_ = {moved(sel_.anchor), moved(sel_.active)};
    pendingFormat_.reset();
    commit(edit, true);
    return true;
}

bool RichEditEngine::DeleteTableRows() {
    if (readOnly_)
        return false;
    const std::optional<TableSpan> span = tableSpan();
    if (!span)
        return false;
    const TableGrid& grid = span->grid;
    const CharPos from = startOf(doc_, grid.rows[size_t(span->firstRow)].first);
    const CharPos to = startOf(doc_, grid.rows[size_t(span->lastRow)].end + 1);
    if (!allowChange(msg::EM_REPLACESEL, from, to))
        return false;
    model::EditTransaction edit(doc_, UID_DELETE, sel_);
    // A vertical merge that began in a deleted row begins in the row after them instead; one
    // that went on from a row above goes on.
    if (size_t(span->lastRow) + 1 < grid.rows.size()) {
        const TableGrid::Row& after = grid.rows[size_t(span->lastRow) + 1];
        const model::TableRow* above =
            span->firstRow > 0 ? &rowDefinition(doc_, grid.rows[size_t(span->firstRow) - 1])
                               : nullptr;
        model::TableRow def = rowDefinition(doc_, after);
        bool changed = false;
        for (size_t i = 0; i < def.cells.size(); ++i) {
            model::TableCell& c = def.cells[i];
            const bool continues = above && i < above->cells.size() &&
                                   (above->cells[i].vMergeFirst || above->cells[i].vMerged);
            if (c.vMerged && !continues) {
                c.vMerged = false;
                c.vMergeFirst = true;
                changed = true;
            }
        }
        if (changed)
            edit.setParaFormats(ParaIndex(after.end), {withRow(doc_, after.end, std::move(def))});
    }
    edit.replace(from, to, {});
    sel_ = {from, from};
    pendingFormat_.reset();
    commit(edit, true);
    return true;
}

bool RichEditEngine::DeleteTableColumns() {
    if (readOnly_)
        return false;
    const std::optional<TableSpan> span = tableSpan();
    if (!span)
        return false;
    const TableGrid& grid = span->grid;
    // The columns are those under the selected cells of its first and last rows.
    const auto edges = [&](int32_t r, int32_t c) {
        return model::cellEdges(rowDefinition(doc_, grid.rows[size_t(r)]), size_t(c));
    };
    const auto [la, ra] = edges(span->firstRow, span->firstCell);
    const auto [lb, rb] = edges(span->lastRow, span->lastCell);
    const int32_t left = std::min(la, lb), right = std::max(ra, rb);

    struct RowEdit {
        int32_t row;
        std::vector<size_t> cells;     // the cells deleted, in order
        model::ParaFormatId endFormat; // the row end's new format, when cells stay
        bool whole = false;            // every cell goes: the row goes
    };
    std::vector<RowEdit> rowEdits;
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        const TableGrid::Row& row = grid.rows[r];
        const model::TableRow& def = rowDefinition(doc_, row);
        const size_t n = std::min(row.cells.size(), def.cells.size());
        RowEdit e{int32_t(r), {}, 0};
        for (size_t i = 0; i < n; ++i) {
            const auto [l, rr] = model::cellEdges(def, i);
            const int32_t mid = (l + rr) / 2;
            if (mid >= left && mid < right)
                e.cells.push_back(i);
        }
        if (e.cells.empty())
            continue;
        e.whole = e.cells.size() == row.cells.size();
        if (!e.whole) {
            model::TableRow made = def;
            made.cells.resize(n);
            int32_t removed = 0;
            std::vector<model::TableCell> kept;
            for (size_t i = 0; i < n; ++i) {
                const bool goes = std::find(e.cells.begin(), e.cells.end(), i) != e.cells.end();
                const auto [l, rr] = model::cellEdges(def, i);
                if (goes) {
                    removed += rr - l;
                    // A merge that began in a deleted cell begins in the cell that continued it.
                    if (made.cells[i].mergeFirst && i + 1 < n && made.cells[i + 1].merged) {
                        made.cells[i + 1].merged = false;
                        made.cells[i + 1].mergeFirst = true;
                    }
                    continue;
                }
                model::TableCell c = made.cells[i];
                c.right -= removed;
                kept.push_back(c);
            }
            if (!kept.empty() && kept.front().merged)
                kept.front().merged = false;
            made.cells = std::move(kept);
            e.endFormat = withRow(doc_, row.end, std::move(made));
        }
        rowEdits.push_back(std::move(e));
    }
    if (rowEdits.empty())
        return false;
    const auto cellRange = [&](const TableGrid::Row& row, size_t i) {
        return std::pair{startOf(doc_, row.cells[i].first), startOf(doc_, row.cells[i].second + 1)};
    };
    for (const RowEdit& e : rowEdits) {
        const TableGrid::Row& row = grid.rows[size_t(e.row)];
        for (size_t i : e.cells) {
            const auto [from, to] = cellRange(row, i);
            if (!allowChange(msg::EM_REPLACESEL, from, to))
                return false;
        }
    }
    model::EditTransaction edit(doc_, UID_DELETE, sel_);
    for (auto it = rowEdits.rbegin(); it != rowEdits.rend(); ++it) {
        const TableGrid::Row& row = grid.rows[size_t(it->row)];
        if (it->whole) {
            edit.replace(startOf(doc_, row.first), startOf(doc_, row.end + 1), {});
            continue;
        }
        edit.setParaFormats(ParaIndex(row.end), {it->endFormat});
        for (auto c = it->cells.rbegin(); c != it->cells.rend(); ++c) {
            const auto [from, to] = cellRange(row, *c);
            edit.replace(from, to, {});
        }
    }
    // The caret goes to the cell that took the place of the first one deleted in its row (or to
    // the row's last cell), else to where the row stood.
    const TableGrid::Row& first = grid.rows[size_t(span->firstRow)];
    CharPos caret = startOf(doc_, std::min(first.first, doc_.paragraphCount() - 1));
    if (std::optional<TableGrid> after = model::tableGridAround(doc_, first.first, grid.level)) {
        const int32_t r = after->rowOf(first.first);
        if (r >= 0 && after->rows[size_t(r)].first == first.first) {
            const auto& cells = after->rows[size_t(r)].cells;
            const size_t c = std::min(size_t(std::max(span->firstCell, 0)), cells.size() - 1);
            caret = startOf(doc_, cells[c].first);
        }
    }
    sel_ = {caret, caret};
    pendingFormat_.reset();
    commit(edit, true);
    return true;
}

} // namespace richedit
