#include "framework/TOwnerDrawMenu.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// Hands the drawing of the menu's items to the menu's handler; everything else (frame, margins,
// separators, scrolling) is the desktop style's.
class OwnerDrawStyle : public QProxyStyle {
public:
    explicit OwnerDrawStyle(TOwnerDrawMenu* menu) : FMenu(menu) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem && widget == FMenu && FMenu->OnDrawItem()) {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            if (item && item->menuItemType != QStyleOptionMenuItem::Separator) {
                QAction* action = FMenu->actionAt(option->rect.center());
                if (action) {
                    painter->save();
                    FMenu->OnDrawItem()(action, *painter, option->rect,
                                        option->state & State_Selected);
                    painter->restore();
                    return;
                }
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem && widget == FMenu)
            s.rwidth() += FMenu->LeadingWidth();
        return s;
    }

private:
    TOwnerDrawMenu* FMenu;
};

} // namespace

TOwnerDrawMenu::TOwnerDrawMenu(QWidget* parent) : QMenu(parent) {
    auto* style = new OwnerDrawStyle(this);
    style->setParent(this); // the menu owns its style
    setStyle(style);
}

TOwnerDrawMenu::~TOwnerDrawMenu() {
    // The style goes with the menu: stop using it first.
    setStyle(nullptr);
}
