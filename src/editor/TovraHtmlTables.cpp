/*
 * Turns a document's table paragraphs into HTML TABLE, TR and TD tags, one paragraph at a time.
 * The caller asks Before(p) for the tags that open what p starts, writes p unless Hidden(p), then
 * asks After(p) for the tags that close what p ends, and calls Finish() once at the end. FLevels
 * holds one Level per open nesting level: whether a row and a cell are open, the cell index, and
 * the row-end paragraph. That row-end paragraph carries the row's cell layout. The first cell of a
 * merge gets COLSPAN or ROWSPAN; the cells a merge covers get no TD, and their text is hidden.
 */
#include "editor/TovraHtmlTables.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using richedit::model::ParaFormat;
using richedit::model::ParaIndex;
using richedit::model::TableBorder;
using richedit::model::TableCell;
using richedit::model::TableMark;
using richedit::model::TableRow;

namespace {

// Twenty twips make a point, written with one decimal and any ".0" dropped: 30 gives "1.5pt", and
// 200 gives "10.0", then "10pt".
QString points(int32_t twips) {
    return QString::number(twips / 20.0, 'f', 1).remove(QStringLiteral(".0")) + u"pt"_s;
}

// Red is read from the low byte, green from the next and blue from the third, so 0x0000FF becomes
// "#FF0000".
QString colour(uint32_t c) {
    return QStringLiteral("#%1%2%3")
        .arg(c & 0xFF, 2, 16, QChar(u'0'))
        .arg((c >> 8) & 0xFF, 2, 16, QChar(u'0'))
        .arg((c >> 16) & 0xFF, 2, 16, QChar(u'0'))
        .toUpper();
}

// Width is raised to at least 10 twips. Thick doubles it, and the double-line kinds triple it with
// a floor of 45 twips: width 20 Double gives 60, "3pt double". Kinds not listed stay solid.
QString border(const TableBorder& b) {
    if (!b.visible())
        return QStringLiteral("none");
    QString style = QStringLiteral("solid");
    int32_t width = std::max<int32_t>(b.width, 10);
    switch (b.kind) {
    case TableBorder::Thick:
        width *= 2;
        break;
    case TableBorder::Double:
    case TableBorder::Triple:
    case TableBorder::DoubleWavy:
        style = QStringLiteral("double");
        width = std::max(width * 3, 45);
        break;
    case TableBorder::Dotted:
        style = QStringLiteral("dotted");
        break;
    case TableBorder::Dashed:
    case TableBorder::DashSmall:
    case TableBorder::DotDash:
    case TableBorder::DotDotDash:
        style = QStringLiteral("dashed");
        break;
    case TableBorder::Inset:
        style = QStringLiteral("inset");
        break;
    case TableBorder::Outset:
        style = QStringLiteral("outset");
        break;
    default:
        break;
    }
    return points(width) + u' ' + style + u' ' + (b.autoColor ? u"#000000"_s : colour(b.color));
}

} // namespace

const ParaFormat& TovraHtmlTables::format(int32_t p) const {
    return FDoc.paraFormats()[FDoc.paraFormatId(ParaIndex(p))];
}

// Paragraphs deeper than level belong to nested tables and are passed over. Meeting a shallower
// paragraph, or the document's end, first gives -1.
int32_t TovraHtmlTables::rowEndOf(int32_t p, int level) const {
    for (int32_t q = p; q < FDoc.paragraphCount(); ++q) {
        const ParaFormat& f = format(q);
        if (f.tableLevel < level)
            return -1;
        if (f.tableLevel == level && f.tableMark == TableMark::RowEnd)
            return q;
    }
    return -1;
}

// No definition when the row's end was not found or its paragraph carries no row.
const TableRow* TovraHtmlTables::definition(const Level& l) const {
    if (l.rowEnd < 0)
        return nullptr;
    const ParaFormat& f = format(l.rowEnd);
    return f.row ? f.row.row.get() : nullptr;
}

// Covered means continuing a horizontal merge from the left (never cell 0) or a vertical merge
// from above; an index past the definition is not covered.
bool TovraHtmlTables::covered(const Level& l) const {
    const TableRow* def = definition(l);
    if (!def || l.cell >= def->cells.size())
        return false;
    const TableCell& c = def->cells[l.cell];
    return (c.merged && l.cell > 0) || c.vMerged;
}

// Alignment 1 centres and 2 right-aligns; a left-aligned row with a non-zero left edge gets
// margin-left instead.
QString TovraHtmlTables::tableTag(int32_t rowEnd) const {
    QString tag = QStringLiteral("<TABLE CELLSPACING=0 CELLPADDING=0");
    const ParaFormat* f = rowEnd >= 0 ? &format(rowEnd) : nullptr;
    const TableRow* def = f && f->row ? f->row.row.get() : nullptr;
    if (def && def->alignment == 1)
        tag += u" ALIGN=center";
    else if (def && def->alignment == 2)
        tag += u" ALIGN=right";
    tag += u" STYLE=\"border-collapse:collapse";
    if (def && def->alignment == 0 && def->left != 0)
        tag += u"; margin-left:"_s + points(def->left);
    tag += u"\">";
    return tag;
}

QString TovraHtmlTables::cellTag(const Level& l, int level) const {
    const TableRow* def = definition(l);
    if (!def || l.cell >= def->cells.size())
        return QStringLiteral("<TD>");
    const TableCell& c = def->cells[l.cell];
    const size_t n = def->cells.size();
    QString tag = QStringLiteral("<TD");
    // Merged cells: the cells that continue this one to the right, and the rows below whose
    // cell here continues it.
    size_t span = 1;
    // Cells [mergeFirst, merged, merged, plain] at index 0 give span 3.
    if (c.mergeFirst)
        while (l.cell + span < n && def->cells[l.cell + span].merged)
            ++span;
    int rows = 1;
    // Walks the following rows one row end at a time and counts each whose cell at this index is
    // vMerged. It stops at the first row that is not, or where the text leaves this level.
    if (c.vMergeFirst) {
        int32_t q = l.rowEnd + 1;
        while (q < FDoc.paragraphCount() && format(q).tableLevel >= level) {
            const int32_t end = rowEndOf(q, level);
            if (end < 0)
                break;
            const ParaFormat& below = format(end);
            if (!below.row || l.cell >= below.row->cells.size() ||
                !below.row->cells[l.cell].vMerged)
                break;
            ++rows;
            q = end + 1;
        }
    }
    if (span > 1)
        tag += QStringLiteral(" COLSPAN=%1").arg(span);
    if (rows > 1)
        tag += QStringLiteral(" ROWSPAN=%1").arg(rows);
    // Values above 2 are written as bottom.
    static const char* const kAlign[] = {"top", "middle", "bottom"};
    tag += QStringLiteral(" VALIGN=") + QLatin1String(kAlign[std::min<int>(c.vertAlign, 2)]);

    // The borders as the layout draws them: the cell's own, else the row's.
    const int32_t left = l.cell == 0 ? def->left : def->cells[l.cell - 1].right;
    // Edges are right boundaries, and padding is taken off the width, floored at 0: edges 0 and
    // 2880 with 108 padding per side give 2664 twips, "133.2pt".
    const int32_t right = def->cells[l.cell + span - 1].right;
    const TableCell& last = def->cells[l.cell + span - 1];
    // Walks back to the start of this row; the row is first unless a row end of the same level
    // stands directly before it.
    const bool firstRow = !(l.rowEnd > 0 && [&] {
        // Whether a row of this table stands above.
        int32_t q = l.rowEnd;
        while (q > 0 && format(q - 1).tableLevel >= level &&
               !(format(q - 1).tableLevel == level && format(q - 1).tableMark == TableMark::RowEnd))
            --q;
        return q > 0 && format(q - 1).tableLevel == level &&
               format(q - 1).tableMark == TableMark::RowEnd;
    }());
    const auto side = [&](const TableCell& cell, richedit::model::TableSide s,
                          const TableBorder& rowBorder) {
        return cell.borders[s].visible() ? cell.borders[s] : rowBorder;
    };
    const int32_t padL = cellPadding(*def, c, richedit::model::SideLeft);
    // Right padding and border come from the span's last cell, the other sides from its first.
    const int32_t padR = cellPadding(*def, last, richedit::model::SideRight);
    const int32_t padT = cellPadding(*def, c, richedit::model::SideTop);
    const int32_t padB = cellPadding(*def, c, richedit::model::SideBottom);
    tag += u" STYLE=\"width:"_s + points(std::max(0, right - left - padL - padR));
    // When the cell's own border is not visible, the top falls back to borders[0] on the first row
    // and borders[4] below it. The left falls back to borders[1] on cell 0 and borders[5]
    // elsewhere. The right falls back to borders[3] at the row's last cell and borders[5]
    // elsewhere.
    tag += u"; border-top:"_s +
           border(side(c, richedit::model::SideTop, firstRow ? def->borders[0] : def->borders[4]));
    tag += u"; border-left:"_s + border(side(c, richedit::model::SideLeft,
                                           l.cell == 0 ? def->borders[1] : def->borders[5]));
    tag += u"; border-bottom:"_s + border(side(c, richedit::model::SideBottom, def->borders[2]));
    tag +=
        u"; border-right:"_s + border(side(last, richedit::model::SideRight,
                                         l.cell + span == n ? def->borders[3] : def->borders[5]));
    tag += u"; padding:"_s + points(padT) + u' ' + points(padR) + u' ' + points(padB) + u' ' +
           points(padL);
    uint32_t fill = 0;
    if (richedit::model::cellFill(c, fill))
        tag += u"; background:"_s + colour(fill);
    tag += u"\">";
    return tag;
}

// First closes levels deeper than p's, then opens the missing tables, rows and cells from the
// outermost level inward. A covered cell is marked open without writing a TD, so After and Hidden
// still track it as the current cell.
QString TovraHtmlTables::Before(int32_t p) {
    const int level = format(p).tableLevel;
    QString tags;
    // Tables left without their ends (not in a complete document): closed.
    while (int(FLevels.size()) > level) {
        const Level& l = FLevels.back();
        if (l.cellOpen && !covered(l))
            tags += u"</TD>";
        if (l.rowOpen)
            tags += u"</TR>";
        tags += u"</TABLE>";
        FLevels.pop_back();
    }
    for (int at = 1; at <= level; ++at) {
        if (int(FLevels.size()) < at) {
            FLevels.emplace_back();
            tags += tableTag(rowEndOf(p, at));
        }
        Level& l = FLevels[size_t(at - 1)];
        if (!l.rowOpen) {
            l.rowOpen = true;
            l.cell = 0;
            l.rowEnd = rowEndOf(p, at);
            tags += u"<TR>";
        }
        // A row-end paragraph at p's own level is not a cell, so no cell opens for it.
        if (!l.cellOpen && !(at == level && format(p).tableMark == TableMark::RowEnd)) {
            l.cellOpen = true;
            if (!covered(l))
                tags += cellTag(l, at);
        }
    }
    return tags;
}

// A cell mark closes the TD and moves to the next index. A row end closes the TR, and also the
// table when the next paragraph, or the document's end, is at a lower level.
QString TovraHtmlTables::After(int32_t p) {
    const ParaFormat& f = format(p);
    const int level = f.tableLevel;
    if (level == 0 || int(FLevels.size()) < level)
        return QString();
    Level& l = FLevels[size_t(level - 1)];
    QString tags;
    if (f.tableMark == TableMark::Cell) {
        if (l.cellOpen && !covered(l))
            tags += u"</TD>";
        l.cellOpen = false;
        ++l.cell;
    } else if (f.tableMark == TableMark::RowEnd) {
        tags += u"</TR>";
        l.rowOpen = false;
        l.cellOpen = false;
        // The table ends where the text leaves its level.
        const int next = p + 1 < FDoc.paragraphCount() ? format(p + 1).tableLevel : 0;
        // Only this level is popped; if the text drops several levels, the next Before closes the
        // outer ones.
        if (next < level) {
            tags += u"</TABLE>";
            FLevels.pop_back();
        }
    }
    return tags;
}

bool TovraHtmlTables::Hidden(int32_t p) const {
    const ParaFormat& f = format(p);
    if (f.tableLevel == 0)
        return false;
    if (f.tableMark == TableMark::RowEnd)
        return true;
    // In a cell a merge covers, at any level.
    for (int at = 1; at <= f.tableLevel && at <= int(FLevels.size()); ++at)
        if (FLevels[size_t(at - 1)].cellOpen && covered(FLevels[size_t(at - 1)]))
            return true;
    return false;
}

// Closes all open levels, innermost first.
QString TovraHtmlTables::Finish() {
    QString tags;
    while (!FLevels.empty()) {
        const Level& l = FLevels.back();
        if (l.cellOpen && !covered(l))
            tags += u"</TD>";
        if (l.rowOpen)
            tags += u"</TR>";
        tags += u"</TABLE>";
        FLevels.pop_back();
    }
    return tags;
}
