#include "engine/pages/Footnotes.h"

#include "engine/rtf/RtfBytes.h"
#include "engine/rtf/RtfNotes.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfSections.h"
#include "engine/rtf/RtfStreams.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <optional>

namespace richedit::pages {

using model::CharPos;
using model::Twips;

namespace {

// Room in which a note's text is laid out whole.
constexpr int32_t kWhole = 1 << 24;
// The separator drawn where the document gives none, and the rule's length: a short rule
// above the notes, a rule across the width above notes that go on from the page before.
const QByteArray kDefaultSeparator = "{\\*\\ftnsep\\pard\\plain\\chftnsep\\par}";
const QByteArray kDefaultContinued = "{\\*\\ftnsepc\\pard\\plain\\chftnsepc\\par}";
constexpr int32_t kShortRule = 2880;
// The width of the separator's rule.
constexpr qreal kRuleWidth = 10; // half a point

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the control word `word` (without its backslash) stands in `rtf` from `from`, as a whole
// word, or -1.
qsizetype findWord(const QByteArray& rtf, const QByteArray& word, qsizetype from = 0) {
    const QByteArray needle = '\\' + word;
    for (qsizetype at = rtf.indexOf(needle, from); at >= 0; at = rtf.indexOf(needle, at + 1)) {
        const qsizetype after = at + needle.size();
        if (after >= rtf.size() || !isLetter(rtf[after]))
            return at;
    }
    return -1;
}

// The group `{\*\word ...}` of the document's formatting, or empty.
QByteArray formatGroup(const QByteArray& rtf, const QByteArray& word) {
    for (qsizetype at = findWord(rtf, word); at >= 0; at = findWord(rtf, word, at + 1)) {
        const qsizetype open = rtf.lastIndexOf('{', at);
        if (open < 0)
            continue;
        const QByteArray between = rtf.mid(open + 1, at - open - 1).trimmed();
        if (between.isEmpty() || between == "\\*")
            return rtf.mid(open, rtf::groupEnd(rtf, open) - open);
    }
    return {};
}

// The note's group with its own reference marks showing the number the text shows.
QByteArray numbered(const QByteArray& group, const QString& number) {
    QByteArray out;
    qsizetype at = 0;
    for (qsizetype w = findWord(group, "chftn"); w >= 0; w = findWord(group, "chftn", at)) {
        out.append(group.mid(at, w - at));
        out.append('{').append(rtf::rtfText(number)).append('}');
        at = w + 6;
        if (at < group.size() && group[at] == ' ')
            ++at; // the space that ended the word
    }
    out.append(group.mid(at));
    return out;
}

qint64 key(int32_t note, int32_t width) {
    return (qint64(note) << 32) | quint32(width);
}

} // namespace

std::vector<Note> documentNotes(const model::Document& doc) {
    std::vector<Note> out;
    const int32_t count = doc.paragraphCount();
    for (int32_t p = 0; p < count; ++p) {
        const model::Paragraph& para = doc.paragraph(model::ParaIndex(p));
        const CharPos start = doc.paragraphStart(model::ParaIndex(p));
        for (const model::KeptAt& k : para.kept) {
            const model::KeptItem& item = *k.item;
            if (item.kind == model::KeptItem::SectionBreak || !rtf::isNoteGroup(item.content.rtf))
                continue;
            Note n;
            n.group = item.content.rtf;
            n.endnote = rtf::isEndnoteGroup(n.group);
            if (item.kind == model::KeptItem::After) {
                // After its mark: the mark ends with the character the note belongs to.
                n.mark = start + std::min(k.offset, para.length() - 1);
                if (item.markerWord == "chftn" && item.marker > 0) {
                    const int32_t from = std::max(0, k.offset + 1 - item.marker);
                    n.number = para.text.mid(from, k.offset + 1 - from);
                }
            } else {
                // Before the character after the writer's own mark.
                n.mark = start + std::max(0, std::min(k.offset, para.length() - 1) - 1);
            }
            out.push_back(std::move(n));
        }
    }
    return out;
}

Footnotes::Footnotes(const model::Document& doc, layout::TextMeasurer& measurer)
    : doc_(doc), measurer_(measurer), notes_(documentNotes(doc)) {
    if (notes_.empty())
        return;
    const QByteArray& format = doc.kept().format.rtf;
    const auto says = [&](const char* word) { return findWord(format, word) >= 0; };
    beneathText_ = says("ftntj") || says("sftntj");
    restartsEachPage_ = says("ftnrstpg") || says("sftnrstpg");
    // Footnotes gathered at the end of the document, as older writers could ask; a document
    // that states that it holds endnotes only (\fet1) names their place with these words too.
    const bool footnotesAtEnd = (says("endnotes") || says("enddoc")) && !says("ftnbj") &&
                                !says("ftntj") && findWord(format, "fet1") < 0;
    for (size_t i = 0; i < notes_.size(); ++i) {
        if (footnotesAtEnd)
            notes_[i].endnote = true;
        (notes_[i].endnote ? endnotes_ : footnotes_).push_back(int32_t(i));
    }
    // Endnotes at the end of each section that ends on a page of its own, the others' with
    // the next one's.
    if (says("aendnotes") && !says("aenddoc"))
        for (const rtf::Section& section : rtf::documentSections(doc))
            if (section.start > CharPos(0) && section.breakKind != rtf::Section::Continuous)
                sectionStarts_.push_back(section.start);
    texts_.resize(notes_.size());
    separatorGroups_[FootRule] = formatGroup(format, "ftnsep");
    separatorGroups_[FootContinued] = formatGroup(format, "ftnsepc");
    separatorGroups_[EndRule] = formatGroup(format, "aftnsep");
    separatorGroups_[EndContinued] = formatGroup(format, "aftnsepc");
    if (separatorGroups_[FootRule].isEmpty())
        separatorGroups_[FootRule] = kDefaultSeparator;
    if (separatorGroups_[FootContinued].isEmpty())
        separatorGroups_[FootContinued] = kDefaultContinued;
    if (separatorGroups_[EndRule].isEmpty())
        separatorGroups_[EndRule] = separatorGroups_[FootRule];
    if (separatorGroups_[EndContinued].isEmpty())
        separatorGroups_[EndContinued] = separatorGroups_[FootContinued];
    source_ = doc.kept().format.source ? doc.kept().format.source : doc.kept().tables.source;
    restart();
}

Footnotes::~Footnotes() = default;

std::vector<int32_t> Footnotes::numbersByPage(const std::vector<CharPos>& pageStarts) const {
    std::vector<int32_t> out;
    int page = -1;
    int32_t number = 0;
    for (const Note& n : notes_) {
        // The marks the reader numbers as footnotes: automatic ones outside endnotes.
        if (n.number.isEmpty() || rtf::isEndnoteGroup(n.group))
            continue;
        const int at = int(std::upper_bound(pageStarts.begin(), pageStarts.end(), n.mark) -
                           pageStarts.begin());
        number = at == page ? number + 1 : 0;
        page = at;
        out.push_back(number);
    }
    return out;
}

void Footnotes::restart() {
    carried_.clear();
    ends_.clear();
    nextEnd_ = 0;
    endsStarted_ = false;
}

void Footnotes::release(CharPos before) {
    if (ends_.empty())
        endsStarted_ = false; // a new run of endnotes starts under the short separator
    for (; nextEnd_ < endnotes_.size() && notes_[size_t(endnotes_[nextEnd_])].mark < before;
         ++nextEnd_)
        ends_.push_back({endnotes_[nextEnd_], CharPos(0)});
}

layout::PageFormatter& Footnotes::formatter(Text& text, int32_t width) {
    std::unique_ptr<layout::PageFormatter>& f = text.formatters[width];
    if (!f)
        f = std::make_unique<layout::PageFormatter>(text.doc, measurer_, Twips(width));
    return *f;
}

Footnotes::Text& Footnotes::noteText(int32_t note) {
    std::unique_ptr<Text>& t = texts_[size_t(note)];
    if (!t) {
        t = std::make_unique<Text>();
        const Note& n = notes_[size_t(note)];
        const QByteArray rtf = rtf::bandDocument(numbered(n.group, n.number), source_.get(), {});
        rtf::BufferSource source(rtf);
        rtf::readRtf(source, t->doc);
    }
    return *t;
}

Footnotes::Text* Footnotes::separator(SeparatorKind kind) {
    std::unique_ptr<Text>& t = separators_[kind];
    if (!t) {
        t = std::make_unique<Text>();
        const QByteArray rtf = rtf::bandDocument(separatorGroups_[kind], source_.get(), {});
        rtf::BufferSource source(rtf);
        rtf::readRtf(source, t->doc);
    }
    return t.get();
}

int32_t Footnotes::separatorHeight(SeparatorKind kind, int32_t width) {
    return formatter(*separator(kind), width).formatPage(CharPos(0), Twips(kWhole)).used.v;
}

int32_t Footnotes::restHeight(const Rest& rest, int32_t width) {
    if (rest.from == CharPos(0)) {
        const qint64 k = key(rest.note, width);
        if (auto it = heights_.constFind(k); it != heights_.constEnd())
            return *it;
        const int32_t h =
            formatter(noteText(rest.note), width).formatPage(CharPos(0), Twips(kWhole)).used.v;
        heights_.insert(k, h);
        return h;
    }
    return formatter(noteText(rest.note), width).formatPage(rest.from, Twips(kWhole)).used.v;
}

int32_t Footnotes::firstLineHeight(int32_t note, int32_t width) {
    const qint64 k = key(note, width);
    if (auto it = firstLines_.constFind(k); it != firstLines_.constEnd())
        return *it;
    const int32_t h = formatter(noteText(note), width).formatPage(CharPos(0), Twips(1)).used.v;
    firstLines_.insert(k, h);
    return h;
}

void Footnotes::fill(std::deque<Rest>& queue, int32_t room, int32_t width, bool force,
                     NoteArea& area) {
    while (!queue.empty()) {
        Rest& rest = queue.front();
        Text& text = noteText(rest.note);
        const layout::PageRange r =
            formatter(text, width).formatPage(rest.from, Twips(std::max(room, 1)));
        const bool whole = r.next >= text.doc.end();
        if (r.lines == 0 || (!whole && r.next <= rest.from)) {
            queue.pop_front(); // nothing (more) to show
            continue;
        }
        const bool placed = r.used.v <= room || (force && area.pieces.empty());
        if (!placed)
            return;
        area.pieces.push_back({rest.note, rest.from, std::max(room, 1), r.used.v});
        area.height += r.used.v;
        room -= r.used.v;
        if (!whole) {
            rest.from = r.next; // the rest goes on on the next page
            return;
        }
        queue.pop_front();
    }
}

void Footnotes::placeEndnotes(int32_t bodyEnd, int32_t limit, int32_t width, bool force,
                              std::vector<NoteArea>& areas) {
    if (ends_.empty())
        return;
    NoteArea area;
    area.endnotes = true;
    area.continued = endsStarted_;
    area.top = bodyEnd;
    const int32_t sep = separatorHeight(area.continued ? EndContinued : EndRule, width);
    area.height = sep;
    fill(ends_, limit - bodyEnd - sep, width, force, area);
    if (area.pieces.empty())
        return;
    endsStarted_ = true;
    areas.push_back(std::move(area));
}

layout::PageRange Footnotes::fitPage(const BodyPage& body, CharPos at, int32_t top, int32_t& bottom,
                                     int32_t width, std::vector<NoteArea>& areas) {
    const int32_t room = std::max(1, bottom - top);
    if (notes_.empty())
        return body(room);
    const CharPos end = doc_.end();
    if (at > end || !ends_.empty()) {
        // Past the text or its section: a page of notes that go on, the footnotes at the foot,
        // the endnotes from the top.
        layout::PageRange none;
        none.start = none.next = at;
        int32_t limit = bottom;
        int32_t endTop = top;
        if (!carried_.empty()) {
            NoteArea area;
            area.continued = true;
            area.height = separatorHeight(FootContinued, width);
            fill(carried_, room - area.height, width, true, area);
            area.top = beneathText_ ? top : bottom - area.height;
            if (beneathText_)
                endTop = area.top + area.height;
            else
                limit = area.top;
            areas.push_back(std::move(area));
        }
        placeEndnotes(endTop, limit, width, areas.empty(), areas);
        return none;
    }

    // The body's page in `h` twips and the footnotes its marks call for, after what goes on
    // from the page before.
    const int32_t carriedHeight = [&] {
        int32_t h = 0;
        for (const Rest& r : carried_)
            h += restHeight(r, width);
        return h;
    }();
    struct Trial {
        int32_t h = 0;
        layout::PageRange range;
        size_t first = 0, last = 0; // footnotes_[first, last) have their marks on the page
        int32_t need = 0;           // the notes' area with its separator
    };
    const auto notesFrom =
        std::lower_bound(footnotes_.begin(), footnotes_.end(), at,
                         [&](int32_t n, CharPos pos) { return notes_[size_t(n)].mark < pos; });
    const size_t first = size_t(notesFrom - footnotes_.begin());
    const int32_t continuedSep = carried_.empty() ? 0 : separatorHeight(FootContinued, width);
    const int32_t ruleSep = separatorHeight(FootRule, width);
    const auto trial = [&](int32_t h) {
        Trial t;
        t.h = h;
        t.range = body(h);
        t.first = t.last = first;
        while (t.last < footnotes_.size() && notes_[size_t(footnotes_[t.last])].mark < t.range.next)
            ++t.last;
        if (carried_.empty() && t.first == t.last)
            return t;
        t.need = carried_.empty() ? ruleSep : continuedSep + carriedHeight;
        for (size_t i = t.first; i < t.last; ++i)
            t.need += restHeight({footnotes_[i], CharPos(0)}, width);
        return t;
    };
    const auto fits = [&](const Trial& t) { return t.range.used.v + t.need <= room; };

    // The most body whose notes fit whole: more body never needs fewer notes, so the largest
    // room that fits is found by halving the room between one that fits and one that does not.
    Trial full = trial(room);
    std::optional<Trial> best;
    std::optional<Trial> over; // the least body found that does not fit
    if (fits(full)) {
        best = full;
    } else {
        over = full;
        int32_t lo = 0;
        int32_t hi = room;
        int32_t guess = room - full.need;
        for (int i = 0; i < 32 && hi - lo > 20; ++i) {
            const int32_t h = guess > lo && guess < hi ? guess : lo + (hi - lo) / 2;
            guess = 0;
            Trial t = trial(h);
            if (fits(t)) {
                lo = h;
                best = t;
            } else {
                hi = h;
                over = t;
            }
        }
    }
    // A line whose note does not fit whole may still go on the page with its note's first
    // lines, the rest of the note going on on the next page.
    Trial chosen;
    bool split = false;
    if (over && over->last > (best ? best->last : first) &&
        over->range.next > (best ? best->range.next : at)) {
        const int32_t lastNote = footnotes_[over->last - 1];
        const int32_t whole = over->need - restHeight({lastNote, CharPos(0)}, width);
        split = over->range.used.v + whole + firstLineHeight(lastNote, width) <= room;
    }
    if (split)
        chosen = *over;
    else if (best)
        chosen = *best;
    else
        chosen = trial(1); // not even a line's notes fit whole: they go on on the next page

    // Draw the body in the room the notes leave it when that shows the same lines.
    std::deque<Rest> queue = std::move(carried_);
    carried_.clear();
    for (size_t i = chosen.first; i < chosen.last; ++i)
        queue.push_back({footnotes_[i], CharPos(0)});
    NoteArea area;
    area.continued = continuedSep > 0;
    if (!queue.empty()) {
        area.height = area.continued ? continuedSep : ruleSep;
        fill(queue, room - chosen.range.used.v - area.height, width, false, area);
        if (area.pieces.empty())
            area.height = 0;
    }
    carried_ = std::move(queue);
    int32_t bodyRoom = chosen.h;
    if (area.height > 0 && room - area.height >= chosen.range.used.v &&
        room - area.height < chosen.h) {
        const layout::PageRange again = body(room - area.height);
        if (again.next == chosen.range.next) {
            bodyRoom = room - area.height;
            chosen.range = again;
        }
    }
    // At the foot of the page, or just under the text when the document asks so.
    area.top = beneathText_ ? top + chosen.range.used.v : bottom - area.height;
    int32_t endTop = top + chosen.range.used.v;
    int32_t limit = bottom;
    if (!area.pieces.empty()) {
        if (beneathText_)
            endTop = area.top + area.height;
        else
            limit = area.top;
    }
    bottom = top + bodyRoom;
    if (!area.pieces.empty())
        areas.push_back(std::move(area));
    // The endnotes follow the end of the text (or of their section) and its footnotes.
    if (chosen.range.next >= end || chosen.range.next <= at)
        release(end + 1);
    else if (std::binary_search(sectionStarts_.begin(), sectionStarts_.end(), chosen.range.next))
        release(chosen.range.next);
    placeEndnotes(endTop, limit, width, false, areas);
    return chosen.range;
}

void Footnotes::draw(QPainter& painter, const NoteArea& area, int32_t left, int32_t width,
                     QPointF origin, qreal scale) {
    const auto at = [&](qreal x, qreal y) {
        return QPointF(origin.x() + x * scale, origin.y() + y * scale);
    };
    const SeparatorKind kind = area.endnotes ? (area.continued ? EndContinued : EndRule)
                                             : (area.continued ? FootContinued : FootRule);
    Text& sep = *separator(kind);
    layout::PageFormatter& sepFormatter = formatter(sep, width);
    const layout::PageRange sepRange =
        sepFormatter.drawPage(painter, CharPos(0), Twips(kWhole), at(left, area.top), scale);
    // The rule stands for the separator's mark, in the middle of its first line.
    const QByteArray& group = separatorGroups_[kind];
    const bool longRule = findWord(group, "chftnsepc") >= 0;
    if (longRule || findWord(group, "chftnsep") >= 0) {
        const int32_t firstLine = sepFormatter.formatPage(CharPos(0), Twips(1)).used.v;
        const qreal y = area.top + std::min(firstLine, sepRange.used.v) / 2.0;
        const qreal length = longRule ? width : std::min(kShortRule, width);
        painter.save();
        QPen pen(Qt::black);
        pen.setWidthF(std::max(kRuleWidth * scale, 0.5));
        painter.setPen(pen);
        painter.drawLine(at(left, y), at(left + length, y));
        painter.restore();
    }
    qreal y = area.top + sepRange.used.v;
    for (const NotePiece& piece : area.pieces) {
        formatter(noteText(piece.note), width)
            .drawPage(painter, piece.from, Twips(piece.room), at(left, y), scale);
        y += piece.height;
    }
}

} // namespace richedit::pages
