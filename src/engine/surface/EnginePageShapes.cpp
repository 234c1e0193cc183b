// Drawing shapes of printed pages.

#include "engine/layout/PageFormatter.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/pages/PageShapes.h"
#include "engine/surface/DeviceContext.h"
#include "engine/surface/PrintedNotes.h"
#include "engine/surface/RichEditEngine.h"

#include <algorithm>

namespace richedit {

using model::CharPos;
using model::Twips;

// Shapes are looked up once; dropPagePlans clears the flag so they are read again. pageShapes_ is
// kept only when the document has shapes.
bool RichEditEngine::HasPageShapes() {
    if (!pageShapesRead_) {
        pageShapesRead_ = true;
        if (!measurer_)
            measurer_ = std::make_unique<layout::QtTextMeasurer>();
        auto shapes = std::make_unique<pages::PageShapes>(doc_, *measurer_);
        if (!shapes->empty())
            pageShapes_ = std::move(shapes);
    }
    return pageShapes_ != nullptr;
}

bool RichEditEngine::DrawPageShapes(DeviceContext* dc, const RECT& paper, const RECT& body,
                                    int32_t firstChar, bool behindText) {
    if (!dc || !dc->painter() || !HasPageShapes())
        return false;
    // The page as EM_FORMATRANGE formats it within body.
    const Twips width(std::max(1, body.right - body.left));
    // Using the same width, height and notes room as page formatting makes page.next match the
    // printed page.
    const Twips height(std::max(1, body.bottom - body.top));
    layout::PageFormatter& formatter = pagesAt(width);
    const CharPos start = clampPos(firstChar);
    // The body as EM_FORMATRANGE lays it out, above the page's footnotes.
    const PrintedNotesPage* notes = pageNotes(start, width.v, height.v);
    const layout::PageRange page = formatter.formatPage(start, notes ? Twips(notes->room) : height);
    pages::ShapePage place;
    place.start = start;
    place.next = page.next;
    place.paperWidth = paper.right - paper.left;
    place.paperHeight = paper.bottom - paper.top;
    place.marginLeft = body.left - paper.left;
    place.marginTop = body.top - paper.top;
    // Anchors sit at the left margin, at their paragraph's top measured from the page top. A
    // paragraph that began on an earlier page is clamped to the top margin.
    place.anchorAt = [&](CharPos c) {
        const Twips top = formatter.layout().paragraphTop(doc_.paragraphAt(c));
        return QPoint(place.marginLeft, place.marginTop + std::max(0, top.v - page.top.v));
    };
    const qreal sx = dc->dpiX() / 1440.0;
    // The paper's origin in device pixels; shapes are placed from it, not from the body.
    const QPointF origin(paper.left * sx, paper.top * dc->dpiY() / 1440.0);
    return pageShapes_->draw(*dc->painter(), place, behindText, rtf::PageFields{}, origin, sx);
}

} // namespace richedit
