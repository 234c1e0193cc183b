#pragma once

#include "engine/layout/PageFormatter.h"
#include "engine/layout/TextMeasurer.h"
#include "engine/model/Document.h"
#include "engine/pages/Footnotes.h"
#include "engine/pages/PageBands.h"
#include "engine/pages/PageShapes.h"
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

// One column of a region: where it stands in the body and the text it holds.
struct ComposedColumn {
    int32_t x = 0; // twips from the body's left
    int32_t width = 0;
    model::CharPos start{0};
    model::CharPos next{0}; // the first character after it; start when it holds nothing
    int32_t used = 0;       // the height its lines take
    int32_t section = 0;    // the section its text belongs to
};

// A band of a page's body laid out in one section's columns: the page's body is a stack of
// them, one below the other, when a section goes on on the same page as the one before it.
struct ComposedRegion {
    int32_t section = 0;     // the section of its first column
    int32_t lastSection = 0; // of its last: a section may start in the next column (\sbkcol)
    int32_t top = 0;         // twips below the body's top
    int32_t height = 0;      // the height its columns were filled to: less than the room left when
                             // they were balanced at their section's end
    int32_t used = 0;        // the height of its tallest column's lines
    std::vector<ComposedColumn> columns; // in the order the text fills them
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
    std::vector<ComposedRegion> regions; // the body, top to bottom
    // The footnotes at the page's foot and the endnotes after the text's end; the body's
    // bottom is above them.
    std::vector<NoteArea> notes;
};

// Lays a document out on pages as its sections define them: each section on its own paper with
// its margins, starting on a new, odd or even page, with its headers and footers (the first
// page's, the left and right pages') in the bands at their distances from the page's edges,
// the body moved down when a header reaches below the top margin (and up for a footer), and
// the page fields of the bands showing each page's number, the number of pages and the date.
// A section in columns fills them one after the other at the column's width (from the right in
// a right-to-left section), a column break moving on to the next, with a rule between them when
// the section asks for one; a section that goes on on the same page (a continuous break) starts
// a new band of columns below the last, and the columns of a section that such a section
// follows are balanced: filled to the least height that holds the section's rest. The
// footnotes of each page go at its foot, taking their room from the body, with the endnotes
// after the text. A document without sections is one section with the document's page.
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
    // Sets the page's bands and the body's top and bottom between them.
    void placeBands(ComposedPage& page, const rtf::Section& sec);
    // Lays the body from `at` as a stack of regions; returns where the next page starts.
    model::CharPos fillBody(ComposedPage& page, int32_t s, model::CharPos at);
    // Section s's columns filled from `at`, each to `height`, `top` below the body's top.
    ComposedRegion fillColumns(int32_t s, model::CharPos at, int32_t top, int32_t width,
                               int32_t height);
    // The columns refilled to the least height that holds the rest of their section.
    ComposedRegion balance(const ComposedRegion& full, int32_t width);
    // The space between a region and the section below it that starts at `next`: the space
    // after the region's last paragraph and before the next one's, as between paragraphs.
    int32_t spaceBetween(const ComposedRegion& above, model::CharPos next, int32_t belowWidth);
    // Where section s's text ends: the next section's first character, or no limit.
    model::CharPos sectionLimit(int32_t s) const;
    void drawRegion(QPainter& painter, const ComposedRegion& region, QPointF origin, qreal scale);
    // Reads the document again with each page's footnotes numbered from the page's first and
    // lays it out again, until the pages and their numbers agree.
    void numberNotesByPage();
    void drawNotes(QPainter& painter, const ComposedPage& page, QPointF origin, qreal scale);

    const model::Document* doc_;
    std::unique_ptr<model::Document> renumbered_; // the document numbered page by page
    layout::TextMeasurer& measurer_;
    Resolve resolve_;
    QDate date_;
    std::vector<rtf::Section> sections_;
    bool facing_ = false;
    std::vector<ComposedPage> pages_;
    bool planned_ = false;
    std::vector<int32_t> sectionPages_;
    // One formatter per column width, so that sections and columns of different widths keep
    // their layouts.
    std::map<int32_t, std::unique_ptr<layout::PageFormatter>> bodies_;
    PageBands bands_;
    std::unique_ptr<PageShapes> shapes_;
    std::unique_ptr<Footnotes> notes_;
};

} // namespace richedit::pages
