/*
 * Checks DocumentLayout, which turns a model::Document into wrapped lines and paragraph positions.
 * Most tests use a fixed measurer at 1000 twips, which gives ten characters and 200 twips to a
 * line. The Fixture builds the document and makes the layout the document's observer, so edits
 * reach it. It also records through the layout hook each paragraph that gets laid out. Tests use
 * that record to show that queries lay out only as far as they need, and that edits re-lay out
 * only the paragraphs they touch. A seeded random test compares an incrementally updated layout
 * with one built from scratch after each round of edits.
 */
#include "LayoutTestSupport.h"

#include "engine/layout/DocumentLayout.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/rtf/RtfReader.h"

#include <gtest/gtest.h>

#include <random>

using namespace richedit;
using namespace richedit::layout;
using namespace richedit::layout::test;
using model::CharPos;
using model::LineNumber;
using model::ParaIndex;

namespace {

// A document of plain paragraphs, laid out at 1000 twips with 100-twip characters: ten
// characters to a line.
struct Fixture {
    model::Document doc;
    FixedMeasurer fixed;
    // Used instead of fixed only when realFonts is set.
    QtTextMeasurer qt;
    std::unique_ptr<DocumentLayout> layout;
    // Paragraph indices in the order the hook reported them. Tests clear it before an edit so that
    // only that edit's work is seen.
    std::vector<int32_t> laidOut;

    // Each string becomes a paragraph closed by endParagraph, and the last is closed by finish.
    // Paragraphs past the end of formats get ParaFormat{}. With realFonts the text carries the
    // Liberation Serif face and is measured by Qt; otherwise it gets a default format and fixed
    // widths.
    explicit Fixture(const std::vector<QString>& paragraphs,
                     const std::vector<model::ParaFormat>& formats = {}, bool realFonts = false) {
        model::DocumentBuilder b(doc);
        model::CharFormat text;
        text.face = u"Liberation Serif"_qs;
        const model::CharFormatId cf =
            doc.charFormats().intern(realFonts ? text : model::CharFormat{});
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            const model::ParaFormatId pf =
                doc.paraFormats().intern(i < formats.size() ? formats[i] : model::ParaFormat{});
            b.text(paragraphs[i], cf);
            if (i + 1 < paragraphs.size())
                b.endParagraph(pf, cf);
            else
                b.finish(pf, cf);
        }
        layout = std::make_unique<DocumentLayout>(
            doc, realFonts ? static_cast<TextMeasurer&>(qt) : fixed, Twips(1000));
        // Without this, edits made through doc would not reach the layout.
        doc.setObserver(layout.get());
        layout->setLayoutHook([this](ParaIndex p) { laidOut.push_back(p.v); });
    }
    model::CharFormatId plain() { return doc.charFormats().intern({}); }
    void type(int32_t at, const QString& text) {
        // Inserts text in the default character format at a character position, as typing would.
        doc.insert(CharPos(at), model::Document::plainFragment(text, plain(), 0));
    }
};

} // namespace

TEST(DocumentLayout, DisplayLinesThroughTheLineIndex) {
    Fixture f({u"aaaa bbbb cccc"_qs, u""_qs, u"dd\vee"_qs});
    const model::LineIndex& lines = *f.layout;
    // length counts the line's text characters; span adds the paragraph mark the line ends with.
    // The next line therefore starts at start + span, for example 10 + 5 = 15.
    struct Line {
        int32_t start, length, span;
    } expected[] = {
        {0, 10, 10}, // "aaaa bbbb " wrapped: no mark
        {10, 4, 5},  // "cccc" and its mark
        {15, 0, 1},  // the empty paragraph
        {16, 3, 3},  // "dd" and U+000B
        {19, 2, 2},  // the final paragraph: its mark is not text
    };
    ASSERT_EQ(lines.lineCount(), int32_t(std::size(expected)));
    for (int32_t i = 0; i < lines.lineCount(); ++i) {
        const Line& e = expected[i];
        EXPECT_EQ(lines.lineStart(LineNumber(i)), CharPos(e.start)) << i;
        EXPECT_EQ(lines.lineLength(LineNumber(i)), e.length) << i;
        EXPECT_EQ(lines.lineSpan(LineNumber(i)), e.span) << i;
        // Every position in a line's span, its mark included, maps back to that line.
        for (int32_t c = e.start; c < e.start + e.span; ++c)
            EXPECT_EQ(lines.lineFromChar(CharPos(c)), LineNumber(i)) << c;
    }
    // The end position belongs to the last line.
    EXPECT_EQ(lines.lineFromChar(f.doc.end()), LineNumber(4));
    // Line numbers out of range give -1 as start and 0 as length.
    EXPECT_EQ(lines.lineStart(LineNumber(5)), CharPos(-1));
    EXPECT_EQ(lines.lineStart(LineNumber(-1)), CharPos(-1));
    EXPECT_EQ(lines.lineLength(LineNumber(5)), 0);
    // Five lines at 200 twips each.
    EXPECT_EQ(f.layout->totalHeight().v, 5 * 200);
}

TEST(DocumentLayout, LaysOutOnlyWhatIsAskedFor) {
    std::vector<QString> paras(50, u"some words in a paragraph"_qs);
    Fixture f(paras);
    EXPECT_EQ(f.layout->positionOfChar(CharPos(0)), (TwipsPoint{Twips(0), Twips(0)}));
    // A position in the first paragraph needs only that paragraph laid out.
    EXPECT_EQ(f.laidOut, (std::vector<int32_t>{0}));
    f.layout->paragraphTop(ParaIndex(3));
    // The top of paragraph 3 needs the heights of paragraphs 0 to 2, and no more.
    EXPECT_EQ(f.layout->cachedParagraphs(), 3);
    f.layout->totalHeight();
    // The total height needs every one of the 50 paragraphs.
    EXPECT_EQ(f.layout->cachedParagraphs(), 50);
}

TEST(DocumentLayout, EditsLayOutOnlyTheParagraphsTheyTouch) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> edit;
        std::vector<int32_t> laidOut;
        int32_t paragraphs;
    } cases[] = {
        {"typing in one paragraph", [](Fixture& f) { f.type(17, u"x"_qs); }, {1}, 4},
        {"removing within one", [](Fixture& f) { f.doc.remove(CharPos(16), CharPos(18)); }, {1}, 4},
        {"splitting one", [](Fixture& f) { f.type(17, u"\r"_qs); }, {1, 2}, 5},
        {"joining two", [](Fixture& f) { f.doc.remove(CharPos(20), CharPos(32)); }, {1}, 3},
        {"format of one paragraph",
         [](Fixture& f) {
             model::ParaFormat pf;
             pf.alignment = PFA_CENTER;
             f.doc.setParaFormatId(ParaIndex(2), f.doc.paraFormats().intern(pf));
         },
         {2},
         4},
        {"characters of one paragraph",
         [](Fixture& f) {
             model::CharFormat bold;
             bold.effects |= CFE_BOLD;
             f.doc.overwriteRuns(CharPos(31), {{2, f.doc.charFormats().intern(bold)}});
         },
         {2},
         4},
    };
    for (const Case& c : cases) {
        // Paragraphs at 0, 15, 30 and 45; two lines each but the last.
        Fixture f({u"first paragrap"_qs, u"second paragra"_qs, u"third paragrap"_qs, u"last"_qs});
        const Twips before = f.layout->totalHeight();
        EXPECT_EQ(before.v, 7 * 200);
        f.laidOut.clear();
        c.edit(f);
        // These queries make the layout catch up, so laidOut then holds what the edit dirtied.
        f.layout->totalHeight();
        f.layout->lineCount();
        EXPECT_EQ(f.laidOut, c.laidOut) << c.name;
        EXPECT_EQ(f.doc.paragraphCount(), c.paragraphs) << c.name;
        // The cached count equals the paragraph count, so untouched paragraphs kept their layouts.
        EXPECT_EQ(f.layout->cachedParagraphs(), c.paragraphs) << c.name;
    }
}

TEST(DocumentLayout, NumbersFollowAnEditedList) {
    model::ParaFormat numbered;
    numbered.numbering = PFN_ARABIC;
    numbered.numberingStyle = PFNS_PERIOD;
    numbered.startIndent = 0;
    numbered.offset = 400;
    Fixture f({u"one"_qs, u"two"_qs, u"three"_qs}, {numbered, numbered, numbered});
    f.layout->totalHeight();
    EXPECT_EQ(f.layout->paragraphLayout(ParaIndex(2)).numberText(), u"3."_qs);
    f.laidOut.clear();
    f.doc.setParaFormatId(ParaIndex(0), f.doc.paraFormats().intern({}));
    f.layout->totalHeight();
    // Taking paragraph 0 out of the list changes the numbers of the paragraphs after it, so they
    // are laid out again.
    EXPECT_EQ(f.laidOut, (std::vector<int32_t>{0, 1, 2})) << "the numbers after it changed";
    EXPECT_EQ(f.layout->paragraphLayout(ParaIndex(1)).numberText(), u"1."_qs);
    EXPECT_EQ(f.layout->paragraphLayout(ParaIndex(2)).numberText(), u"2."_qs);
}

TEST(DocumentLayout, ListLabelsCountAcrossOtherParagraphs) {
    auto list = std::make_shared<model::ListDefinition>();
    list->levelCount = 2;
    list->levels[0].text = QString(QChar(u'\0')) + u'.';
    list->levels[1].format = model::ListFormat::LowerLetter;
    list->levels[1].text = QString(QChar(u'\0')) + u'.' + QChar(u'\1') + u')';
    model::ParaFormat item;
    item.list = list;
    item.numbering = PFN_ARABIC;
    item.offset = 400;
    model::ParaFormat sub = item;
    sub.listLevel = 1;
    Fixture f({u"one"_qs, u"note"_qs, u"two"_qs, u"two a"_qs, u"three"_qs},
              {item, {}, item, sub, item});
    const auto labels = [&] {
        QStringList out;
        for (int32_t p = 0; p < f.doc.paragraphCount(); ++p)
            out << f.layout->paragraphLayout(ParaIndex(p)).numberText();
        return out;
    };
    // The unlisted "note" gets no label and does not break the count. The level-1 item combines
    // its parent's number with its own letter.
    EXPECT_EQ(labels(), QStringList({u"1."_qs, QString(), u"2."_qs, u"2.a)"_qs, u"3."_qs}));
    // Taking the first item out of the list renumbers the items after it.
    f.doc.setParaFormatId(ParaIndex(0), f.doc.paraFormats().intern({}));
    EXPECT_EQ(labels(), QStringList({QString(), QString(), u"1."_qs, u"1.a)"_qs, u"2."_qs}));
}

TEST(DocumentLayout, PositionsAndPointsRoundTrip) {
    model::ParaFormat centred;
    centred.alignment = PFA_CENTER;
    centred.spaceBefore = 100;
    model::ParaFormat indented;
    indented.startIndent = 300;
    indented.lineSpacingRule = 2;
    for (bool realFonts : {false, true}) {
        Fixture f({u"one two three four"_qs, u"x\ty\vzz"_qs, u"five six seven eight nine"_qs},
                  {centred, {}, indented}, realFonts);
        EXPECT_GT(f.layout->lineCount(), 5);
        for (CharPos pos(0); pos < f.doc.end(); ++pos) {
            const TwipsPoint p = f.layout->positionOfChar(pos);
            // A point one twip inside a character's position must map back to that character,
            // across alignment, indent, tab and line-break cases.
            EXPECT_EQ(f.layout->charFromPoint({Twips(p.x.v + 1), Twips(p.y.v + 1)}), pos)
                << pos.v << (realFonts ? " with real fonts" : "");
        }
        // The first paragraph's 100 twips of space before puts character 0 at y = 100.
        EXPECT_EQ(f.layout->positionOfChar(CharPos(0)).y.v, 100) << "after the space before";
        EXPECT_EQ(f.layout->charFromPoint({Twips(-100), Twips(-100)}), CharPos(0));
        // Points before the text clamp to its start, and points beyond it clamp to its end.
        EXPECT_EQ(f.layout->charFromPoint({Twips(5000), Twips(100000)}), f.doc.end());
    }
}

TEST(DocumentLayout, NewWidthRewraps) {
    Fixture f({u"aaaa bbbb cccc dddd"_qs});
    EXPECT_EQ(f.layout->lineCount(), 2);
    f.layout->setWidth(Twips(500));
    EXPECT_EQ(f.layout->lineCount(), 4);
    EXPECT_EQ(f.layout->lineStart(LineNumber(3)), CharPos(15));
}

// Typing inside paragraphs moves the lines and tops after them by exactly what a layout made
// from scratch gives, however the edits interleave with questions.
TEST(DocumentLayout, TypingKeepsTheSumsAfterTheParagraphRight) {
    Fixture f({u"one"_qs, u"two words"_qs, u"three"_qs, u"four and more"_qs, u"five"_qs});
    // The fixed seed makes every run replay the same edits.
    std::mt19937 rng(3);
    for (int step = 0; step < 200; ++step) {
        const ParaIndex p(int32_t(rng() % 5));
        const CharPos start = f.doc.paragraphStart(p);
        // The length without the paragraph mark. Removals stay below it and inserted text has no
        // mark, so the document keeps its 5 paragraphs.
        const int32_t len = f.doc.paragraph(p).length() - 1;
        if (rng() % 3 == 0 && len > 0) {
            const CharPos at = start + int32_t(rng() % uint32_t(len));
            f.doc.remove(at, at + 1);
        } else {
            // The insertion point may equal len, which types at the end of the paragraph, before
            // its mark.
            f.type((start + int32_t(rng() % uint32_t(len + 1))).v,
                   rng() % 2 ? u"xyz "_qs : u"w"_qs);
        }
        if (rng() % 4 == 0)
            continue; // several edits before the next question
        // A layout built from scratch on the current document is the reference for the edited one.
        DocumentLayout fresh(f.doc, f.fixed, Twips(1000));
        ASSERT_EQ(f.layout->lineCount(), fresh.lineCount()) << "step " << step;
        ASSERT_EQ(f.layout->totalHeight(), fresh.totalHeight()) << "step " << step;
        for (ParaIndex q(0); q.v < 5; ++q)
            ASSERT_EQ(f.layout->paragraphTop(q), fresh.paragraphTop(q)) << "step " << step;
    }
}

// Contextual spacing: between paragraphs of one style that ask for it the space before and
// after is left out; a neighbour changing its style brings it back (or takes it away).
TEST(DocumentLayout, ContextualSpacingLeavesOutSpaceBetweenParagraphsOfOneStyle) {
    model::ParaFormat item;
    item.spaceBefore = 200;
    item.spaceAfter = 300;
    // The style and the contextual-spacing flag are given as RTF control words kept on the format.
    // s3 and s4 make the last paragraph a different style.
    item.kept.rtf = "\\s3\\contextualspace";
    model::ParaFormat other = item;
    other.kept.rtf = "\\s4\\contextualspace";
    Fixture f({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}, {item, item, item, other});
    // Each paragraph is one line, so h is the height a paragraph takes without spacing.
    const int32_t h = f.layout->paragraphLayout(ParaIndex(1)).line(0).height.v;
    const auto gap = [&](int p) {
        return f.layout->paragraphTop(ParaIndex(p + 1)).v - f.layout->paragraphTop(ParaIndex(p)).v;
    };
    EXPECT_EQ(gap(0), h + 200) << "the first keeps its space before, not after";
    EXPECT_EQ(gap(1), h) << "between two of the style: none";
    EXPECT_EQ(gap(2), h + 300) << "before another style: the space after";
    // The last paragraph, of the other style, keeps its 200 before and 300 after.
    EXPECT_EQ(f.layout->totalHeight().v - f.layout->paragraphTop(ParaIndex(3)).v, h + 500);

    f.doc.setParaFormatId(ParaIndex(3), f.doc.paraFormats().intern(item));
    // Restyling paragraph 3 removes the 300 after paragraph 2, though paragraph 2 itself was not
    // changed.
    EXPECT_EQ(gap(2), h) << "the paragraph before follows its neighbour's new style";
}

TEST(DocumentLayout, AParagraphHiddenWithItsMarkTakesNoRoom) {
    // Reads the RTF into a fresh document and returns its height at the fixed 1000-twip width.
    const auto height = [](const char* rtf) {
        model::Document doc;
        rtf::BufferSource source{QByteArray(rtf)};
        EXPECT_EQ(rtf::readRtf(source, doc).status, rtf::ReadResult::Ok);
        FixedMeasurer fixed;
        DocumentLayout layout(doc, fixed, Twips(1000));
        return layout.totalHeight().v;
    };
    const int32_t visible = height("{\\rtf1\\ansi A\\par B\\par}");
    // Hiding both the text and the mark of "gone" leaves the height unchanged.
    EXPECT_EQ(height("{\\rtf1\\ansi A\\par{\\v gone\\par}B\\par}"), visible);
    EXPECT_EQ(height("{\\rtf1\\ansi A\\par\\pard\\sb400\\sa400{\\v gone\\par}\\pard B\\par}"),
              visible)
        << "its spacing goes with it";
    // Here only the text is hidden. The visible mark keeps an empty line, so the document is
    // taller.
    EXPECT_GT(height("{\\rtf1\\ansi A\\par{\\v gone}\\par B\\par}"), visible)
        << "a paragraph with a visible mark keeps its line";
}
