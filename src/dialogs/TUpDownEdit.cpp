/*
 * A spin box whose arrow steps pass through a veto callback and whose inner line edit accepts only
 * typed digits. The constructor hooks the line edit's key presses into eventFilter. stepBy works
 * out the step's target first and lets OnChanging refuse it. eventFilter drops printable
 * keystrokes that are not digits.
 */
#include "dialogs/TUpDownEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

TUpDownEdit::TUpDownEdit(QWidget* parent) : QSpinBox(parent) {
    setGroupSeparatorShown(true);
    setWrapping(false);
    setSingleStep(1);
    setAccelerated(true);
    lineEdit()->installEventFilter(this);
}

void TUpDownEdit::stepBy(int steps) {
    // Clamping comes first, so a step at a bound gives target == value and OnChanging is not
    // called. For example, value 9, maximum 10 and steps 10 give target 10, and the base class is
    // then stepped by 1.
    const int target = std::clamp(value() + steps, minimum(), maximum());
    if (target == value())
        return;
    if (OnChanging && !OnChanging(target))
        return;
    QSpinBox::stepBy(target - value());
}

bool TUpDownEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Typed characters other than digits are dropped; keys without text (arrows, Delete,
        // Home ...) and control characters (Backspace, Ctrl+C ...) keep their meaning.
        if (!text.isEmpty() && text.front().isPrint() &&
            !(key->modifiers() & Qt::ControlModifier)) {
            for (const QChar c : text)
                if (c < u'0' || c > u'9')
                    return true;
        }
    }
    return QSpinBox::eventFilter(watched, event);
}
