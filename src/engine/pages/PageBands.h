#pragma once

#include "engine/layout/PageFormatter.h"
#include "engine/layout/TextMeasurer.h"
#include "engine/model/Document.h"
#include "engine/rtf/RtfSections.h"

#include <QHash>
#include <QPointF>

#include <memory>

class QPainter;

namespace richedit::pages {

class PageShapes;
struct ShapePage;

// Headers and footers laid out for pages: a band is a header or footer group of the document
// read as a small document of its own, with its page fields showing one page's values, laid out
// at a width. Bands are kept by their text, so pages that show the same band share it.
class PageBands {
public:
    PageBands(const model::Document& doc, layout::TextMeasurer& measurer);

    // The height of a band's lines at a width, in twips.
    int32_t height(const QByteArray& group, int32_t width, const rtf::PageFields& fields);
    // Draws a band with its top left at origin (device units), scale device units per twip.
    void draw(QPainter& painter, const QByteArray& group, int32_t width,
              const rtf::PageFields& fields, QPointF origin, qreal scale);
    // Draws the shapes of a band whose top stands `top` twips below the paper's top, on the
    // paper `page` describes: those behind the text or the others. The paper's top left is at
    // origin (device units).
    void drawShapes(QPainter& painter, const QByteArray& group, int32_t width,
                    const rtf::PageFields& fields, const ShapePage& page, int32_t top,
                    bool behindText, QPointF origin, qreal scale);

private:
    struct Band {
        model::Document doc;
        std::unique_ptr<layout::PageFormatter> formatter;
        int32_t height = 0;
        std::shared_ptr<PageShapes> shapes; // read when first drawn; null for none
        bool shapesRead = false;
    };
    Band& band(const QByteArray& group, int32_t width, const rtf::PageFields& fields);

    layout::TextMeasurer& measurer_;
    // The font and colour tables the bands' words refer to.
    std::shared_ptr<const model::KeptSource> source_;
    QHash<QByteArray, std::shared_ptr<Band>> bands_;
};

} // namespace richedit::pages
