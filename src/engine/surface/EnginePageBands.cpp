// Headers and footers of printed pages.

#include "engine/layout/PageFormatter.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/pages/PageBands.h"
#include "engine/rtf/RtfSections.h"
#include "engine/surface/DeviceContext.h"
#include "engine/surface/RichEditEngine.h"

#include <QDate>

#include <algorithm>

namespace richedit {

// Missing margins come back as -1, and the result is true when any side is set in the kept page
// settings.
bool RichEditEngine::DocumentMargins(RECT& margins) const {
    const rtf::PageSettings page = rtf::pageSettings(doc_.kept().format);
    margins = {page.marginLeft.value_or(-1), page.marginTop.value_or(-1),
               page.marginRight.value_or(-1), page.marginBottom.value_or(-1)};
    return page.marginLeft || page.marginTop || page.marginRight || page.marginBottom;
}

// Returns true as soon as any section holds a non-empty header or footer.
bool RichEditEngine::HasPageBands() const {
    for (const rtf::Section& s : rtf::documentSections(doc_)) {
        for (const QByteArray& band : s.headers)
            if (!band.isEmpty())
                return true;
        for (const QByteArray& band : s.footers)
            if (!band.isEmpty())
                return true;
    }
    return false;
}

bool RichEditEngine::DrawPageBands(DeviceContext* dc, const RECT& paper, const RECT& body,
                                   int32_t firstChar, int32_t pageNumber, int32_t pageCount) {
    if (!dc || !dc->painter())
        return false;
    const std::vector<rtf::Section> sections = rtf::documentSections(doc_);
    const model::CharPos at = clampPos(firstChar);
    size_t s = 0;
    // After this loop, s is the last section starting at or before the page's first character.
    while (s + 1 < sections.size() && sections[s + 1].start <= at)
        ++s;
    const rtf::Section& section = sections[s];
    // The page is a section's first page only when it begins exactly at the section start.
    const bool first = at == section.start;
    int32_t sectionPages = 0;
    // Page numbers and counts are worked out only when the caller gives none and pages have been
    // formatted; otherwise sectionPages stays 0.
    if ((pageNumber <= 0 || pageCount <= 0) && pages_) {
        // The page's number in its section's numbering and the page counts, from the pages as
        // last formatted: a section that starts again restarts the numbers on its first page.
        const std::vector<layout::PageRange> all =
            pages_->paginate(model::Twips(std::max(1, body.bottom - body.top)));
        int32_t number = 0;
        size_t previous = sections.size();
        std::vector<int32_t> perSection(sections.size(), 0);
        int32_t found = 0;
        for (const layout::PageRange& page : all) {
            size_t k = 0;
            while (k + 1 < sections.size() && sections[k + 1].start <= page.start)
                ++k;
            // The numbering restarts at pageStart only on entering a restarting section. With a
            // second section that restarts at 1 on the fourth page, five pages are numbered 1, 2,
            // 3, 1, 2.
            number =
                k != previous && sections[k].restartNumbers ? sections[k].pageStart : number + 1;
            previous = k;
            ++perSection[k];
            // Pages arrive in order, so found ends as the number of the last page starting at or
            // before at.
            if (page.start <= at)
                found = number;
        }
        if (pageNumber <= 0)
            pageNumber = found;
        if (pageCount <= 0)
            pageCount = int32_t(all.size());
        sectionPages = perSection[s];
    }
    // Number 0 counts as even when the band is chosen.
    const bool even = pageNumber % 2 == 0;
    const bool facing = rtf::facingPages(doc_);
    const QByteArray& header = rtf::pageBand(section, false, first, even, facing);
    const QByteArray& footer = rtf::pageBand(section, true, first, even, facing);
    if (header.isEmpty() && footer.isEmpty())
        return false;
    rtf::PageFields fields;
    fields.page = pageNumber;
    // The total is never reported as smaller than the current page number.
    fields.pages = std::max(pageNumber, pageCount);
    // Without a count for the section, the whole document's count stands in.
    fields.sectionPages = sectionPages > 0 ? sectionPages : fields.pages;
    fields.numberFormat = section.numberFormat;
    fields.date = QDate::currentDate();
    if (!measurer_)
        measurer_ = std::make_unique<layout::QtTextMeasurer>();
    pages::PageBands bands(doc_, *measurer_);
    const int32_t width = std::max(1, body.right - body.left);
    // Twips become device pixels at dpi / 1440 per twip.
    const qreal sx = dc->dpiX() / 1440.0;
    const qreal sy = dc->dpiY() / 1440.0;
    // The bands go in the margins the page leaves; one that would run into the text is left
    // out rather than drawn over it.
    bool drawn = false;
    if (!header.isEmpty()) {
        // The header is drawn headerY below the paper top, and only if its bottom stays above the
        // body. With top 0, headerY 720 and height 300, it ends at 1020, which fits a body
        // starting at 1440.
        const int32_t top = paper.top + section.headerY;
        if (top + bands.height(header, width, fields) <= body.top) {
            bands.draw(*dc->painter(), header, width, fields, QPointF(body.left * sx, top * sy),
                       sx);
            drawn = true;
        }
    }
    if (!footer.isEmpty()) {
        // The footer's bottom sits footerY above the paper's bottom, and it is drawn only if its
        // top is below the body.
        const int32_t top = paper.bottom - section.footerY - bands.height(footer, width, fields);
        if (top >= body.bottom) {
            bands.draw(*dc->painter(), footer, width, fields, QPointF(body.left * sx, top * sy),
                       sx);
            drawn = true;
        }
    }
    // The result is true only when at least one band was actually drawn.
    return drawn;
}

} // namespace richedit
