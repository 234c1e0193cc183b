#pragma once

#include "engine/layout/TableLayout.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace richedit::layout {

// Draws a table row's cell fills and borders; `origin` is the device point of the row's top
// left (twips 0, row top), `scale` device units per twip.
void paintTableGrid(QPainter& painter, const TableLayout& table, QPointF origin, qreal scale,
                    const QColor& autoColour);

// Closes the cells of the outer row that a page cuts at `y` (twips from the rows' top) with the
// line they have at their top (`top`) or bottom, as a row cut over pages is drawn.
void paintTableCut(QPainter& painter, const TableLayout& table, QPointF origin, qreal scale,
                   const QColor& autoColour, int32_t y, bool top);

} // namespace richedit::layout
