/*
 * Reads the RTF words for footnote and endnote numbering into NoteNumbering, recognizes note
 * groups among kept RTF bytes, and formats note marks. noteNumberingWord removes a section's "s"
 * and an endnote's "a" to choose the target and the property. numberFormat maps the suffix after
 * "ftnn" to a sign set.
 */
#include "engine/rtf/RtfNotes.h"

#include "engine/model/ListNumbers.h"

#include <limits>

namespace richedit::rtf {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    // substr clamps to the string's length, so a shorter s simply compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

// The sign set a numbering word names after its "ftnn", "aftnn", "sftnn" or "saftnn".
bool numberFormat(std::string_view kind, int16_t& format) {
    // An unknown non-empty suffix falls back to decimal. An empty one returns false, so a bare
    // ftnn is not taken.
    if (kind == "ar")
        format = model::ListFormat::Decimal;
    else if (kind == "alc")
        format = model::ListFormat::LowerLetter;
    else if (kind == "auc")
        format = model::ListFormat::UpperLetter;
    else if (kind == "rlc")
        format = model::ListFormat::LowerRoman;
    else if (kind == "ruc")
        format = model::ListFormat::UpperRoman;
    else if (kind == "chi")
        format = NoteNumbering::kSymbols;
    else if (kind.empty())
        return false;
    else
        format = model::ListFormat::Decimal; // the East Asian sets are shown in arabic digits
    return true;
}

} // namespace

bool noteNumberingWord(std::string_view word, bool hasParam, int32_t param, NoteNumbering& foot,
                       NoteNumbering& end) {
    // For example, saftnnruc loses its "s", so "aftnnruc" selects end and loses its "a". "ftnnruc"
    // then loses "ftn", which leaves "nruc", read as upper roman.
    std::string_view w = word;
    // A section states its own numbering with the same words after an "s".
    if (startsWith(w, "saftn") || startsWith(w, "sftn"))
        w.remove_prefix(1);
    NoteNumbering* target = &foot;
    if (startsWith(w, "aftn")) {
        target = &end;
        w.remove_prefix(1);
    }
    if (!startsWith(w, "ftn"))
        return false;
    w.remove_prefix(3);
    if (startsWith(w, "n"))
        return numberFormat(w.substr(1), target->format);
    if (w == "start") {
        if (hasParam)
            target->start = std::max(param, 0);
        return true;
    }
    if (w == "restart" || w == "rstcont" || w == "rstpg") {
        // The three restart words exclude each other, so rstcont clears both flags.
        target->restartEachSection = w == "restart";
        target->restartEachPage = w == "rstpg";
        return true;
    }
    return false;
}

bool isNoteGroup(const QByteArray& group) {
    QByteArrayView rest(group);
    if (!rest.startsWith("{"))
        return false;
    rest = rest.sliced(1);
    // A starred destination is accepted, with optional spaces between \* and \footnote.
    if (rest.startsWith("\\*"))
        rest = rest.sliced(2).trimmed();
    if (!rest.startsWith("\\footnote"))
        return false;
    rest = rest.sliced(9);
    // A letter after \footnote would make it a longer control word, so that case is rejected.
    return rest.isEmpty() ||
           !((rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z'));
}

bool isEndnoteGroup(const QByteArray& group) {
    // The word that makes a note an endnote follows the destination's word.
    for (qsizetype at = group.indexOf("\\ftnalt"); at >= 0;
         at = group.indexOf("\\ftnalt", at + 1)) {
        const qsizetype after = at + 7;
        if (after >= group.size() || !((group[after] >= 'a' && group[after] <= 'z') ||
                                       (group[after] >= 'A' && group[after] <= 'Z')))
            return true;
    }
    return false;
}

QString noteMarkText(const NoteNumbering& numbering, int32_t ordinal) {
    // The sum is done in 64 bits and clamped to the int32 maximum, so a large start cannot
    // overflow. Start 1 with ordinal 2 gives 3.
    const int64_t n = int64_t(numbering.start) + ordinal;
    const int32_t number = int32_t(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
    if (numbering.format != NoteNumbering::kSymbols)
        return model::listNumberText(numbering.format, number);
    // *, †, ‡, §, then each of them twice, three times ... (at most a line's worth).
    static constexpr char16_t kSigns[] = {u'*', u'\u2020', u'\u2021', u'\u00a7'};
    if (number < 1)
        return QString::number(number);
    // Number 6 gives (5)/4+1 = 2 copies of sign index 5%4 = 1, so "††". The repeats stop at 16,
    // and numbers below 1 are shown as digits.
    const int32_t times = std::min((number - 1) / 4 + 1, 16);
    return QString(times, QChar(kSigns[(number - 1) % 4]));
}

} // namespace richedit::rtf
