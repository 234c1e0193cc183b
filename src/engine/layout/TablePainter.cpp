/*
 * Paints a laid-out table's cell fills and borders with a QPainter, mapping twips to device units
 * as origin plus value times scale. paintTableGrid does every fill before any border, so no fill
 * covers a line. Both painting functions hand each cell side to drawBorder, which picks the pen
 * width, the dash style and an optional second parallel line. paintTableCut draws one horizontal
 * border across the outer row that contains a given y. Both public functions save and restore the
 * painter around their pen changes.
 */
#include "engine/layout/TablePainter.h"

#include "engine/layout/Painter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace richedit::layout {

using model::TableBorder;

namespace {

// One border along a cell side, from a to b in device units; `inward` points into the cell
// (for the second line of a double border).
void drawBorder(QPainter& painter, const TableBorder& b, QPointF a, QPointF c, QPointF inward,
                qreal scale, const QColor& autoColour) {
    if (!b.visible())
        return;
    // Auto-coloured borders take the colour the caller passes; the others convert their stored
    // colour.
    const QColor colour = b.autoColor ? autoColour : colorOf(b.color);
    // A border named without a width is drawn half a point wide, as word processors draw it
    // (and as paragraph borders are).
    qreal width = (b.width > 0 ? b.width : 10) * scale;
    Qt::PenStyle style = Qt::SolidLine;
    switch (b.kind) {
    case TableBorder::Thick:
        width *= 2;
        break;
    case TableBorder::Hairline:
        width = 0; // a cosmetic line of one device unit
        break;
    case TableBorder::Dotted:
        style = Qt::DotLine;
        break;
    case TableBorder::Dashed:
    case TableBorder::DashSmall:
        style = Qt::DashLine;
        break;
    case TableBorder::DotDash:
        style = Qt::DashDotLine;
        break;
    case TableBorder::DotDotDash:
        style = Qt::DashDotDotLine;
        break;
    default:
        break;
    }
    // A flat cap keeps each line from reaching past its end points, so borders that meet at a
    // corner do not overshoot.
    QPen pen(colour, width, style, Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(a, c);
    const bool twice = b.kind == TableBorder::Double || b.kind == TableBorder::Triple ||
                       b.kind == TableBorder::DoubleWavy;
    if (twice) {
        // The second line sits inward by twice the larger of the pen width and half a point. A
        // 15-twip border at scale 0.1 has width 1.5, which gives a step of 3 device units. Triple
        // is drawn as two lines, like Double.
        const QPointF step = inward * (2 * std::max<qreal>(width, scale * 10));
        painter.drawLine(a + step, c + step);
    }
}

} // namespace

void paintTableGrid(QPainter& painter, const TableLayout& table, QPointF origin, qreal scale,
                    const QColor& autoColour) {
    painter.save();
    const auto point = [&](int32_t x, int32_t y) {
        return QPointF(origin.x() + x * scale, origin.y() + y * scale);
    };
    // Fills first, the outer row's before those of the rows nested in it.
    for (const TableLayout::Row& row : table.rows()) {
        for (const TableLayout::Cell& cell : row.cells) {
            // Hidden cells are skipped because the first cell of a horizontal merge already spans
            // their edges.
            if (!cell.filled || cell.hidden)
                continue;
            // Each row's fill uses that row's own height, so a vertically merged cell is filled
            // row by row.
            painter.fillRect(
                QRectF(point(cell.left, row.top), point(cell.right, row.top + row.height)),
                colorOf(cell.fill));
        }
    }
    for (const TableLayout::Row& row : table.rows()) {
        const int32_t top = row.top;
        const int32_t bottom = row.top + row.height;
        for (const TableLayout::Cell& cell : row.cells) {
            if (cell.hidden)
                continue;
            // Neighbouring cells each draw their shared side, so that edge may be stroked twice at
            // the same place.
            drawBorder(painter, cell.borders[model::SideTop], point(cell.left, top),
                       point(cell.right, top), {0, 1}, scale, autoColour);
            drawBorder(painter, cell.borders[model::SideBottom], point(cell.left, bottom),
                       point(cell.right, bottom), {0, -1}, scale, autoColour);
            drawBorder(painter, cell.borders[model::SideLeft], point(cell.left, top),
                       point(cell.left, bottom), {1, 0}, scale, autoColour);
            drawBorder(painter, cell.borders[model::SideRight], point(cell.right, top),
                       point(cell.right, bottom), {-1, 0}, scale, autoColour);
        }
    }
    painter.restore();
}

void paintTableCut(QPainter& painter, const TableLayout& table, QPointF origin, qreal scale,
                   const QColor& autoColour, int32_t y, bool top) {
    painter.save();
    for (const TableLayout::Row& row : table.rows()) {
        // A y lying exactly on the boundary between two outer rows matches the upper row, because
        // the loop stops at the first row that holds it.
        if (row.level != 1 || y < row.top || y > row.top + row.height)
            continue;
        for (const TableLayout::Cell& cell : row.cells) {
            if (cell.hidden)
                continue;
            const QPointF a(origin.x() + cell.left * scale, origin.y() + y * scale);
            const QPointF b(origin.x() + cell.right * scale, origin.y() + y * scale);
            // With top set, each cell's top border is drawn, with its second line going down into
            // the row. Otherwise the bottom border is drawn, with its second line going up.
            drawBorder(painter, cell.borders[top ? model::SideTop : model::SideBottom], a, b,
                       {0, top ? 1.0 : -1.0}, scale, autoColour);
        }
        // Only one outer row is cut.
        break;
    }
    painter.restore();
}

} // namespace richedit::layout
