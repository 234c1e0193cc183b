/*
 * Checks list numbering at three levels. listNumberText is compared against a table of format
 * codes, numbers and the exact text expected. ListLabels is checked by building a document from
 * (list, level) pairs and reading each paragraph's label. nearestNumbering is checked to map a
 * one-level list to the closest simple paragraph numbering and style. makeList turns readable
 * level templates into ListDefinition objects. labelsOf inserts one paragraph per item into a
 * fresh Document, so each label depends only on the order of the items and the lists they name.
 */
#include "engine/model/ListLabels.h"
#include "engine/model/ListNumbers.h"

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::model;

namespace {

// A list whose levels are given as (format, start, text) with "%1".."%9" for the numbers.
struct LevelSpec {
    int16_t format;
    int32_t start;
    const char16_t* text;
    // noRestart and legal default to false, so most specs give only three values. The cases set
    // them by position, as in {0, 1, u"%1-%2", true}, which turns on noRestart.
    bool noRestart = false;
    bool legal = false;
};

ListRef makeList(std::initializer_list<LevelSpec> specs) {
    auto list = std::make_shared<ListDefinition>();
    list->levelCount = int32_t(specs.size());
    size_t k = 0;
    // Specs fill levels[0], levels[1], … in the order given, so the first spec is level 0.
    for (const LevelSpec& s : specs) {
        ListLevel& level = list->levels[k++];
        level.format = s.format;
        level.startAt = s.start;
        level.noRestart = s.noRestart;
        level.legal = s.legal;
        QString text = QString::fromUtf16(s.text);
        // Each "%n" becomes the single character with code n - 1, so "%1.%2)" is stored as U+0000
        // '.' U+0001 ')'. The level text then carries level indices as characters, not the literal
        // placeholders.
        for (char16_t n = 1; n <= 9; ++n)
            text.replace(u'%' + QString::number(n), QString(QChar(char16_t(n - 1))));
        level.text = text;
    }
    return list;
}

// Paragraphs given as (list, level) or, without a list, plain ones; answers their labels.
struct Item {
    ListRef list;
    uint8_t level = 0;
};

// Every paragraph's text is "x" plus its mark. Each one adds one run entry and one mark entry, so
// the run and mark lists stay in step with the paragraphs.
QStringList labelsOf(const std::vector<Item>& items) {
    Document doc;
    Fragment f;
    for (const Item& item : items) {
        ParaFormat pf;
        pf.list = item.list;
        pf.listLevel = item.level;
        // A null list gives numbering 0, so that paragraph is unnumbered and its expected label is
        // an empty QString.
        pf.numbering = item.list ? PFN_ARABIC : 0;
        f.text += u"x\r"_qs;
        f.runs.push_back({2, 0});
        // The format is interned in doc's own table, the same document the fragment is inserted
        // into, so the mark ids resolve there.
        f.marks.push_back(doc.paraFormats().intern(pf));
    }
    // The whole fragment goes in at position 0 in one call, so paragraph p of the document
    // corresponds to items[p].
    doc.insert(CharPos(0), f);
    // ListLabels is built only after the insert, so it sees every paragraph.
    ListLabels labels(doc);
    QStringList out;
    for (int32_t p = 0; p < int32_t(items.size()); ++p)
        out << labels.labelOf(ParaIndex(p));
    return out;
}

} // namespace

// The rows probe each format's edges. Zero, negative numbers, INT32_MAX and INT32_MIN fall back to
// plain digits, and formats 5 and 7 still append "th" to the negative digits. Format 30 stops
// after its tenth sign, and formats 23 and 255 give empty text.
TEST(ListNumbers, EveryFormatWritesItsNumbers) {
    struct Case {
        int16_t format;
        int32_t number;
        QString text;
    } cases[] = {
        {0, 7, u"7"_qs},
        {1, 1994, u"MCMXCIV"_qs},
        {2, 4, u"iv"_qs},
        {1, 4000, u"4000"_qs}, // beyond what Roman numerals write
        {3, 27, u"AA"_qs},
        {4, 28, u"bb"_qs},
        {5, 1, u"1st"_qs},
        {5, 12, u"12th"_qs},
        {5, 23, u"23rd"_qs},
        {6, 42, u"Forty-Two"_qs},
        {7, 3, u"Third"_qs},
        {7, 20, u"Twentieth"_qs},
        {7, 121, u"One Hundred Twenty-First"_qs},
        {10, 105, u"一〇五"_qs},
        {11, 21, u"二十一"_qs},
        {12, 2, u"ｲ"_qs},
        {13, 3, u"ﾊ"_qs},
        {14, 12, u"１２"_qs},
        {16, 10, u"壱拾"_qs},
        {16, 3, u"参"_qs},
        {18, 3, u"③"_qs},
        {18, 21, u"21"_qs}, // no circled sign beyond twenty
        {20, 1, u"ア"_qs},
        {21, 2, u"ロ"_qs},
        {22, 7, u"07"_qs},
        {22, 12, u"12"_qs},
        {23, 5, QString()},
        {24, 3, u"다"_qs},
        {25, 2, u"ㄴ"_qs},
        {30, 1, u"甲"_qs},
        {30, 10, u"癸"_qs},
        {30, 11, u"11"_qs},
        {31, 12, u"亥"_qs},
        {32, 11, u"甲戌"_qs},
        {37, 15, u"十五"_qs},
        {38, 4, u"肆"_qs},
        {38, 20, u"贰拾"_qs},
        {255, 5, QString()},
        {99, 5, u"5"_qs}, // a format this engine does not know writes decimal
        {3, 0, u"0"_qs},
        {2, -3, u"-3"_qs},
        {3, INT32_MAX, QString::number(INT32_MAX)},
        {5, INT32_MIN, QString::number(INT32_MIN) + u"th"_qs},
        {7, INT32_MIN, QString::number(INT32_MIN) + u"th"_qs},
    };
    // Streaming the format and the number into the failure message identifies which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(listNumberText(c.format, c.number), c.text) << c.format << " " << c.number;
}

TEST(ListLabels, CountPerListAndLevel) {
    const ListRef outline = makeList({{0, 1, u"%1."}, {4, 1, u"%1.%2)"}, {2, 1, u"%1.%2.%3"}});
    const ListRef other = makeList({{0, 1, u"%1."}});
    const ListRef chapter = makeList({{0, 3, u"Chapter %1:"}});
    // Level 1 here has legal set (fifth field). So the third item shows level 0's count, which is
    // Roman "II" in level 0's own format, as the decimal "2" in "2.1".
    const ListRef legal = makeList({{1, 1, u"%1"}, {0, 1, u"%1.%2", false, true}});
    // Level 1 has noRestart, so its count runs 1, 2 across the level-0 items instead of going back
    // to 1 after each one.
    const ListRef keeps = makeList({{0, 1, u"%1"}, {0, 1, u"%1-%2", true}});
    struct Case {
        const char* name;
        std::vector<Item> items;
        QStringList labels;
    };
    // Trace of the first case: level 0 gives "1.", the two level-1 items give "a)" and "b)", level
    // 2 gives "i". The next level-0 item gives "2." and resets level 1, so the last item reads
    // "2.a)".
    const Case cases[] = {
        {"a higher level restarts the lower ones",
         {{outline, 0}, {outline, 1}, {outline, 1}, {outline, 2}, {outline, 0}, {outline, 1}},
         {u"1."_qs, u"1.a)"_qs, u"1.b)"_qs, u"1.b.i"_qs, u"2."_qs, u"2.a)"_qs}},
        {"a plain paragraph between two items does not end the list",
         {{outline, 0}, {nullptr, 0}, {outline, 0}},
         {u"1."_qs, QString(), u"2."_qs}},
        {"separate lists count separately",
         {{outline, 0}, {other, 0}, {outline, 0}, {other, 0}},
         {u"1."_qs, u"1."_qs, u"2."_qs, u"2."_qs}},
        {"a level starts at its start",
         {{chapter, 0}, {chapter, 0}},
         {u"Chapter 3:"_qs, u"Chapter 4:"_qs}},
        {"a level below a level not begun shows that level's start",
         {{outline, 1}, {outline, 1}},
         {u"1.a)"_qs, u"1.b)"_qs}},
        {"a legal level writes the levels above in decimal",
         {{legal, 0}, {legal, 0}, {legal, 1}},
         {u"I"_qs, u"II"_qs, u"2.1"_qs}},
        {"a level that does not restart goes on",
         {{keeps, 0}, {keeps, 1}, {keeps, 0}, {keeps, 1}},
         {u"1"_qs, u"1-1"_qs, u"2"_qs, u"2-2"_qs}},
        {"a level deeper than the list takes the deepest one",
         {{other, 0}, {other, 7}},
         {u"1."_qs, u"2."_qs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelsOf(c.items), c.labels) << c.name;
}

// Each row is a one-level list. The arabic template with "、" maps to PFN_ARABIC with PFNS_PLAIN,
// the bullet character maps to PFN_BULLET with style 0, and format 255 with empty text maps to
// nothing (0, 0).
TEST(ListLabels, NearestSimpleNumbering) {
    struct Case {
        int16_t format;
        const char16_t* text;
        uint16_t numbering;
        uint16_t style;
    } cases[] = {
        {0, u"%1.", PFN_ARABIC, PFNS_PERIOD},   {4, u"%1)", PFN_LCLETTER, PFNS_PAREN},
        {1, u"(%1)", PFN_UCROMAN, PFNS_PARENS}, {30, u"%1、", PFN_ARABIC, PFNS_PLAIN},
        {23, u"\u2022", PFN_BULLET, 0},         {255, u"", 0, 0},
    };
    for (const Case& c : cases) {
        // Every row starts at 1; only the format and the template vary.
        const ListRef list = makeList({{c.format, 1, c.text}});
        const NearestNumbering n = nearestNumbering(list->levels[0]);
        EXPECT_EQ(n.numbering, c.numbering) << c.format;
        EXPECT_EQ(n.style, c.style) << c.format;
    }
}
