/*
 * Keeps a list of guide lines and paints them dotted on a transparent layer over the editor's
 * client area. DrawLine adds a line, or removes it when it is already there, and then repaints. An
 * event filter on the client keeps the layer the same size as the client.
 */
#include "ruler/TRulerGuideLine.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

TRulerGuideLine::TRulerGuideLine(QWidget* client) : QWidget(client) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(client->rect());
    client->installEventFilter(this);
    show();
    raise();
}

void TRulerGuideLine::DrawLine(const QLine& line) {
    // The match is exact on both end points, so a line drawn from the other end counts as a new
    // line.
    const auto at = std::find(FLines.begin(), FLines.end(), line);
    if (at != FLines.end())
        FLines.erase(at);
    else
        FLines.push_back(line);
    update();
}

void TRulerGuideLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Mid grey shows on light and dark text backgrounds alike.
    QPen pen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine);
    painter.setPen(pen);
    for (const QLine& line : FLines)
        painter.drawLine(QLineF(line).translated(0.5, 0.5));
}

bool TRulerGuideLine::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parent() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, e);
}
