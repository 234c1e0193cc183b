/*
 * PageComposer turns a document into a list of pages and draws them. plan walks the text one page
 * at a time: it picks the section the page starts in, adds a blank page when a section must start
 * on an odd or even page, and places the header and footer bands with placeBands. It lets
 * Footnotes shrink the body until the page's notes fit, then fills the body with fillBody, which
 * stacks regions from fillColumns and balances them when a continuous section follows. pages()
 * plans once, and may swap in a renumbered copy of the document; drawPage paints from that plan.
 * body() keeps one formatter per column width, and numberNotesByPage rebuilds that cache together
 * with notes_, shapes_ and sections_.
 */
#include "engine/pages/PageComposer.h"

#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfWriter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace richedit::pages {

using model::CharPos;
using model::Twips;

namespace {

// Room a header or footer may take at most: it never pushes the body off the page.
constexpr int32_t kLeastBody = 720;
// The rule between columns: half a point.
constexpr int32_t kRuleWidth = 10;

// Page numbers can start from a section's own first number; -3 % 2 is -1, not 0, so negative odd
// numbers still count as odd.
bool isEven(int32_t n) {
    return n % 2 == 0;
}

} // namespace

// Only the sections and the facing-pages setting are read here; no layout happens until pages() is
// first called.
PageComposer::PageComposer(const model::Document& doc, layout::TextMeasurer& measurer,
                           Resolve resolve, QDate date)
    : doc_(&doc), measurer_(measurer), resolve_(std::move(resolve)), date_(date),
      bands_(doc, measurer), shapes_(std::make_unique<PageShapes>(doc, measurer)),
      notes_(std::make_unique<Footnotes>(doc, measurer)) {
    sections_ = rtf::documentSections(doc);
    facing_ = rtf::facingPages(doc);
}

PageComposer::~PageComposer() = default;

// Formatters are made the first time a width is asked for and stay in the map, so the returned
// reference lasts until numberNotesByPage clears bodies_.
layout::PageFormatter& PageComposer::body(int32_t width) {
    std::unique_ptr<layout::PageFormatter>& f = bodies_[width];
    if (!f)
        f = std::make_unique<layout::PageFormatter>(*doc_, measurer_, Twips(width));
    return *f;
}

// sectionPages_ is only filled at the end of plan, so while pages are still being planned a
// section's page count falls back to 1, and pages counts only the pages already planned.
rtf::PageFields PageComposer::fieldsOf(const ComposedPage& page) const {
    rtf::PageFields f;
    f.page = page.number;
    f.pages = int32_t(pages_.size());
    f.sectionPages =
        size_t(page.section) < sectionPages_.size() ? sectionPages_[size_t(page.section)] : 1;
    f.numberFormat = sections_[size_t(page.section)].numberFormat;
    f.date = date_;
    return f;
}

// With sections starting at 0, 500 and 900, sectionLimit(0) is 500 and sectionLimit(2) is
// kNoLimit.
model::CharPos PageComposer::sectionLimit(int32_t s) const {
    return size_t(s) + 1 < sections_.size() ? sections_[size_t(s) + 1].start
                                            : layout::PageFormatter::kNoLimit;
}

void PageComposer::placeBands(ComposedPage& page, const rtf::Section& sec) {
    const PageGeometry& g = page.geometry;
    const bool even = isEven(page.number);
    page.header = rtf::pageBand(sec, false, page.firstOfSection, even, facing_);
    page.footer = rtf::pageBand(sec, true, page.firstOfSection, even, facing_);
    // The width between the side margins, at least 1 twip even when the margins cross.
    const int32_t width = std::max(1, g.width - g.left - g.right);
    rtf::PageFields fields = fieldsOf(page);
    // This page is not in pages_ yet, so the +1 counts it when the band's height is measured.
    fields.pages = std::max<int32_t>(int32_t(pages_.size()) + 1, 1);
    page.bodyTop = g.top;
    page.bodyBottom = g.height - g.bottom;
    // Example: a 900-twip header at headerY 720 gives a bodyTop of max(1440, 1620) = 1620; a
    // header that ends above the top margin leaves the margin in place.
    if (!page.header.isEmpty())
        page.bodyTop = std::max(g.top, sec.headerY + bands_.height(page.header, width, fields));
    if (!page.footer.isEmpty())
        page.bodyBottom =
            std::min(g.height - g.bottom,
                     g.height - sec.footerY - bands_.height(page.footer, width, fields));
    // With a 1440 top margin and 1440 bottom margin on 15840 paper, the fallback body is 1440 to
    // 14400; the max keeps at least 720 twips even when the margins themselves leave less.
    if (page.bodyBottom - page.bodyTop < kLeastBody) {
        // Bands that leave the body no room give way to the margins.
        page.bodyTop = g.top;
        page.bodyBottom = std::max(g.top + kLeastBody, g.height - g.bottom);
    }
}

// Each column is formatted from where the one before it stopped, up to the section limit. Columns
// that get no text are still pushed with start == next and used 0, so region.columns always has
// one entry per column box.
ComposedRegion PageComposer::fillColumns(int32_t s, CharPos at, int32_t top, int32_t width,
                                         int32_t height) {
    ComposedRegion region;
    region.section = region.lastSection = s;
    region.top = top;
    region.height = height;
    const CharPos end = doc_->end();
    const std::vector<rtf::ColumnBox> boxes = rtf::sectionColumns(sections_[size_t(s)], width);
    bool pageBreak = false;
    for (const rtf::ColumnBox& box : boxes) {
        int32_t& cs = region.lastSection;
        // A section that starts in a new column takes the next one, when it has the same
        // columns as the section before it.
        if (at < end && at >= sectionLimit(cs) &&
            sections_[size_t(cs) + 1].breakKind == rtf::Section::NewColumn &&
            rtf::sectionColumns(sections_[size_t(cs) + 1], width) == boxes)
            ++cs;
        const CharPos limit = sectionLimit(cs);
        ComposedColumn column{box.x, box.width, at, at, 0, cs};
        if (!pageBreak && at < limit && at < end) {
            const layout::PageRange range = body(box.width).formatPage(at, Twips(height), limit);
            // The max keeps a column from ever moving backwards, even if the formatter reports a
            // next before at.
            column.next = std::max(range.next, at);
            column.used = range.used.v + range.headerHeight.v;
            at = column.next;
            // A paragraph that starts a page leaves the page's other columns empty.
            if (at < end && at < limit) {
                const model::ParaIndex p = doc_->paragraphAt(at);
                // Once set, pageBreak leaves every remaining column of this region empty, and
                // fillBody then ends the page.
                pageBreak =
                    doc_->paragraphStart(p) == at &&
                    (doc_->paraFormats()[doc_->paraFormatId(p)].effects & PFE_PAGEBREAKBEFORE);
            }
        }
        region.used = std::max(region.used, column.used);
        region.columns.push_back(column);
    }
    return region;
}

// This is a binary search. short_ is a height assumed too short, and fits is a height known to
// reach the limit; full already reached it, because fillBody only balances a region whose section
// has ended. For a full height of 9000 the first try is 4500, and the search stops when the two
// differ by a twip, after about 14 refills. If no lower height reaches the limit, full is returned
// unchanged.
ComposedRegion PageComposer::balance(const ComposedRegion& full, int32_t width) {
    // The least height at which the columns still reach the section's end, to a twip: a
    // lower height pushes text past the last column.
    const CharPos limit = std::min(sectionLimit(full.lastSection), doc_->end());
    const CharPos from = full.columns.front().start;
    ComposedRegion best = full;
    int32_t fits = full.height;
    int32_t short_ = 0;
    while (fits - short_ > 1) {
        const int32_t mid = short_ + (fits - short_) / 2;
        ComposedRegion r = fillColumns(full.section, from, full.top, width, mid);
        if (r.columns.back().next >= limit) {
            fits = mid;
            best = std::move(r);
        } else {
            short_ = mid;
        }
    }
    return best;
}

// The result is 0 when next is at the document's end, in the first paragraph, or in the middle of
// a paragraph: only a paragraph boundary gets paragraph spacing.
int32_t PageComposer::spaceBetween(const ComposedRegion& above, CharPos next, int32_t belowWidth) {
    if (next >= doc_->end())
        return 0;
    const model::ParaIndex p = doc_->paragraphAt(next);
    if (p.v == 0 || doc_->paragraphStart(p) != next)
        return 0;
    // The column that holds the region's last paragraph: the last one with text.
    int32_t aboveWidth = above.columns.front().width;
    // The paragraph before next was laid out at the width of the last column that holds text, so
    // its spacing is read from that formatter.
    for (const ComposedColumn& c : above.columns)
        if (c.next > c.start)
            aboveWidth = c.width;
    const layout::DocumentLayout& a = body(aboveWidth).layout();
    const layout::DocumentLayout& b = body(belowWidth).layout();
    const model::ParaIndex last(p.v - 1);
    if (a.tableOf(last) || b.tableOf(p))
        return 0; // rows keep their own spacing
    const layout::ParagraphLayout& lastLayout = a.paragraphLayout(last);
    const layout::LineBox& lastLine = lastLayout.line(lastLayout.lineCount() - 1);
    // The space after is the paragraph's height below its last line, and the space before is the
    // top of the next paragraph's first line. The two are added, not overlapped: 240 after and 120
    // before give 360.
    const int32_t after = lastLayout.height().v - lastLine.top.v - lastLine.height.v;
    const int32_t before = b.paragraphLayout(p).line(0).top.v;
    return std::max(0, after + before);
}

// y is the offset below the body's top at which the next region starts; room is the body's height.
CharPos PageComposer::fillBody(ComposedPage& page, int32_t s, CharPos at) {
    const PageGeometry& g = page.geometry;
    const int32_t width = std::max(1, g.width - g.left - g.right);
    const int32_t room = page.bodyBottom - page.bodyTop;
    const CharPos end = doc_->end();
    int32_t y = 0;
    while (true) {
        ComposedRegion region = fillColumns(s, at, y, width, room - y);
        const ComposedColumn& first = region.columns.front();
        // Below other text, a section whose first line does not fit goes to the next page.
        if (!page.regions.empty() && (first.next <= at || first.used > room - y))
            break;
        s = region.lastSection;
        const CharPos limit = sectionLimit(s);
        const CharPos after = region.columns.back().next;
        // The section has ended on this page, but the document has not.
        const bool ended = after >= limit && after < end;
        const bool goesOn = ended && sections_[size_t(s) + 1].breakKind == rtf::Section::Continuous;
        // Only multi-column sections are balanced; a single column gains nothing from a lower
        // height.
        if (goesOn && region.columns.size() > 1)
            region = balance(region, width);
        at = region.columns.back().next;
        y += region.used;
        if (goesOn)
            y += spaceBetween(region, at,
                              rtf::sectionColumns(sections_[size_t(s) + 1], width).front().width);
        page.regions.push_back(std::move(region));
        // Stacking stops at a page or column break, or once the regions use up the room. Otherwise
        // the loop goes on with the continuous section that follows.
        if (!goesOn || y >= room)
            break;
        ++s;
    }
    return at;
}

void PageComposer::plan() {
    planned_ = true;
    pages_.clear();
    // The notes are restarted because plan can run again, after numberNotesByPage re-reads the
    // document.
    notes_->restart();
    const CharPos end = doc_->end();
    CharPos at(0);
    int32_t section = -1;
    int32_t number = 0;
    while (true) {
        // The section the page starts in.
        int32_t s = section < 0 ? 0 : section;
        // A section whose endnotes still wait to print keeps the page, even when the text has
        // reached the next section.
        while (size_t(s) + 1 < sections_.size() && sections_[size_t(s) + 1].start <= at &&
               !notes_->endnotesWaiting()) // a section's endnotes end it
            ++s;
        const rtf::Section& sec = sections_[size_t(s)];
        ComposedPage page;
        page.section = s;
        page.firstOfSection = s != section;
        page.geometry = resolve_(sec.page);
        if (page.firstOfSection) {
            // The page number either restarts at the section's first number or goes on from the
            // last page.
            number = sec.restartNumbers ? sec.pageStart : number + 1;
            const bool wantOdd = sec.breakKind == rtf::Section::OddPage;
            const bool wantEven = sec.breakKind == rtf::Section::EvenPage;
            // Example: a section that restarts at 2 and must start on an odd page gets a blank
            // page numbered 2 and starts at 3. The very first page never gets a blank page before
            // it.
            if (!pages_.empty() && ((wantOdd && isEven(number)) || (wantEven && !isEven(number)))) {
                // A page left empty, so that the section starts where it asks to.
                ComposedPage blank = page;
                blank.blank = true;
                // The blank page counts as a page of the section before, in sectionPages_ and for
                // its bands.
                blank.section = std::max(0, s - 1);
                blank.firstOfSection = false;
                blank.number = number;
                blank.start = blank.next = at;
                pages_.push_back(blank);
                ++number;
            }
        } else {
            ++number;
        }
        page.number = number;
        page.start = at;
        placeBands(page, sec);
        bool notesOnly = false;
        if (!notes_->empty()) {
            // The footnotes of the body's marks take their room from the body's foot: the body
            // is filled in less room until they fit.
            const PageGeometry& g = page.geometry;
            const int32_t width = std::max(1, g.width - g.left - g.right);
            // fill lays the body out in a trial page `room` twips tall and reports how far the
            // text got and how low its regions reach. fitPage calls it with smaller rooms until
            // the page's notes fit below the body, and it writes the chosen notes to page.notes.
            const auto fill = [&](int32_t room) {
                ComposedPage trial;
                trial.geometry = g;
                trial.bodyTop = page.bodyTop;
                trial.bodyBottom = page.bodyTop + room;
                layout::PageRange range;
                range.start = at;
                range.next = fillBody(trial, s, at);
                int32_t used = 0;
                for (const ComposedRegion& r : trial.regions)
                    used = std::max(used, r.top + r.used);
                range.used = Twips(used);
                return range;
            };
            const layout::PageRange fitted =
                notes_->fitPage(fill, at, page.bodyTop, page.bodyBottom, width, page.notes);
            // No body text fits, but notes do.
            notesOnly = fitted.next <= at && !page.notes.empty();
        }
        if (notesOnly) {
            // A page of notes that go on past the text (or its section): no body.
            ComposedRegion none;
            none.section = none.lastSection = s;
            // A placeholder region with one empty column, so that page.regions.back() below always
            // has a region to read.
            none.columns.push_back({0, 1, at, at, 0, s});
            page.regions.push_back(std::move(none));
            page.next = at;
        } else {
            page.next = fillBody(page, s, at);
        }
        section = page.regions.back().lastSection;
        const CharPos next = page.next;
        // The text is done at the document's end, or when a page made no progress and placed no
        // notes; the second case stops a loop that would never end.
        const bool textDone = next >= end || (next <= at && page.notes.empty());
        pages_.push_back(std::move(page));
        if (textDone && !notes_->pending())
            break;
        // Notes that go on past the text's end have pages of their own.
        at = textDone ? std::max(next, end + 1) : next;
    }
    // Pages are counted by their own section, which gives blank pages to the section before.
    sectionPages_.assign(sections_.size(), 0);
    for (const ComposedPage& p : pages_)
        ++sectionPages_[size_t(p.section)];
}

const std::vector<ComposedPage>& PageComposer::pages() {
    if (!planned_) {
        plan();
        // Renumbering happens right after the first plan because it needs the page starts, and it
        // may plan again.
        if (notes_->restartsEachPage())
            numberNotesByPage();
    }
    return pages_;
}

void PageComposer::numberNotesByPage() {
    rtf::BufferSink written;
    // The document is written out once; each round reads these same bytes again with new numbers.
    // If writing fails, the marks keep the numbers they were read with.
    if (!rtf::writeRtf(*doc_, CharPos(0), doc_->end(), written))
        return;
    // The text numbers its marks in one run to begin with.
    std::vector<int32_t> shown = notes_->numbersByPage({});
    // A mark's number changes the length of its line and so perhaps the page it falls on: a
    // few rounds settle that, and the last one stands when they do not.
    for (int round = 0; round < 4; ++round) {
        std::vector<CharPos> starts;
        for (const ComposedPage& p : pages_)
            starts.push_back(p.start);
        // These are the numbers each mark should show for the current page starts; when they match
        // what is shown, the layout has settled.
        std::vector<int32_t> wanted = notes_->numbersByPage(starts);
        if (wanted == shown)
            return;
        auto copy = std::make_unique<model::Document>();
        rtf::ReadOptions options;
        options.footnoteNumbers = wanted;
        rtf::BufferSource source(written.bytes);
        rtf::readRtf(source, *copy, options);
        // The formatters, notes and shapes all refer to the current document, so they are
        // destroyed before renumbered_ replaces the copy they may point into.
        bodies_.clear();
        notes_.reset();
        shapes_.reset();
        renumbered_ = std::move(copy);
        doc_ = renumbered_.get();
        notes_ = std::make_unique<Footnotes>(*doc_, measurer_);
        shapes_ = std::make_unique<PageShapes>(*doc_, measurer_);
        sections_ = rtf::documentSections(*doc_);
        shown = std::move(wanted);
        plan();
    }
}

void PageComposer::drawRegion(QPainter& painter, const ComposedRegion& region, QPointF origin,
                              qreal scale) {
    // Empty columns are skipped. Each column is drawn at the region's filled height and stops at
    // its own section's limit.
    for (const ComposedColumn& c : region.columns)
        if (c.next > c.start)
            body(c.width).drawPage(painter, c.start, Twips(region.height),
                                   origin + QPointF(c.x * scale, region.top * scale), scale, {},
                                   sectionLimit(c.section));
    if (!sections_[size_t(region.section)].lineBetween || region.columns.size() < 2)
        return;
    // A rule down the middle of each space between columns, as tall as the longest column.
    std::vector<ComposedColumn> byX = region.columns;
    // The columns are sorted by x because in a right-to-left section the fill order runs from the
    // right.
    std::sort(byX.begin(), byX.end(),
              [](const ComposedColumn& a, const ComposedColumn& b) { return a.x < b.x; });
    painter.save();
    painter.setPen(QPen(Qt::black, kRuleWidth * scale));
    for (size_t i = 1; i < byX.size(); ++i) {
        // Example: columns at 0 with width 4000 and at 4720 give a rule at (0 + 4000 + 4720) / 2 =
        // 4360, halfway across the gap.
        const qreal x = (byX[i - 1].x + byX[i - 1].width + byX[i].x) / 2.0;
        painter.drawLine(origin + QPointF(x * scale, region.top * scale),
                         origin + QPointF(x * scale, (region.top + region.used) * scale));
    }
    painter.restore();
}

void PageComposer::drawNotes(QPainter& painter, const ComposedPage& page, QPointF origin,
                             qreal scale) {
    const PageGeometry& g = page.geometry;
    const int32_t width = std::max(1, g.width - g.left - g.right);
    // Each note area is drawn at the left margin and across the full text width.
    for (const NoteArea& area : page.notes)
        notes_->draw(painter, area, g.left, width, origin, scale);
}

void PageComposer::drawPage(QPainter& painter, int index, QPointF origin, qreal scale) {
    // Calling pages() makes sure the plan exists before any page is read.
    pages();
    if (index < 0 || size_t(index) >= pages_.size())
        return;
    const ComposedPage& page = pages_[size_t(index)];
    if (page.blank)
        return;
    const PageGeometry& g = page.geometry;
    const rtf::Section& sec = sections_[size_t(page.section)];
    const int32_t width = std::max(1, g.width - g.left - g.right);
    const auto at = [&](int32_t x, int32_t y) {
        return QPointF(origin.x() + x * scale, origin.y() + y * scale);
    };
    const rtf::PageFields fields = fieldsOf(page);
    // This uses the same formula placeBands used, so the footer is drawn where its height was
    // allowed for.
    const int32_t footerTop =
        page.footer.isEmpty() ? 0
                              : g.height - sec.footerY - bands_.height(page.footer, width, fields);
    // The shapes of the header and footer (a letterhead's logo, a watermark), placed on the
    // paper like the body's.
    ShapePage paper;
    paper.paperWidth = g.width;
    paper.paperHeight = g.height;
    paper.marginLeft = g.left;
    paper.marginTop = g.top;
    const auto bandShapes = [&](bool behindText) {
        if (!page.header.isEmpty())
            bands_.drawShapes(painter, page.header, width, fields, paper, sec.headerY, behindText,
                              origin, scale);
        if (!page.footer.isEmpty())
            bands_.drawShapes(painter, page.footer, width, fields, paper, footerTop, behindText,
                              origin, scale);
    };
    // Paint order sets what covers what: band shapes behind the text, then the bands, then the
    // body with its own shapes behind and in front, then the notes, then the band shapes in front.
    bandShapes(true);
    if (!page.header.isEmpty())
        bands_.draw(painter, page.header, width, fields, at(g.left, sec.headerY), scale);
    if (!page.footer.isEmpty())
        bands_.draw(painter, page.footer, width, fields, at(g.left, footerTop), scale);
    if (shapes_->empty()) {
        for (const ComposedRegion& region : page.regions)
            drawRegion(painter, region, at(g.left, page.bodyTop), scale);
    } else {
        // Shapes anchored to a column or paragraph stand from the left of the column holding
        // their anchor and below the top of its paragraph there.
        ShapePage place = paper;
        place.start = page.start;
        place.next = page.next;
        place.anchorAt = [&](CharPos c) {
            for (const ComposedRegion& region : page.regions)
                for (const ComposedColumn& column : region.columns) {
                    if (c < column.start || c >= column.next)
                        continue;
                    layout::PageFormatter& text = body(column.width);
                    // The column is formatted again so that range.top gives the offset of its
                    // first line in the whole layout. A paragraph that began on an earlier page
                    // has a top above that offset, so it is clamped to the column's top.
                    const layout::PageRange range = text.formatPage(
                        column.start, Twips(region.height), sectionLimit(column.section));
                    const Twips top = text.layout().paragraphTop(doc_->paragraphAt(c));
                    return QPoint(g.left + column.x,
                                  page.bodyTop + region.top + std::max(0, top.v - range.top.v));
                }
            // An anchor that falls in no column of this page stands at the body's top left.
            return QPoint(g.left, page.bodyTop);
        };
        shapes_->draw(painter, place, true, fields, origin, scale);
        for (const ComposedRegion& region : page.regions)
            drawRegion(painter, region, at(g.left, page.bodyTop), scale);
        shapes_->draw(painter, place, false, fields, origin, scale);
    }
    drawNotes(painter, page, origin, scale);
    bandShapes(false);
}

} // namespace richedit::pages
