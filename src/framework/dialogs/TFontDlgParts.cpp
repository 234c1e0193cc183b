/*
 * Builds the parts of the font dialog and hands every change on through signals or handlers. The
 * parts are the font-type glyphs and colour swatches, the edit-over-list control, a drop-down
 * whose items a handler paints, and the live sample. TFontList keeps its field and list in step,
 * and its FUpdating flag tells row changes made by the code apart from those made by the person.
 * TOwnerDrawComboBox offers every pop-up item, and the closed field, to the same DrawHandler.
 * TFontSample only stores what its setters give it and draws it all again in paintEvent.
 */
#include "framework/dialogs/TFontDlgParts.h"

#include "framework/InstalledFonts.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

// The outline bit is tested first, so a type carrying both bits gets the double T.
QIcon FontTypeGlyph(uint32_t fontType) {
    if (fontType & TRUETYPE_FONTTYPE)
        return QIcon(QStringLiteral(":/icons/TOVRARTFTTF_FONT.svg"));
    if (fontType & DEVICE_FONTTYPE)
        return QIcon(QStringLiteral(":/icons/TOVRARTFPRN_FONT.svg"));
    return {};
}

// The pixmap has device pixels, so a 16x16 swatch at ratio 2 is 32x32. The rectangle is inset by
// half a pixel, so the one-pixel frame falls exactly on the outer pixels, from 0 to 16, rather
// than being cut in half.
QIcon ColorSwatch(TColor color, QSize size, qreal devicePixelRatio) {
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(ColorToQColor(color));
    p.drawRect(r);
    return QIcon(pixmap);
}

// ---- TFontList ----

TFontList::TFontList(QWidget* parent) : QWidget(parent) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    FEdit = new QLineEdit(this);
    FList = new QListWidget(this);
    FList->setUniformItemSizes(true);
    FList->setFocusPolicy(Qt::NoFocus);
    // Seven rows show at once, as in the platform's dialog.
    FList->setMinimumHeight(FList->fontMetrics().height() * 8);
    box->addWidget(FEdit);
    box->addWidget(FList, 1);
    setFocusProxy(FEdit);
    // textEdited fires only for typing, not for setText, so SetText never emits Changed. Typing
    // matches by prefix: "ar" selects the first entry beginning with "Ar".
    connect(FEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        selectMatching(text, false);
        emit Changed();
    });
    // FUpdating is set while the code moves the row itself. Without it, the match that typing "Ar"
    // finds would overwrite the field with the whole name "Arial" and emit Changed a second time.
    connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (FUpdating || row < 0)
            return;
        FEdit->setText(FList->item(row)->text());
        // The whole text is selected, so the next keystroke replaces the chosen name instead of
        // adding to it.
        FEdit->selectAll();
        emit Changed();
    });
    // Up and down in the field move through the list.
    FEdit->installEventFilter(this);
}

QSize TFontList::sizeHint() const {
    // The width is FWidthInChars average characters plus 24 pixels. The height is the field, the
    // 2-pixel layout spacing and eight text lines.
    const QFontMetrics fm = fontMetrics();
    return {fm.averageCharWidth() * FWidthInChars + 24,
            FEdit->sizeHint().height() + 2 + fm.height() * 8};
}

// The list is refilled under the guard, then the entry that equals the field's text (ignoring
// case) is chosen again. No entry stays selected if none matches, and Changed is not emitted.
void TFontList::SetItems(const QList<TFontListItem>& items) {
    FUpdating = true;
    FList->clear();
    for (const TFontListItem& item : items)
        new QListWidgetItem(item.Icon, item.Text, FList);
    FUpdating = false;
    selectMatching(FEdit->text(), true);
}

QString TFontList::Text() const {
    return FEdit->text();
}

void TFontList::SetText(const QString& text) {
    FEdit->setText(text);
    selectMatching(text, true);
}

int TFontList::CurrentRow() const {
    return FList->currentRow();
}

// Here the field takes the entry's text without Changed. A row outside 0 to count-1 empties both
// the field and the selection.
void TFontList::SetCurrentRow(int row) {
    FUpdating = true;
    FList->setCurrentRow(row);
    FUpdating = false;
    if (row >= 0 && row < FList->count()) {
        FEdit->setText(FList->item(row)->text());
        FList->scrollToItem(FList->item(row), QAbstractItemView::PositionAtTop);
    } else {
        FList->clearSelection();
        FEdit->clear();
    }
}

// Entries are searched from the top and the first match wins, so of two equal names the upper one
// is chosen. An empty text selects nothing. The whole search runs under the guard, so the field
// keeps exactly what was typed.
void TFontList::selectMatching(const QString& text, bool exact) {
    FUpdating = true;
    int found = -1;
    if (!text.isEmpty())
        for (int i = 0; i < FList->count(); ++i) {
            const QString item = FList->item(i)->text();
            if (exact ? item.compare(text, Qt::CaseInsensitive) == 0
                      : item.startsWith(text, Qt::CaseInsensitive)) {
                found = i;
                break;
            }
        }
    if (found >= 0) {
        FList->setCurrentRow(found);
        FList->scrollToItem(FList->item(found), QAbstractItemView::PositionAtTop);
    } else {
        FList->setCurrentRow(-1);
        FList->clearSelection();
    }
    FUpdating = false;
}

bool TFontList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            int row = FList->currentRow();
            // One page is the rows that fit in the list, at least 1. A list 160 pixels high with
            // rows of 20 pages by 8.
            const int page = std::max(1, FList->height() / std::max(1, FList->sizeHintForRow(0)));
            const int step = key == Qt::Key_Up       ? -1
                             : key == Qt::Key_Down   ? 1
                             : key == Qt::Key_PageUp ? -page
                                                     : page;
            // With nothing selected, any of the four keys goes to the first row. Otherwise the
            // step is clamped to the list: row 3 with PageDown and 8 per page in a list of 5 lands
            // on row 4.
            row = std::clamp(row < 0 ? 0 : row + step, 0, FList->count() - 1);
            // This change is not guarded, so currentRowChanged copies the entry into the field and
            // emits Changed.
            if (FList->count() > 0)
                FList->setCurrentRow(row);
            // The key is consumed, so the line edit does not also move its cursor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- TOwnerDrawComboBox ----

namespace {

// Offers each item of the pop-up to the handler first.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps a reference to the combo box's own handler member, not a copy.
    TOwnerDrawDelegate(QObject* parent, TOwnerDrawComboBox::DrawHandler& handler)
        : QStyledItemDelegate(parent), FHandler(handler) {}

    // The message carries no control id, only the item's index and place. The painter is saved and
    // restored around the handler, so pens, brushes or fonts it sets do not leak into the default
    // drawing or the next item.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        TFontDlgHookMessage m;
        m.Message = TFontDlgMessage::DrawItem;
        m.Painter = painter;
        m.ItemRect = option.rect;
        m.ItemIndex = index.row();
        m.Selected = option.state & QStyle::State_Selected;
        painter->save();
        // An empty handler counts as not having drawn the item.
        const bool done = FHandler && FHandler(m);
        painter->restore();
        if (!done)
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TOwnerDrawComboBox::DrawHandler& FHandler;
};

} // namespace

TOwnerDrawComboBox::TOwnerDrawComboBox(QWidget* parent, DrawHandler handler)
    : QComboBox(parent), FHandler(std::move(handler)) {
    // FHandler is already initialised when the body runs, so the delegate refers to the moved-into
    // member. The delegate is a child of the combo box and goes with it.
    setItemDelegate(new TOwnerDrawDelegate(this, FHandler));
}

// The frame and arrow are drawn first, then the current item in the edit field's rectangle with
// ComboBoxEdit set. With no current item (index -1), the handler is not asked and the style's
// label is drawn.
void TOwnerDrawComboBox::paintEvent(QPaintEvent* event) {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    TFontDlgHookMessage m;
    m.Message = TFontDlgMessage::DrawItem;
    m.Painter = &painter;
    m.ItemRect =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    m.ItemIndex = currentIndex();
    m.ComboBoxEdit = true;
    painter.save();
    const bool done = currentIndex() >= 0 && FHandler && FHandler(m);
    painter.restore();
    if (!done)
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    (void)event;
}

// ---- TFontSample ----

TFontSample::TFontSample(QWidget* parent) : QWidget(parent) {
    // Until SetSampleFont is called, the sample uses the widget's own font.
    FFont = font();
}

// Each setter only stores its value and schedules a repaint.
void TFontSample::SetSampleFont(const QFont& font) {
    FFont = font;
    update();
}

void TFontSample::SetStrikeOut(bool value) {
    FStrikeOut = value;
    update();
}

void TFontSample::SetTextColor(TColor value) {
    FColor = value;
    update();
}

void TFontSample::SetDecoration(const TFontSampleDecoration& value) {
    FDecoration = value;
    update();
}

QSize TFontSample::sizeHint() const {
    // The sample asks for 26 average characters by three lines; its minimum is 16 by three.
    return {fontMetrics().averageCharWidth() * 26, fontMetrics().height() * 3};
}

QSize TFontSample::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 16, fontMetrics().height() * 3};
}

void TFontSample::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = FFont;
    // Raised and lowered text is shown two thirds high, as the editor shows it.
    if (FDecoration.Position != 0)
        font.setPointSizeF(font.pointSizeF() * 2.0 / 3.0);
    font.setStrikeOut(FStrikeOut);
    const QFontMetricsF fm(font);
    const QFontMetricsF full(FFont);
    const qreal width = fm.horizontalAdvance(FText);
    const qreal x = (this->width() - width) / 2.0;
    // The baseline centres the full-size font's ascent-plus-descent box. With height 60, ascent 16
    // and descent 4, it is 36 and the text spans 20 to 40. Raised text moves up a third of the
    // ascent, to about 30.7; lowered text moves down by the descent, to 40.
    qreal baseline = (height() + full.ascent() - full.descent()) / 2.0;
    if (FDecoration.Position > 0)
        baseline -= full.ascent() / 3.0;
    else if (FDecoration.Position < 0)
        baseline += full.descent();
    // The background covers the possibly smaller font's cell, from its ascent above the baseline
    // for one line height, across the text's width.
    const QRectF box(x, baseline - fm.ascent(), width, fm.height());
    if (FDecoration.BackColor != clNone)
        p.fillRect(box, ColorToQColor(FDecoration.BackColor));
    // System colours, clWindowText and clDefault resolve to the palette's window text colour. Any
    // other colour is converted directly.
    const QColor color = FColor == clWindowText || IsSystemColor(FColor) || FColor == clDefault
                             ? palette().color(QPalette::WindowText)
                             : ColorToQColor(FColor);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QPointF(x, baseline), FText);

    // The underline kinds of the engine's codes.
    if (FDecoration.Underline <= 0)
        return;
    const qreal thickness = std::max<qreal>(1.0, fm.lineWidth());
    // The line sits at least one line thickness below the baseline, even when the font reports a
    // smaller underline position.
    const qreal y = baseline + std::max<qreal>(thickness, fm.underlinePos());
    QPen pen(color, thickness, Qt::SolidLine, Qt::FlatCap);
    switch (FDecoration.Underline) {
    // The second line sits two thicknesses lower; both are drawn here, so the shared drawing at
    // the end is skipped.
    case 3: // double
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + width, y));
        p.drawLine(QPointF(x, y + thickness * 2), QPointF(x + width, y + thickness * 2));
        return;
    case 4:
        pen.setStyle(Qt::DotLine);
        break;
    case 5:
        pen.setStyle(Qt::DashLine);
        break;
    case 6:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 7:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case 8: { // wave
        QPainterPath path(QPointF(x, y));
        // Each arc spans one step, at least 2 pixels, and bends half a step up or down in turn.
        // With thickness 1, the step is 2 and the peaks are 1 pixel high. The last arc can run up
        // to a step past the text.
        const qreal step = std::max<qreal>(2.0, thickness * 2);
        bool up = true;
        for (qreal at = x; at < x + width; at += step, up = !up)
            path.quadTo(QPointF(at + step / 2, y + (up ? -step / 2 : step / 2)),
                        QPointF(at + step, y));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        return;
    }
    case 9:
        // Thick doubles the pen width. Codes 1 and 2, and any unknown code, fall through to one
        // solid line under the whole text.
        pen.setWidthF(thickness * 2);
        break;
    default:
        break;
    }
    p.setPen(pen);
    p.drawLine(QPointF(x, y), QPointF(x + width, y));
}
