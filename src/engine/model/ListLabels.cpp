/*
 * Works out the labels that list items show, caching them lazily. countTo walks the paragraphs
 * forward from counted_ and keeps counters per list definition address and level, storing each
 * list item's label in labels_. labelOf uses that cache for list items; otherwise it uses a stored
 * listText or NumberingCounter, and prefixOf adds the follow text. The cache only grows forward,
 * so reset must run after the document changes.
 */
#include "engine/model/ListLabels.h"

#include "engine/model/ListNumbers.h"

namespace richedit::model {

bool showsLabel(const ParaFormat& f) {
    // Paragraphs in table cells are items like any other; a row's end is never one.
    if (f.tableMark == TableMark::RowEnd)
        return false;
    return f.list || f.numbering != 0 || !f.listText.isEmpty();
}

void ListLabels::reset() {
    simple_.reset();
    counted_ = 0;
    labels_.clear();
    counters_.clear();
}

// Each paragraph is counted once, so asking for an earlier paragraph costs nothing.
void ListLabels::countTo(int32_t p) const {
    const auto& formats = doc_.paraFormats();
    for (; counted_ <= p; ++counted_) {
        const ParaFormat& f = formats[doc_.paraFormatId(ParaIndex(counted_))];
        if (!f.list || f.tableMark == TableMark::RowEnd)
            continue;
        const ListDefinition& list = *f.list;
        // A level deeper than the list defines counts at its deepest level: listLevel 5 with
        // levelCount 3 counts at level 2.
        const int32_t level = std::clamp<int32_t>(f.listLevel, 0, list.levelCount - 1);
        Counters& c = counters_[&list];
        const ListLevel& own = list.levels[size_t(level)];
        int32_t& n = c.numbers[size_t(level)];
        // A level's first item takes startAt; later ones add one, stopping at INT32_MAX.
        if (!c.started[size_t(level)]) {
            n = own.startAt;
            c.started[size_t(level)] = true;
        } else if (n < INT32_MAX) {
            ++n;
        }
        // The levels below start again, unless they say otherwise.
        for (int32_t k = level + 1; k < kListLevels; ++k)
            if (!list.levels[size_t(k)].noRestart)
                c.started[size_t(k)] = false;
        // Levels above that have not begun show their start.
        std::array<int32_t, kListLevels> shown = c.numbers;
        // Without this, an unstarted level would show 0: a first item at level 1 would read "0.1"
        // rather than "1.1".
        for (int32_t k = 0; k < kListLevels; ++k)
            if (!c.started[size_t(k)])
                shown[size_t(k)] = list.levels[size_t(k)].startAt;
        labels_.insert(counted_, listLabelText(list, level, shown));
    }
}

QString ListLabels::labelOf(ParaIndex p) const {
    if (p.v < 0 || p.v >= doc_.paragraphCount())
        return {};
    const ParaFormat& f = doc_.paraFormats()[doc_.paraFormatId(p)];
    if (!showsLabel(f))
        return {};
    if (f.list) {
        // Counting must reach p before labels_ holds its label.
        countTo(p.v);
        return labels_.value(p.v);
    }
    if (!f.listText.isEmpty())
        return f.listText;
    return numberText(f, simple_.numberOf(p));
}

QString ListLabels::prefixOf(ParaIndex p) const {
    if (p.v < 0 || p.v >= doc_.paragraphCount())
        return {};
    const ParaFormat& f = doc_.paraFormats()[doc_.paraFormatId(p)];
    if (!showsLabel(f))
        return {};
    const QString label = labelOf(p);
    if (label.isEmpty())
        return {};
    if (f.list)
        return label + listFollowText(f.list->level(f.listLevel).follow);
    // Labels from simple numbering or listText are always followed by a tab.
    return label + u'\t';
}

} // namespace richedit::model
