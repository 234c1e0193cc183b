/*
 * Normalises the table marks of the paragraphs read into a document, and maps marks to plain text.
 * completeTables returns untouched when no paragraph has table formatting. Otherwise it makes sure
 * the list ends with a paragraph that can sit outside tables, then feeds each paragraph in order
 * to a Completer. The Completer tracks one open row per nesting level and closes rows the text
 * leaves by adding empty cell-mark and row-end paragraphs. It re-interns each paragraph's format
 * with the level, mark, row and PFE_TABLE it ends up with, and rowWithCells supplies row
 * definitions with enough cell edges.
 */
#include "engine/model/TableStructure.h"

#include <algorithm>

namespace richedit::model {

RowRef rowWithCells(const RowRef& row, int32_t cells) {
    // A row that already has enough edges is returned shared; extra edges are never removed.
    if (row && int32_t(row->cells.size()) >= cells)
        return row;
    auto made = std::make_shared<TableRow>(row ? *row : TableRow{});
    // Only a new row gets the 108-twip gap; a copied row keeps its own.
    if (!row)
        made->gap = 108;
    int32_t edge = made->cells.empty() ? made->left : made->cells.back().right;
    while (int32_t(made->cells.size()) < cells) {
        // Each missing cell's edge lies 1440 twips past the previous one, capped at 0x7FFFFF. A
        // row with left 0 and one edge at 2000, asked for three cells, gains edges at 3440 and
        // 4880.
        edge = std::min(edge + 1440, 0x7FFFFF);
        TableCell cell;
        cell.right = edge;
        made->cells.push_back(cell);
    }
    return RowRef{std::move(made)};
}

namespace {

class Completer {
public:
    Completer(FormatTable<ParaFormat>& formats, size_t count) : formats_(formats) {
        out_.reserve(count);
    }

    void add(std::unique_ptr<Paragraph> para, bool final) {
        ParaFormat pf = formats_[para->format];
        // The final paragraph is forced to level 0 so that every open row is closed before it;
        // levels deeper than kMaxTableLevel count as the deepest.
        int level = final ? 0 : std::clamp<int>(pf.tableLevel, 0, kMaxTableLevel);
        TableMark mark = level == 0 ? TableMark::None : pf.tableMark;
        // Added marks take the character format of this paragraph's last run, the one covering its
        // mark.
        const CharFormatId markFormat = para->runs.empty() ? 0 : para->runs.back().format;
        // Leaving levels closes their rows innermost first; entering levels starts them with no
        // cells and no content.
        while (depth_ > level)
            close(depth_--, markFormat);
        while (depth_ < level) {
            ++depth_;
            open_[size_t(depth_)] = {};
        }
        // A deeper paragraph counts as content of the open cell at every level that encloses it.
        for (int l = 1; l < level; ++l)
            open_[size_t(l)].content = true;
        RowRef row;
        if (mark == TableMark::RowEnd) {
            Level& at = open_[size_t(level)];
            if (at.cells == 0 && !at.content) {
                // A row end with no cells: a paragraph of the level around it.
                mark = TableMark::None;
                --level;
                depth_ = level;
                if (level > 0)
                    open_[size_t(level)].content = true;
            } else {
                // Paragraphs after the last cell mark get an added cell mark before the row end,
                // so they become the row's last cell.
                if (at.content) {
                    synthetic(level, TableMark::Cell, markFormat, {});
                    ++at.cells;
                }
                // The definition gets at least one edge per counted cell. The row then closes, and
                // depth_ drops below its level, so the next paragraph at this level opens a new
                // row.
                row = rowWithCells(pf.row, open_[size_t(level)].cells);
                open_[size_t(level)] = {};
                depth_ = level - 1;
            }
        } else if (level > 0) {
            Level& at = open_[size_t(level)];
            if (mark == TableMark::Cell) {
                ++at.cells;
                // A cell mark ends the cell, so the next cell starts with no content.
                at.content = false;
            } else {
                at.content = true;
            }
        }
        setFormat(*para, pf, level, mark, std::move(row));
        out_.push_back(std::move(para));
    }

    std::vector<std::unique_ptr<Paragraph>> take() { return std::move(out_); }

private:
    struct Level {
        int32_t cells = 0;    // cells of the open row ended so far
        bool content = false; // paragraphs since the last cell mark
    };

    void close(int level, CharFormatId markFormat) {
        Level& at = open_[size_t(level)];
        // A row left with open content, or with no cells at all, first gets a cell mark. It then
        // ends with a row end whose definition is made fresh, with one edge per cell.
        if (at.content || at.cells == 0) {
            synthetic(level, TableMark::Cell, markFormat, {});
            ++at.cells;
        }
        synthetic(level, TableMark::RowEnd, markFormat, rowWithCells({}, at.cells));
        at = {};
    }

    void synthetic(int level, TableMark mark, CharFormatId markFormat, RowRef row) {
        auto para = std::make_unique<Paragraph>();
        para->text = QString(QChar(kParagraphMark));
        para->runs.push_back(Run{1, markFormat});
        setFormat(*para, ParaFormat{}, level, mark, std::move(row));
        out_.push_back(std::move(para));
    }

    void setFormat(Paragraph& para, ParaFormat pf, int level, TableMark mark, RowRef row) {
        const uint16_t effects =
            level > 0 ? uint16_t(pf.effects | PFE_TABLE) : uint16_t(pf.effects & ~PFE_TABLE);
        // An unchanged format keeps its id, so a structure that is already complete comes back
        // with the same format ids.
        if (pf.tableLevel == level && pf.tableMark == mark && pf.row == row &&
            pf.effects == effects)
            return;
        pf.tableLevel = uint8_t(level);
        pf.tableMark = mark;
        pf.row = std::move(row);
        pf.effects = effects;
        para.format = formats_.intern(pf);
    }

    FormatTable<ParaFormat>& formats_;
    std::vector<std::unique_ptr<Paragraph>> out_;
    std::array<Level, kMaxTableLevel + 1> open_{};
    int depth_ = 0;
};

} // namespace

void completeTables(std::vector<std::unique_ptr<Paragraph>>& paras,
                    FormatTable<ParaFormat>& formats) {
    // Documents without tables, the common case, are looked at and left alone.
    const bool any = std::any_of(paras.begin(), paras.end(), [&](const auto& p) {
        const ParaFormat& pf = formats[p->format];
        // Any one of level, mark, row or PFE_TABLE counts, so a stray mark or flag outside tables
        // is still cleared.
        return pf.tableLevel != 0 || pf.tableMark != TableMark::None || pf.row ||
               (pf.effects & PFE_TABLE);
    });
    if (!any)
        return;
    // A table paragraph that a document ends with stays one: a final paragraph follows it.
    const ParaFormat& last = formats[paras.back()->format];
    // paras is non-empty here because any found a paragraph. A final table paragraph gets a new
    // empty paragraph after it, with the default format and the last run's character format. That
    // new paragraph becomes the final one forced to level 0, so the table keeps its own last
    // paragraph.
    if (last.tableLevel != 0) {
        auto final = std::make_unique<Paragraph>();
        final->text = QString(QChar(kParagraphMark));
        final->runs.push_back(paras.back()->runs.back());
        final->runs.back().length = 1;
        final->format = formats.intern(ParaFormat{});
        paras.push_back(std::move(final));
    }
    Completer c(formats, paras.size());
    for (size_t i = 0; i < paras.size(); ++i)
        c.add(std::move(paras[i]), i + 1 == paras.size());
    paras = c.take();
}

QStringView plainTextOfMark(const Document& doc, ParaIndex p, QStringView lineEnd) {
    const ParaFormat& pf = doc.paraFormats()[doc.paraFormatId(p)];
    if (pf.tableLevel == 0)
        return lineEnd;
    if (pf.tableLevel == 1 && pf.tableMark == TableMark::RowEnd)
        return lineEnd;
    if (pf.tableLevel == 1 && pf.tableMark == TableMark::Cell) {
        // The row's last cell ends where its row ends.
        if (p.v + 1 < doc.paragraphCount()) {
            const ParaFormat& next = doc.paraFormats()[doc.paraFormatId(ParaIndex(p.v + 1))];
            if (next.tableLevel == 1 && next.tableMark == TableMark::RowEnd)
                return {};
        }
        return u"\t";
    }
    // Paragraph breaks inside top-level cells and every mark of nested levels reach this point.
    return u" ";
}

} // namespace richedit::model
