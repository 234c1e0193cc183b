#include "engine/layout/PageFormatter.h"

#include <QPainter>

#include <algorithm>

namespace richedit::layout {

using model::CharPos;
using model::ParaIndex;

PageFormatter::PageFormatter(const model::Document& doc, TextMeasurer& measurer, Twips pageWidth)
    : doc_(doc), layout_(doc, measurer, pageWidth) {}

namespace {

const model::ParaFormat& formatOf(const model::Document& doc, ParaIndex p) {
    return doc.paraFormats()[doc.paraFormatId(p)];
}

// The height of a paragraph's lines, the space around them left out.
qreal linesHeight(const ParagraphLayout& pl) {
    const LineBox& last = pl.line(pl.lineCount() - 1);
    return last.top.v + last.height.v - pl.line(0).top.v;
}

// Whether paragraph p opens a section that starts on a new page: the paragraph before ends a
// section (its mark holds the break), and the next section does not go on on the same page.
bool opensPage(const model::Document& doc, ParaIndex p) {
    if (p.v <= 0)
        return false;
    const model::Paragraph& before = doc.paragraph(ParaIndex(p.v - 1));
    for (const model::KeptAt& k : before.kept)
        if (k.item->kind == model::KeptItem::SectionBreak)
            return !k.item->content.rtf.contains("\\sbknone");
    return false;
}

} // namespace

PageRange PageFormatter::formatPage(CharPos start, Twips pageHeight) const {
    PageRange page;
    const CharPos total = doc_.end() + 1; // the final paragraph mark included
    if (start < CharPos(0))
        start = CharPos(0);
    if (start >= total) {
        page.start = page.next = start;
        page.top = layout_.totalHeight();
        return page;
    }
    ParaIndex p = doc_.paragraphAt(start);
    const ParagraphLayout* pl = &layout_.paragraphLayout(p);
    int32_t li = pl->lineOfOffset(start - doc_.paragraphStart(p));
    if (const TableLayout* t = layout_.tableOf(p); t && (p.v != t->first() || li != 0))
        return rowSlice(*t, p, li, pageHeight); // the rest of a row taller than a page
    qreal top = layout_.paragraphTop(p).v + pl->line(li).top.v;
    if (const FrameBox* frame = pl->frame(); li == 0 && frame && !frame->openTop)
        top = layout_.paragraphTop(p).v + frame->top; // the frame's top border opens the page
    page.start = doc_.paragraphStart(p) + pl->line(li).start;
    page.top = Twips(int32_t(top));
    page.next = page.start;
    // The page as it stood before each paragraph that begins on it, for a break that moves back
    // to one of them.
    std::vector<std::pair<ParaIndex, PageRange>> before;
    const int32_t paragraphs = doc_.paragraphCount();
    // A page that starts inside a table below its header rows repeats them first.
    headerRows(p, page, pageHeight);
    const qreal room = pageHeight.v - page.headerHeight.v;
    while (p.v < paragraphs) {
        const qreal paraTop = layout_.paragraphTop(p).v;
        const CharPos paraStart = doc_.paragraphStart(p);
        if (const TableLayout* t = layout_.tableOf(p)) {
            // A row goes on a page whole; one taller than a page starts a page and goes on
            // over the next ones.
            const qreal bottom = paraTop + t->height();
            if (bottom - top > room && page.lines > 0) {
                if (before.empty() || before.back().first.v != p.v)
                    before.emplace_back(p, page);
                return keptPage(page, before, 0, pageHeight);
            }
            if (bottom - top > room)
                return rowSlice(*t, p, 0, pageHeight);
            before.emplace_back(p, page);
            for (int32_t q = t->first(); q <= t->last(); ++q)
                page.lines += layout_.paragraphLayout(ParaIndex(q)).lineCount();
            const ParaIndex last(t->last());
            page.next = doc_.paragraphStart(last) + doc_.paragraph(last).length();
            page.used = Twips(int32_t(bottom - top));
            p = ParaIndex(t->last() + 1);
            li = 0;
            if (p.v < paragraphs)
                pl = &layout_.paragraphLayout(p);
            continue;
        }
        if (li == 0) {
            if (page.lines > 0 &&
                ((formatOf(doc_, p).effects & PFE_PAGEBREAKBEFORE) || opensPage(doc_, p)))
                return page;
            before.emplace_back(p, page);
        }
        for (; li < pl->lineCount(); ++li) {
            const LineBox& line = pl->line(li);
            const qreal bottom = paraTop + line.top.v + line.height.v;
            // A line that does not fit ends the page, unless the page holds nothing yet.
            if (bottom - top > room && page.lines > 0)
                return keptPage(page, before, li, pageHeight);
            page.next = paraStart + line.end();
            page.used = Twips(int32_t(bottom - top));
            ++page.lines;
        }
        ++p;
        li = 0;
        if (p.v < paragraphs)
            pl = &layout_.paragraphLayout(p);
    }
    return page;
}

PageRange PageFormatter::rowSlice(const TableLayout& t, ParaIndex p, int32_t li,
                                  Twips pageHeight) const {
    // The row's lines in the order of the text, as many of one cell as fit one below the other;
    // the next cell, or a line above the last (a nested row's next cell), starts a new page.
    PageRange page;
    page.partialRow = true;
    const qreal rowTop = layout_.paragraphTop(ParaIndex(t.first())).v;
    const int32_t cell = t.cellOf(p.v);
    qreal windowTop = 0, lastTop = 0;
    for (int32_t q = p.v; q <= t.last(); ++q, li = 0) {
        const ParaIndex at(q);
        const model::ParaFormat& f = formatOf(doc_, at);
        const CharPos paraStart = doc_.paragraphStart(at);
        if (q == t.last() && f.tableMark == model::TableMark::RowEnd && page.lines > 0) {
            // The row's end goes with its last lines.
            page.next = paraStart + doc_.paragraph(at).length();
            ++page.lines;
            return page;
        }
        if (page.lines > 0 && t.cellOf(q) != cell)
            return page;
        const ParagraphLayout& l = layout_.paragraphLayout(at);
        for (; li < l.lineCount(); ++li) {
            const LineBox& line = l.line(li);
            const qreal lineTop = rowTop + line.top.v;
            const qreal lineBottom = lineTop + line.height.v;
            if (page.lines > 0 && (lineTop < lastTop || lineBottom - windowTop > pageHeight.v))
                return page;
            if (page.lines == 0) {
                windowTop = lineTop;
                page.top = Twips(int32_t(lineTop));
                page.start = paraStart + line.start;
            }
            page.next = paraStart + line.end();
            page.used = Twips(int32_t(lineBottom - windowTop));
            lastTop = lineTop;
            ++page.lines;
        }
    }
    return page;
}

void PageFormatter::headerRows(ParaIndex p, PageRange& page, Twips pageHeight) const {
    const TableLayout* t = layout_.tableOf(p);
    if (!t || t->header())
        return;
    // Back to the table's first row: rows follow each other without other text between.
    int32_t first = t->first();
    while (first > 0) {
        const TableLayout* before = layout_.tableOf(ParaIndex(first - 1));
        if (!before)
            break;
        first = before->first();
    }
    int32_t end = first;
    int32_t height = 0;
    while (end < t->first()) {
        const TableLayout* row = layout_.tableOf(ParaIndex(end));
        if (!row || !row->header())
            break;
        height += row->height();
        end = row->last() + 1;
    }
    // Header rows that would leave the page little room are not repeated.
    if (end == first || height * 2 > pageHeight.v)
        return;
    page.headerStart = doc_.paragraphStart(ParaIndex(first));
    page.headerEnd = doc_.paragraphStart(ParaIndex(end));
    page.headerHeight = Twips(height);
}

PageRange PageFormatter::keptPage(const PageRange& page,
                                  const std::vector<std::pair<ParaIndex, PageRange>>& before,
                                  int32_t line, Twips pageHeight) const {
    // The break falls before `line` of the paragraph that `before` ends with, if that paragraph
    // begins on this page. It may move back to the start of a paragraph, before[k], as long as
    // the page keeps a line.
    if (before.empty())
        return page;
    const size_t last = before.size() - 1;
    if (line > 0) {
        // A paragraph kept together goes to the next page whole, if a page can hold it.
        const ParaIndex p = before[last].first;
        if (!(formatOf(doc_, p).effects & PFE_KEEP) ||
            linesHeight(layout_.paragraphLayout(p)) > pageHeight.v)
            return page;
    }
    if (before[last].second.lines == 0)
        return page;
    // Paragraphs kept with the next one go along with it, unless that would empty the page.
    size_t k = last;
    while (k > 0 && (formatOf(doc_, before[k - 1].first).effects & PFE_KEEPNEXT))
        --k;
    if (before[k].second.lines == 0)
        k = last;
    PageRange kept = before[k].second;
    kept.next = doc_.paragraphStart(before[k].first);
    return kept;
}

PageRange PageFormatter::drawPage(QPainter& painter, CharPos start, Twips pageHeight,
                                  QPointF origin, qreal scale, const PaintOptions& look) {
    const PageRange page = formatPage(start, pageHeight);
    if (page.lines == 0)
        return page;
    PaintOptions o = look;
    o.scale = scale;
    o.origin = origin;
    o.from = {Twips(0), page.top};
    o.clip = QRectF();
    if (page.partialRow || page.used.v + page.headerHeight.v > pageHeight.v) {
        // A part of a table row taller than a page: its grid stays off the page's margins.
        const qreal width = qreal(layout_.width().v) * scale;
        o.clip = QRectF(origin.x() - width, origin.y(), 3 * width,
                        (pageHeight.v - page.headerHeight.v) * scale);
    }
    o.firstChar = page.start;
    o.endChar = page.next;
    if (!painter_)
        painter_ = std::make_unique<Painter>(doc_, layout_);
    if (page.headerHeight.v > 0) {
        // The table's header rows, then the page's own rows below them.
        PaintOptions h = o;
        h.from = {Twips(0), layout_.paragraphTop(doc_.paragraphAt(page.headerStart))};
        h.firstChar = page.headerStart;
        h.endChar = page.headerEnd;
        painter_->paint(painter, h);
        o.origin.ry() += page.headerHeight.v * scale;
    }
    painter_->paint(painter, o);
    return page;
}

std::vector<PageRange> PageFormatter::paginate(Twips pageHeight) const {
    std::vector<PageRange> pages;
    const CharPos length = doc_.end();
    CharPos at(0);
    do {
        const PageRange page = formatPage(at, pageHeight);
        pages.push_back(page);
        if (page.next <= at)
            break; // cannot happen: every page holds a line
        at = page.next;
    } while (at < length);
    return pages;
}

} // namespace richedit::layout
