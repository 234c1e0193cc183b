#pragma once

#include "engine/model/KeptContent.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace richedit::model {

// The number formats of list levels, by the codes documents give them.
namespace ListFormat {
constexpr int16_t Decimal = 0;
constexpr int16_t UpperRoman = 1;
constexpr int16_t LowerRoman = 2;
constexpr int16_t UpperLetter = 3;
constexpr int16_t LowerLetter = 4;
constexpr int16_t Ordinal = 5;      // 1st, 2nd
constexpr int16_t CardinalText = 6; // One, Two
constexpr int16_t OrdinalText = 7;  // First, Second
constexpr int16_t DecimalZero = 22; // 01, 02, ... 10
constexpr int16_t Bullet = 23;      // the level text alone, no number
constexpr int16_t None = 255;       // nothing at all
} // namespace ListFormat

// What follows a list label before the paragraph's text.
enum class ListFollow : uint8_t { Tab, Space, Nothing };

// One level of a list: how its number is written and what the label around it says.
struct ListLevel {
    int16_t format = ListFormat::Decimal;
    int32_t startAt = 1;
    // The label: literal text with the numbers of levels 0..8 standing as the characters
    // U+0000..U+0008 ("\u0000.\u0001)" is "1.a)" for the second level of an outline).
    QString text;
    ListFollow follow = ListFollow::Tab;
    bool legal = false;     // the numbers of the levels above it are shown in decimal
    bool noRestart = false; // an item of a level above it does not start it again
    int32_t indent = 0;     // twips from the label to the text (the level's hanging indent)
    // The level as the document wrote it, written back as it came while nothing above changes.
    KeptRtf kept;

    friend bool operator==(const ListLevel&, const ListLevel&) = default;
};

constexpr int kListLevels = 9;

// A list: the levels its items may stand at. The items of one list share one definition, held by
// their paragraph formats: the definition's address is the list's identity, and items count per
// list and level. Two lists that happen to define the same levels are still two lists.
struct ListDefinition {
    std::array<ListLevel, kListLevels> levels{};
    int32_t levelCount = 1; // 1..9; items of deeper levels take the deepest defined
    // The list's number in the document it was read from (its \ls), 0 for a list made here:
    // a writer keeps it where it can, so that references in kept content still find the list.
    int32_t sourceNumber = 0;

    const ListLevel& level(int32_t n) const {
        return levels[size_t(std::clamp<int32_t>(n, 0, levelCount - 1))];
    }
    bool sameLevels(const ListDefinition& other) const {
        if (levelCount != other.levelCount)
            return false;
        for (int32_t i = 0; i < levelCount; ++i)
            if (!(levels[size_t(i)] == other.levels[size_t(i)]))
                return false;
        return true;
    }
};

using ListRef = std::shared_ptr<const ListDefinition>;

} // namespace richedit::model
