/*
 * Gathers the document's shapes once, drops hidden and zero-sized ones, and sorts them by z so
 * that later entries paint over earlier ones. For each page, draw keeps the shapes of one layer
 * whose anchor character lies in the page's range, places each with frameOn in twips, and
 * drawShape turns that frame into device units. drawShape paints the fill, then the picture, the
 * clipped text and the outline. Pictures and text-box text are laid out and painted by the
 * PageBands member; each picture is handed to it as a small RTF document of its own.
 */
#include "engine/pages/PageShapes.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace richedit::pages {

namespace {

// The low byte is red, the next is green and the third is blue, so 0x0000FF gives pure red and
// 0xFF0000 gives pure blue.
QColor colourOf(uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// A shape's picture as a small document of one picture, sized to the shape's frame (the words
// that give it another size go).
QByteArray pictureBand(const QByteArray& pict, int32_t width, int32_t height) {
    // The expression is built once. It removes \picwgoal, \pichgoal, \picscalex and \picscaley
    // with their optional sign, digits and one trailing space, so only the frame's size is left.
    static const QRegularExpression sizeWords(
        QStringLiteral(R"(\\pic(wgoal|hgoal|scalex|scaley)-?\d* ?)"));
    QString inner = QString::fromLatin1(pict);
    inner.remove(sizeWords);
    // Offset 6 is just past "{\pict", so the new size words follow the destination word. A picture
    // that does not start that way keeps no size words at all.
    if (inner.startsWith(QLatin1String("{\\pict")))
        inner.insert(6, QStringLiteral("\\picwgoal%1\\pichgoal%2").arg(width).arg(height));
    // The paragraph gets a 1-point font size (\fs2) and \sl0 line spacing around the picture.
    return "{\\shppict\\pard\\plain\\fs2\\sl0 " + inner.toLatin1() + "\\par}";
}

} // namespace

PageShapes::PageShapes(const model::Document& doc, layout::TextMeasurer& measurer)
    : texts_(doc, measurer) {
    shapes_ = rtf::documentShapes(doc);
    // A shape with zero or negative width or height has no frame to paint into and is removed
    // here.
    std::erase_if(
        shapes_, [](const rtf::Shape& s) { return s.hidden || s.width() <= 0 || s.height() <= 0; });
    // The sort is stable, so shapes with equal z keep the order documentShapes gave them.
    std::stable_sort(shapes_.begin(), shapes_.end(),
                     [](const rtf::Shape& a, const rtf::Shape& b) { return a.z < b.z; });
}

QRect PageShapes::frameOn(const rtf::Shape& s, const ShapePage& page) {
    // Each offset is added to its origin. For example, FromMargin with left 720 and marginLeft
    // 1440 gives x 2160. Without anchorAt, column and paragraph placement fall back to the
    // margins' corner.
    int32_t x = s.left;
    switch (s.horizontal) {
    case rtf::Shape::FromPage:
        break;
    case rtf::Shape::FromMargin:
        x += page.marginLeft;
        break;
    case rtf::Shape::FromColumn:
        x += page.anchorAt ? page.anchorAt(s.anchor).x() : page.marginLeft;
        break;
    }
    int32_t y = s.top;
    switch (s.vertical) {
    case rtf::Shape::FromPageTop:
        break;
    case rtf::Shape::FromMarginTop:
        y += page.marginTop;
        break;
    case rtf::Shape::FromParagraph:
        y += page.anchorAt ? page.anchorAt(s.anchor).y() : page.marginTop;
        break;
    }
    return QRect(x, y, s.width(), s.height());
}

bool PageShapes::draw(QPainter& painter, const ShapePage& page, bool behindText,
                      const rtf::PageFields& fields, QPointF origin, qreal scale) {
    bool drawn = false;
    for (const rtf::Shape& s : shapes_) {
        // A page whose next is not past its start has no upper bound. With start 500 and next 0,
        // every anchor from 500 on is taken.
        if (s.behindText != behindText || s.anchor < page.start ||
            (s.anchor >= page.next && page.next > page.start))
            continue;
        drawShape(painter, s, frameOn(s, page), fields, origin, scale);
        drawn = true;
    }
    return drawn;
}

void PageShapes::drawShape(QPainter& painter, const rtf::Shape& s, QRect frame,
                           const rtf::PageFields& fields, QPointF origin, qreal scale) {
    // Twips become device units. A frame x of 1440 at scale 0.05 with origin.x 10 lands at 82.
    const QRectF box(origin.x() + frame.x() * scale, origin.y() + frame.y() * scale,
                     frame.width() * scale, frame.height() * scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool ellipse = s.type == 3;
    // A picture covers the frame, so the fill is painted only when there is no picture.
    if (s.fill && s.picture.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colourOf(*s.fill));
        ellipse ? painter.drawEllipse(box) : painter.drawRect(box);
    }
    if (!s.picture.isEmpty()) {
        const QByteArray band = pictureBand(s.picture, frame.width(), frame.height());
        texts_.draw(painter, band, frame.width(), fields, box.topLeft(), scale);
    }
    if (!s.text.isEmpty()) {
        // The width is clamped to at least 1 twip. A 100-twip frame with insets of 72 and 72 would
        // otherwise give -44.
        const int32_t width = std::max(1, frame.width() - s.textLeft - s.textRight);
        // The text is cut at the frame, as a word processor shows a box too small for it.
        painter.save();
        // The clip reaches one device unit past the box on each side, and the inner save and
        // restore drop it before the outline is drawn.
        painter.setClipRect(box.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
        texts_.draw(painter, s.text, width, fields,
                    box.topLeft() + QPointF(s.textLeft * scale, s.textTop * scale), scale);
        painter.restore();
    }
    // The outline comes last so it lies over the fill, picture and text. Its pen is never thinner
    // than 0.5 device units, whatever the scale.
    if (s.line) {
        QPen pen(colourOf(*s.line));
        pen.setWidthF(std::max<qreal>(s.lineWidth * scale, 0.5));
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        ellipse ? painter.drawEllipse(box) : painter.drawRect(box);
    }
    // Restoring here undoes the antialiasing hint, pen and brush set for this shape.
    painter.restore();
}

} // namespace richedit::pages
