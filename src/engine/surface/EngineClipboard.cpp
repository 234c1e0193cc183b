// What the clipboard and drag and drop move: the selection as rich and plain text, and rich text,
// plain text and pictures put in its place. The desktop side lives with the window.

#include "engine/model/EditTransaction.h"
#include "engine/model/PictureObject.h"
#include "engine/objects/StaticPicture.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfWriter.h"
#include "engine/surface/RichEditEngine.h"

#include "engine/model/TableStructure.h"

#include <QBuffer>
#include <QImage>

#include <cmath>

namespace richedit {

using model::CharPos;

// Writes the range from the selection's lower to its upper end through the RTF writer into an
// in-memory sink; objects decides whether embedded objects go into the output, and a failed write
// gives an empty array.
QByteArray RichEditEngine::SelectionAsRtf(bool objects) const {
    rtf::BufferSink sink;
    rtf::WriteOptions options;
    options.objects = objects;
    if (!rtf::writeRtf(doc_, sel_.min(), sel_.max(), sink, options))
        return {};
    return sink.bytes;
}

QString RichEditEngine::SelectionAsText() const {
    QString out;
    // This is only a size hint: a table's paragraph mark can expand into more than one character,
    // while objects add none.
    out.reserve(sel_.max() - sel_.min());
    // Each segment is a run of consecutive characters, and start is the position of s[0], so start
    // + i finds the paragraph of any mark inside it.
    doc_.forEachSegment(sel_.min(), sel_.max(), [&](const QChar* s, int32_t n, CharPos start) {
        for (int32_t i = 0; i < n; ++i) {
            const QChar c = s[i];
            if (c == QChar(model::kParagraphMark)) // tables as lines of tab-separated cells
                out.append(model::plainTextOfMark(doc_, doc_.paragraphAt(start + i), u"\n"));
            else if (c == QChar(model::kLineBreak) || c == QChar(model::kColumnBreak))
                out.append(u'\n');
            else if (c != QChar(model::kObjectChar)) // an object has no text to give
                out.append(c);
        }
    });
    return out;
}

// Adding the comparison counts each object character as 1 and every other character as 0.
int32_t RichEditEngine::SelectionObjectCount() const {
    int32_t n = 0;
    doc_.forEachSegment(sel_.min(), sel_.max(), [&](const QChar* s, int32_t len, CharPos) {
        for (int32_t i = 0; i < len; ++i)
            n += s[i] == QChar(model::kObjectChar);
    });
    return n;
}

// An empty selection is never offered for copying; otherwise the allowChange hook, asked with
// WM_COPY over the selected range, decides.
bool RichEditEngine::AllowCopy() {
    if (sel_.empty())
        return false;
    return allowChange(msg::WM_COPY, sel_.min(), sel_.max());
}

// Removal is a replacement of the selection by an empty fragment, recorded under kind and checked
// as WM_CUT.
bool RichEditEngine::CutSelection(UNDONAMEID kind) {
    if (readOnly_ || sel_.empty())
        return false;
    return replaceSelectionFragment({}, kind, true, msg::WM_CUT, false);
}

bool RichEditEngine::PasteRtf(const QByteArray& bytes, UNDONAMEID kind,
                              const ObjectTransform& transform) {
    if (readOnly_)
        return false;
    // The RTF is parsed into a separate document, so a parse failure returns false with doc_
    // untouched.
    model::Document loaded;
    rtf::BufferSource source(bytes);
    const rtf::ReadResult result = rtf::readRtf(source, loaded);
    if (result.status != rtf::ReadResult::Ok)
        return false;
    if (textMode_ & TM_PLAINTEXT) {
        // A plain-text document takes the text alone, in its own format.
        QString text = loaded.text(CharPos(0), loaded.end());
        // A plain-text document holds no objects, so their placeholder characters are dropped
        // before the text goes through PasteText.
        text.replace(QChar(model::kObjectChar), QString());
        return PasteText(text, kind);
    }
    model::Fragment fragment = doc_.importFragment(loaded, CharPos(0), loaded.end());
    // A stream that yields no content pastes nothing and reports false.
    if (fragment.empty())
        return false;
    fitIntoCell(fragment);
    // The transform is optional and is applied to each object; a null result keeps the original
    // object, and entries without an object are skipped.
    if (transform) {
        for (model::ObjectAt& at : fragment.objects) {
            if (!at.object)
                continue;
            if (model::ObjectRef changed = transform(*at.object))
                at.object = std::move(changed);
        }
    }
    return replaceSelectionFragment(std::move(fragment), kind, true, msg::WM_PASTE, false);
}

bool RichEditEngine::PasteText(const QString& text, UNDONAMEID kind) {
    if (readOnly_ || text.isEmpty())
        return false;
    return replaceSelection(text, kind, true, msg::WM_PASTE, false);
}

bool RichEditEngine::PasteImage(const QImage& image, UNDONAMEID kind) {
    // A picture needs a rich-text document; an image that cannot be turned into a static picture
    // pastes nothing.
    if (readOnly_ || (textMode_ & TM_PLAINTEXT))
        return false;
    auto picture = objects::staticPictureFromImage(image);
    if (!picture)
        return false;
    model::Fragment fragment;
    // The fragment is a single object character with a one-character run in the insertion format,
    // and the object is anchored at offset 0.
    fragment.text = QString(QChar(model::kObjectChar));
    fragment.runs = {{1, insertionFormat()}};
    fragment.objects.push_back({0, std::move(picture)});
    return replaceSelectionFragment(std::move(fragment), kind, true, msg::WM_PASTE, false);
}

bool RichEditEngine::InsertObject(int32_t cp, model::ObjectRef object) {
    if (readOnly_ || !object || (textMode_ & TM_PLAINTEXT))
        return false;
    model::Fragment fragment;
    fragment.text = QString(QChar(model::kObjectChar));
    fragment.runs = {{1, insertionFormat()}};
    fragment.objects.push_back({0, std::move(object)});
    // REO_CP_SELECTION puts the object in place of the selection; any other value is clamped into
    // the document and inserted there without removing text.
    if (cp == REO_CP_SELECTION)
        return replaceSelectionFragment(std::move(fragment), UID_UNKNOWN, true, msg::WM_PASTE,
                                        false);
    const CharPos at = clampPos(cp);
    return replaceRange(at, at, std::move(fragment), UID_UNKNOWN, true, msg::WM_PASTE, false);
}

bool RichEditEngine::ReplaceObject(int32_t cp, model::ObjectRef object) {
    // cp must index an existing character, and that character must be an object placeholder.
    if (readOnly_ || !object || cp < 0 || cp >= doc_.end().v)
        return false;
    const CharPos at(cp);
    if (doc_.charAt(at) != QChar(model::kObjectChar))
        return false;
    // Extracting the one-character fragment keeps its run format, so only the object is swapped.
    model::Fragment fragment = doc_.extract(at, at + 1);
    if (fragment.objects.empty())
        return false;
    fragment.objects.front().object = std::move(object);
    // The selection is restored after the replacement, and only when it succeeds.
    const model::Selection before = sel_;
    if (!replaceRange(at, at + 1, std::move(fragment), UID_UNKNOWN, true, msg::WM_PASTE, false))
        return false;
    sel_ = before;
    return true;
}

bool RichEditEngine::DropSelectionAt(int32_t charIndex, bool copy) {
    if (readOnly_ || sel_.empty())
        return false;
    const CharPos target = clampPos(charIndex);
    const CharPos from = sel_.min();
    const CharPos to = sel_.max();
    // A move onto its own range, ends included, changes nothing. A copy may land on either end but
    // not inside: with the selection 10..15, a copy to 15 duplicates the text after itself, while
    // a copy to 12 is refused.
    if (!copy && target >= from && target <= to)
        return false; // dropped onto itself
    if (copy && target > from && target < to)
        return false;
    // Both hooks are asked before anything changes, so a refusal leaves the document as it was.
    if (!allowChange(msg::WM_PASTE, target, target) ||
        (!copy && !allowChange(msg::WM_CUT, from, to)))
        return false;
    // The text is taken before any edit, because the edits shift positions.
    const model::Fragment moved = doc_.extract(from, to);
    const int32_t n = moved.length();
    // Every step goes into a single transaction, so a drop is undone as one step.
    model::EditTransaction edit(doc_, UID_DRAGDROP, sel_);
    CharPos insertedAt = target;
    if (copy) {
        edit.replace(target, target, moved);
    } else if (target > to) {
        edit.replace(from, to, {});
        insertedAt = target - n;
        edit.replace(insertedAt, insertedAt, moved);
    } else {
        edit.replace(target, target, moved);
        edit.replace(from + n, to + n, {});
    }
    sel_ = {insertedAt, insertedAt + n};
    pendingFormat_.reset();
    commit(edit, true);
    return true;
}

} // namespace richedit
