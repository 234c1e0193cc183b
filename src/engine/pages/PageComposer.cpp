#include "engine/pages/PageComposer.h"

#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfWriter.h"

#include <QPainter>

#include <algorithm>

namespace richedit::pages {

using model::CharPos;
using model::Twips;

namespace {

// Room a header or footer may take at most: it never pushes the body off the page.
constexpr int32_t kLeastBody = 720;

bool isEven(int32_t n) {
    return n % 2 == 0;
}

} // namespace

PageComposer::PageComposer(const model::Document& doc, layout::TextMeasurer& measurer,
                           Resolve resolve, QDate date)
    : doc_(&doc), measurer_(measurer), resolve_(std::move(resolve)), date_(date),
      bands_(doc, measurer), notes_(std::make_unique<Footnotes>(doc, measurer)) {
    sections_ = rtf::documentSections(doc);
    facing_ = rtf::facingPages(doc);
}

PageComposer::~PageComposer() = default;

layout::PageFormatter& PageComposer::body(int32_t width) {
    std::unique_ptr<layout::PageFormatter>& f = bodies_[width];
    if (!f)
        f = std::make_unique<layout::PageFormatter>(*doc_, measurer_, Twips(width));
    return *f;
}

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

void PageComposer::plan() {
    planned_ = true;
    pages_.clear();
    notes_->restart();
    const CharPos end = doc_->end();
    CharPos at(0);
    int32_t section = -1;
    int32_t number = 0;
    while (true) {
        // The section the page starts in.
        int32_t s = section < 0 ? 0 : section;
        while (size_t(s) + 1 < sections_.size() && sections_[size_t(s) + 1].start <= at &&
               !notes_->endnotesWaiting()) // a section's endnotes end it
            ++s;
        const rtf::Section& sec = sections_[size_t(s)];
        ComposedPage page;
        page.section = s;
        page.firstOfSection = s != section;
        page.geometry = resolve_(sec.page);
        const PageGeometry& g = page.geometry;
        if (page.firstOfSection) {
            number = sec.restartNumbers ? sec.pageStart : number + 1;
            const bool wantOdd = sec.breakKind == rtf::Section::OddPage;
            const bool wantEven = sec.breakKind == rtf::Section::EvenPage;
            if (!pages_.empty() && ((wantOdd && isEven(number)) || (wantEven && !isEven(number)))) {
                // A page left empty, so that the section starts where it asks to.
                ComposedPage blank = page;
                blank.blank = true;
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
        section = s;
        page.number = number;
        page.start = at;
        const bool even = isEven(number);
        page.header = rtf::pageBand(sec, false, page.firstOfSection, even, facing_);
        page.footer = rtf::pageBand(sec, true, page.firstOfSection, even, facing_);
        const int32_t width = std::max(1, g.width - g.left - g.right);
        rtf::PageFields fields = fieldsOf(page);
        fields.pages = std::max<int32_t>(int32_t(pages_.size()) + 1, 1);
        page.bodyTop = g.top;
        page.bodyBottom = g.height - g.bottom;
        if (!page.header.isEmpty())
            page.bodyTop = std::max(g.top, sec.headerY + bands_.height(page.header, width, fields));
        if (!page.footer.isEmpty())
            page.bodyBottom =
                std::min(g.height - g.bottom,
                         g.height - sec.footerY - bands_.height(page.footer, width, fields));
        if (page.bodyBottom - page.bodyTop < kLeastBody) {
            // Bands that leave the body no room give way to the margins.
            page.bodyTop = g.top;
            page.bodyBottom = std::max(g.top + kLeastBody, g.height - g.bottom);
        }
        const layout::PageRange range =
            notes_->fitPage(body(width), at, page.bodyTop, page.bodyBottom, width, page.notes);
        page.next = range.next;
        pages_.push_back(page);
        const bool textDone = range.next >= end || (range.next <= at && page.notes.empty());
        if (textDone && !notes_->pending())
            break;
        // Notes that go on past the text's end have pages of their own.
        at = textDone ? std::max(range.next, end + 1) : range.next;
    }
    sectionPages_.assign(sections_.size(), 0);
    for (const ComposedPage& p : pages_)
        ++sectionPages_[size_t(p.section)];
}

const std::vector<ComposedPage>& PageComposer::pages() {
    if (!planned_) {
        plan();
        if (notes_->restartsEachPage())
            numberNotesByPage();
    }
    return pages_;
}

void PageComposer::numberNotesByPage() {
    rtf::BufferSink written;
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
        std::vector<int32_t> wanted = notes_->numbersByPage(starts);
        if (wanted == shown)
            return;
        auto copy = std::make_unique<model::Document>();
        rtf::ReadOptions options;
        options.footnoteNumbers = wanted;
        rtf::BufferSource source(written.bytes);
        rtf::readRtf(source, *copy, options);
        bodies_.clear();
        notes_.reset();
        renumbered_ = std::move(copy);
        doc_ = renumbered_.get();
        notes_ = std::make_unique<Footnotes>(*doc_, measurer_);
        sections_ = rtf::documentSections(*doc_);
        shown = std::move(wanted);
        plan();
    }
}

void PageComposer::drawPage(QPainter& painter, int index, QPointF origin, qreal scale) {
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
    if (!page.header.isEmpty())
        bands_.draw(painter, page.header, width, fields, at(g.left, sec.headerY), scale);
    if (!page.footer.isEmpty()) {
        const int32_t height = bands_.height(page.footer, width, fields);
        bands_.draw(painter, page.footer, width, fields,
                    at(g.left, g.height - sec.footerY - height), scale);
    }
    if (page.next > page.start) // not a page of notes only
        body(width).drawPage(painter, page.start, Twips(page.bodyBottom - page.bodyTop),
                             at(g.left, page.bodyTop), scale);
    for (const NoteArea& area : page.notes)
        notes_->draw(painter, area, g.left, width, origin, scale);
}

} // namespace richedit::pages
