#pragma once

#include <QMenu>

#include <functional>

class QAction;
class QPainter;

// Draws one item of an owner-drawn menu: the item, the canvas, the item's rectangle, and
// whether it is the selected (highlighted) item.
using TMenuDrawItemEvent =
    std::function<void(QAction* Sender, QPainter& ACanvas, const QRect& ARect, bool Selected)>;

// A pop-up menu whose items draw themselves through OnDrawItem; keyboard and mouse handling,
// sizes and separators stay the desktop style's own. ItemHeight and ItemWidth set the size of
// each item (0 keeps the style's).
class TOwnerDrawMenu : public QMenu {
    Q_OBJECT
public:
    explicit TOwnerDrawMenu(QWidget* parent = nullptr);
    ~TOwnerDrawMenu() override;

    void SetOnDrawItem(TMenuDrawItemEvent value) { FOnDrawItem = std::move(value); }
    const TMenuDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
    // Extra width the drawing needs left of the caption (a swatch, say).
    void SetLeadingWidth(int value) { FLeadingWidth = value; }
    int LeadingWidth() const { return FLeadingWidth; }

private:
    TMenuDrawItemEvent FOnDrawItem;
    int FLeadingWidth = 0;
};
