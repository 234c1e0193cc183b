/*
 * Shows the characters a font really supports as a fixed grid of cells with a selection, scrolled
 * a row at a time. SetFontFamily fills the code list and resets the selection, the hover and an
 * external scroll bar, whose value is the top row shown. Selection and hover are offsets into that
 * list, -1 for none. Paint, mouse and key handlers all map between cells and offsets through the
 * scroll bar's value. ShownChanged fires whenever the character to show may change, and Picked
 * fires on a double click or Space.
 */
#include "dialogs/TCharTable.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Whether a code is a character to offer: no controls, no halves of surrogate pairs, no
// noncharacters.
bool offered(char32_t c) {
    // C0 controls, DEL and the C1 controls.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    // Lone surrogate code points, which have no character of their own.
    if (c >= 0xD800 && c < 0xE000)
        return false;
    // The mask catches the last two codes of every plane, such as U+FFFE, U+FFFF and U+1FFFF, and
    // the range is the U+FDD0–U+FDEF block.
    if ((c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF))
        return false;
    return true;
}

QString textOf(char32_t c) {
    // A code above U+FFFF comes out as two UTF-16 units, e.g. U+1F600 becomes a surrogate pair.
    return QString::fromUcs4(&c, 1);
}

} // namespace

TCharTable::TCharTable(QScrollBar* scrollBar, QWidget* parent)
    : QWidget(parent), FScrollBar(scrollBar) {
    setObjectName(QStringLiteral("CharTable"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Scrolling puts another character under the pointer, so the hover is dropped until the next
    // mouse move.
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this] {
        FHoverOffset = -1;
        update();
        emit ShownChanged();
    });
    // Cells as large as the interface's text needs, at least 24 pixels.
    FCellSize = std::max(24, QFontMetrics(font()).height() * 3 / 2);
    setFixedSize(sizeHint());
}

QSize TCharTable::sizeHint() const {
    // The extra pixel lets the closing grid line at kColPerPage*FCellSize fall inside the widget;
    // 24-pixel cells give 481×265.
    return {kColPerPage * FCellSize + 1, kRowPerPage * FCellSize + 1};
}

void TCharTable::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        FCellSize = std::max(24, QFontMetrics(font()).height() * 3 / 2);
        setFixedSize(sizeHint());
    }
    QWidget::changeEvent(event);
}

void TCharTable::SetFontFamily(const QString& family) {
    FFont = QFont(family);
    FFont.setPointSize(10);
    // The grid then draws only glyphs that the QRawFont test below accepted.
    FFont.setStyleStrategy(QFont::NoFontMerging); // only the font's own glyphs
    FCodes.clear();
    const QRawFont raw = QRawFont::fromFont(FFont);
    // An invalid raw font leaves the list empty and the selection at -1.
    if (raw.isValid()) {
        // The basic plane and the supplementary planes in use (symbols, emoji, old scripts).
        for (char32_t c = 0x20; c < 0x30000; ++c)
            if (offered(c) && raw.supportsCharacter(uint(c)))
                FCodes.push_back(c);
    }
    FSelOffset = FCodes.empty() ? -1 : 0;
    FHoverOffset = -1;
    updateScrollBar();
    FScrollBar->setValue(0);
    update();
    emit ShownChanged();
}

void TCharTable::updateScrollBar() {
    // Rounds up to whole rows: 450 codes make 23 rows, so the top row runs 0–12 and the last page
    // shows rows 12–22.
    const int rows = (int(FCodes.size()) + kColPerPage - 1) / kColPerPage;
    FScrollBar->setRange(0, std::max(0, rows - kRowPerPage));
    FScrollBar->setPageStep(kRowPerPage);
    FScrollBar->setSingleStep(1);
    // Disabled when every row fits on one page.
    FScrollBar->setEnabled(FScrollBar->maximum() > 0);
}

char32_t TCharTable::Selected() const {
    return FSelOffset >= 0 && FSelOffset < int(FCodes.size()) ? FCodes[size_t(FSelOffset)] : 0;
}

char32_t TCharTable::Shown() const {
    if (FHoverOffset >= 0 && FHoverOffset < int(FCodes.size()))
        return FCodes[size_t(FHoverOffset)];
    return Selected();
}

QRect TCharTable::CellRect(int offset) const {
    const int first = FScrollBar->value() * kColPerPage;
    const int k = offset - first;
    // Example: at scroll value 2 the first offset shown is 40, so offset 47 is column 7 of the top
    // row; offsets off the page give a rectangle outside the widget.
    return {(k % kColPerPage) * FCellSize, (k / kColPerPage) * FCellSize, FCellSize, FCellSize};
}

int TCharTable::offsetAt(const QPoint& p) const {
    if (p.x() < 0 || p.y() < 0)
        return -1;
    const int col = p.x() / FCellSize, row = p.y() / FCellSize;
    if (col >= kColPerPage || row >= kRowPerPage)
        return -1;
    // Example: 24-pixel cells, point (50,30), scroll value 3 gives column 2, row 1, and offset
    // (3+1)*20+2 = 82.
    const int offset = (FScrollBar->value() + row) * kColPerPage + col;
    return offset < int(FCodes.size()) ? offset : -1;
}

void TCharTable::SetSelOffset(int offset) {
    if (FCodes.empty())
        return;
    // Clamping makes moves past either end stop on the first or last character.
    offset = std::clamp(offset, 0, int(FCodes.size()) - 1);
    FSelOffset = offset;
    ensureVisible(offset);
    update();
    emit ShownChanged();
}

void TCharTable::ensureVisible(int offset) {
    const int row = offset / kColPerPage;
    // Scrolls the fewest rows that bring the row onto the page.
    if (row < FScrollBar->value())
        FScrollBar->setValue(row);
    else if (row >= FScrollBar->value() + kRowPerPage)
        FScrollBar->setValue(row - kRowPerPage + 1);
}

void TCharTable::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Mid));
    for (int c = 0; c <= kColPerPage; ++c)
        p.drawLine(c * FCellSize, 0, c * FCellSize, kRowPerPage * FCellSize);
    for (int r = 0; r <= kRowPerPage; ++r)
        p.drawLine(0, r * FCellSize, kColPerPage * FCellSize, r * FCellSize);

    p.setFont(FFont);
    const int first = FScrollBar->value() * kColPerPage;
    const int last = std::min(int(FCodes.size()), first + kColPerPage * kRowPerPage);
    for (int i = first; i < last; ++i) {
        // Inset by one pixel so the selection fill leaves the left and top grid lines intact.
        const QRect cell = CellRect(i).adjusted(1, 1, 0, 0);
        const bool selected = i == FSelOffset;
        if (selected)
            p.fillRect(cell, pal.color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
        p.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        p.drawText(cell, Qt::AlignCenter, textOf(FCodes[size_t(i)]));
    }
}

void TCharTable::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // A press only selects; picking needs a double click or Space.
    if (const int offset = offsetAt(event->position().toPoint()); offset >= 0)
        SetSelOffset(offset);
}

void TCharTable::mouseDoubleClickEvent(QMouseEvent* event) {
    const int offset = offsetAt(event->position().toPoint());
    if (offset < 0)
        return;
    SetSelOffset(offset);
    emit Picked(Selected());
}

void TCharTable::mouseMoveEvent(QMouseEvent* event) {
    const int offset = offsetAt(event->position().toPoint());
    // Staying inside one cell does not redo the tooltip or signal again.
    if (offset == FHoverOffset)
        return;
    FHoverOffset = offset;
    if (offset >= 0) {
        const char32_t c = FCodes[size_t(offset)];
        // Hex digits are padded to four and upper-cased, e.g. 0xE9 gives "U+00E9".
        setToolTip(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    } else {
        setToolTip(QString());
    }
    emit ShownChanged();
}

void TCharTable::leaveEvent(QEvent* event) {
    // With the pointer gone, Shown falls back to the selection.
    FHoverOffset = -1;
    emit ShownChanged();
    QWidget::leaveEvent(event);
}

void TCharTable::keyPressEvent(QKeyEvent* event) {
    // With no characters the keys go on to the base class.
    if (FCodes.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int page = kColPerPage * kRowPerPage;
    switch (event->key()) {
    case Qt::Key_Left:
        SetSelOffset(FSelOffset - 1);
        return;
    case Qt::Key_Right:
        SetSelOffset(FSelOffset + 1);
        return;
    case Qt::Key_Up:
        SetSelOffset(FSelOffset - kColPerPage);
        return;
    case Qt::Key_Down:
        SetSelOffset(FSelOffset + kColPerPage);
        return;
    case Qt::Key_PageUp:
        SetSelOffset(FSelOffset - page);
        return;
    case Qt::Key_PageDown:
        SetSelOffset(FSelOffset + page);
        return;
    case Qt::Key_Home:
        SetSelOffset(0);
        return;
    case Qt::Key_End:
        SetSelOffset(int(FCodes.size()) - 1);
        return;
    case Qt::Key_Space:
        emit Picked(Selected());
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TCharTable::wheelEvent(QWheelEvent* event) {
    // One wheel notch of 120 moves three rows, and smaller deltas give zero steps; rolling away
    // from the user scrolls up.
    const int steps = event->angleDelta().y() / 120;
    FScrollBar->setValue(FScrollBar->value() - steps * 3);
    event->accept();
}
