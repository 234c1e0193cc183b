#pragma once

#include <QSpinBox>

#include <functional>

// An edit with its up-down arrows: a whole number from the range, shown with the locale's digit
// grouping, stepped by one without wrapping. Only digits (and the editing keys) can be typed, so
// the text is always a non-negative whole number. Before an arrow click or key moves the value,
// OnChanging is offered the new value and may hold the step back.
class TUpDownEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit TUpDownEdit(QWidget* parent = nullptr);

    // Called before a step by the arrows (buttons, arrow and page keys, the wheel) with the value
    // the step would give; answering false keeps the value. Typed values are not offered.
    std::function<bool(int newValue)> OnChanging;

    void stepBy(int steps) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
