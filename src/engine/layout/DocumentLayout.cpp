/*
 * Keeps a lazily built layout for each paragraph, plus prefix sums of display lines and heights,
 * so that line numbers, y positions and characters map to paragraphs. Queries go through
 * ensurePrefix, which first resyncs the entries with the document's paragraph count and applies
 * any pending delta, then lays out paragraphs in order up to the one needed. Table paragraphs are
 * laid out a whole outer row at a time and share one TableLayout, whose height counts once, at the
 * row's last paragraph. Edits drop cached layouts and lower valid_. An edit inside one non-table
 * paragraph instead records a Pending delta, so the later sums are shifted rather than rebuilt.
 */
#include "engine/layout/DocumentLayout.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace richedit::layout {

using model::CharPos;
using model::LineNumber;
using model::ParaIndex;

namespace {

// What the layout needs of a paragraph's kept words: whether it asks for contextual spacing
// (\contextualspace) and its style (\sN, 0 when it names none).
struct KeptParagraphWords {
    bool contextual = false;
    int style = 0;
};

// Reads raw control words: the letters after a backslash form the word, and an optional '-' plus
// digits form its parameter. For example, "\s3\contextualspace" gives {true, 3}, while
// "\contextualspace0" gives contextual false.
KeptParagraphWords keptParagraphWords(const QByteArray& rtf) {
    KeptParagraphWords out;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] != '\\')
            continue;
        qsizetype j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const QByteArrayView word(rtf.constData() + i + 1, j - i - 1);
        qsizetype k = j;
        if (k < rtf.size() && rtf[k] == '-')
            ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        if (word == "contextualspace")
            out.contextual = !(k > j && rtf.mid(j, k - j) == "0");
        else if (word == "s" && k > j)
            out.style = rtf.mid(j, k - j).toInt();
        // With i set to k - 1, the loop's increment resumes at the first byte after the parameter.
        i = k - 1;
    }
    return out;
}

// Returns nullopt for a paragraph outside any list; otherwise returns the follow setting of its
// own list level.
std::optional<model::ListFollow> listFollowOf(const model::ParaFormat& pf) {
    if (!pf.list)
        return std::nullopt;
    return pf.list->level(pf.listLevel).follow;
}

} // namespace

// There is one empty entry per paragraph. The sums hold only the zero before paragraph 0;
// ensurePrefix grows them.
DocumentLayout::DocumentLayout(const model::Document& doc, TextMeasurer& measurer, Twips width)
    : doc_(doc), measurer_(measurer), width_(width), labels_(doc) {
    entries_.resize(size_t(doc.paragraphCount()));
    lines_.assign(1, 0);
    tops_.assign(1, 0);
}

// Every layout and table is dropped, and the sums restart from paragraph 0. A pending delta is
// discarded, because its baseline was measured at the old width.
void DocumentLayout::setWidth(Twips width) {
    if (width == width_)
        return;
    width_ = width;
    for (Entry& e : entries_) {
        e.layout.reset();
        e.table.reset();
    }
    valid_ = 0;
    pending_.para = -1;
}

void DocumentLayout::sync() const {
    // Only a document changed without telling this layout gets here: start again.
    if (int32_t(entries_.size()) == doc_.paragraphCount())
        return;
    // Only the counts are compared. When they differ, everything is discarded, list labels
    // included, since nothing tells which paragraphs changed.
    entries_.clear();
    entries_.resize(size_t(doc_.paragraphCount()));
    valid_ = 0;
    pending_.para = -1;
    labels_.reset();
}

// Bit 0: the space before is left out; bit 1: the space after (contextual spacing between
// paragraphs of one style); bits 2 and 3: see below.
uint8_t DocumentLayout::spacingContext(int32_t p) const {
    const auto formatOf = [&](int32_t q) -> const model::ParaFormat& {
        return doc_.paraFormats()[doc_.paraFormatId(ParaIndex(q))];
    };
    const model::ParaFormat& pf = formatOf(p);
    if (pf.tableLevel > 0)
        return 0;
    // Asked on every look-up of a paragraph's layout: most paragraphs are settled by a search
    // for a word before their kept words are read.
    uint8_t context = 0;
    if (pf.kept.rtf.contains("\\brdr") || pf.kept.rtf.contains("\\box") ||
        pf.kept.rtf.contains("\\shading") || pf.kept.rtf.contains("\\cbpat")) {
        // Bit 2: joined to the paragraph above in one frame; bit 3: to the one below.
        if (p > 0 && framesJoin(formatOf(p - 1), pf))
            context |= 4;
        if (p + 1 < doc_.paragraphCount() && framesJoin(pf, formatOf(p + 1)))
            context |= 8;
    }
    if (!pf.kept.rtf.contains("\\contextualspace"))
        return context;
    // The substring test above also matches "\contextualspace0", which this parse then rejects.
    const KeptParagraphWords own = keptParagraphWords(pf.kept.rtf);
    if (!own.contextual)
        return context;
    // Neighbours past either end or inside tables never match. Style 0 matches any other paragraph
    // that names no style.
    const auto sameStyle = [&](int32_t q) {
        return q >= 0 && q < doc_.paragraphCount() && formatOf(q).tableLevel == 0 &&
               keptParagraphWords(formatOf(q).kept.rtf).style == own.style;
    };
    // For example, a frame joined above (4) and the same style below (2) give a context of 6.
    return uint8_t(context | (sameStyle(p - 1) ? 1 : 0) | (sameStyle(p + 1) ? 2 : 0));
}

// The label and spacing context are recomputed on every call, because an edit to a neighbour can
// change them without touching this paragraph; the cached layout is reused only when both still
// match.
const ParagraphLayout& DocumentLayout::paragraphLayout(ParaIndex p) const {
    sync();
    Entry& e = entries_[size_t(p.v)];
    QString label = labels_.labelOf(p);
    const uint8_t context = spacingContext(p.v);
    if (e.layout && e.label == label && e.context == context)
        return *e.layout;
    const model::Paragraph& para = doc_.paragraph(p);
    const model::ParaFormat& pf = doc_.paraFormats()[para.format];
    if (pf.tableLevel > 0) {
        layoutTable(p.v);
        return *entries_[size_t(p.v)].layout;
    }
    ParagraphSource source{&para,
                           &doc_.charFormats(),
                           &pf,
                           label,
                           doc_.kept().defaultTabWidth,
                           listFollowOf(pf),
                           (context & 1) != 0,
                           (context & 2) != 0,
                           (context & 4) != 0,
                           (context & 8) != 0};
    // A layout built where none was held leaves valid_ alone here. The edits that drop layouts
    // either lower valid_ themselves or leave a Pending delta.
    const bool hadLayout = e.layout != nullptr;
    e.layout = std::make_unique<ParagraphLayout>(ParagraphLayout::build(source, width_, measurer_));
    e.label = std::move(label);
    e.context = context;
    if (hadLayout)
        valid_ = std::min(valid_, p.v); // its label or spacing changed: heights after it may too
    if (hook_)
        hook_(p);
    return *e.layout;
}

// The walk back and the walk forward stop only at a level-1 row end, so the row ends of nested
// tables stay inside the row. For example, with table paragraphs 4 to 7 and 7 a level-1 row end, p
// = 5 gives 4 to 7 before merged rows widen it.
std::pair<int32_t, int32_t> DocumentLayout::outerRow(int32_t p) const {
    const auto format = [&](int32_t q) -> const model::ParaFormat& {
        return doc_.paraFormats()[doc_.paraFormatId(ParaIndex(q))];
    };
    const auto rowEnd = [](const model::ParaFormat& f) {
        return f.tableLevel == 1 && f.tableMark == model::TableMark::RowEnd;
    };
    if (format(p).tableLevel == 0)
        return {p, p};
    int32_t first = p;
    while (first > 0 && format(first - 1).tableLevel != 0 && !rowEnd(format(first - 1)))
        --first;
    int32_t last = p;
    const int32_t n = doc_.paragraphCount();
    while (!rowEnd(format(last)) && last + 1 < n && format(last + 1).tableLevel != 0)
        ++last;
    return TableLayout::mergedRows(doc_, first, last);
}

// The whole row's entries are cleared first, so the build lays out each paragraph through layOut
// at its cell's width.
void DocumentLayout::layoutTable(int32_t p) const {
    const auto [first, last] = outerRow(p);
    bool had = false;
    for (int32_t q = first; q <= last; ++q) {
        Entry& e = entries_[size_t(q)];
        had = had || e.layout != nullptr;
        e.layout.reset();
        e.table.reset();
    }
    // A negative width asks for the layout as held, or for one built at the document width.
    // Context stays 0, which spacingContext returns for any table paragraph, so the cache check in
    // paragraphLayout still matches.
    const auto layOut = [&](int32_t q, Twips width) -> ParagraphLayout& {
        Entry& e = entries_[size_t(q)];
        if (width.v < 0 && e.layout)
            return *e.layout;
        const model::Paragraph& para = doc_.paragraph(ParaIndex(q));
        const model::ParaFormat& pf = doc_.paraFormats()[para.format];
        QString label = labels_.labelOf(ParaIndex(q));
        ParagraphSource source{&para, &doc_.charFormats(),         &pf,
                               label, doc_.kept().defaultTabWidth, listFollowOf(pf)};
        e.layout = std::make_unique<ParagraphLayout>(
            ParagraphLayout::build(source, width.v < 0 ? width_ : width, measurer_));
        e.label = std::move(label);
        if (hook_)
            hook_(ParaIndex(q));
        return *e.layout;
    };
    auto table =
        std::make_shared<TableLayout>(TableLayout::build(doc_, first, last, width_, layOut));
    // Paragraphs the build did not lay out are built at the document width, and every paragraph of
    // the row gets the same TableLayout.
    for (int32_t q = first; q <= last; ++q) {
        Entry& e = entries_[size_t(q)];
        if (!e.layout)
            layOut(q, width_);
        e.table = table;
    }
    // If any part of the row was held before, the row's height may differ, so the sums are redone
    // from its first paragraph.
    if (had)
        valid_ = std::min(valid_, first);
}

// For example, in a row of paragraphs 4 to 7 that is 900 twips high, paragraphs 4 to 6 add 0 and
// paragraph 7 adds 900.
int64_t DocumentLayout::advance(int32_t p, const ParagraphLayout& l) const {
    const Entry& e = entries_[size_t(p)];
    if (!e.table)
        return l.height().v;
    return p == e.table->last() ? e.table->height() : 0;
}

const TableLayout* DocumentLayout::tableOf(ParaIndex p) const {
    // This lays out the paragraph first, so the row pointer is filled in for a table paragraph.
    paragraphLayout(p);
    return entries_[size_t(p.v)].table.get();
}

// Rows are found twice: from the shared TableLayout pointers (the structure as laid out) and from
// the document (as it now stands). Checking from - 1 and to catches rows that straddle the range's
// edges. Returns from when nothing before it is dropped.
int32_t DocumentLayout::dropTables(int32_t from, int32_t to) {
    const int32_t n = int32_t(entries_.size());
    from = std::clamp(from, 0, n);
    to = std::clamp(to, from, n);
    int32_t lo = from;
    const auto drop = [&](int32_t q) {
        entries_[size_t(q)].layout.reset();
        entries_[size_t(q)].table.reset();
        lo = std::min(lo, q);
    };
    // Rows as laid out: every paragraph that shares a row with one in or next to the range.
    const auto dropRun = [&](int32_t i) {
        if (i < 0 || i >= n || !entries_[size_t(i)].table)
            return;
        const std::shared_ptr<TableLayout> t = entries_[size_t(i)].table;
        int32_t a = i, b = i;
        while (a > 0 && entries_[size_t(a - 1)].table == t)
            --a;
        while (b + 1 < n && entries_[size_t(b + 1)].table == t)
            ++b;
        for (int32_t q = a; q <= b; ++q)
            drop(q);
    };
    dropRun(from - 1);
    dropRun(to);
    for (int32_t i = from; i < to; ++i)
        dropRun(i);
    // Rows as the document now stands.
    if (n == doc_.paragraphCount()) {
        int32_t covered = -1;
        for (int32_t i = std::max(0, from - 1); i < std::min(n, to + 1); ++i) {
            if (i <= covered || doc_.paraFormats()[doc_.paraFormatId(ParaIndex(i))].tableLevel == 0)
                continue;
            const auto [a, b] = outerRow(i);
            for (int32_t q = a; q <= b; ++q)
                drop(q);
            covered = b;
        }
    }
    return lo;
}

// Once the delta is discarded, the sums after its paragraph can no longer be corrected, so they
// are recomputed from it.
void DocumentLayout::dropPending() const {
    if (pending_.para >= 0)
        valid_ = std::min(valid_, pending_.para);
    pending_.para = -1;
}

void DocumentLayout::applyPending() const {
    if (pending_.para < 0)
        return;
    const int32_t p = pending_.para;
    const Pending old = pending_;
    // The delta is cleared before laying out, so the nested calls cannot apply it a second time.
    pending_.para = -1;
    if (valid_ <= p)
        return;
    const ParagraphLayout& l = paragraphLayout(ParaIndex(p));
    // Laying out can lower valid_ to p or below; the sums after p are then rebuilt, and the delta
    // is not needed.
    if (valid_ <= p)
        return;
    const int32_t lineDelta = l.lineCount() - old.lines;
    const int64_t heightDelta = int64_t(l.height().v) - old.height;
    if (lineDelta == 0 && heightDelta == 0)
        return;
    // For example, if paragraph 3 went from 2 lines to 3 and valid_ is 10, then lines_[4] through
    // lines_[10] each gain 1.
    for (size_t i = size_t(p) + 1; i <= size_t(valid_); ++i) {
        lines_[i] += lineDelta;
        tops_[i] += heightDelta;
    }
}

void DocumentLayout::ensurePrefix(int32_t paragraphs) const {
    sync();
    applyPending();
    paragraphs = std::min(paragraphs, int32_t(entries_.size()));
    // The arrays stay one longer than entries_ even after edits change the paragraph count. Slots
    // past valid_ hold stale values until the loop writes them.
    lines_.resize(entries_.size() + 1);
    tops_.resize(entries_.size() + 1);
    while (valid_ < paragraphs) {
        const int32_t p = valid_;
        const ParagraphLayout& l = paragraphLayout(ParaIndex(p));
        // Laying out may have lowered valid_ (a number changed before p is impossible, since
        // numbers only depend on earlier paragraphs, which are laid out already).
        lines_[size_t(p) + 1] = lines_[size_t(p)] + l.lineCount();
        tops_[size_t(p) + 1] = tops_[size_t(p)] + advance(p, l);
        valid_ = p + 1;
    }
}

Twips DocumentLayout::paragraphTop(ParaIndex p) const {
    ensurePrefix(p.v);
    return Twips(int32_t(tops_[size_t(p.v)]));
}

Twips DocumentLayout::totalHeight() const {
    ensurePrefix(int32_t(entries_.size()));
    return Twips(int32_t(tops_.back()));
}

int32_t DocumentLayout::cachedParagraphs() const {
    return int32_t(std::count_if(entries_.begin(), entries_.end(),
                                 [](const Entry& e) { return e.layout != nullptr; }));
}

TwipsPoint DocumentLayout::positionOfChar(CharPos pos) const {
    pos = std::clamp(pos, CharPos(0), doc_.end());
    const ParaIndex p = doc_.paragraphAt(pos);
    const Twips top = paragraphTop(p);
    const TwipsPoint inPara = paragraphLayout(p).positionOf(pos - doc_.paragraphStart(p));
    return {inPara.x, Twips(top.v + inPara.y.v)};
}

// The prefix is extended one paragraph at a time only while the last valid top is at or above y,
// so only the paragraphs down to y are laid out.
int32_t DocumentLayout::paragraphAtY(int32_t y) const {
    sync();
    applyPending();
    const int32_t n = int32_t(entries_.size());
    while (valid_ < n && tops_[size_t(valid_)] <= y)
        ensurePrefix(valid_ + 1);
    auto end = tops_.begin() + valid_ + 1;
    // upper_bound finds the first top past y, and the paragraph before it holds y. For example,
    // with tops {0, 300, 700} and y = 500, the answer is paragraph 1. Clamping maps y < 0 to 0 and
    // y past the end to n - 1.
    auto it = std::upper_bound(tops_.begin(), end, int64_t(y));
    return std::clamp(int32_t(it - tops_.begin()) - 1, 0, n - 1);
}

CharPos DocumentLayout::charFromPoint(TwipsPoint point) const {
    int32_t p = paragraphAtY(point.y.v);
    if (const TableLayout* t = tableOf(ParaIndex(p))) {
        // In a row: the cell at x, and in it the last paragraph that starts above the point
        // and left of it (paragraphs of nested cells stand side by side).
        const int32_t y = point.y.v - paragraphTop(ParaIndex(t->first())).v;
        const int32_t cell = t->cellAt(point.x.v, y);
        int32_t best = -1;
        for (int32_t q = t->first(); q <= t->last() && cell >= 0; ++q) {
            if (t->cellOf(q) != cell)
                continue;
            const ParagraphLayout& l = paragraphLayout(ParaIndex(q));
            // The first paragraph of the cell is taken unconditionally. A later one replaces it
            // only if its first line starts at or above y and at most one twip right of x.
            if (best < 0 || (l.line(0).top.v <= y && l.line(0).left.v <= point.x.v + 1))
                best = q;
        }
        if (best < 0)
            best = t->first();
        p = best;
    }
    const Twips top = paragraphTop(ParaIndex(p));
    const int32_t off = paragraphLayout(ParaIndex(p)).offsetAt({point.x, Twips(point.y.v - top.v)});
    return std::min(doc_.paragraphStart(ParaIndex(p)) + off, doc_.end());
}

int32_t DocumentLayout::lineCount() const {
    ensurePrefix(int32_t(entries_.size()));
    return lines_.back();
}

// This follows the same pattern as paragraphAtY, but returns -1 once the line is at or past the
// total of a fully laid out document.
int32_t DocumentLayout::paragraphOfLine(int32_t line) const {
    if (line < 0)
        return -1;
    sync();
    applyPending();
    const int32_t n = int32_t(entries_.size());
    while (valid_ < n && lines_[size_t(valid_)] <= line)
        ensurePrefix(valid_ + 1);
    if (lines_[size_t(valid_)] <= line)
        return -1;
    auto it = std::upper_bound(lines_.begin(), lines_.begin() + valid_ + 1, line);
    return int32_t(it - lines_.begin()) - 1;
}

CharPos DocumentLayout::lineStart(LineNumber line) const {
    const int32_t p = paragraphOfLine(line.v);
    if (p < 0)
        return CharPos(-1);
    const ParagraphLayout& l = paragraphLayout(ParaIndex(p));
    return doc_.paragraphStart(ParaIndex(p)) + l.line(line.v - lines_[size_t(p)]).start;
}

int32_t DocumentLayout::lineSpan(LineNumber line) const {
    const int32_t p = paragraphOfLine(line.v);
    if (p < 0)
        return 0;
    const LineBox& box = paragraphLayout(ParaIndex(p)).line(line.v - lines_[size_t(p)]);
    // The final paragraph's mark is not part of the reported text.
    const bool finalMark = box.lastLine && p == int32_t(entries_.size()) - 1;
    return finalMark ? box.length - 1 : box.length;
}

// Unlike lineSpan, this drops the paragraph mark from the last line of every paragraph. For
// example, a last line of "ab" plus its mark has length 3 and gives 2.
int32_t DocumentLayout::lineLength(LineNumber line) const {
    const int32_t p = paragraphOfLine(line.v);
    if (p < 0)
        return 0;
    const LineBox& box = paragraphLayout(ParaIndex(p)).line(line.v - lines_[size_t(p)]);
    return box.lastLine ? box.length - 1 : box.length;
}

LineNumber DocumentLayout::lineFromChar(CharPos pos) const {
    pos = std::clamp(pos, CharPos(0), doc_.end());
    const ParaIndex p = doc_.paragraphAt(pos);
    // Laying out through p + 1 makes lines_[p] valid.
    ensurePrefix(p.v + 1);
    const int32_t inPara = paragraphLayout(p).lineOfOffset(pos - doc_.paragraphStart(p));
    return LineNumber(lines_[size_t(p.v)] + inPara);
}

void DocumentLayout::invalidate(int32_t from, int32_t count) {
    dropPending();
    for (int32_t i = from; i < from + count && i < int32_t(entries_.size()); ++i)
        entries_[size_t(i)].layout.reset();
    // The paragraph before may lose or regain its space after (contextual spacing).
    valid_ = std::min({valid_, std::max(0, from - 1), dropTables(from, from + count)});
    labels_.reset();
}

// The old span comes from the change in the paragraph count. For example, with 10 entries, a
// document now of 11 paragraphs and a change now covering paragraphs 3 and 4, spanNow is 2 and
// spanBefore is 1.
void DocumentLayout::textChanged(CharPos at, int32_t removed, int32_t added) {
    // Paragraphs before `at` are untouched. The changed stretch now covers the paragraphs from
    // the one at `at` to the one at its end; the paragraph count tells how many it covered.
    const int32_t first = doc_.paragraphAt(std::clamp(at, CharPos(0), doc_.end())).v;
    const int32_t lastNow = doc_.paragraphAt(std::clamp(at + added, CharPos(0), doc_.end())).v;
    const int32_t spanNow = lastNow - first + 1;
    const int32_t spanBefore = spanNow + int32_t(entries_.size()) - doc_.paragraphCount();
    (void)removed;
    const bool table = first < int32_t(entries_.size()) &&
                       (entries_[size_t(first)].table ||
                        doc_.paraFormats()[doc_.paraFormatId(ParaIndex(first))].tableLevel != 0);
    if (!table && spanBefore == 1 && spanNow == 1 && first < int32_t(entries_.size())) {
        // Typing inside one paragraph: only it is laid out again, and the sums after it move
        // by what its height and line count change.
        entries_[size_t(first)].layout.reset();
        if (pending_.para >= 0 && pending_.para != first)
            applyPending();
        // A delta is recorded only while the paragraph's own sums are valid. A second edit to the
        // same pending paragraph keeps the first baseline, because the later sums still hold the
        // values from before the first edit.
        if (pending_.para != first && valid_ > first)
            pending_ = {first, lines_[size_t(first) + 1] - lines_[size_t(first)],
                        tops_[size_t(first) + 1] - tops_[size_t(first)]};
        return;
    }
    dropPending();
    const auto begin = entries_.begin() + first;
    // Clamping keeps the erase inside entries_ when spanBefore is negative or runs past the end.
    entries_.erase(begin, begin + std::clamp(spanBefore, 0, int32_t(entries_.size()) - first));
    std::vector<Entry> fresh(static_cast<size_t>(spanNow));
    entries_.insert(entries_.begin() + first, std::make_move_iterator(fresh.begin()),
                    std::make_move_iterator(fresh.end()));
    valid_ = std::min({valid_, std::max(0, first - 1), dropTables(first, first + spanNow)});
    // Rows laid out after the change keep their layout, numbered as the paragraphs now are.
    if (const int32_t delta = spanNow - spanBefore; delta != 0) {
        const TableLayout* moved = nullptr;
        for (size_t i = size_t(first + spanNow); i < entries_.size(); ++i) {
            TableLayout* t = entries_[i].table.get();
            if (t && t != moved) {
                t->moveBy(delta);
                moved = t;
            }
        }
    }
    labels_.reset();
}

void DocumentLayout::formatChanged(CharPos from, CharPos to) {
    const int32_t first = doc_.paragraphAt(std::clamp(from, CharPos(0), doc_.end())).v;
    // Taking the paragraph at to - 1 keeps a range that ends exactly at a paragraph start from
    // reaching that paragraph. An empty range, such as from = to = 10, gives just the paragraph at
    // 10.
    const int32_t last =
        doc_.paragraphAt(std::clamp(std::max(from, to - 1), CharPos(0), doc_.end())).v;
    invalidate(first, last - first + 1);
}

} // namespace richedit::layout
