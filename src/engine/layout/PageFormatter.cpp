#include "engine/layout/PageFormatter.h"

#include "engine/layout/TablePainter.h"

#include <QPainter>

#include <algorithm>
#include <optional>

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

PageRange PageFormatter::formatPage(CharPos start, Twips pageHeight, CharPos limit) const {
    PageRange page;
    const CharPos total = doc_.end() + 1; // the final paragraph mark included
    if (start < CharPos(0))
        start = CharPos(0);
    if (start >= total) {
        page.start = page.next = start;
        page.top = layout_.totalHeight();
        return page;
    }
    const ParaIndex p = doc_.paragraphAt(start);
    const ParagraphLayout& pl = layout_.paragraphLayout(p);
    const int32_t li = pl.lineOfOffset(start - doc_.paragraphStart(p));
    if (const TableLayout* t = layout_.tableOf(p); t && (p.v != t->first() || li != 0))
        return rowPartAt(*t, start, pageHeight, limit); // the rest of a row taller than a page
    qreal top = layout_.paragraphTop(p).v + pl.line(li).top.v;
    if (const FrameBox* frame = pl.frame(); li == 0 && frame && !frame->openTop)
        top = layout_.paragraphTop(p).v + frame->top; // the frame's top border opens the page
    page.start = doc_.paragraphStart(p) + pl.line(li).start;
    page.top = Twips(int32_t(top));
    page.next = page.start;
    // A page that starts inside a table below its header rows repeats them first.
    headerRows(p, page, pageHeight);
    return fillPage(page, p, li, top, pageHeight, limit);
}

PageRange PageFormatter::fillPage(PageRange page, ParaIndex p, int32_t li, qreal top,
                                  Twips pageHeight, CharPos limit) const {
    // The page as it stood before each paragraph that begins on it, for a break that moves back
    // to one of them.
    std::vector<std::pair<ParaIndex, PageRange>> before;
    const int32_t paragraphs = doc_.paragraphCount();
    const qreal room = pageHeight.v - page.headerHeight.v;
    const ParagraphLayout* pl = p.v < paragraphs ? &layout_.paragraphLayout(p) : nullptr;
    while (p.v < paragraphs) {
        const qreal paraTop = layout_.paragraphTop(p).v;
        const CharPos paraStart = doc_.paragraphStart(p);
        if (li == 0 && paraStart >= limit && page.lines > 0)
            return page; // the end of the columns' section
        if (const TableLayout* t = layout_.tableOf(p)) {
            // A row goes on a page whole; one taller than a page starts a page and is cut over
            // the next ones.
            const qreal bottom = paraTop + t->height();
            if (t->height() > room) {
                // Taller than a page: cut from here on, when a line of it fits.
                const PageRange part = rowPart(*t, page, -1, top, pageHeight, limit);
                if (page.lines == 0 || part.lines > page.lines)
                    return part;
            }
            if (bottom - top > room && page.lines > 0) {
                if (before.empty() || before.back().first.v != p.v)
                    before.emplace_back(p, page);
                return keptPage(page, before, 0, pageHeight);
            }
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
        const QString& text = doc_.paragraph(p).text;
        for (; li < pl->lineCount(); ++li) {
            const LineBox& line = pl->line(li);
            const qreal bottom = paraTop + line.top.v + line.height.v;
            const bool columnBreak = line.end() > 0 && line.end() < text.size() &&
                                     text[line.end() - 1] == QChar(model::kColumnBreak);
            if (columnBreak && line.length == 1 && page.lines > 0 && bottom - top > room) {
                // A break alone on its line ends a full column without moving to the next.
                page.next = paraStart + line.end();
                ++page.lines;
                return page;
            }
            // A line that does not fit ends the page, unless the page holds nothing yet.
            if (bottom - top > room && page.lines > 0)
                return keptPage(page, before, li, pageHeight);
            page.next = paraStart + line.end();
            page.used = Twips(int32_t(bottom - top));
            ++page.lines;
            if (columnBreak)
                return page; // the text after a column break starts the next column
        }
        ++p;
        li = 0;
        if (p.v < paragraphs)
            pl = &layout_.paragraphLayout(p);
    }
    return page;
}

std::vector<PageFormatter::RowLine> PageFormatter::rowLines(const TableLayout& t) const {
    std::vector<RowLine> lines;
    for (int32_t q = t.first(); q <= t.last(); ++q) {
        const ParagraphLayout& l = layout_.paragraphLayout(ParaIndex(q));
        const CharPos paraStart = doc_.paragraphStart(ParaIndex(q));
        for (const LineBox& line : l.lines())
            lines.push_back({paraStart + line.start, line.top.v, line.top.v + line.height.v});
    }
    return lines;
}

PageFormatter::RowCut PageFormatter::cutRow(const std::vector<RowLine>& lines, int32_t cutBefore,
                                            std::optional<int32_t> windowTop, int32_t room,
                                            CharPos rowEnd, bool showHead) {
    // The part shows the lines whose bottoms lie between the cut before it and its own, from
    // the top of the highest of them (or from the page's top, for a first part): the rows are
    // cut at one height across their cells and each cell goes on with its first line that did
    // not fit. A part holds the characters from the first that no part before it showed up to
    // the first that it does not show, so the parts follow each other in the order of the text.
    RowCut part;
    const RowLine* head = nullptr;
    int32_t from = 0;
    for (const RowLine& l : lines) {
        if (l.bottom <= cutBefore)
            continue;
        from = head ? std::min(from, l.top) : l.top;
        if (!head)
            head = &l;
    }
    if (!head) {
        part.head = part.next = rowEnd;
        return part;
    }
    part.head = head->start;
    part.from = windowTop ? *windowTop : from;
    part.cut = part.from + room;
    if (showHead)
        part.cut = std::max(part.cut, head->bottom);
    part.next = rowEnd;
    for (const RowLine& l : lines) {
        if (l.bottom <= cutBefore)
            continue;
        if (l.bottom > part.cut) {
            part.next = std::min(part.next, l.start);
            continue;
        }
        ++part.lines;
        part.bottom = std::max(part.bottom, l.bottom);
    }
    return part;
}

PageRange PageFormatter::rowPart(const TableLayout& t, PageRange page, int32_t cutBefore, qreal top,
                                 Twips pageHeight, CharPos limit) const {
    const std::vector<RowLine> lines = rowLines(t);
    const ParaIndex lastPara(t.last());
    const CharPos rowEnd = doc_.paragraphStart(lastPara) + doc_.paragraph(lastPara).length();
    const int32_t rowTop = layout_.paragraphTop(ParaIndex(t.first())).v;
    const int32_t room = std::max(pageHeight.v - page.headerHeight.v, 1);
    // A first part shows the rows from their top, or from the page's top below other text.
    std::optional<int32_t> windowTop;
    if (cutBefore < 0)
        windowTop = page.lines == 0 ? 0 : int32_t(top) - rowTop;
    // A page that holds nothing else shows at least the part's first line, even one taller
    // than a page.
    const RowCut part = cutRow(lines, cutBefore, windowTop, room, rowEnd, page.lines == 0);
    if (part.lines == 0)
        return page;
    page.partialRow = true;
    page.rowStart = doc_.paragraphStart(ParaIndex(t.first()));
    page.rowEnd = rowEnd;
    page.rowFrom = Twips(rowTop + cutBefore);
    page.rowTo = Twips(rowTop + part.cut);
    if (page.lines == 0) {
        page.start = part.head;
        page.top = Twips(rowTop + part.from);
    }
    page.lines += part.lines;
    page.used = Twips(int32_t(rowTop + part.bottom - page.top.v));
    page.next = part.next;
    if (part.next < rowEnd) {
        rowCuts_.push_back({part.next, part.cut, pageHeight.v});
        if (rowCuts_.size() > 64)
            rowCuts_.erase(rowCuts_.begin());
        return page;
    }
    // The last part: the text after the rows follows it on the page.
    page.used = Twips(int32_t(rowTop + t.height() - page.top.v));
    return fillPage(page, ParaIndex(t.last() + 1), 0, page.top.v, pageHeight, limit);
}

PageRange PageFormatter::rowPartAt(const TableLayout& t, CharPos at, Twips pageHeight,
                                   CharPos limit) const {
    PageRange page;
    headerRows(ParaIndex(t.first()), page, pageHeight);
    // Pages are asked for one after the other: the cut that the page before ended with.
    for (const RowCutAt& c : rowCuts_)
        if (c.next == at && c.pageHeight == pageHeight.v)
            return rowPart(t, page, c.cut, 0, pageHeight, limit);
    // Otherwise the row's parts from its start, as if it started a page.
    const std::vector<RowLine> lines = rowLines(t);
    const ParaIndex lastPara(t.last());
    const CharPos rowEnd = doc_.paragraphStart(lastPara) + doc_.paragraph(lastPara).length();
    const int32_t room = std::max(pageHeight.v - page.headerHeight.v, 1);
    int32_t cutBefore = -1;
    const int32_t rowTop = layout_.paragraphTop(ParaIndex(t.first())).v;
    while (true) {
        const RowCut part =
            cutRow(lines, cutBefore, cutBefore < 0 ? std::optional<int32_t>(0) : std::nullopt, room,
                   rowEnd, true);
        if (at < part.next || part.next >= rowEnd)
            return rowPart(t, page, cutBefore, rowTop, pageHeight, limit);
        cutBefore = part.cut;
    }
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
                                  QPointF origin, qreal scale, const PaintOptions& look,
                                  CharPos limit) {
    const PageRange page = formatPage(start, pageHeight, limit);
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
    if (page.partialRow) {
        // A part of a row taller than a page: the text before the row on the page, the row's
        // lines between the cuts, then the text after the row when this is its last part.
        if (page.start < page.rowStart) {
            PaintOptions before = o;
            before.endChar = page.rowStart;
            painter_->paint(painter, before);
        }
        PaintOptions row = o;
        row.firstChar = page.rowStart;
        row.endChar = page.rowEnd;
        row.showLine = [from = page.rowFrom.v, to = page.rowTo.v](qreal, qreal bottom) {
            return bottom > from && bottom <= to;
        };
        painter_->paint(painter, row);
        // The cells are closed where the page cuts them, as at a row's edge.
        if (const TableLayout* t = layout_.tableOf(doc_.paragraphAt(page.rowStart))) {
            const int32_t rowTop = layout_.paragraphTop(ParaIndex(t->first())).v;
            const QPointF rowOrigin(o.origin.x() - o.from.x.v * scale,
                                    o.origin.y() + (rowTop - o.from.y.v) * scale);
            if (page.rowFrom.v >= rowTop)
                paintTableCut(painter, *t, rowOrigin, scale, o.textColor, page.top.v - rowTop,
                              true);
            if (page.next < page.rowEnd)
                paintTableCut(painter, *t, rowOrigin, scale, o.textColor,
                              std::min<int32_t>(page.rowTo.v,
                                                page.top.v + pageHeight.v - page.headerHeight.v) -
                                  rowTop,
                              false);
        }
        if (page.next <= page.rowEnd)
            return page;
        o.firstChar = page.rowEnd;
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
