/*
 * Applies undo steps to a document and keeps the undo and redo stacks. A step is a text
 * replacement, a run overwrite or a paragraph format change, and applyForward and applyBackward
 * only swap which side is applied. push merges typing into the open group, or pours each pushed
 * group into one while a collection is active. undo and redo move whole groups between the stacks,
 * replaying their steps in reverse or in order, and record the span they changed through
 * changedSpan. trim keeps the undo stack within the limit by dropping the oldest groups.
 */
#include "engine/model/UndoStack.h"

namespace richedit::model {

namespace {

void applyText(Document& doc, CharPos at, const Fragment& out, const Fragment& in) {
    // Removal comes first at the same position, so the inserted fragment lands where the removed
    // one was; backwards the two fragments trade roles.
    if (!out.empty())
        doc.remove(at, at + out.length());
    if (!in.empty())
        doc.insert(at, in);
}

void applyPara(Document& doc, ParaIndex first, const std::vector<ParaFormatId>& ids) {
    for (size_t i = 0; i < ids.size(); ++i)
        doc.setParaFormatId(first + int32_t(i), ids[i]);
}

// Appends fragment b to fragment a.
void appendFragment(Fragment& a, const Fragment& b) {
    // b's objects shift by a's old length: for a of 5 characters, an object at offset 2 in b ends
    // up at 7.
    const int32_t shift = a.length();
    a.text.append(b.text);
    a.runs.insert(a.runs.end(), b.runs.begin(), b.runs.end());
    runs::normalize(a.runs);
    a.marks.insert(a.marks.end(), b.marks.begin(), b.marks.end());
    for (const ObjectAt& o : b.objects)
        a.objects.push_back({o.offset + shift, o.object});
}

} // namespace

void applyForward(Document& doc, const UndoStep& step) {
    if (const auto* t = std::get_if<TextStep>(&step))
        applyText(doc, t->at, t->removed, t->inserted);
    else if (const auto* r = std::get_if<RunStep>(&step))
        doc.overwriteRuns(r->at, r->after);
    else if (const auto* p = std::get_if<ParaStep>(&step))
        applyPara(doc, p->first, p->after);
}

void applyBackward(Document& doc, const UndoStep& step) {
    if (const auto* t = std::get_if<TextStep>(&step))
        applyText(doc, t->at, t->inserted, t->removed);
    else if (const auto* r = std::get_if<RunStep>(&step))
        doc.overwriteRuns(r->at, r->before);
    else if (const auto* p = std::get_if<ParaStep>(&step))
        applyPara(doc, p->first, p->before);
}

// Steps are visited in the order they are applied, and each first moves the span built so far by
// its own length change, then widens it by what it inserted or overwrote. Paragraph format steps
// add nothing, so a group of only those gives no span.
std::optional<ChangedSpan> changedSpan(const UndoGroup& group, bool forward) {
    std::optional<ChangedSpan> span;
    auto add = [&](CharPos from, CharPos to) {
        if (!span)
            span = ChangedSpan{from, to};
        span->from = std::min(span->from, from);
        span->to = std::max(span->to, to);
    };
    auto visit = [&](const UndoStep& step) {
        if (const auto* t = std::get_if<TextStep>(&step)) {
            const int32_t removed = (forward ? t->removed : t->inserted).length();
            const int32_t inserted = (forward ? t->inserted : t->removed).length();
            if (span) {
                // What the earlier steps changed moves with this step's text; what it removed
                // collapses to where the removal was.
                auto move = [&](CharPos p) {
                    if (p <= t->at)
                        return p;
                    // With a span of 10..20 and a step at 5 removing 3 and inserting 1, the span
                    // becomes 8..18; an end inside the removed text lands at the removal's
                    // position.
                    return p >= t->at + removed ? p + (inserted - removed) : t->at;
                };
                span->from = move(span->from);
                span->to = move(span->to);
            }
            // A pure removal adds an empty span at its position, so where it happened is still
            // marked.
            add(t->at, t->at + inserted);
        } else if (const auto* r = std::get_if<RunStep>(&step)) {
            add(r->at, r->at + runs::totalLength(forward ? r->after : r->before));
        }
    };
    if (forward)
        for (const UndoStep& s : group.steps)
            visit(s);
    else
        for (auto it = group.steps.rbegin(); it != group.steps.rend(); ++it)
            visit(*it);
    return span;
}

bool UndoStack::appendTyping(UndoGroup& into, UndoGroup& next) {
    // Only two open groups of the same kind merge, and only when the second starts from the
    // selection the first ended with.
    if (!into.open || !next.open || into.kind != next.kind)
        return false;
    if (into.after != next.before)
        return false;
    for (UndoStep& s : next.steps) {
        // Plain insertions right after the previous one extend it instead of adding a record.
        auto* t = std::get_if<TextStep>(&s);
        auto* last = into.steps.empty() ? nullptr : std::get_if<TextStep>(&into.steps.back());
        // An insertion of a at 10 followed by b at 11 becomes one step inserting ab at 10.
        if (t && last && t->removed.empty() && last->removed.empty() &&
            t->at == last->at + last->inserted.length()) {
            appendFragment(last->inserted, t->inserted);
        } else {
            into.steps.push_back(std::move(s));
        }
    }
    into.after = next.after;
    return true;
}

void UndoStack::push(UndoGroup group) {
    // Any new change drops the redo stack, even when the limit keeps no history.
    redo_.clear();
    if (limit_ <= 0)
        return;
    // During a collection, the first group pushed is closed against typing merges, and the later
    // ones are poured into it step by step; collecting_ records that this target is on the stack.
    if (collectDepth_ > 0) {
        if (collecting_ && !undo_.empty()) {
            UndoGroup& into = undo_.back();
            for (UndoStep& s : group.steps)
                into.steps.push_back(std::move(s));
            into.after = group.after;
            return;
        }
        group.open = false;
        if (!undo_.empty())
            undo_.back().open = false;
        undo_.push_back(std::move(group));
        collecting_ = true;
        trim();
        return;
    }
    if (!undo_.empty() && appendTyping(undo_.back(), group))
        return;
    if (!undo_.empty())
        undo_.back().open = false;
    undo_.push_back(std::move(group));
    trim();
}

void UndoStack::endCollection() {
    if (collectDepth_ > 0 && --collectDepth_ == 0)
        collecting_ = false;
}

bool UndoStack::undo(Document& doc, Selection& selection) {
    // Undo and redo stop pouring into the collection's group, so later pushes in the same
    // collection start a new group.
    collecting_ = false;
    if (undo_.empty())
        return false;
    UndoGroup g = std::move(undo_.back());
    undo_.pop_back();
    // Steps are undone last first, because each was recorded against the document its predecessors
    // left.
    for (auto it = g.steps.rbegin(); it != g.steps.rend(); ++it)
        applyBackward(doc, *it);
    lastChange_ = changedSpan(g, false);
    selection = g.before;
    // A redone group is closed, so typing after a redo never merges into it.
    g.open = false;
    redo_.push_back(std::move(g));
    return true;
}

bool UndoStack::redo(Document& doc, Selection& selection) {
    collecting_ = false;
    if (redo_.empty())
        return false;
    UndoGroup g = std::move(redo_.back());
    redo_.pop_back();
    for (const UndoStep& s : g.steps)
        applyForward(doc, s);
    lastChange_ = changedSpan(g, true);
    selection = g.after;
    undo_.push_back(std::move(g));
    trim();
    return true;
}

void UndoStack::stopGrouping() {
    // Closing the last group makes the next push start a group of its own.
    if (!undo_.empty())
        undo_.back().open = false;
}

void UndoStack::clear() {
    collecting_ = false;
    undo_.clear();
    redo_.clear();
    lastChange_.reset();
}

int32_t UndoStack::setLimit(int32_t limit) {
    // A negative limit counts as 0, and a limit of 0 drops all history, redo included.
    limit_ = std::max(0, limit);
    trim();
    if (limit_ == 0)
        redo_.clear();
    return limit_;
}

void UndoStack::trim() {
    while (undo_.size() > size_t(limit_))
        undo_.pop_front();
}

} // namespace richedit::model
