/*
 * Shows a popup grid picker for the print preview. Moving the mouse over the cells calls PointAt,
 * which turns the point into a row and column count and shows it in the label below. paintEvent
 * highlights every cell inside those counts. A press on a cell accepts with the counts at that
 * point, while a press on the label, outside the popup, or Escape rejects.
 */
#include "printing/TRTFPrintPreviewMode.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// Each cell is 25 pixels square and cells start 28 pixels apart, leaving a 3-pixel gap.
constexpr int kCell = 25;
// The layout's top margin keeps the label below this band of cells.
constexpr int kCellsHeight = 60;
} // namespace

TRTFPrintPreviewMode::TRTFPrintPreviewMode(QWidget* parent) : QDialog(parent, Qt::Popup) {
    setObjectName(QStringLiteral("RTFPrintPreviewMode"));
    setMouseTracking(true);
    setFixedWidth(90);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kCellsHeight, 0, 2);
    FMsg = new QLabel(this);
    FMsg->setObjectName(QStringLiteral("Msg"));
    FMsg->setAlignment(Qt::AlignCenter);
    FMsg->setFrameShape(QFrame::Panel);
    FMsg->setFrameShadow(QFrame::Sunken);
    FMsg->setMouseTracking(true);
    FMsg->installEventFilter(this);
    layout->addWidget(FMsg);
    showCounts();
}

QRect TRTFPrintPreviewMode::cellRect(int cell) const {
    // Cells are numbered 1 to 6 row by row; cell 5 gives i=4, column 1, row 1, at (32, 32).
    const int i = cell - 1;
    return {4 + (i % 3) * 28, 4 + (i / 3) * 28, kCell, kCell};
}

void TRTFPrintPreviewMode::showCounts() {
    FMsg->setText(tr("Pages: %1x%2").arg(FRowCount).arg(FColCount));
}

void TRTFPrintPreviewMode::PointAt(const QPoint& pos) {
    const int x = pos.x(), y = pos.y();
    int highest = 0;
    // The loop keeps the last cell whose row and column thresholds both hold, at most y 59.
    // Example: (40, 40) passes rows 0 and 1 and columns 0 and 1, so highest is 5, giving 2 rows
    // and 2 columns. Any y of 60 or more gives 0x0.
    const bool rows[2] = {y >= 2, y >= 31};
    const bool cols[3] = {x >= 2, x >= 31, x >= 59};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            if (rows[r] && cols[c] && pos.y() < kCellsHeight)
                highest = r * 3 + c + 1;
    FHighest = highest;
    FRowCount = highest == 0 ? 0 : (highest > 3 ? 2 : 1);
    FColCount = highest == 0 ? 0 : ((highest - 1) % 3) + 1;
    // For cells 4 to 6 this gives the same column as the formula above: 1, 2 or 3.
    if (highest > 3)
        FColCount = highest - 3;
    showCounts();
    update();
}

void TRTFPrintPreviewMode::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int cell = 1; cell <= 6; ++cell) {
        const QRect r = cellRect(cell);
        const int row = (cell - 1) / 3, col = (cell - 1) % 3;
        // Pointing at cell 5 (2x2) highlights cells 1, 2, 4 and 5.
        const bool selected = FRowCount > row && FColCount > col;
        // A small page: highlighted when it is part of the chosen grid.
        p.fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Mid));
        // Four short lines stand for the text of each small page.
        for (int line = 0; line < 4; ++line)
            p.drawLine(r.left() + 5, r.top() + 6 + line * 4, r.right() - 5, r.top() + 6 + line * 4);
    }
}

void TRTFPrintPreviewMode::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // While over the label, the counts keep their last values and only the text changes to
    // "Cancel". Moving back over the cells restores the counts through PointAt.
    if (FMsg->geometry().contains(pos)) {
        FMsg->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        FMsg->setText(tr("Cancel"));
        return;
    }
    PointAt(pos);
}

void TRTFPrintPreviewMode::mousePressEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    // A popup also receives the press that falls outside it, which closes the picker here.
    if (FMsg->geometry().contains(pos) || !rect().contains(pos)) {
        reject();
        return;
    }
    // PointAt is run at the press point so the counts match the clicked cell even without a
    // preceding move. A press in a gap between cells does nothing and the picker stays open.
    for (int cell = 1; cell <= 6; ++cell)
        if (cellRect(cell).contains(pos)) {
            PointAt(pos);
            accept();
            return;
        }
}

void TRTFPrintPreviewMode::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        reject();
    else
        QDialog::keyPressEvent(e);
}
