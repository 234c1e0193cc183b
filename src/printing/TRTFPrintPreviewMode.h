#pragma once

#include <QDialog>

class QLabel;

// The grid picker of the print preview: six cells in two rows of three; pointing at a cell
// chooses that many rows and columns ("Pages: 2x3"), a click takes them, the message line under
// the cells cancels.
class TRTFPrintPreviewMode : public QDialog {
    Q_OBJECT
public:
    explicit TRTFPrintPreviewMode(QWidget* parent = nullptr);

    int RowCount() const { return FRowCount; }
    int ColCount() const { return FColCount; }
    // Chooses the counts for a point over the cells (in the cells' coordinates).
    void PointAt(const QPoint& pos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QRect cellRect(int cell) const;
    void showCounts();

    int FRowCount = 0;
    int FColCount = 0;
    int FHighest = 0;
    QLabel* FMsg = nullptr;
};
