#include "engine/pages/PageBands.h"

#include "engine/pages/PageShapes.h"
#include "engine/rtf/RtfReader.h"

namespace richedit::pages {

using model::CharPos;
using model::Twips;

namespace {

// Lines of a band are never cut: a band's page is as tall as a band can be.
constexpr Twips kWholeBand(1 << 24);

} // namespace

PageBands::PageBands(const model::Document& doc, layout::TextMeasurer& measurer)
    : measurer_(measurer) {
    // Everything kept from one document refers to the same tables; a document whose headers
    // come only with a later section has them on that section's break, and one that keeps
    // nothing before its text has them on what its paragraphs keep (a shape's text box).
    source_ = doc.kept().format.source ? doc.kept().format.source : doc.kept().tables.source;
    for (int32_t p = 0; !source_ && p < doc.paragraphCount(); ++p)
        for (const model::KeptAt& k : doc.paragraph(model::ParaIndex(p)).kept)
            if (!source_ && k.item->content.source)
                source_ = k.item->content.source;
}

PageBands::Band& PageBands::band(const QByteArray& group, int32_t width,
                                 const rtf::PageFields& fields) {
    const QByteArray rtf = rtf::bandDocument(group, source_.get(), fields);
    const QByteArray key = QByteArray::number(width) + ':' + rtf;
    if (auto it = bands_.constFind(key); it != bands_.constEnd())
        return **it;
    if (bands_.size() > 64)
        bands_.clear(); // a band per page number: keep the recent ones only
    auto b = std::make_shared<Band>();
    rtf::BufferSource source(rtf);
    rtf::readRtf(source, b->doc);
    b->formatter = std::make_unique<layout::PageFormatter>(b->doc, measurer_, Twips(width));
    b->height = b->formatter->formatPage(CharPos(0), kWholeBand).used.v;
    bands_.insert(key, b);
    return *b;
}

int32_t PageBands::height(const QByteArray& group, int32_t width, const rtf::PageFields& fields) {
    return band(group, width, fields).height;
}

void PageBands::draw(QPainter& painter, const QByteArray& group, int32_t width,
                     const rtf::PageFields& fields, QPointF origin, qreal scale) {
    band(group, width, fields).formatter->drawPage(painter, CharPos(0), kWholeBand, origin, scale);
}

void PageBands::drawShapes(QPainter& painter, const QByteArray& group, int32_t width,
                           const rtf::PageFields& fields, const ShapePage& page, int32_t top,
                           bool behindText, QPointF origin, qreal scale) {
    Band& b = band(group, width, fields);
    if (!b.shapesRead) {
        b.shapesRead = true;
        auto shapes = std::make_shared<PageShapes>(b.doc, measurer_);
        if (!shapes->empty())
            b.shapes = std::move(shapes);
    }
    if (!b.shapes)
        return;
    ShapePage place = page;
    place.start = CharPos(0);
    place.next = CharPos(b.doc.end().v + 1); // the whole band
    place.anchorAt = [&](CharPos c) {
        const Twips paragraph = b.formatter->layout().paragraphTop(b.doc.paragraphAt(c));
        return QPoint(page.marginLeft, top + paragraph.v);
    };
    b.shapes->draw(painter, place, behindText, fields, origin, scale);
}

} // namespace richedit::pages
