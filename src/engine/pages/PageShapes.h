#pragma once

#include "engine/layout/TextMeasurer.h"
#include "engine/model/Document.h"
#include "engine/pages/PageBands.h"
#include "engine/rtf/RtfSections.h"
#include "engine/rtf/RtfShapes.h"

#include <QPoint>
#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace richedit::pages {

// Where a page's shapes go: the body text the page holds, its paper and margins, and where the
// paragraphs of its text stand on it.
struct ShapePage {
    model::CharPos start{0};
    model::CharPos next{0};
    int32_t paperWidth = 12240;
    int32_t paperHeight = 15840;
    int32_t marginLeft = 1440;
    int32_t marginTop = 1440;
    // Twips from the paper's top left: the left of the column holding a character of the page
    // and the top of its paragraph there. The margins' corner where not given.
    std::function<QPoint(model::CharPos)> anchorAt;
};

// The drawing shapes of a document's body drawn on its pages: each shape on the page that holds
// the character it is anchored to, at its place from the page, the margins or its paragraph,
// with its fill, outline, picture and text (a text box's text laid out inside its frame).
// Shapes behind the text are drawn before the body, the others after it, each layer in its
// drawing order.
class PageShapes {
public:
    PageShapes(const model::Document& doc, layout::TextMeasurer& measurer);

    bool empty() const { return shapes_.empty(); }
    const std::vector<rtf::Shape>& shapes() const { return shapes_; }

    // The frame of a shape on a page, twips from the paper's top left.
    static QRect frameOn(const rtf::Shape& s, const ShapePage& page);

    // Draws the page's shapes of one layer, the paper's top left at origin (device units),
    // `scale` device units per twip. False when the page has none in that layer.
    bool draw(QPainter& painter, const ShapePage& page, bool behindText,
              const rtf::PageFields& fields, QPointF origin, qreal scale);

private:
    void drawShape(QPainter& painter, const rtf::Shape& s, QRect frame,
                   const rtf::PageFields& fields, QPointF origin, qreal scale);

    std::vector<rtf::Shape> shapes_; // in drawing order
    PageBands texts_;
};

} // namespace richedit::pages
