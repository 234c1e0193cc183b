/*
 * Stores the text as a list of paragraphs, each holding its text, character runs, objects and kept
 * items at offsets within it, and keeps a ParagraphIndex of paragraph lengths that turns positions
 * into paragraphs and back. Edits within one paragraph adjust the index in place with add(). Edits
 * that add or remove paragraphs call rebuildIndex(). Each edit brings the index up to date before
 * the observer hears of it, so the observer may query the document. DocumentBuilder collects
 * paragraphs on its own and hands them to the document in one move when finish() is called.
 */
#include "engine/model/Document.h"

#include "engine/model/TableStructure.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <utility>

namespace richedit::model {

namespace {

// Hands out consecutive pieces of a run list without rescanning it.
class RunCursor {
public:
    // Only a reference to the list is kept, so the list must outlive the cursor; i_ and used_ mark
    // how far into which run the previous take() reached.
    explicit RunCursor(const RunList& list) : list_(list) {}
    // Returns the next `length` characters' runs, split where needed; if the list runs out it
    // returns fewer. With runs {3,A},{4,B}, take(5) gives {3,A},{2,B} and leaves used_ at 2, so
    // take(3) then gives only {2,B}.
    RunList take(int32_t length) {
        RunList out;
        while (length > 0 && i_ < list_.size()) {
            const int32_t avail = list_[i_].length - used_;
            const int32_t n = std::min(avail, length);
            out.push_back({n, list_[i_].format});
            used_ += n;
            length -= n;
            // Moving on once a run is used up means the next take() never yields a zero-length
            // piece of it.
            if (used_ == list_[i_].length) {
                ++i_;
                used_ = 0;
            }
        }
        return out;
    }

private:
    const RunList& list_;
    size_t i_ = 0;
    int32_t used_ = 0;
};

void appendRuns(RunList& to, const RunList& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// The items (objects or kept content) at offsets [from, to), moved by shift - from.
template <class Item>
std::vector<Item> itemsIn(const std::vector<Item>& items, int32_t from, int32_t to, int32_t shift) {
    std::vector<Item> out;
    for (const Item& o : items)
        if (o.offset >= from && o.offset < to) {
            out.push_back(o);
            // Offsets become relative to `from` and then move by `shift`: with from 5 and shift
            // 10, an item at 7 lands at 12.
            out.back().offset = o.offset - from + shift;
        }
    return out;
}

std::vector<ObjectAt> objectsIn(const std::vector<ObjectAt>& objs, int32_t from, int32_t to,
                                int32_t shift) {
    return itemsIn(objs, from, to, shift);
}

// Removes the items at offsets [from, to) and moves those after it back by to - from.
template <class Item> void eraseItems(std::vector<Item>& items, int32_t from, int32_t to) {
    // Items in the removed range are dropped first, then later ones close the gap: removing [2, 5)
    // moves an item at 7 to 4.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const Item& o) { return o.offset >= from && o.offset < to; }),
                items.end());
    for (Item& o : items)
        if (o.offset >= to)
            o.offset -= to - from;
}

// Takes the items of a fragment that fall in [segStart, segEnd), in order, from `next` on.
template <class Item>
void takeItems(const std::vector<Item>& from, size_t& next, std::vector<Item>& into,
               int32_t segStart, int32_t segEnd, int32_t shift) {
    // Relies on `from` being sorted by offset. `next` is shared across calls, so each item is
    // looked at once over all segments. Items before segStart are passed over and dropped.
    while (next < from.size() && from[next].offset < segEnd) {
        const Item& o = from[next++];
        if (o.offset >= segStart) {
            into.push_back(o);
            into.back().offset = o.offset - segStart + shift;
        }
    }
}

} // namespace

// The default formats are interned before the first clear(), so the final mark has valid ids from
// the start.
Document::Document() {
    const CharFormatId cf = charFormats_.intern(CharFormat{});
    const ParaFormatId pf = paraFormats_.intern(ParaFormat{});
    clear(cf, pf);
}

void Document::clear(CharFormatId format, ParaFormatId paraFormat) {
    // Measured before the paragraphs go, since end() reads the index. During construction there
    // are no paragraphs and no index yet, so nothing counts as removed.
    const int32_t removed = paras_.empty() ? 0 : end().v;
    paras_.clear();
    auto p = std::make_unique<Paragraph>();
    p->text = QString(QChar(kParagraphMark));
    p->runs = {{1, format}};
    p->format = paraFormat;
    paras_.push_back(std::move(p));
    rebuildIndex();
    if (observer_)
        observer_->textChanged(CharPos(0), removed, 0);
}

void Document::rebuildIndex() {
    std::vector<int32_t> lengths;
    lengths.reserve(paras_.size());
    for (const auto& p : paras_)
        lengths.push_back(p->length());
    index_.rebuild(lengths);
}

ParaIndex Document::paragraphAt(CharPos pos) const {
    // Negative positions clamp to 0, so they read the first paragraph.
    return ParaIndex(index_.find(std::max<int64_t>(0, pos.v)));
}

QChar Document::charAt(CharPos pos) const {
    const ParaIndex p = paragraphAt(pos);
    const int32_t off = pos - paragraphStart(p);
    const Paragraph& para = paragraph(p);
    // A null QChar comes back when the position lies outside the paragraph found.
    return off >= 0 && off < para.length() ? para.text[off] : QChar();
}

QString Document::text(CharPos from, CharPos to) const {
    QString out;
    if (to <= from)
        return out;
    out.reserve(to - from);
    forEachSegment(from, to, [&](const QChar* s, int32_t n, CharPos) { out.append(s, n); });
    return out;
}

// Copies each paragraph's share of [from, to). A paragraph's format joins `marks` only when its
// share reaches its end, and so includes its mark. `marks` therefore lists the marks of the text
// in order.
Fragment Document::extract(CharPos from, CharPos to) const {
    Fragment f;
    if (to <= from)
        return f;
    f.text.reserve(to - from);
    ParaIndex p = paragraphAt(from);
    CharPos start = paragraphStart(p);
    while (start < to && p.v < paragraphCount()) {
        const Paragraph& para = paragraph(p);
        // For a paragraph starting at 10 with length 6 and the range [12, 14), a is 2 and b is 4.
        const int32_t a = std::max(0, from - start);
        const int32_t b = std::min(para.length(), to - start);
        const int32_t shift = f.length();
        f.text.append(para.text.constData() + a, b - a);
        appendRuns(f.runs, runs::slice(para.runs, a, b - a));
        for (ObjectAt& o : objectsIn(para.objects, a, b, shift))
            f.objects.push_back(std::move(o));
        for (KeptAt& k : itemsIn(para.kept, a, b, shift))
            f.kept.push_back(std::move(k));
        if (b == para.length())
            f.marks.push_back(para.format);
        start += para.length();
        ++p;
    }
    runs::normalize(f.runs);
    return f;
}

// `to` is clamped to end(), so the final mark can never be removed and at least one paragraph
// remains.
void Document::remove(CharPos from, CharPos to) {
    from = std::max(from, CharPos(0));
    to = std::min(to, end());
    if (to <= from)
        return;
    const ParaIndex pa = paragraphAt(from);
    const ParaIndex pb = paragraphAt(to);
    const int32_t oa = from - paragraphStart(pa);
    const int32_t ob = to - paragraphStart(pb);
    Paragraph& first = *paras_[size_t(pa.v)];
    // Within one paragraph the text and items are cut in place and the index only loses n
    // characters from that paragraph.
    if (pa == pb) {
        const int32_t n = ob - oa;
        first.text.remove(oa, n);
        runs::erase(first.runs, oa, n);
        eraseItems(first.objects, oa, ob);
        eraseItems(first.kept, oa, ob);
        index_.add(pa.v, -n);
        if (observer_)
            observer_->textChanged(from, n, 0);
        return;
    }
    // `last` points into a paragraph that the erase below destroys, so everything taken from it is
    // read first.
    const Paragraph& last = *paras_[size_t(pb.v)];
    std::vector<ObjectAt> objs = objectsIn(first.objects, 0, oa, 0);
    for (ObjectAt& o : objectsIn(last.objects, ob, last.length(), oa))
        objs.push_back(std::move(o));
    std::vector<KeptAt> kept = itemsIn(first.kept, 0, oa, 0);
    for (KeptAt& k : itemsIn(last.kept, ob, last.length(), oa))
        kept.push_back(std::move(k));
    first.text.truncate(oa);
    first.text.append(QStringView(last.text).mid(ob));
    RunList r = runs::slice(first.runs, 0, oa);
    appendRuns(r, runs::slice(last.runs, ob, last.length() - ob));
    runs::normalize(r);
    first.runs = std::move(r);
    // The merged paragraph ends with last's mark, so it takes last's format.
    first.format = last.format;
    first.objects = std::move(objs);
    first.kept = std::move(kept);
    paras_.erase(paras_.begin() + pa.v + 1, paras_.begin() + pb.v + 1);
    rebuildIndex();
    if (observer_)
        observer_->textChanged(from, to - from, 0);
}

void Document::insert(CharPos at, const Fragment& frag) {
    if (frag.empty())
        return;
    assert(runs::totalLength(frag.runs) == frag.length());
    // Inserting at end() goes before the final mark, so that mark always stays last.
    at = std::clamp(at, CharPos(0), end());
    const ParaIndex p = paragraphAt(at);
    Paragraph& para = *paras_[size_t(p.v)];
    const int32_t off = at - paragraphStart(p);

    // Without marks the paragraph only grows. Objects and kept items at or after `off` shift by n,
    // so text inserted at an item's offset lands before that item.
    if (frag.marks.empty()) {
        const int32_t n = frag.length();
        para.text.insert(off, frag.text);
        runs::insert(para.runs, off, frag.runs);
        for (ObjectAt& o : para.objects)
            if (o.offset >= off)
                o.offset += n;
        for (const ObjectAt& o : frag.objects)
            para.objects.push_back({o.offset + off, o.object});
        std::sort(para.objects.begin(), para.objects.end(),
                  [](const ObjectAt& a, const ObjectAt& b) { return a.offset < b.offset; });
        // Skips the shifting and the sort when neither side has kept items.
        if (!para.kept.empty() || !frag.kept.empty()) {
            for (KeptAt& k : para.kept)
                if (k.offset >= off)
                    k.offset += n;
            for (const KeptAt& k : frag.kept)
                para.kept.push_back({k.offset + off, k.item});
            // A stable sort keeps kept items with equal offsets in the order they were pushed.
            std::stable_sort(para.kept.begin(), para.kept.end(),
                             [](const KeptAt& a, const KeptAt& b) { return a.offset < b.offset; });
        }
        index_.add(p.v, n);
        if (observer_)
            observer_->textChanged(at, 0, n);
        return;
    }

    // The fragment holds paragraph marks: the paragraph splits. Its head joins the fragment's
    // first paragraph, its tail (with the original mark and format) the fragment's last piece.
    const QString tailText = para.text.mid(off);
    // The tail is captured before the paragraph is cut, since the first piece below truncates it.
    const RunList tailRuns = runs::slice(para.runs, off, para.length() - off);
    const std::vector<ObjectAt> tailObjs = objectsIn(para.objects, off, para.length(), 0);
    const std::vector<KeptAt> tailKept = itemsIn(para.kept, off, para.length(), 0);
    const ParaFormatId tailFormat = para.format;

    std::vector<std::unique_ptr<Paragraph>> made;
    made.reserve(frag.marks.size());
    RunCursor cursor(frag.runs);
    size_t nextObj = 0;
    size_t nextKept = 0;
    auto takeObjects = [&](Paragraph& into, int32_t segStart, int32_t segEnd, int32_t shift) {
        takeItems(frag.objects, nextObj, into.objects, segStart, segEnd, shift);
        takeItems(frag.kept, nextKept, into.kept, segStart, segEnd, shift);
    };

    int32_t segStart = 0;
    size_t markNo = 0;
    // Each mark closes a piece. For "ab¶cd¶ef" inserted at `off`, "ab¶" completes the head and
    // takes marks[0], "cd¶" becomes a new paragraph with marks[1], and "ef" begins the last
    // paragraph, which ends with the old tail.
    for (int32_t i = 0; i < frag.length(); ++i) {
        if (frag.text[i] != QChar(kParagraphMark))
            continue;
        const int32_t segEnd = i + 1;
        if (markNo == 0) {
            // The first piece completes the split paragraph's head.
            para.text.truncate(off);
            para.text.append(QStringView(frag.text).mid(segStart, segEnd - segStart));
            para.runs = runs::slice(para.runs, 0, off);
            appendRuns(para.runs, cursor.take(segEnd - segStart));
            runs::normalize(para.runs);
            // Only items before `off` stay; the tail's items were captured above and go to the
            // last paragraph.
            para.objects = objectsIn(para.objects, 0, off, 0);
            para.kept = itemsIn(para.kept, 0, off, 0);
            // A shift of `off` places the fragment's items after the kept head.
            takeObjects(para, segStart, segEnd, off);
            para.format = frag.marks[0];
        } else {
            auto np = std::make_unique<Paragraph>();
            np->text = frag.text.mid(segStart, segEnd - segStart);
            np->runs = cursor.take(segEnd - segStart);
            takeObjects(*np, segStart, segEnd, 0);
            // If a fragment carries fewer marks than mark characters, the extra pieces take the
            // split paragraph's format.
            np->format = markNo < frag.marks.size() ? frag.marks[markNo] : tailFormat;
            made.push_back(std::move(np));
        }
        ++markNo;
        segStart = segEnd;
    }
    auto lastPara = std::make_unique<Paragraph>();
    lastPara->text = frag.text.mid(segStart);
    lastPara->runs = cursor.take(frag.length() - segStart);
    takeObjects(*lastPara, segStart, frag.length(), 0);
    // The tail's objects and kept items move past the fragment's last piece by this length.
    const int32_t headLen = lastPara->length();
    lastPara->text.append(tailText);
    appendRuns(lastPara->runs, tailRuns);
    runs::normalize(lastPara->runs);
    for (const ObjectAt& o : tailObjs)
        lastPara->objects.push_back({o.offset + headLen, o.object});
    for (const KeptAt& k : tailKept)
        lastPara->kept.push_back({k.offset + headLen, k.item});
    // The tail still ends with the split paragraph's own mark, so it keeps that mark's format.
    lastPara->format = tailFormat;
    made.push_back(std::move(lastPara));

    // The new paragraphs follow the split one, and the paragraph count changed, so the index is
    // rebuilt rather than adjusted.
    paras_.insert(paras_.begin() + p.v + 1, std::make_move_iterator(made.begin()),
                  std::make_move_iterator(made.end()));
    rebuildIndex();
    if (observer_)
        observer_->textChanged(at, 0, frag.length());
}

CharFormatId Document::charFormatIdAt(CharPos pos) const {
    const ParaIndex p = paragraphAt(pos);
    const int32_t off = pos - paragraphStart(p);
    return runs::formatAt(paragraph(p).runs, off);
}

RunList Document::runs(CharPos from, CharPos to) const {
    RunList out;
    if (to <= from)
        return out;
    ParaIndex p = paragraphAt(from);
    CharPos start = paragraphStart(p);
    while (start < to && p.v < paragraphCount()) {
        const Paragraph& para = paragraph(p);
        const int32_t a = std::max(0, from - start);
        const int32_t b = std::min(para.length(), to - start);
        appendRuns(out, runs::slice(para.runs, a, b - a));
        start += para.length();
        ++p;
    }
    runs::normalize(out);
    return out;
}

// The replacement's total length fixes the span. The cursor gives each paragraph its share in
// order, and the loop stops at the last paragraph. The text is unchanged, so the index stays as it
// is.
void Document::overwriteRuns(CharPos from, const RunList& replacement) {
    const int32_t total = runs::totalLength(replacement);
    if (total <= 0)
        return;
    RunCursor cursor(replacement);
    const CharPos to = from + total;
    ParaIndex p = paragraphAt(from);
    CharPos start = paragraphStart(p);
    while (start < to && p.v < paragraphCount()) {
        Paragraph& para = *paras_[size_t(p.v)];
        const int32_t a = std::max(0, from - start);
        const int32_t b = std::min(para.length(), to - start);
        const RunList piece = cursor.take(b - a);
        // A paragraph covered whole has its runs replaced outright; a partly covered one goes
        // through runs::overwrite.
        if (a == 0 && b == para.length()) {
            para.runs = piece;
            runs::normalize(para.runs);
        } else {
            runs::overwrite(para.runs, a, piece);
        }
        start += para.length();
        ++p;
    }
    if (observer_)
        observer_->formatChanged(from, to);
}

void Document::setParaFormatId(ParaIndex p, ParaFormatId id) {
    Paragraph& para = *paras_[size_t(p.v)];
    // An unchanged format causes no notification.
    if (para.format == id)
        return;
    para.format = id;
    if (observer_) {
        const CharPos start = paragraphStart(p);
        observer_->formatChanged(start, start + para.length());
    }
}

// CR LF, lone CR and lone LF each become one mark with `markFormat`: "a\r\nb\nc" gives "a¶b¶c" and
// two marks. Empty text gives a fragment without runs.
Fragment Document::plainFragment(const QString& text, CharFormatId format,
                                 ParaFormatId markFormat) {
    Fragment f;
    f.text.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            f.text.append(QChar(kParagraphMark));
            f.marks.push_back(markFormat);
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            f.text.append(QChar(kParagraphMark));
            f.marks.push_back(markFormat);
        } else if (c == QChar(kObjectChar)) {
            // Plain text brings no objects: an object character stands for a missing one.
            f.text.append(QChar(0xFFFD));
        } else {
            f.text.append(c);
        }
    }
    if (!f.text.isEmpty())
        f.runs = {{int32_t(f.text.size()), format}};
    return f;
}

// Cuts the first n characters. n at or above the length returns a copy, and n at or below 0
// returns an empty fragment. The marks kept are as many as mark characters remain, and objects and
// kept items keep their offsets.
Fragment leftOf(const Fragment& f, int32_t n) {
    if (n >= f.length())
        return f;
    Fragment out;
    if (n <= 0)
        return out;
    out.text = f.text.left(n);
    out.runs = runs::slice(f.runs, 0, n);
    const auto marks = size_t(out.text.count(QChar(kParagraphMark)));
    out.marks.assign(f.marks.begin(),
                     f.marks.begin() + std::ptrdiff_t(std::min(marks, f.marks.size())));
    for (const ObjectAt& o : f.objects)
        if (o.offset < n)
            out.objects.push_back(o);
    for (const KeptAt& k : f.kept)
        if (k.offset < n)
            out.kept.push_back(k);
    return out;
}

void Document::replaceWith(Document&& other) {
    // Measured before the paragraphs are replaced, since end() reads the index.
    const int32_t removed = end().v;
    paras_ = std::move(other.paras_);
    charFormats_ = std::move(other.charFormats_);
    paraFormats_ = std::move(other.paraFormats_);
    infoGroup_ = std::move(other.infoGroup_);
    kept_ = std::move(other.kept_);
    other.kept_ = {};
    unreadable_ = std::exchange(other.unreadable_, 0);
    rebuildIndex();
    // `other` is left holding one paragraph with only its final mark, in default formats.
    other.clear(other.charFormats_.intern(CharFormat{}), other.paraFormats_.intern(ParaFormat{}));
    if (observer_)
        observer_->textChanged(CharPos(0), removed, end().v);
}

// Each run's format is copied from the source's table into this one, and the map interns each
// source id only once. Marks are interned one by one.
Fragment Document::importFragment(const Document& source, CharPos from, CharPos to) {
    Fragment f = source.extract(from, to);
    std::unordered_map<CharFormatId, CharFormatId> chars;
    for (Run& r : f.runs) {
        auto it = chars.find(r.format);
        if (it == chars.end())
            it = chars.emplace(r.format, charFormats_.intern(source.charFormats_[r.format])).first;
        r.format = it->second;
    }
    for (ParaFormatId& m : f.marks)
        m = paraFormats_.intern(source.paraFormats_[m]);
    runs::normalize(f.runs);
    return f;
}

DocumentBuilder::DocumentBuilder(Document& target)
    : doc_(target), open_(std::make_unique<Paragraph>()) {}

// A run continues when the format matches the last one. length_ counts every appended character,
// marks included.
void DocumentBuilder::text(QStringView chars, CharFormatId format) {
    if (chars.isEmpty())
        return;
    open_->text.append(chars);
    if (!open_->runs.empty() && open_->runs.back().format == format)
        open_->runs.back().length += int32_t(chars.size());
    else
        open_->runs.push_back({int32_t(chars.size()), format});
    length_ += chars.size();
}

// The offset is taken before the object character is appended, so it points at that character.
void DocumentBuilder::object(ObjectRef object, CharFormatId format) {
    open_->objects.push_back({open_->length(), std::move(object)});
    const QChar c(kObjectChar);
    text(QStringView(&c, 1), format);
}

void DocumentBuilder::kept(KeptRef item) {
    // Content written instead of the paragraph mark belongs to the mark, which comes next.
    open_->kept.push_back({open_->length(), std::move(item)});
}

// Anchors at the last character appended; in a paragraph still empty it clamps to offset 0.
void DocumentBuilder::keptAfterLast(KeptRef item) {
    open_->kept.push_back({std::max(0, open_->length() - 1), std::move(item)});
}

// Does nothing unless the last run is at least n long, which makes the n characters one format.
// Example: paragraph length 10, n 3, five new chars: from 7, shift 2. An item at 9 moves to 11. An
// item at 7 moves to 9 unless it is Before, which stays at 7. A shrinking shift never moves an
// item below `from`.
void DocumentBuilder::replaceEnd(int32_t n, QStringView chars) {
    Paragraph& p = *open_;
    if (n <= 0 || p.runs.empty() || p.runs.back().length < n || chars.isEmpty())
        return;
    const int32_t from = p.length() - n;
    const int32_t shift = int32_t(chars.size()) - n;
    p.text.replace(from, n, chars.toString());
    p.runs.back().length += shift;
    for (KeptAt& k : p.kept)
        if (k.offset > from || (k.offset == from && k.item->kind != KeptItem::Before))
            k.offset = std::max(from, k.offset + shift);
    length_ += shift;
}

// The mark goes through text(), so it gets a run in markFormat and counts toward length_.
void DocumentBuilder::endParagraph(ParaFormatId format, CharFormatId markFormat) {
    const QChar mark(kParagraphMark);
    text(QStringView(&mark, 1), markFormat);
    open_->format = format;
    paras_.push_back(std::move(open_));
    open_ = std::make_unique<Paragraph>();
}

// completeTables sees the whole paragraph list and the document's paragraph format table before
// the paragraphs move into the document. length_ is then recounted from those paragraphs, minus
// the final mark.
void DocumentBuilder::finish(ParaFormatId format, CharFormatId markFormat) {
    endParagraph(format, markFormat);
    completeTables(paras_, doc_.paraFormats_);
    length_ = 0;
    for (const auto& para : paras_)
        length_ += para->length();
    length_ -= 1; // the final mark is not part of the text
    doc_.paras_ = std::move(paras_);
    doc_.rebuildIndex();
    if (doc_.observer_)
        doc_.observer_->textChanged(CharPos(0), 0, doc_.end().v);
}

// The allocation headers are assumed to be 16 or 32 bytes each, and text counts 2 bytes per UTF-16
// unit of capacity. The figure is an estimate, not a measurement.
size_t Document::memoryBytes() const {
    size_t bytes = paras_.capacity() * sizeof(void*) + size_t(index_.count()) * sizeof(int64_t);
    for (const auto& p : paras_) {
        bytes += sizeof(Paragraph) + 16; // the record and its allocation header
        bytes += size_t(p->text.capacity()) * 2 + 16;
        bytes += p->runs.capacity() * sizeof(Run) + (p->runs.capacity() ? 16 : 0);
        bytes += p->objects.capacity() * sizeof(ObjectAt);
        bytes += p->kept.capacity() * sizeof(KeptAt);
        for (const KeptAt& k : p->kept)
            bytes += sizeof(KeptItem) + 32 + size_t(k.item->content.rtf.capacity());
    }
    return bytes;
}

} // namespace richedit::model
