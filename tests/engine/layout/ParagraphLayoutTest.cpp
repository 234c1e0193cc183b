#include "LayoutTestSupport.h"

#include "engine/layout/FontFallback.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/layout/ScriptFonts.h"
#include "engine/model/PictureObject.h"
#include "engine/rtf/RtfReader.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::layout;
using namespace richedit::layout::test;

namespace {

model::ParaFormat withAlignment(uint16_t alignment, int32_t start = 0, int32_t offset = 0,
                                int32_t right = 0) {
    model::ParaFormat f;
    f.alignment = alignment;
    f.startIndent = start;
    f.offset = offset;
    f.rightIndent = right;
    return f;
}

} // namespace

TEST(ParagraphLayout, BreaksAtOpportunitiesWithinTheWidth) {
    struct Case {
        QString text;
        int32_t width;
        std::vector<int32_t> starts;
    } cases[] = {
        {u"aaa bbb ccc"_qs, 2000, {0}},
        {u"aaa bbb ccc"_qs, 800, {0, 8}}, // the space after bbb hangs past the edge
        {u"aaa bbb ccc"_qs, 700, {0, 8}}, // "aaa bbb" fits exactly
        {u"aaa bbb ccc"_qs, 699, {0, 4, 8}},
        {u"abcdefghij"_qs, 350, {0, 3, 6, 9}},         // a long word breaks where it must
        {u"ab cdefghij"_qs, 350, {0, 3, 6, 9}},        // ... after the last word that fits
        {u"well-known"_qs, 600, {0, 5}},               // after a hyphen
        {u"ab\vcd ef"_qs, 2000, {0, 3}},               // U+000B always breaks
        {u"ab\v"_qs, 2000, {0, 3}},                    // ... leaving an empty last line
        {u"x"_qs, 10, {0}},                            // one character always goes on a line
        {u"e\u0301e\u0301e\u0301"_qs, 150, {0, 2, 4}}, // graphemes stay whole
        {QString(), 1000, {0}},                        // an empty paragraph has one line
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        const ParagraphLayout l = TestParagraph(c.text).layOut(c.width, m);
        EXPECT_EQ(lineStarts(l), c.starts) << c.text.toStdString() << " at " << c.width;
    }
}

TEST(ParagraphLayout, SoftBreakEndsTheLineAndItsJustification) {
    FixedMeasurer m;
    const ParagraphLayout l =
        TestParagraph(u"aa bb\vcc dd ee ff"_qs, withAlignment(PFA_JUSTIFY)).layOut(2000, m);
    ASSERT_EQ(l.lineCount(), 2);
    EXPECT_TRUE(l.line(0).forcedBreak);
    EXPECT_EQ(l.xOfOffset(3).v, 300) << "a line ended by U+000B is not stretched";
    EXPECT_TRUE(l.line(1).lastLine);
}

TEST(ParagraphLayout, TabsLandOnTheirStops) {
    struct Case {
        const char* name;
        std::vector<int32_t> stops;
        QString text;
        int32_t offset; // of the character whose x is checked
        int32_t x;
    } cases[] = {
        {"default stop", {}, u"a\tb"_qs, 2, 720},
        {"second default stop", {}, u"abcdefgh\tb"_qs, 9, 1440},
        {"left stop", {tab(1000, 0)}, u"a\tb"_qs, 2, 1000},
        {"stop behind the pen is skipped", {tab(50, 0)}, u"a\tb"_qs, 2, 720},
        {"after the last stop, default stops", {tab(300, 0)}, u"abcd\tb"_qs, 5, 720},
        {"centre", {tab(2000, 1)}, u"a\tbcd"_qs, 2, 1850},
        {"right", {tab(2000, 2)}, u"a\tbcd"_qs, 2, 1700},
        {"decimal", {tab(2000, 3)}, u"a\t12.5"_qs, 2, 1800},
        {"decimal without a point aligns right", {tab(2000, 3)}, u"a\t125"_qs, 2, 1700},
        {"decimal at the point after thousands", {tab(2000, 3)}, u"a\t1,234.5"_qs, 2, 1500},
        {"decimal at a comma after a point", {tab(2000, 3)}, u"a\t1.234,5"_qs, 2, 1500},
        {"decimal at the first number's point", {tab(2000, 3)}, u"a\tabout 3.5 m."_qs, 2, 1300},
        {"decimal: a full stop after a number", {tab(2000, 3)}, u"a\t12. x"_qs, 2, 1800},
        {"decimal: a point before the digits", {tab(2000, 3)}, u"a\t.25"_qs, 2, 2000},
        {"decimal: text without a number aligns right", {tab(2000, 3)}, u"a\tabc"_qs, 2, 1700},
        {"bar stop is not a stop", {tab(1000, 4)}, u"a\tb"_qs, 2, 720},
        {"leader does not move it", {tab(1000, 0, 1)}, u"a\tb"_qs, 2, 1000},
        {"stops in any order", {tab(3000, 0), tab(1000, 0)}, u"a\tb\tc"_qs, 4, 3000},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        model::ParaFormat pf;
        pf.tabCount = int16_t(c.stops.size());
        std::copy(c.stops.begin(), c.stops.end(), pf.tabs.begin());
        const ParagraphLayout l = TestParagraph(c.text, pf).layOut(9000, m);
        EXPECT_EQ(l.xOfOffset(c.offset).v, c.x) << c.name;
    }
}

// A document that sets its own distance between default stops (\deftab) has them there.
TEST(ParagraphLayout, DefaultStopsFollowTheDocumentsTabWidth) {
    FixedMeasurer m;
    const TestParagraph p(u"a\tb\tc"_qs);
    ParagraphSource source{&p.paragraph, &p.formats, &p.format, {}, 567, std::nullopt};
    const ParagraphLayout l = ParagraphLayout::build(source, Twips(9000), m);
    EXPECT_EQ(l.xOfOffset(2).v, 567);
    EXPECT_EQ(l.xOfOffset(4).v, 567 * 2);
}

TEST(ParagraphLayout, HangingIndentIsATabStopOfTheFirstLine) {
    // Lines after the first start at 1440; the first at 0.
    struct Case {
        const char* name;
        std::vector<int32_t> stops;
        QString text;
        int32_t offset; // of the character whose x is checked
        int32_t x;
    } cases[] = {
        {"before the default stops", {}, u"a\tb"_qs, 2, 1440},
        {"before an explicit stop beyond it", {tab(2000, 0)}, u"a\tb"_qs, 2, 1440},
        {"after an explicit stop before it", {tab(1000, 0)}, u"a\tb"_qs, 2, 1000},
        {"not once the pen has passed it", {}, u"abcdefghijklmnop\tb"_qs, 17, 2160},
        {"only for the next tab", {}, u"a\tb\tc"_qs, 4, 2160},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        model::ParaFormat pf = withAlignment(PFA_LEFT, 0, 1440);
        pf.tabCount = int16_t(c.stops.size());
        std::copy(c.stops.begin(), c.stops.end(), pf.tabs.begin());
        const ParagraphLayout l = TestParagraph(c.text, pf).layOut(9000, m);
        EXPECT_EQ(l.xOfOffset(c.offset).v, c.x) << c.name;
    }
}

TEST(ParagraphLayout, AlignedLinesMoveWholeWithTheirTabsAndLeaders) {
    // "ab\tcd" at 3000 twips: laid out from the line's start, the tab ends at its stop, then
    // the line moves by the room its alignment gives it.
    struct Case {
        const char* name;
        uint16_t alignment;
        int32_t stop;
        int32_t left;  // of the line
        int32_t after; // x of the character after the tab
    } cases[] = {
        {"left, left stop", PFA_LEFT, tab(1000, 0, LeaderDots), 0, 1000},
        {"right, left stop", PFA_RIGHT, tab(1000, 0, LeaderDots), 1800, 2800},
        {"centre, left stop", PFA_CENTER, tab(1000, 0, LeaderDots), 900, 1900},
        {"right, right stop", PFA_RIGHT, tab(1000, 2, LeaderDots), 2000, 2800},
        {"centre, centre stop", PFA_CENTER, tab(1000, 1, LeaderDots), 950, 1850},
        {"right, decimal stop", PFA_RIGHT, tab(1000, 3, LeaderDots), 2000, 2800},
        {"justified, left stop", PFA_JUSTIFY, tab(1000, 0, LeaderDots), 0, 1000},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::ParaFormat pf = withAlignment(c.alignment);
        pf.tabCount = 1;
        pf.tabs[0] = c.stop;
        const ParagraphLayout l = TestParagraph(u"ab\tcd"_qs, pf).layOut(3000, m);
        ASSERT_EQ(l.lineCount(), 1);
        EXPECT_EQ(l.line(0).left.v, c.left);
        EXPECT_EQ(l.xOfOffset(3).v, c.after);
        EXPECT_EQ(l.xOfOffset(2).v, c.left + 200) << "the tab starts after \"ab\"";
        EXPECT_EQ(l.tabLeader(2), LeaderDots);
        EXPECT_EQ(l.tabLeader(1), LeaderNone) << "only tabs have leaders";
    }
}

TEST(ParagraphLayout, LeadersBelongToTheStopATabWentTo) {
    model::ParaFormat pf;
    pf.tabCount = 3;
    pf.tabs[0] = tab(2000, 0, LeaderLine);
    pf.tabs[1] = tab(1000, 2, LeaderDashes); // out of order
    pf.tabs[2] = tab(2500, 0, 9);            // not a leader this layout knows
    FixedMeasurer m;
    // The tabs go to the right stop at 1000, the left stop at 2000, the one at 2500 and a
    // default stop; on the next line the first tab goes to the stop at 1000 again.
    const ParagraphLayout l = TestParagraph(u"a\tb\tc\td\te\vg\th"_qs, pf).layOut(9000, m);
    ASSERT_EQ(l.lineCount(), 2);
    EXPECT_EQ(l.tabLeader(1), LeaderDashes);
    EXPECT_EQ(l.tabLeader(3), LeaderLine);
    EXPECT_EQ(l.tabLeader(5), LeaderNone);
    EXPECT_EQ(l.tabLeader(7), LeaderNone) << "a default stop has no leader";
    EXPECT_EQ(l.tabLeader(11), LeaderDashes);
}

TEST(ParagraphLayout, ALineTooFullToAlignStartsAtItsIndent) {
    // A tab to a stop past the right edge leaves no room to move the line into.
    FixedMeasurer m;
    for (uint16_t alignment : {PFA_RIGHT, PFA_CENTER}) {
        SCOPED_TRACE(alignment);
        model::ParaFormat pf = withAlignment(alignment, 100);
        pf.tabCount = 1;
        pf.tabs[0] = tab(5000, 0);
        const ParagraphLayout l = TestParagraph(u"ab\tcd"_qs, pf).layOut(3000, m);
        ASSERT_EQ(lineStarts(l), (std::vector<int32_t>{0, 3}));
        EXPECT_EQ(l.line(0).left.v, 100);
        EXPECT_EQ(l.xOfOffset(0).v, 100);
    }
}

TEST(ParagraphLayout, IndentsAndAlignmentPlaceLines) {
    // "aaaa bbbb cccc" wraps into three lines of 400 twips of text each.
    struct Case {
        const char* name;
        model::ParaFormat format;
        std::vector<int32_t> lefts;
    } cases[] = {
        {"left", withAlignment(PFA_LEFT), {0, 0, 0}},
        {"start indent and offset", withAlignment(PFA_LEFT, 200, 100), {200, 300, 300}},
        {"hanging first line", withAlignment(PFA_LEFT, 300, -200), {300, 100, 100}},
        {"right", withAlignment(PFA_RIGHT, 0, 0, 100), {300, 300, 300}},
        {"centre", withAlignment(PFA_CENTER, 100, 0, 100), {200, 200, 200}},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        const ParagraphLayout l = TestParagraph(u"aaaa bbbb cccc"_qs, c.format).layOut(800, m);
        ASSERT_EQ(l.lineCount(), 3) << c.name;
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(l.line(i).left.v, c.lefts[size_t(i)]) << c.name << " line " << i;
            EXPECT_EQ(l.line(i).right.v - l.line(i).left.v, 400) << c.name << " line " << i;
        }
    }
}

TEST(ParagraphLayout, JustifyStretchesSpacesExceptOnTheLastLine) {
    FixedMeasurer m;
    const ParagraphLayout l =
        TestParagraph(u"a bb cc dd"_qs, withAlignment(PFA_JUSTIFY)).layOut(800, m);
    ASSERT_EQ(lineStarts(l), (std::vector<int32_t>{0, 8}));
    // "a bb cc" is 700 wide: its two spaces share the 100 left over.
    EXPECT_EQ(l.xOfOffset(2).v, 250);
    EXPECT_EQ(l.xOfOffset(5).v, 600);
    EXPECT_EQ(l.line(0).right.v, 800);
    EXPECT_EQ(l.xOfOffset(9).v, 100) << "the last line keeps its natural spacing";
}

TEST(ParagraphLayout, LineSpacingRulesSetLineHeights) {
    // The text is 200 twips tall (ascent 160, descent 40).
    struct Case {
        uint8_t rule;
        int32_t spacing;
        int32_t height;
        int32_t baseline;
    } cases[] = {
        {0, 0, 200, 160},   {1, 0, 300, 160},   {2, 0, 400, 160},
        {3, 100, 200, 160}, {3, 500, 500, 460}, {4, 150, 150, 110},
        {4, 500, 500, 460}, {5, 30, 300, 160},  {5, 40, 400, 160},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        model::ParaFormat pf;
        pf.lineSpacingRule = c.rule;
        pf.lineSpacing = c.spacing;
        pf.spaceBefore = 120;
        pf.spaceAfter = 60;
        const ParagraphLayout l = TestParagraph(u"aa bb"_qs, pf).layOut(300, m);
        ASSERT_EQ(l.lineCount(), 2);
        SCOPED_TRACE(testing::Message() << "rule " << int(c.rule) << " spacing " << c.spacing);
        EXPECT_EQ(l.line(0).top.v, 120);
        EXPECT_EQ(l.line(0).height.v, c.height);
        EXPECT_EQ(l.line(0).baseline.v, c.baseline);
        EXPECT_EQ(l.line(1).top.v, 120 + c.height);
        EXPECT_EQ(l.height().v, 120 + 2 * c.height + 60);
    }
}

TEST(ParagraphLayout, TallestRunSetsTheLineHeight) {
    model::CharFormat big;
    big.height = 400;
    model::CharFormat raised;
    raised.offset = 100;
    FixedMeasurer m;
    const ParagraphLayout l =
        TestParagraph({{u"a"_qs, {}}, {u"B"_qs, big}, {u"c"_qs, raised}}).layOut(9000, m);
    EXPECT_EQ(l.line(0).baseline.v, 320);
    EXPECT_EQ(l.line(0).height.v, 320 + 80);
    const ParagraphLayout up = TestParagraph({{u"a"_qs, {}}, {u"c"_qs, raised}}).layOut(9000, m);
    EXPECT_EQ(up.line(0).baseline.v, 260) << "a raised run makes room above";
}

TEST(ParagraphLayout, HiddenTextTakesNoRoom) {
    model::CharFormat hidden;
    hidden.effects |= CFE_HIDDEN;
    hidden.height = 2000;
    FixedMeasurer m;
    const ParagraphLayout l =
        TestParagraph({{u"ab"_qs, {}}, {u"XYZ"_qs, hidden}, {u"cd"_qs, {}}}).layOut(450, m);
    ASSERT_EQ(l.lineCount(), 1) << "hidden text does not push text to a new line";
    EXPECT_EQ(l.xOfOffset(2).v, 200);
    EXPECT_EQ(l.xOfOffset(5).v, 200) << "it keeps its positions, all at one place";
    EXPECT_EQ(l.line(0).height.v, 200) << "nor does it make the line taller";

    QtTextMeasurer qt;
    std::vector<qreal> adv;
    qt.advances(hidden, u"XYZ", adv);
    EXPECT_EQ(adv, (std::vector<qreal>{0, 0, 0}));
}

TEST(ParagraphLayout, NumberSitsInTheHangingIndent) {
    struct Case {
        int32_t startIndent;
        int32_t offset;
        uint16_t numberingTab;
        int32_t textLeft;
    } cases[] = {
        {360, 360, 0, 720},  // text at the offset
        {0, 0, 0, 100},      // a number wider than the room pushes the text
        {100, 200, 500, 600} // the numbering tab, when larger, sets the text
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        model::ParaFormat pf = withAlignment(PFA_LEFT, c.startIndent, c.offset);
        pf.numbering = PFN_BULLET;
        pf.numberingTab = c.numberingTab;
        const ParagraphLayout l =
            TestParagraph(u"aaaa bbbb cccc dddd"_qs, pf).layOut(1200, m, u"\u2022"_qs);
        EXPECT_EQ(l.numberX().v, c.startIndent);
        EXPECT_EQ(l.line(0).left.v, c.textLeft);
        EXPECT_EQ(l.line(1).left.v, c.startIndent + c.offset);
    }
}

// An item of a document's list: after its label a tab goes to the hanging indent, or to the
// next default stop when the label reaches past it (the text never touches the label); a
// space or nothing follow it where the list says so.
TEST(ParagraphLayout, ListItemsTextFollowsTheLabelAsTheListSays) {
    struct Case {
        const char* name;
        model::ListFollow follow;
        const char16_t* label;
        int32_t defaultTab;
        int32_t textLeft;
    } cases[] = {
        {"tab to the hanging indent", model::ListFollow::Tab, u"1.", 720, 360},
        {"tab past a long label", model::ListFollow::Tab, u"1.a)", 720, 720},
        {"the document's default stops", model::ListFollow::Tab, u"1.a)", 567, 567},
        {"a space", model::ListFollow::Space, u"1.", 720, 300},
        {"nothing", model::ListFollow::Nothing, u"1.", 720, 200},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        const TestParagraph p(u"aaaa bbbb"_qs, withAlignment(PFA_LEFT, 0, 360));
        ParagraphSource source{&p.paragraph, &p.formats, &p.format, QString::fromUtf16(c.label),
                               c.defaultTab, c.follow};
        const ParagraphLayout l = ParagraphLayout::build(source, Twips(9000), m);
        EXPECT_EQ(l.line(0).left.v, c.textLeft) << c.name;
    }
}

TEST(ParagraphLayout, AListParagraphWithoutANumberStartsWhereTheItemsTextDoes) {
    FixedMeasurer m;
    model::ParaFormat pf = withAlignment(PFA_LEFT, 360, 360);
    pf.numbering = PFN_ARABIC;
    pf.numberingStyle = PFNS_NONUMBER;
    const ParagraphLayout l = TestParagraph(u"aaaa bbbb cccc dddd"_qs, pf).layOut(1200, m);
    EXPECT_EQ(l.line(0).left.v, 720);
    EXPECT_EQ(l.line(1).left.v, 720);
    pf.numberingTab = 500;
    EXPECT_EQ(TestParagraph(u"aaaa"_qs, pf).layOut(1200, m).line(0).left.v, 860);
}

TEST(ParagraphLayout, ObjectsTakeTheirScaledSize) {
    auto picture = std::make_shared<model::PictureObject>();
    picture->goalWidth = 1440;
    picture->goalHeight = 720;
    picture->scaleX = 50;
    picture->scaleY = 200;
    auto pixels = std::make_shared<model::PictureObject>();
    pixels->width = 20;
    pixels->height = 10;
    TestParagraph p(u"a\uFFFCb\uFFFC"_qs);
    p.paragraph.objects = {{1, picture}, {3, pixels}};
    FixedMeasurer m;
    const ParagraphLayout l = p.layOut(9000, m);
    EXPECT_EQ(l.xOfOffset(2).v, 100 + 720);
    EXPECT_EQ(l.line(0).right.v, 100 + 720 + 100 + 300) << "pixels count at 15 twips";
    EXPECT_EQ(l.line(0).baseline.v, 1440) << "an object stands on the baseline";
    EXPECT_EQ(l.line(0).height.v, 1440 + 40);
}

TEST(ParagraphLayout, PositionsAndOffsetsRoundTrip) {
    FixedMeasurer m;
    const ParagraphLayout l =
        TestParagraph(u"one two\tthree four five"_qs, withAlignment(PFA_CENTER)).layOut(1000, m);
    ASSERT_GT(l.lineCount(), 2);
    for (int32_t off = 0; off < l.length() - 1; ++off) {
        const TwipsPoint p = l.positionOf(off);
        EXPECT_EQ(l.offsetAt({Twips(p.x.v + 1), Twips(p.y.v + 1)}), off) << off;
    }
    EXPECT_EQ(l.offsetAt({Twips(-500), Twips(0)}), 0);
    EXPECT_EQ(l.offsetAt({Twips(99999), Twips(99999)}), l.length() - 1);
}

// Layout through Qt's fonts: one font unit is one twip, whatever the screen.
TEST(QtTextMeasurer, AdvancesScaleWithTheHeightAlone) {
    QtTextMeasurer qt;
    model::CharFormat small;
    small.face = u"Liberation Serif"_qs;
    small.height = 240;
    model::CharFormat large = small;
    large.height = 2400;
    std::vector<qreal> a, b;
    qt.advances(small, u"Quillex WAV", a);
    qt.advances(large, u"Quillex WAV", b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_GT(a[i], 0);
        EXPECT_NEAR(a[i] * 10, b[i], 1e-6) << "unhinted advances are proportional";
    }
    const FontExtents e = qt.extents(small);
    EXPECT_NEAR(e.ascent + e.descent, 240 * 1.15, 240 * 0.1);
}

// A document's font that this machine lacks is measured with the metric-compatible face
// fontconfig substitutes for it, so lines break where they broke on the machine that wrote it.
TEST(QtTextMeasurer, MissingFontsMeasureAsTheirMetricCompatibleSubstitutes) {
    const std::pair<const char16_t*, const char16_t*> pairs[] = {
        {u"Arial", u"Liberation Sans"},
        {u"Times New Roman", u"Liberation Serif"},
        {u"Courier New", u"Liberation Mono"},
        {u"Calibri", u"Carlito"},
        {u"Cambria", u"Caladea"}};
    QtTextMeasurer qt;
    for (const auto& [name, twin] : pairs) {
        const QString missing = QString::fromUtf16(name);
        const QString installed = QString::fromUtf16(twin);
        SCOPED_TRACE(missing.toStdString());
        if (QFontDatabase::hasFamily(missing) || !QFontDatabase::hasFamily(installed))
            continue; // the font itself is installed, or its substitute is not
        model::CharFormat document;
        document.face = missing;
        document.height = 240;
        model::CharFormat substitute = document;
        substitute.face = installed;
        std::vector<qreal> a, b;
        qt.advances(document, u"Lines break where they broke before.", a);
        qt.advances(substitute, u"Lines break where they broke before.", b);
        EXPECT_EQ(a, b);
        EXPECT_EQ(qt.designFont(document).familyName(), installed);
    }
}

// A line is as tall as the fonts' own tables say, chosen the same way for every font: the
// horizontal header's ascent, descent and line gap. Qt's metrics for some of these fonts make
// lines 11 to 18 per cent taller than in Word and LibreOffice, and pages drift.
TEST(QtTextMeasurer, LineHeightsComeFromTheFontsTables) {
    struct Case {
        const char16_t* family;
        qreal ems; // (ascent + descent + line gap) / units per em
        qreal ascentEms;
    } cases[] = {
        {u"Carlito", 2500.0 / 2048, 1536.0 / 2048},
        {u"Liberation Serif", 2355.0 / 2048, 1825.0 / 2048},
        {u"Nimbus Roman", 1.2, 0.683},
        {u"Nimbus Sans", 1.2, 0.729},
        {u"DejaVu Sans", 2384.0 / 2048, 1901.0 / 2048},
    };
    QtTextMeasurer qt;
    for (const Case& c : cases) {
        const QString family = QString::fromUtf16(c.family);
        SCOPED_TRACE(family.toStdString());
        if (!QFontDatabase::hasFamily(family))
            continue;
        model::CharFormat f;
        f.face = family;
        f.height = 240;
        const FontExtents e = qt.extents(f);
        EXPECT_NEAR(e.ascent + e.descent + e.lineGap, 240 * c.ems, 0.01);
        EXPECT_NEAR(e.ascent, 240 * c.ascentEms, 0.01);

        const ParagraphLayout layout = TestParagraph({{u"one line"_qs, f}}).layOut(20000, qt);
        ASSERT_EQ(layout.lineCount(), 1);
        EXPECT_NEAR(layout.line(0).height.v, 240 * c.ems, 0.51);
        EXPECT_NEAR(layout.line(0).baseline.v, 240 * c.ems - e.descent, 0.51)
            << "the line gap goes above the text";
    }
}

// A font this machine lacks is drawn with the named font without the character-set suffix an
// older program added, or else with a face of its family, not with the desktop's default.
TEST(QtTextMeasurer, MissingFontsFallBackByNameThenByFamily) {
    struct Case {
        const char16_t* face;
        uint8_t family;
        const char16_t* drawn;
    } cases[] = {
        {u"Times New Roman CYR", 0x10, u"Times New Roman"},
        {u"Arial CE", 0x20, u"Arial"},
        {u"Courier New (Hebrew)", 0x30, u"Courier New"},
        {u"Quillex Missing Serif", 0x10, u"serif"},
        {u"Quillex Missing Sans", 0x20, u"sans-serif"},
        {u"Quillex Missing Mono", 0x30, u"monospace"},
        {u"Quillex Missing Face", 0x00, u"Quillex Missing Face"},
        {u"Calibri", 0x20, u"Calibri"}, // fontconfig's stand-in (Carlito) draws it
        {u"Liberation Serif", 0x20, u"Liberation Serif"},
    };
    for (const Case& c : cases) {
        const QString face = QString::fromUtf16(c.face);
        SCOPED_TRACE(face.toStdString());
        EXPECT_EQ(drawnFamily(face, c.family), QString::fromUtf16(c.drawn));
    }
    // The serif stand-in measures as a serif face does.
    QtTextMeasurer qt;
    model::CharFormat cyrillic;
    cyrillic.face = u"Times New Roman CYR"_qs;
    cyrillic.pitchAndFamily = 0x12;
    cyrillic.height = 240;
    model::CharFormat named = cyrillic;
    named.face = u"Times New Roman"_qs;
    std::vector<qreal> a, b;
    qt.advances(cyrillic, u"Measured as the font it names", a);
    qt.advances(named, u"Measured as the font it names", b);
    EXPECT_EQ(a, b);
}

TEST(QtTextMeasurer, FormatsChangeTheMeasure) {
    QtTextMeasurer qt;
    model::CharFormat plain;
    plain.face = u"Liberation Sans"_qs;
    plain.height = 240;
    auto width = [&](model::CharFormat f, QStringView text) {
        std::vector<qreal> adv;
        qt.advances(f, text, adv);
        qreal w = 0;
        for (qreal a : adv)
            w += a;
        return w;
    };
    const qreal base = width(plain, u"quillex");
    model::CharFormat f = plain;
    f.effects |= CFE_BOLD;
    EXPECT_GT(width(f, u"quillex"), base);
    f = plain;
    f.effects |= CFE_SUPERSCRIPT;
    EXPECT_NEAR(width(f, u"quillex"), base * 2 / 3, base * 0.05);
    f = plain;
    f.effects |= CFE_ALLCAPS;
    EXPECT_DOUBLE_EQ(width(f, u"quillex"), width(plain, u"QUILLEX"));
    f = plain;
    f.spacing = 20;
    EXPECT_DOUBLE_EQ(width(f, u"quillex"), base + 7 * 20);
    std::vector<qreal> pair;
    qt.advances(plain, u"a\U0001D11Eb", pair);
    ASSERT_EQ(pair.size(), 4u);
    EXPECT_EQ(pair[2], 0) << "the second half of a surrogate pair has no advance";
}

TEST(QtTextMeasurer, CharactersTheFontLacksComeFromAnotherFont) {
    // Liberation Sans has no snowman; DejaVu Sans, the only other face installed, has.
    QtTextMeasurer qt;
    model::CharFormat liberation;
    liberation.face = u"Liberation Sans"_qs;
    liberation.height = 240;
    model::CharFormat dejavu = liberation;
    dejavu.face = u"DejaVu Sans"_qs;
    std::vector<qreal> fallback, own, plain;
    qt.advances(liberation, u"a\u2603b", fallback);
    qt.advances(dejavu, u"\u2603", own);
    qt.advances(liberation, u"ab", plain);
    ASSERT_EQ(fallback.size(), 3u);
    EXPECT_NEAR(fallback[1], own[0], 0.5);
    EXPECT_NEAR(fallback[0], plain[0], 0.5) << "the rest keeps its own font's measure";
    EXPECT_NEAR(fallback[2], plain[1], 0.5);
}

TEST(QtTextMeasurer, OnlyTheWordsTheFontLacksAreShapedWithOtherFonts) {
    // In a stretch of text a word with a character the font lacks is measured as it is alone,
    // and the words around it keep their own font's measure exactly, however often measured.
    QtTextMeasurer qt;
    model::CharFormat liberation;
    liberation.face = u"Liberation Sans"_qs;
    liberation.height = 240;
    liberation.spacing = 10;
    std::vector<qreal> word, plain;
    qt.advances(liberation, u"a\u2603b", word);
    qt.advances(liberation, u"ab ", plain);
    const std::vector<qreal> expected = {plain[0], plain[1], plain[2], word[0],  word[1],
                                         word[2],  plain[2], plain[0], plain[1], plain[2],
                                         word[0],  word[1],  word[2]};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<qreal> mixed;
        qt.advances(liberation, u"ab a\u2603b ab a\u2603b", mixed);
        ASSERT_EQ(mixed.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_DOUBLE_EQ(mixed[i], expected[i]) << "character " << i;
    }
}

TEST(ParagraphLayout, LineBreaksDoNotDependOnScale) {
    // The same paragraph at ten sizes and widths in proportion breaks into the same lines:
    // nothing in the layout rounds to a device's pixels.
    const QString text = u"Tovra Quillex lays out paragraphs in twips, so that a page breaks into "
                         u"the same lines on the screen, in the preview and on paper; long words "
                         u"such as Donaudampfschifffahrtsgesellschaft break where they must."_qs;
    QtTextMeasurer qt;
    std::vector<int32_t> reference;
    for (int32_t scale : {1, 2, 3, 4, 6, 8, 10}) {
        model::CharFormat cf;
        cf.face = u"DejaVu Serif"_qs;
        cf.height = 200 * scale;
        const ParagraphLayout l = TestParagraph({{text, cf}}).layOut(2880 * scale, qt);
        if (reference.empty()) {
            reference = lineStarts(l);
            EXPECT_GT(reference.size(), 4u);
        }
        EXPECT_EQ(lineStarts(l), reference) << "scale " << scale;
        for (int32_t i = 0; i < l.lineCount(); ++i) {
            const LineBox& b = l.line(i);
            EXPECT_LE(b.right.v, 2880 * scale);
            if (i + 1 == l.lineCount() || text.mid(b.start, b.length).indexOf(u' ') < 0)
                continue;
            // The next line's first word would not have fitted on this one.
            const LineBox& next = l.line(i + 1);
            int32_t wordEnd = next.start;
            while (wordEnd < next.end() - 1 && text[wordEnd] != u' ')
                ++wordEnd;
            const int32_t word = l.xOfOffset(wordEnd).v - l.xOfOffset(next.start).v;
            EXPECT_GT(b.penEnd.v + word, 2880 * scale - 2) << "line " << i;
        }
    }
}

model::ParaFormat rtl(uint16_t alignment, int32_t startIndent = 0) {
    model::ParaFormat pf = withAlignment(alignment, startIndent);
    pf.effects |= PFE_RTLPARA;
    return pf;
}

// Hebrew letters are 100 twips wide like every character here: a right-to-left paragraph is
// mirrored and each line shows its runs in reading order, the caret standing before a Hebrew
// letter at its right edge.
TEST(ParagraphLayout, RightToLeftTextIsSeenInReadingOrder) {
    const QString hebrewFirst = u"\u05D0\u05D1 cd"_qs; // alef bet, space, c d
    struct Case {
        const char* name;
        QString text;
        model::ParaFormat format;
        std::vector<int32_t> lefts; // the left edge of each character but the mark
    } cases[] = {
        {"right to left, aligned to its start",
         hebrewFirst,
         rtl(PFA_RIGHT),
         {900, 800, 700, 500, 600}},
        {"right to left, aligned left", hebrewFirst, rtl(PFA_LEFT), {400, 300, 200, 0, 100}},
        {"right to left, start indent on the right",
         hebrewFirst,
         rtl(PFA_RIGHT, 200),
         {700, 600, 500, 300, 400}},
        {"left to right with a Hebrew word",
         u"ab \u05D0\u05D1"_qs,
         withAlignment(PFA_LEFT),
         {0, 100, 200, 400, 300}},
    };
    FixedMeasurer m;
    for (const Case& c : cases) {
        const ParagraphLayout l = TestParagraph(c.text, c.format).layOut(1000, m);
        ASSERT_TRUE(l.bidirectional()) << c.name;
        for (int32_t i = 0; i < int32_t(c.lefts.size()); ++i) {
            EXPECT_EQ(l.visualLeft(i).v, c.lefts[size_t(i)]) << c.name << " character " << i;
            // The space between the two directions reads as its paragraph does.
            const bool hebrew = c.text[i].unicode() >= 0x0590 ||
                                (c.text[i] == u' ' && (c.format.effects & PFE_RTLPARA));
            EXPECT_EQ(l.rightToLeftAt(i), hebrew) << c.name << " character " << i;
            EXPECT_EQ(l.xOfOffset(i).v, c.lefts[size_t(i)] + (hebrew ? 100 : 0))
                << c.name << " caret before " << i;
            // A point in the outer quarter of a character's side finds the caret on that side.
            const int32_t y = l.line(0).top.v + 10;
            const int32_t before = l.xOfOffset(i).v + (hebrew ? -20 : 20);
            EXPECT_EQ(l.offsetAt({Twips(before), Twips(y)}), i) << c.name << " point at " << i;
        }
    }
}

// A run that names a size for complex scripts measures its Hebrew at that size (a character is
// half its height wide here) and its Latin letters at its own.
TEST(ParagraphLayout, ComplexScriptCharactersTakeTheirOwnSize) {
    model::CharFormat f;
    f.height = 200;
    f.kept.rtf = "\\rtlch\\afs40\\ltrch";
    FixedMeasurer m;
    const ParagraphLayout l = TestParagraph({{u"ab\u05D0\u05D1"_qs, f}}).layOut(5000, m);
    EXPECT_EQ(l.visualRight(0).v - l.visualLeft(0).v, 100);
    EXPECT_EQ(l.visualRight(2).v - l.visualLeft(2).v, 200);
    EXPECT_EQ(l.line(0).height.v, 400) << "the line is as tall as its larger Hebrew";
}

// The associated fonts of a document's runs: after \rtlch for complex scripts, after \dbch for
// East Asian text; \loch and \hich name the run's own font.
TEST(ParagraphLayout, ScriptFontsAreTheOnesTheRunsWordsName) {
    model::Document doc;
    rtf::BufferSource source{QByteArray(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1 David;}{\\f2 MS Mincho;}}\\pard\\plain"
        "\\rtlch\\af1\\afs32\\ab\\ai0\\ltrch\\fs24\\i\\loch\\af0\\hich\\af0\\dbch\\af2 text"
        "{\\plain x}\\par}")};
    ASSERT_EQ(rtf::readRtf(source, doc).status, rtf::ReadResult::Ok);
    const ScriptFontNames names =
        scriptFontsOf(doc.charFormats()[doc.charFormatIdAt(model::CharPos(0))]);
    EXPECT_EQ(names.complexFace, u"David"_qs);
    EXPECT_EQ(names.eastAsianFace, u"MS Mincho"_qs);
    EXPECT_EQ(names.complexHeight, 320);
    EXPECT_FALSE(scriptFontsOf(doc.charFormats()[doc.charFormatIdAt(model::CharPos(4))]).any());
    const model::CharFormat hebrew = formatForScript(
        doc.charFormats()[doc.charFormatIdAt(model::CharPos(0))], names, Script::Complex);
    EXPECT_EQ(hebrew.face, u"David"_qs);
    EXPECT_EQ(hebrew.height, 320);
    // Hebrew is bold and upright as \ab and \ai0 say; the run's Latin stays italic, not bold.
    EXPECT_TRUE(hebrew.effects & CFE_BOLD);
    EXPECT_EQ(hebrew.weight, 700);
    EXPECT_FALSE(hebrew.effects & CFE_ITALIC);
    const model::CharFormat& latin = doc.charFormats()[doc.charFormatIdAt(model::CharPos(0))];
    EXPECT_TRUE(latin.effects & CFE_ITALIC);
    EXPECT_FALSE(latin.effects & CFE_BOLD);
}
