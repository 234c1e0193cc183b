/*
 * Implements the message-style entry points of a rich-text editing engine: selection, text
 * retrieval, line queries, undo and redo, settings, and editing from keystrokes. Almost every edit
 * goes through replaceRange. It trims the text to the limit, keeps table marks, asks the host
 * about protected text and records an EditTransaction. commit then runs URL detection, pushes or
 * clears undo history, and sends change and selection notifications. While edit collections are
 * open (collectionDepth_), view updates and host notifications wait until the outermost collection
 * ends. version_ gates behaviour: version 1 keeps one undo level, redo and undo names need 2, and
 * typography options need 3.
 */
#include "engine/surface/RichEditEngine.h"

#include "engine/layout/PageFormatter.h"
#include "engine/layout/Painter.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/model/EditTransaction.h"
#include "engine/model/WordBreak.h"
#include "engine/objects/RichEditOle.h"
#include "engine/pages/PageShapes.h"
#include "engine/surface/EngineVersion.h"
#include "engine/surface/PrintedNotes.h"

#include <utility>

namespace richedit {

using model::CharPos;
using model::LineNumber;
using model::ParaIndex;
using model::Selection;

// paragraphLines_ is built over doc_, and lines_ starts as a non-owning pointer to it.
RichEditEngine::RichEditEngine(RichEditHost* host)
    : host_(host), version_(engineVersion()),
      paragraphLines_(std::make_unique<model::ParagraphLines>(doc_)),
      lines_(paragraphLines_.get()) {
    // Interning the default formats once lets resetDocument clear the document back to them.
    defaultFormat_ = doc_.charFormats().intern(model::CharFormat{});
    defaultParaFormat_ = doc_.paraFormats().intern(model::ParaFormat{});
    if (version_ == 1) {
        // The first engine kept a single level of undo.
        undo_.setLimit(1);
        // The text mode reports this single-level undo, and EM_SETTEXTMODE refuses any change to
        // it while version_ is below 2.
        textMode_ = TM_RICHTEXT | TM_SINGLELEVELUNDO | TM_MULTICODEPAGE;
    }
}

// The OLE object is created on the first request and kept afterwards, so later calls return the
// same object.
objects::RichEditOle& RichEditEngine::EM_GETOLEINTERFACE() {
    if (!ole_)
        ole_ = std::make_unique<objects::RichEditOle>(*this);
    return *ole_;
}

// Going through EM_GETOLEINTERFACE creates the OLE object if needed before the callback is stored.
void RichEditEngine::EM_SETOLECALLBACK(objects::IRichEditOleCallback* callback) {
    EM_GETOLEINTERFACE().SetCallback(callback);
}

// Clearing the observer first stops doc_ from reporting to this engine while its members are
// destroyed.
RichEditEngine::~RichEditEngine() {
    doc_.setObserver(nullptr);
}

// ---- Notifications ----

intptr_t RichEditEngine::send(NMHDR& header) const {
    // Every notification names this engine as its sender. With no host the reply is 0, which
    // allowChange reads as permission.
    header.hwndFrom = this;
    return host_ ? host_->Notify(header) : 0;
}

// Collections nest, and each Begin needs a matching End. The undo collection and the depth counter
// move together.
void RichEditEngine::BeginEditCollection() {
    ++collectionDepth_;
    undo_.beginCollection();
}

void RichEditEngine::EndEditCollection() {
    // An End with no open collection is ignored, so the undo collection is never closed more times
    // than it was opened.
    if (collectionDepth_ == 0)
        return;
    undo_.endCollection();
    // Only the outermost End flushes. std::exchange clears the flag so the next collection starts
    // clean, and the deferred change and selection notifications fire once.
    if (--collectionDepth_ == 0 && std::exchange(changedInCollection_, false)) {
        notifyChange();
        notifySelectionChange();
    }
}

void RichEditEngine::notifyChange() {
    modified_ = true;
    // Inside a collection the cached pages are still dropped at once, so no stale layout survives.
    // The view, the resize request and EN_CHANGE wait for EndEditCollection.
    if (collectionDepth_ > 0) {
        changedInCollection_ = true;
        pages_.reset();
        dropPagePlans();
        lastPageValid_ = false;
        return;
    }
    pages_.reset(); // formatted pages no longer match the text
    dropPagePlans();
    lastPageValid_ = false;
    if (viewSink_) {
        // Scrolling is clamped before the view hears of the change, since the text may now be
        // shorter than the current scroll position.
        clampScroll();
        viewSink_->engineContentChanged();
    }
    checkRequestResize();
    if (eventMask_ & ENM_CHANGE) {
        NMHDR h;
        h.code = EN_CHANGE;
        send(h);
    }
}

void RichEditEngine::notifySelectionChange() {
    // This skips a selection already reported, and also skips while a collection holds an
    // unreported change. EndEditCollection calls it again after notifyChange.
    if (sel_ == notifiedSel_ || (collectionDepth_ > 0 && changedInCollection_))
        return;
    notifiedSel_ = sel_;
    goalX_ = -1;
    if (viewSink_)
        viewSink_->engineSelectionChanged();
    if (eventMask_ & ENM_SELCHANGE) {
        SELCHANGE info;
        info.nmhdr.code = EN_SELCHANGE;
        // The range is reported as min and max, whatever the direction of the selection.
        info.chrg = {sel_.min().v, sel_.max().v};
        info.seltyp = EM_SELECTIONTYPE();
        send(info.nmhdr);
    }
}

// ---- Helpers ----

CharPos RichEditEngine::clampPos(int32_t cp) const {
    // Positions are pinned to the document: -5 becomes 0, and anything past the end becomes
    // doc_.end().
    return std::clamp(CharPos(cp), CharPos(0), doc_.end());
}

model::CharFormatId RichEditEngine::insertionFormat() const {
    // A pending format applies only to a caret. With a non-empty selection, the first selected
    // character's format is used.
    if (pendingFormat_ && sel_.empty())
        return *pendingFormat_;
    const CharPos pos = sel_.min();
    if (!sel_.empty())
        return doc_.charFormatIdAt(pos);
    const ParaIndex p = doc_.paragraphAt(pos);
    // Text typed inside a paragraph continues the character before it; at the paragraph's
    // start it takes the format of the character that follows.
    return pos > doc_.paragraphStart(p) ? doc_.charFormatIdAt(pos - 1) : doc_.charFormatIdAt(pos);
}

model::ParaFormatId RichEditEngine::insertionParaFormat() {
    const model::ParaFormatId id = doc_.paraFormatId(doc_.paragraphAt(sel_.min()));
    const model::ParaFormat& pf = doc_.paraFormats()[id];
    if (pf.tableMark == model::TableMark::None)
        return id;
    // A mark typed in a cell makes a paragraph inside the cell: the cell and row ends stay
    // where they are.
    model::ParaFormat inCell = pf;
    // Clearing the mark and row data and then interning gives back an id shared with any equal
    // format.
    inCell.tableMark = model::TableMark::None;
    inCell.row = {};
    return doc_.paraFormats().intern(inCell);
}

bool RichEditEngine::rangeHasProtected(CharPos from, CharPos to) const {
    auto isProtected = [&](model::CharFormatId id) {
        return (doc_.charFormats()[id].effects & CFE_PROTECTED) != 0;
    };
    if (from == to) {
        // Typing between two protected characters changes protected text.
        if (from <= CharPos(0) || from >= doc_.end())
            return false;
        return isProtected(doc_.charFormatIdAt(from - 1)) && isProtected(doc_.charFormatIdAt(from));
    }
    for (const model::Run& r : doc_.runs(from, to))
        if (isProtected(r.format))
            return true;
    return false;
}

bool RichEditEngine::allowChange(uint32_t request, CharPos from, CharPos to, bool alwaysAsk) {
    // Without ENM_PROTECTED every change is allowed. alwaysAsk sends EN_PROTECTED even for
    // unprotected ranges, and a nonzero reply from the host refuses the change.
    if (!(eventMask_ & ENM_PROTECTED))
        return true;
    if (!alwaysAsk && !rangeHasProtected(from, to))
        return true;
    ENPROTECTED info;
    info.nmhdr.code = EN_PROTECTED;
    info.msg = request;
    info.chrg = {from.v, to.v};
    return send(info.nmhdr) == 0;
}

void RichEditEngine::commit(model::EditTransaction& edit, bool canUndo) {
    // An empty transaction still reports the selection, since the caller may have moved sel_.
    if (edit.empty()) {
        notifySelectionChange();
        return;
    }
    model::UndoGroup group = edit.finish(sel_);
    if (const auto span = model::changedSpan(group, true))
        detectUrls(span->from, span->to);
    // Undo history is kept only when canUndo is set. Otherwise it is cleared.
    if (canUndo)
        undo_.push(std::move(group));
    else
        undo_.clear(); // older records would no longer match the text
    notifyChange();
    notifySelectionChange();
}

void RichEditEngine::setSelection(Selection sel) {
    // A real move drops the pending format and ends typing grouping, so the next keystroke starts
    // a new undo record. Setting the same selection again keeps both.
    if (sel != sel_) {
        pendingFormat_.reset();
        undo_.stopGrouping();
    }
    sel_ = sel;
    notifySelectionChange();
}

bool RichEditEngine::replaceSelection(const QString& text, UNDONAMEID kind, bool canUndo,
                                      uint32_t request, bool typing) {
    return replaceSelectionFragment(
        model::Document::plainFragment(text, insertionFormat(), insertionParaFormat()), kind,
        canUndo, request, typing);
}

bool RichEditEngine::replaceSelectionFragment(model::Fragment fragment, UNDONAMEID kind,
                                              bool canUndo, uint32_t request, bool typing) {
    return replaceRange(sel_.min(), sel_.max(), std::move(fragment), kind, canUndo, request,
                        typing);
}

bool RichEditEngine::replaceRange(CharPos from, CharPos to, model::Fragment fragment,
                                  UNDONAMEID kind, bool canUndo, uint32_t request, bool mergeable) {
    // The text limit refuses what goes past it.
    const int64_t room = int64_t(limit_) - (int64_t(doc_.end().v) - (to - from));
    if (fragment.length() > room)
        fragment = model::leftOf(fragment, int32_t(std::max<int64_t>(0, room)));
    if (from == to && fragment.empty())
        return false;
    // The marks that hold a table together stay: only the text around them goes.
    const auto parts =
        from < to ? removableParts(from, to) : std::vector<std::pair<CharPos, CharPos>>{};
    // The edit is whole when it only inserts, or when removableParts returns exactly the full
    // range. Otherwise only the returned parts go.
    const bool whole =
        from == to || (parts.size() == 1 && parts[0].first == from && parts[0].second == to);
    // If the range holds nothing removable and nothing is to be inserted, nothing is changed and
    // false is returned.
    if (!whole && parts.empty() && fragment.empty())
        return false;
    // Permission is asked for the full range, even when only parts of it are removed.
    if (!allowChange(request, from, to))
        return false;
    model::EditTransaction edit(doc_, kind, sel_, mergeable);
    if (whole) {
        edit.replace(from, to, fragment);
    } else {
        // Parts are removed from last to first so the earlier positions stay valid. The fragment
        // is then inserted at from, which no removal moves.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            edit.replace(it->first, it->second, {});
        if (!fragment.empty())
            edit.replace(from, from, fragment);
    }
    // sel_ is set before commit because finish records the selection after the edit.
    const CharPos caret = from + fragment.length();
    sel_ = {caret, caret};
    pendingFormat_.reset();
    commit(edit, canUndo);
    return true;
}

// Resetting sends no notification, does not set modified_, and leaves the limit and settings as
// they are.
void RichEditEngine::resetDocument() {
    doc_.clear(defaultFormat_, defaultParaFormat_);
    sel_ = {};
    pendingFormat_.reset();
    undo_.clear();
}

// ---- Text and selection ----

void RichEditEngine::EM_EXGETSEL(CHARRANGE& range) const {
    range.cpMin = sel_.min().v;
    range.cpMax = sel_.max().v;
}

int32_t RichEditEngine::EM_EXSETSEL(const CHARRANGE& range) {
    Selection s;
    // (0, -1) selects everything, and a negative cpMin collapses the selection to the caret.
    // Example: {3, -1} on 20 characters selects 3..20 and returns 20.
    if (range.cpMin == 0 && range.cpMax == -1) {
        s = {CharPos(0), doc_.end()};
    } else if (range.cpMin < 0) {
        s = {sel_.active, sel_.active}; // deselect, keeping the caret
    } else {
        const CharPos a = clampPos(range.cpMin);
        const CharPos b = range.cpMax < 0 ? doc_.end() : clampPos(range.cpMax);
        s = {a, b};
    }
    setSelection(s);
    return sel_.max().v;
}

void RichEditEngine::EM_REPLACESEL(bool canUndo, const QString& text) {
    replaceSelection(text, UID_UNKNOWN, canUndo, msg::EM_REPLACESEL, false);
}

QString RichEditEngine::EM_GETSELTEXT() const {
    return doc_.text(sel_.min(), sel_.max());
}

// A negative cpMax reads to the end. The return value is the number of UTF-16 units copied.
int32_t RichEditEngine::EM_GETTEXTRANGE(const CHARRANGE& range, QString& text) const {
    const CharPos from = clampPos(range.cpMin);
    const CharPos to = range.cpMax < 0 ? doc_.end() : clampPos(range.cpMax);
    text = doc_.text(from, to);
    return int32_t(text.size());
}

int32_t RichEditEngine::EM_GETTEXTLENGTHEX(const GETTEXTLENGTHEX& request) const {
    const bool crlf = request.flags & GTL_USECRLF;
    // Code page 1200 counts UTF-16 units even when bytes are asked for. With CRLF, each paragraph
    // after the first adds one: "ab\rcd" gives 5 + 1 = 6.
    const bool bytes = (request.flags & GTL_NUMBYTES) && request.codepage != 1200;
    if (!bytes) {
        int64_t n = doc_.end().v;
        if (crlf)
            n += doc_.paragraphCount() - 1;
        return int32_t(std::min<int64_t>(n, INT32_MAX));
    }
    // Bytes in the 8-bit code page, which is UTF-8, as a plain-text stream writes them: a
    // surrogate pair makes four bytes, a lone surrogate the one replacement byte.
    int64_t n = 0;
    // pendingHigh carries across segments, so a pair split between two segments still counts 4: 1
    // for the high half, then 3 for the low half.
    bool pendingHigh = false;
    doc_.forEachSegment(CharPos(0), doc_.end(), [&](const QChar* s, int32_t count, CharPos) {
        for (int32_t i = 0; i < count; ++i) {
            const char16_t c = s[i].unicode();
            if (pendingHigh) {
                pendingHigh = false;
                if (QChar::isLowSurrogate(c)) {
                    n += 3; // with the one counted for the high half
                    continue;
                }
            }
            if (c < 0x80)
                n += (c == u'\r' && crlf) ? 2 : 1;
            else if (c < 0x800)
                n += 2;
            else if (QChar::isHighSurrogate(c)) {
                n += 1;
                pendingHigh = true;
            } else if (QChar::isLowSurrogate(c))
                n += 1;
            else
                n += 3;
        }
    });
    // Very large counts are capped at INT32_MAX rather than wrapping.
    return int32_t(std::min<int64_t>(n, INT32_MAX));
}

QString RichEditEngine::WM_GETTEXT() const {
    return doc_.text(CharPos(0), doc_.end());
}

bool RichEditEngine::WM_SETTEXT(const QString& text) {
    if (!allowChange(msg::WM_SETTEXT, CharPos(0), doc_.end()))
        return false;
    // The new text takes the first character's format and the first paragraph's format, and commit
    // with canUndo false empties the undo history.
    const model::CharFormatId format = doc_.charFormatIdAt(CharPos(0));
    const model::ParaFormatId para = doc_.paraFormatId(ParaIndex(0));
    model::EditTransaction edit(doc_, UID_UNKNOWN, sel_);
    edit.replace(CharPos(0), doc_.end(), model::Document::plainFragment(text, format, para));
    sel_ = {};
    pendingFormat_.reset();
    commit(edit, false);
    return true;
}

int32_t RichEditEngine::WM_GETTEXTLENGTH() const {
    return doc_.end().v;
}

uint16_t RichEditEngine::EM_SELECTIONTYPE() const {
    if (sel_.empty())
        return SEL_EMPTY;
    int objects = 0;
    int64_t chars = 0;
    doc_.forEachSegment(sel_.min(), sel_.max(), [&](const QChar* s, int32_t n, CharPos) {
        // Counting stops inside a segment once both counts reach 2, since the flags only tell
        // zero, one and more apart.
        for (int32_t i = 0; i < n && (objects < 2 || chars < 2); ++i) {
            if (s[i] == QChar(model::kObjectChar))
                ++objects;
            else
                ++chars;
        }
    });
    uint16_t type = SEL_EMPTY;
    if (chars > 0)
        type |= SEL_TEXT;
    if (chars > 1)
        type |= SEL_MULTICHAR;
    if (objects > 0)
        type |= SEL_OBJECT;
    if (objects > 1)
        type |= SEL_MULTIOBJECT;
    return type;
}

void RichEditEngine::WM_CLEAR() {
    // The deletion is recorded as UID_DELETE and is not merged with typing.
    if (readOnly_ || sel_.empty())
        return;
    replaceSelectionFragment({}, UID_DELETE, true, msg::WM_CLEAR, false);
}

void RichEditEngine::EM_EXLIMITTEXT(int32_t limit) {
    // Zero or less restores this engine's own limit, which is as large as positions go.
    limit_ = limit > 0 ? limit : 0x7FFFFFFF;
}

// ---- Lines ----

int32_t RichEditEngine::EM_GETLINECOUNT() const {
    return lines_->lineCount();
}

int32_t RichEditEngine::EM_LINEINDEX(int32_t line) const {
    // -1 means the caret's line, taken from sel_.active.
    const LineNumber l = line == -1 ? lines_->lineFromChar(sel_.active) : LineNumber(line);
    return lines_->lineStart(l).v;
}

int32_t RichEditEngine::EM_LINELENGTH(int32_t charIndex) const {
    // Example: a line starts at 0 with length 10 and the selection is 4..7, giving 4 + (10 - 7) =
    // 7. std::max keeps a selection that ends past its last line from subtracting.
    if (charIndex < 0) {
        // The characters of the selection's lines that are not selected.
        const LineNumber first = lines_->lineFromChar(sel_.min());
        const LineNumber last = lines_->lineFromChar(sel_.max());
        if (sel_.empty())
            return lines_->lineLength(first);
        const CharPos lastEnd = lines_->lineStart(last) + lines_->lineLength(last);
        return (sel_.min() - lines_->lineStart(first)) + std::max(0, lastEnd - sel_.max());
    }
    return lines_->lineLength(lines_->lineFromChar(clampPos(charIndex)));
}

int32_t RichEditEngine::EM_GETLINE(int32_t line, QString& buffer, int32_t bufferSize) const {
    buffer.clear();
    const CharPos start = lines_->lineStart(LineNumber(line));
    // A negative line start or a buffer size of zero or less yields an empty buffer and 0.
    // Otherwise at most bufferSize units of the line's span are copied.
    if (start.v < 0 || bufferSize <= 0)
        return 0;
    const int32_t n = std::min(lines_->lineSpan(LineNumber(line)), bufferSize);
    buffer = doc_.text(start, start + n);
    return n;
}

int32_t RichEditEngine::EM_EXLINEFROMCHAR(int32_t charIndex) const {
    // A negative index uses the selection's start, unlike EM_LINEINDEX, which uses the caret.
    const CharPos pos = charIndex < 0 ? sel_.min() : clampPos(charIndex);
    return lines_->lineFromChar(pos).v;
}

// ---- Undo ----

bool RichEditEngine::WM_UNDO() {
    if (readOnly_)
        return false;
    // Undo works on a copy of the selection. The restored selection is clamped afterwards because
    // it may lie past the end of the text.
    Selection sel = sel_;
    bool done = undo_.undo(doc_, sel);
    // With version 1, undo with nothing left redoes, so repeated undo toggles the last change back
    // and forth.
    if (!done && version_ == 1)
        done = undo_.redo(doc_, sel); // a single level: undo undoes the undo
    if (!done)
        return false;
    if (const auto span = undo_.lastChange())
        detectUrls(span->from, span->to);
    sel_ = {clampPos(sel.anchor.v), clampPos(sel.active.v)};
    pendingFormat_.reset();
    notifyChange();
    notifySelectionChange();
    return true;
}

bool RichEditEngine::EM_CANUNDO() const {
    // This matches WM_UNDO's version 1 fallback, so the answer agrees with what an undo would do.
    return undo_.canUndo() || (version_ == 1 && undo_.canRedo());
}

bool RichEditEngine::EM_REDO() {
    // Redo is unavailable below version 2 and when read-only, and false is returned.
    if (version_ < 2 || readOnly_)
        return false;
    Selection sel = sel_;
    if (!undo_.redo(doc_, sel))
        return false;
    if (const auto span = undo_.lastChange())
        detectUrls(span->from, span->to);
    sel_ = {clampPos(sel.anchor.v), clampPos(sel.active.v)};
    pendingFormat_.reset();
    notifyChange();
    notifySelectionChange();
    return true;
}

bool RichEditEngine::EM_CANREDO() const {
    return version_ >= 2 && undo_.canRedo();
}

int32_t RichEditEngine::EM_SETUNDOLIMIT(int32_t limit) {
    // Below version 2 the limit is left unchanged and 0 is returned.
    if (version_ < 2)
        return 0;
    return undo_.setLimit(limit);
}

UNDONAMEID RichEditEngine::EM_GETUNDONAME() const {
    return version_ < 2 ? UID_UNKNOWN : undo_.undoName();
}

UNDONAMEID RichEditEngine::EM_GETREDONAME() const {
    return version_ < 2 ? UID_UNKNOWN : undo_.redoName();
}

void RichEditEngine::EM_EMPTYUNDOBUFFER() {
    undo_.clear();
}

void RichEditEngine::EM_STOPGROUPTYPING() {
    undo_.stopGrouping();
}

// ---- Settings ----

uint32_t RichEditEngine::EM_SETEVENTMASK(uint32_t mask) {
    // Only ENM_CHANGE, ENM_SELCHANGE and ENM_PROTECTED are tested in this file. The new mask
    // applies from the next notification.
    const uint32_t old = eventMask_;
    eventMask_ = mask;
    return old;
}

bool RichEditEngine::EM_SETREADONLY(bool readOnly) {
    readOnly_ = readOnly;
    return true;
}

int32_t RichEditEngine::EM_SETTEXTMODE(uint32_t mode) {
    constexpr int32_t kRefused = 1;
    // A change is refused (1) below version 2, with any text present, or with any undo or redo
    // history.
    if (version_ < 2 || doc_.end() > CharPos(0) || undo_.canUndo() || undo_.canRedo())
        return kRefused;
    uint32_t next = textMode_;
    // For each pair, asking for both bits refuses the change, asking for neither keeps the current
    // choice, and asking for one replaces it. Example: TM_PLAINTEXT alone switches to plain text
    // and keeps the undo and code-page choices.
    auto pick = [&](uint32_t a, uint32_t b) {
        const uint32_t bits = mode & (a | b);
        if (bits == (a | b))
            return false;
        if (bits)
            next = (next & ~(a | b)) | bits;
        return true;
    };
    if (!pick(TM_PLAINTEXT, TM_RICHTEXT) || !pick(TM_SINGLELEVELUNDO, TM_MULTILEVELUNDO) ||
        !pick(TM_SINGLECODEPAGE, TM_MULTICODEPAGE))
        return kRefused;
    textMode_ = next;
    // Choosing single-level undo caps the limit at 1. Choosing multi-level undo does not raise the
    // limit here.
    if (textMode_ & TM_SINGLELEVELUNDO)
        undo_.setLimit(1);
    return 0;
}

bool RichEditEngine::EM_SETTYPOGRAPHYOPTIONS(uint32_t options, uint32_t mask) {
    if (version_ < 3)
        return false;
    const uint32_t known = TO_ADVANCEDTYPOGRAPHY | TO_SIMPLELINEBREAK;
    // Only known bits inside mask change. Example: mask TO_ADVANCEDTYPOGRAPHY with options 0
    // clears advanced typography and keeps TO_SIMPLELINEBREAK.
    typography_ = (typography_ & ~(mask & known)) | (options & mask & known);
    return true;
}

uint32_t RichEditEngine::EM_GETTYPOGRAPHYOPTIONS() const {
    return version_ < 3 ? 0 : typography_;
}

void RichEditEngine::EM_SETLANGOPTIONS(uint32_t options) {
    // Below version 2 the options are ignored, and EM_GETLANGOPTIONS reports 0.
    if (version_ >= 2)
        langOptions_ = options;
}

uint32_t RichEditEngine::EM_GETLANGOPTIONS() const {
    return version_ < 2 ? 0 : langOptions_;
}

COLORREF RichEditEngine::EM_SETBKGNDCOLOR(bool useSystemColor, COLORREF color) {
    // The previous colour is reported as 0x00FFFFFF while the system colour was in use. Switching
    // to the system colour keeps backColor_ for a later switch back.
    const COLORREF old = backUsesSystem_ ? COLORREF(0x00FFFFFF) : backColor_;
    backUsesSystem_ = useSystemColor;
    if (!useSystemColor)
        backColor_ = color & 0x00FFFFFF;
    return old;
}

// ---- Editing as a person types ----

bool RichEditEngine::TypeText(const QString& text) {
    if (readOnly_ || text.isEmpty())
        return false;
    // Example: with the caret before "abc" and a paragraph mark, typing "xy" replaces "ab", while
    // "xyzw" replaces "abc" and the extra character is inserted before the mark. Text with line
    // breaks is inserted instead.
    if (overwrite_ && sel_.empty() && sel_.active < doc_.end() &&
        doc_.charAt(sel_.active) != QChar(model::kParagraphMark) && !text.contains(u'\r') &&
        !text.contains(u'\n')) {
        // Overwrite replaces as many characters as are typed, up to the paragraph's end.
        CharPos to = sel_.active;
        for (qsizetype i = 0;
             i < text.size() && to < doc_.end() && doc_.charAt(to) != QChar(model::kParagraphMark);
             ++i)
            ++to;
        // mergeable is true, so consecutive keystrokes can form one undo record.
        return replaceRange(
            sel_.active, to,
            model::Document::plainFragment(text, insertionFormat(), insertionParaFormat()),
            UID_TYPING, true, msg::WM_CHAR, true);
    }
    return replaceSelection(text, UID_TYPING, true, msg::WM_CHAR, true);
}

bool RichEditEngine::InsertParagraph() {
    if (readOnly_)
        return false;
    // The mark goes in as typing, so it can group with the surrounding typed text in undo.
    return replaceSelection(QString(QChar(model::kParagraphMark)), UID_TYPING, true, msg::WM_CHAR,
                            true);
}

bool RichEditEngine::InsertLineBreak() {
    if (readOnly_)
        return false;
    // The line break is recorded as typing, just like a paragraph mark.
    return replaceSelection(QString(QChar(model::kLineBreak)), UID_TYPING, true, msg::WM_CHAR,
                            true);
}

bool RichEditEngine::DeleteBackward(bool wholeWord) {
    if (readOnly_)
        return false;
    // A selection is deleted as UID_DELETE and is not merged, unlike single-character deletion.
    if (!sel_.empty())
        return replaceSelectionFragment({}, UID_DELETE, true, msg::WM_KEYDOWN, false);
    const CharPos caret = sel_.active;
    if (caret <= CharPos(0))
        return false;
    CharPos from = caret - 1;
    // A surrogate pair before the caret is removed as a whole, so no lone half is left behind.
    if (wholeWord)
        from = model::previousWordStart(doc_, caret);
    else if (from > CharPos(0) && doc_.charAt(from).isLowSurrogate() &&
             doc_.charAt(from - 1).isHighSurrogate())
        --from;
    // Backspacing is recorded as UID_TYPING and mergeable, so it can join the typing record it
    // follows.
    return replaceRange(from, caret, {}, UID_TYPING, true, msg::WM_KEYDOWN, true);
}

bool RichEditEngine::DeleteForward(bool wholeWord) {
    if (readOnly_)
        return false;
    if (!sel_.empty())
        return replaceSelectionFragment({}, UID_DELETE, true, msg::WM_KEYDOWN, false);
    const CharPos caret = sel_.active;
    if (caret >= doc_.end())
        return false;
    CharPos to = caret + 1;
    if (wholeWord)
        to = std::max(to, model::nextWordStart(doc_, caret));
    else if (doc_.charAt(caret).isHighSurrogate() && to < doc_.end() &&
             doc_.charAt(to).isLowSurrogate())
        ++to;
    // Forward deletion is recorded as UID_DELETE but is still mergeable with the deletions that
    // follow.
    return replaceRange(caret, to, {}, UID_DELETE, true, msg::WM_KEYDOWN, true);
}

} // namespace richedit
