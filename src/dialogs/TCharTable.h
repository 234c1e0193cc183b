#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <vector>

class QScrollBar;

// The character map's grid: the characters a font really has, ColPerPage to a row, RowPerPage
// rows at a time, scrolled by rows with the scroll bar it is given. A click selects a cell, a
// double click (or Enter or Space on the selected cell) picks its character; the arrow, page,
// Home and End keys move the selection. The character under the pointer, or else the selected
// one, is the one to show enlarged.
class TCharTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColPerPage = 20;
    static constexpr int kRowPerPage = 11;

    TCharTable(QScrollBar* scrollBar, QWidget* parent = nullptr);

    // Shows the characters of the font family; the selection goes to the first one.
    void SetFontFamily(const QString& family);
    const QFont& GridFont() const { return FFont; }
    // The characters listed, in code order.
    const std::vector<char32_t>& Codes() const { return FCodes; }
    // The selected cell, counted from the first character; -1 when the font has none.
    int SelOffset() const { return FSelOffset; }
    void SetSelOffset(int offset);
    // The character of the selected cell, or 0.
    char32_t Selected() const;
    // The character under the pointer, or else the selected one, or 0.
    char32_t Shown() const;
    int CellSize() const { return FCellSize; }
    // The cell's rectangle for a character offset on the current page.
    QRect CellRect(int offset) const;

    QSize sizeHint() const override;

signals:
    void Picked(char32_t code);
    void ShownChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int offsetAt(const QPoint& p) const;
    void updateScrollBar();
    void ensureVisible(int offset);

    QScrollBar* FScrollBar;
    QFont FFont;
    std::vector<char32_t> FCodes;
    int FSelOffset = -1;
    int FHoverOffset = -1;
    int FCellSize = 24;
};
