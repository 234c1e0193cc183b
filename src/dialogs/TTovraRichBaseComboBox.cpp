/*
 * Draws a flat combo box without its frame while it is idle. Flags for hover, the open list and
 * flatness are kept so that ShowsFrame can decide in each paintEvent whether the full styled frame
 * comes back. Every change to a flag is followed by update(), so the frame appears or disappears
 * at once.
 */
#include "dialogs/TTovraRichBaseComboBox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QStylePainter>

TTovraRichBaseComboBox::TTovraRichBaseComboBox(QWidget* parent) : QComboBox(parent) {}

void TTovraRichBaseComboBox::SetFlat(bool value) {
    if (value == FFlat)
        return;
    FFlat = value;
    // Hover events are needed only while the box is flat, since only then does the pointer change
    // how it looks.
    setAttribute(Qt::WA_Hover, value);
    update();
}

void TTovraRichBaseComboBox::SetDropDownWidth(int value) {
    FDropDownWidth = value;
    // A width of zero or less leaves the view's minimum width as it is.
    if (value > 0)
        view()->setMinimumWidth(value);
}

bool TTovraRichBaseComboBox::ShowsFrame() const {
    return !FFlat || FMouseOver || hasFocus() || FDroppedDown || !isEnabled() ||
           (lineEdit() && lineEdit()->hasFocus());
}

void TTovraRichBaseComboBox::paintEvent(QPaintEvent* event) {
    if (ShowsFrame()) {
        QComboBox::paintEvent(event);
        return;
    }
    // Idle and flat: the content and the arrow without the box's frame.
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.frame = false;
    opt.state &= ~(QStyle::State_Raised | QStyle::State_Sunken);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    // An editable box shows its text through its line edit, so the label is drawn only when the
    // box cannot be edited.
    if (!isEditable())
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void TTovraRichBaseComboBox::enterEvent(QEnterEvent* event) {
    FMouseOver = true;
    update();
    QComboBox::enterEvent(event);
}

void TTovraRichBaseComboBox::leaveEvent(QEvent* event) {
    FMouseOver = false;
    update();
    QComboBox::leaveEvent(event);
}

void TTovraRichBaseComboBox::showPopup() {
    FDroppedDown = true;
    // Set again before every opening, so the list is at least this wide each time it shows.
    if (FDropDownWidth > 0)
        view()->setMinimumWidth(FDropDownWidth);
    QComboBox::showPopup();
    update();
}

void TTovraRichBaseComboBox::hidePopup() {
    QComboBox::hidePopup();
    FDroppedDown = false;
    update();
}
