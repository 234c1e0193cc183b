#pragma once

#include <QWidget>

#include <functional>

class QMouseEvent;
class QPainter;

// A small windowless-looking child control of the ruler that leaves its press, move, release and
// paint handling to handlers its owner installs, as the ruler's markers need. Tag is a free
// integer for the owner.
class TRulerPaintBox : public QWidget {
    Q_OBJECT
public:
    using TMouseHandler = std::function<void(TRulerPaintBox* Sender, QMouseEvent* e)>;
    using TPaintHandler = std::function<void(TRulerPaintBox* Sender, QPainter& Canvas)>;

    explicit TRulerPaintBox(QWidget* parent);

    int Left() const { return x(); }
    void SetLeft(int value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    void SetOnMouseDown(TMouseHandler value) { FOnMouseDown = std::move(value); }
    void SetOnMouseMove(TMouseHandler value) { FOnMouseMove = std::move(value); }
    void SetOnMouseUp(TMouseHandler value) { FOnMouseUp = std::move(value); }
    void SetOnPaint(TPaintHandler value) { FOnPaint = std::move(value); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int FTag = 0;
    TMouseHandler FOnMouseDown;
    TMouseHandler FOnMouseMove;
    TMouseHandler FOnMouseUp;
    TPaintHandler FOnPaint;
};
