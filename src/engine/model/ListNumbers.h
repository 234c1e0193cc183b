#pragma once

#include "engine/model/ListDefinition.h"

#include <QString>

#include <array>
#include <cstdint>

namespace richedit::model {

// The number n written in a list level's number format: "4", "iv", "D", "4th", "Four", "04",
// "エ", "丁", "肆" ... A format that has no way to write n (a number beyond its set of signs, 0 or
// a negative number) writes it in decimal; a bullet or no number writes nothing.
QString listNumberText(int16_t format, int32_t n);

// The label of an item at `level` of a list whose levels now stand at `numbers`: the level's
// text with each level's number in its place.
QString listLabelText(const ListDefinition& list, int32_t level,
                      const std::array<int32_t, kListLevels>& numbers);

// n in roman numerals, lower or upper case ("iv", "MCM"); empty for 0 and negative numbers.
// Numbers past 3999 repeat the thousands ("mmmm"); callers that want another form for them
// check first.
QString romanNumeral(int32_t n, bool upper);

// What stands between a label and the text in plain text: a tab, a space or nothing.
QString listFollowText(ListFollow follow);

// The simple numbering kind (PFN_*) and style (PFNS_*) nearest to a list level, for those who
// know only simple numbering; {0, 0} for a level that shows nothing.
struct NearestNumbering {
    uint16_t numbering = 0;
    uint16_t style = 0;
};
NearestNumbering nearestNumbering(const ListLevel& level);

// The character a bullet written with a symbol font's byte (or its private-use code) shows.
QChar symbolBullet(char16_t code);

} // namespace richedit::model
