#include "ruler/TRulerPaintBox.h"

#include <QMouseEvent>
#include <QPainter>

TRulerPaintBox::TRulerPaintBox(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::ArrowCursor);
}

void TRulerPaintBox::SetLeft(int value) {
    if (value != x())
        move(value, y());
}

void TRulerPaintBox::mousePressEvent(QMouseEvent* e) {
    // A marker takes every press on it, as a control of its own would; the ruler under it does
    // not see the press.
    e->accept();
    if (FOnMouseDown)
        FOnMouseDown(this, e);
}

void TRulerPaintBox::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
    if (FOnMouseMove)
        FOnMouseMove(this, e);
}

void TRulerPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (FOnMouseUp)
        FOnMouseUp(this, e);
}

void TRulerPaintBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // A quick second press is a press like any other.
    mousePressEvent(e);
}

void TRulerPaintBox::paintEvent(QPaintEvent*) {
    if (!FOnPaint)
        return;
    QPainter canvas(this);
    FOnPaint(this, canvas);
}
