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

} // namespace richedit::layout
