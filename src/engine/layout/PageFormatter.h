#pragma once

#include "engine/layout/DocumentLayout.h"
#include "engine/layout/Painter.h"

#include <QPointF>

#include <climits>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace richedit::layout {

// What one page holds.
struct PageRange {
    model::CharPos start{0}; // first character of the page's first line
    model::CharPos next{0};  // first character that did not fit
    Twips top;               // the page's first line, from the layout's top
    Twips used;              // height the page's lines take
    int32_t lines = 0;       // lines on the page
    // Header rows of a table that the page starts inside, repeated above its lines.
    model::CharPos headerStart{0};
    model::CharPos headerEnd{0};
    Twips headerHeight;
    // The page holds a part of a table row taller than a page, cut at one height across all
    // its cells: the row's lines whose bottoms lie in (rowFrom, rowTo], twips from the layout's
    // top, each cell's text going on where it was cut. The paragraphs after the row follow its
    // last part on the same page.
    bool partialRow = false;
    Twips rowFrom;
    Twips rowTo;
    model::CharPos rowStart{0}; // the row's first character
    model::CharPos rowEnd{0};   // the first character after the row
};

// Formats a document for pages: the layout at the page's width, asked page by page "from here,
// how much fits, and where does the next page start". Pages break between lines and between
// table rows; a line taller than a page goes on a page of its own, so a loop over pages always
// ends. A row taller than a page is cut at one height across all its cells, page after page, as
// many of each cell's lines on a page as fit whole. A page that starts inside a table below its
// header rows shows them again first. A paragraph that asks for a page break before it starts a
// page, and so does the first paragraph of a section that starts on a new page (every break kind
// but continuous). Where a break would split a paragraph kept together, the paragraph moves to
// the next page whole unless it is taller than a page; where it would part a paragraph kept with
// the next from the next's first line, the kept paragraph moves along (and those kept with it
// before it). A move never leaves a page without a line. Everything is in twips, so the pages
// are the same for every target device.
class PageFormatter {
public:
    PageFormatter(const model::Document& doc, TextMeasurer& measurer, Twips pageWidth);

    void setPageWidth(Twips width) {
        layout_.setWidth(width);
        rowCuts_.clear();
    }
    Twips pageWidth() const { return layout_.width(); }
    const DocumentLayout& layout() const { return layout_; }

    // No limit: a page may hold lines up to the end of the text.
    static constexpr model::CharPos kNoLimit{INT32_MAX};

    // The page from start holding as many lines as fit in pageHeight. From the last page (or
    // past it) the answer's next is at or past the text's length. A page ends after a line that
    // ends with a column break, and before the paragraph that starts at or after `limit` (the
    // end of a section laid out in columns of its own).
    PageRange formatPage(model::CharPos start, Twips pageHeight,
                         model::CharPos limit = kNoLimit) const;

    // Formats the page and draws it with its top left at origin (device units), scale device
    // units per twip.
    PageRange drawPage(QPainter& painter, model::CharPos start, Twips pageHeight, QPointF origin,
                       qreal scale, const PaintOptions& look = {}, model::CharPos limit = kNoLimit);

    // The starts of every page of the document.
    std::vector<PageRange> paginate(Twips pageHeight) const;

private:
    // The page ending before `line` of the last paragraph in `before` (the page as it stood
    // before each paragraph that begins on it), with the break moved back for the paragraphs
    // kept together or with the next.
    void headerRows(model::ParaIndex p, PageRange& page, Twips pageHeight) const;
    // Rows taller than a page, cut across their cells. Their lines from the rows' top:
    struct RowLine {
        model::CharPos start;
        int32_t top = 0, bottom = 0;
    };
    std::vector<RowLine> rowLines(const TableLayout& t) const;
    // One part: the lines with bottoms in (cut before, cut] shown from `from`; showHead makes
    // room for the part's first line however tall.
    struct RowCut {
        model::CharPos head{0}; // its first character
        model::CharPos next{0}; // the next part's first character, or the rows' end
        int32_t from = 0, cut = 0, bottom = 0, lines = 0;
    };
    static RowCut cutRow(const std::vector<RowLine>& lines, int32_t cutBefore,
                         std::optional<int32_t> windowTop, int32_t room, model::CharPos rowEnd,
                         bool showHead);
    // The part after `cutBefore` (-1 for the first) on a page that holds `page` already, `top`
    // being the layout's y at its top; the page of the last part goes on after the rows.
    PageRange rowPart(const TableLayout& t, PageRange page, int32_t cutBefore, qreal top,
                      Twips pageHeight, model::CharPos limit) const;
    // The part that holds the character at `at`.
    PageRange rowPartAt(const TableLayout& t, model::CharPos at, Twips pageHeight,
                        model::CharPos limit) const;
    // The page filled from line li of paragraph p on, `top` being the layout's y at its top.
    PageRange fillPage(PageRange page, model::ParaIndex p, int32_t li, qreal top, Twips pageHeight,
                       model::CharPos limit) const;
    PageRange keptPage(const PageRange& page,
                       const std::vector<std::pair<model::ParaIndex, PageRange>>& before,
                       int32_t line, Twips pageHeight) const;

    const model::Document& doc_;
    DocumentLayout layout_;
    std::unique_ptr<Painter> painter_; // made by the first page drawn, keeps its fonts
    // Where the parts of rows taller than a page were cut on the pages formatted last, so that
    // the page after a part goes on from its cut.
    struct RowCutAt {
        model::CharPos next;
        int32_t cut = 0;
        int32_t pageHeight = 0;
    };
    mutable std::vector<RowCutAt> rowCuts_;
};

} // namespace richedit::layout
