#pragma once

#include "engine/layout/PageFormatter.h"
#include "engine/layout/TextMeasurer.h"
#include "engine/model/Document.h"
#include "engine/pages/Footnotes.h"
#include "engine/pages/PageBands.h"
#include "engine/rtf/RtfSections.h"

#include <QDate>
#include <QHash>
#include <QPointF>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;

namespace richedit::pages {

// A page's paper and margins, in twips.
struct PageGeometry {
    int32_t width = 12240;
    int32_t height = 15840;
    int32_t left = 1440;
    int32_t right = 1440;
    int32_t top = 1440;
    int32_t bottom = 1440;
    friend bool operator==(const PageGeometry&, const PageGeometry&) = default;
};

// One page of a document as its sections lay it out.
struct ComposedPage {
    int32_t section = 0;
    bool blank = false; // left empty so that the next section starts on an odd or even page
    bool firstOfSection = false;
    int32_t number = 1; // in its section's page numbering
    model::CharPos start{0};
    model::CharPos next{0};
    PageGeometry geometry;
    int32_t bodyTop = 0; // twips from the page's top: below the margin, or below a taller header
    int32_t bodyBottom = 0;
    QByteArray header; // the page's header and footer groups, empty for none
    QByteArray footer;
    // The footnotes at the page's foot and the endnotes after the text's end; the body's
    // bottom is above them.
    std::vector<NoteArea> notes;
};

// Lays a document out on pages as its sections define them: each section on its own paper with
// its margins, starting on a new, odd or even page, with its headers and footers (the first
// page's, the left and right pages') in the bands at their distances from the page's edges,
// the body moved down when a header reaches below the top margin (and up for a footer), and
// the page fields of the bands showing each page's number, the number of pages and the date,
// and the footnotes of each page at its foot with the endnotes after the text. A document without
// sections is one section with the document's page.
class PageComposer {
public:
    // `resolve` turns a section's page settings into the geometry to use (the caller's
    // defaults for what the document leaves out, or its own page when asked to).
    using Resolve = std::function<PageGeometry(const rtf::PageSettings&)>;
    PageComposer(const model::Document& doc, layout::TextMeasurer& measurer, Resolve resolve,
                 QDate date = QDate::currentDate());
    ~PageComposer();

    const std::vector<ComposedPage>& pages();
    const std::vector<rtf::Section>& sections() const { return sections_; }
    // The document the pages lay out, whose positions the pages give: the caller's, or a copy
    // of it with its footnote marks numbered again from each page's first when it asks so.
    const model::Document& document() const { return *doc_; }

    // Draws page `index`: its header, body and footer, the page's top left at `origin` (device
    // units), `scale` device units per twip.
    void drawPage(QPainter& painter, int index, QPointF origin, qreal scale);

private:
    layout::PageFormatter& body(int32_t width);
    rtf::PageFields fieldsOf(const ComposedPage& page) const;
    void plan();
    // Reads the document again with each page's footnotes numbered from the page's first and
    // lays it out again, until the pages and their numbers agree.
    void numberNotesByPage();

    const model::Document* doc_;
    std::unique_ptr<model::Document> renumbered_;
    layout::TextMeasurer& measurer_;
    Resolve resolve_;
    QDate date_;
    std::vector<rtf::Section> sections_;
    bool facing_ = false;
    std::vector<ComposedPage> pages_;
    bool planned_ = false;
    std::vector<int32_t> sectionPages_;
    // One formatter per body width, so that sections of different widths keep their layouts.
    std::map<int32_t, std::unique_ptr<layout::PageFormatter>> bodies_;
    PageBands bands_;
    std::unique_ptr<Footnotes> notes_;
};

} // namespace richedit::pages
