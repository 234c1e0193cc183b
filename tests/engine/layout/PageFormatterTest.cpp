/*
 * Checks how PageFormatter splits a laid-out document into pages. paginate returns a chain of
 * PageRange values, each with a start, next, line count and used height, and formatPage and
 * drawPage produce one page from a given position. Doc and ParaDoc build documents whose line
 * breaks are fixed by the test measurer, so the expected page starts can be worked out by hand.
 * ParaDoc also adds keep and break-before flags to each paragraph. Besides the exact starts, every
 * test checks that each page's next is the following page's start, that each page holds a line,
 * and that the last page reaches the end.
 */
#include "LayoutTestSupport.h"

#include "engine/layout/PageFormatter.h"
#include "engine/layout/QtTextMeasurer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::layout;
using model::CharPos;

namespace {

// Paragraphs of plain text in the fixed measurer: 100-twip characters, 200-twip lines.
struct Doc {
    model::Document doc;
    // Every paragraph but the last is closed by endParagraph and the last by finish, and all of
    // them share one interned character format and one paragraph format.
    explicit Doc(const std::vector<QString>& paragraphs, const model::CharFormat& cf = {}) {
        model::DocumentBuilder b(doc);
        const model::CharFormatId id = doc.charFormats().intern(cf);
        const model::ParaFormatId pf = doc.paraFormats().intern({});
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            b.text(paragraphs[i], id);
            if (i + 1 < paragraphs.size())
                b.endParagraph(pf, id);
        }
        b.finish(pf, id);
    }
};

// Paragraphs of whole lines in the fixed measurer at 1000 twips: "aaaa bbbb " is one line.
struct Para {
    // How many 1000-twip lines the paragraph holds; each line is ten characters of text.
    int32_t lines;
    // Paragraph effect bits such as PFE_KEEP, PFE_KEEPNEXT or PFE_PAGEBREAKBEFORE, interned into a
    // format of this paragraph's own.
    uint16_t effects = 0;
};

struct ParaDoc {
    model::Document doc;
    explicit ParaDoc(const std::vector<Para>& paragraphs) {
        model::DocumentBuilder b(doc);
        const model::CharFormatId id = doc.charFormats().intern({});
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            model::ParaFormat pf;
            pf.effects = paragraphs[i].effects;
            const model::ParaFormatId f = doc.paraFormats().intern(pf);
            // Each repeat of the ten-character unit fills exactly one line at 1000 twips, so lines
            // = 3 gives a paragraph of three lines.
            b.text(u"aaaa bbbb "_qs.repeated(paragraphs[i].lines), id);
            if (i + 1 < paragraphs.size())
                b.endParagraph(f, id);
            else
                b.finish(f, id);
        }
    }
};

// Where each page starts: the paragraph and its line.
using LineAt = std::pair<int32_t, int32_t>;

// Reduces the pages to their start positions, so that a whole pagination compares against one
// expected vector.
std::vector<int32_t> pageStarts(const std::vector<PageRange>& pages) {
    std::vector<int32_t> out;
    for (const PageRange& p : pages)
        out.push_back(p.start.v);
    return out;
}

} // namespace

TEST(PageFormatter, PagesChainToTheEndOfTheDocument) {
    // Ten characters a line, five lines a page.
    struct Case {
        const char* name;
        std::vector<QString> paragraphs;
        std::vector<int32_t> starts;
    } cases[] = {
        {"empty document", {u""_qs}, {0}},
        {"one short line", {u"abc"_qs}, {0}},
        {"exactly one page", {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs}, {0}},
        {"one line more than a page",
         {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs, u"f"_qs},
         {0, 10}},
        // A wrapped paragraph of 12 lines breaks between its lines.
        {"a long paragraph", {QString(u"aaaa bbbb "_qs).repeated(12)}, {0, 50, 100}},
        // A column break ends its line and the page: the text after it starts the next.
        {"a column break",
         {u"ab\x0E"
          u"cd"_qs,
          u"e"_qs},
         {0, 3}},
        {"a column break before the mark", {u"ab\x0E"_qs, u"c"_qs}, {0, 3}},
        {"a column break alone below a full page",
         {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs, u"e"_qs,
          u"\x0E"
          u"f"_qs},
         {0, 11}},
    };
    // Pages are 1000 twips wide and 1000 tall: ten 100-twip characters a line and five 200-twip
    // lines a page. With six one-letter paragraphs at 0, 2, 4, 6, 8 and 10, the sixth line, f at
    // 10, opens page two. "aaaa bbbb " twelve times is 120 characters, 50 a page, so pages start
    // at 0, 50 and 100.
    test::FixedMeasurer m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d(c.paragraphs);
        PageFormatter pages(d.doc, m, Twips(1000));
        const std::vector<PageRange> all = pages.paginate(Twips(1000));
        EXPECT_EQ(pageStarts(all), c.starts);
        ASSERT_FALSE(all.empty());
        // The last page must reach the end, or a caller looping on next would never stop.
        EXPECT_GE(all.back().next, d.doc.end()) << "the last page reaches the end";
        // Pages chain: no text is skipped or repeated between one page and the next.
        for (size_t i = 0; i + 1 < all.size(); ++i)
            EXPECT_EQ(all[i].next, all[i + 1].start);
        for (const PageRange& p : all) {
            EXPECT_GT(p.lines, 0);
            EXPECT_LE(p.used.v, 1000);
        }
        // From the last page and past the end, the answer is at or past the text's length.
        EXPECT_GE(pages.formatPage(all.back().start, Twips(1000)).next, d.doc.end());
        // Even from a position past the end, formatPage answers with a next at or past the end, so
        // a loop on next still ends.
        EXPECT_GE(pages.formatPage(d.doc.end() + 5, Twips(1000)).next, d.doc.end());
    }
}

TEST(PageFormatter, ALimitEndsThePageBeforeTheParagraphAtIt) {
    // "a", "b", "c", "d" at 0, 2, 4 and 6; five lines a page.
    struct Case {
        const char* name;
        int32_t start, limit, next;
    } cases[] = {
        {"no limit", 0, INT32_MAX, 9},
        {"at a paragraph's start", 0, 4, 4},
        {"inside a paragraph: it stays whole", 0, 3, 4},
        {"a page from the limit still holds a line", 4, 4, 6},
    };
    test::FixedMeasurer m;
    Doc d({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs});
    PageFormatter pages(d.doc, m, Twips(1000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is the third argument. From 0 with limit 3, which falls inside "b" (2 to 3),
        // the page keeps "b" whole and stops at 4, the start of "c".
        const PageRange page = pages.formatPage(CharPos(c.start), Twips(1000), CharPos(c.limit));
        // The expected next is capped at the document's end, because with no limit the page may
        // stop at the end rather than at 9.
        EXPECT_GE(page.next, CharPos(std::min(c.next, d.doc.end().v)));
        EXPECT_LE(page.next, CharPos(c.next));
        EXPECT_GT(page.lines, 0);
    }
}

TEST(PageFormatter, LineTallerThanThePageStillAdvances) {
    model::CharFormat big;
    big.height = 2000; // 2000-twip lines on 500-twip pages
    Doc d({u"a b c"_qs, u"d"_qs}, big);
    test::FixedMeasurer m;
    // Width 1200 and page height 500 with 2000-twip lines: no line fits a page. Each page still
    // takes one line and its next moves past its start, so pagination ends after four pages.
    PageFormatter pages(d.doc, m, Twips(1200));
    const std::vector<PageRange> all = pages.paginate(Twips(500));
    // "a ", "b ", "c" and "d": one over-tall line per page.
    ASSERT_EQ(pageStarts(all), (std::vector<int32_t>{0, 2, 4, 6}));
    for (const PageRange& p : all) {
        EXPECT_EQ(p.lines, 1);
        EXPECT_GT(p.next, p.start);
    }
}

TEST(PageFormatter, PageBreaksAreTheSameForEveryTargetResolution) {
    model::CharFormat serif;
    serif.face = u"Liberation Serif"_qs;
    serif.height = 240;
    std::vector<QString> paragraphs;
    for (int i = 0; i < 12; ++i)
        paragraphs.push_back(u"Sphinx of black quartz, judge my vow; pack my box with five "
                             u"dozen liquor jugs. "_qs.repeated(1 + i % 3));
    Doc d(paragraphs, serif);
    QtTextMeasurer m;
    // Three by two inches of text.
    const Twips width(4320), height(2880);
    std::vector<std::vector<int32_t>> results;
    for (int dpi : {96, 300, 600}) {
        SCOPED_TRACE(dpi);
        PageFormatter pages(d.doc, m, width);
        // The scale turns twips into pixels: at 300 dpi, 4320 twips are 4320 × 300 / 1440 = 900
        // pixels, and the image adds one pixel for rounding.
        const qreal scale = dpi / 1440.0;
        QImage image(int(width.v * scale) + 1, int(height.v * scale) + 1, QImage::Format_RGB32);
        // Dots per meter (dpi / 0.0254) make the painter's device report the chosen resolution, so
        // each pass formats against a different device.
        image.setDotsPerMeterX(int(dpi / 0.0254));
        image.setDotsPerMeterY(int(dpi / 0.0254));
        std::vector<int32_t> starts;
        CharPos at(0);
        // drawPage both draws the page and returns its range; the loop follows next until it
        // reaches the document's end.
        do {
            image.fill(Qt::white);
            QPainter painter(&image);
            const PageRange page = pages.drawPage(painter, at, height, QPointF(0, 0), scale);
            starts.push_back(page.start.v);
            at = page.next;
        } while (at < d.doc.end());
        results.push_back(starts);
    }
    // At least three pages, so equal results show the same breaks and not just a single page.
    ASSERT_GT(results[0].size(), 2u);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST(PageFormatter, KeepsMoveTheBreakBackToAParagraphStart) {
    // Five 200-twip lines a page.
    const uint16_t keep = PFE_KEEP, next = PFE_KEEPNEXT, breakBefore = PFE_PAGEBREAKBEFORE;
    struct Case {
        const char* name;
        std::vector<Para> paragraphs;
        std::vector<LineAt> starts;
    } cases[] = {
        {"without keeps the page breaks between lines", {{3}, {1}, {3}}, {{0, 0}, {2, 1}}},
        {"kept together moves whole", {{3}, {1}, {3, keep}}, {{0, 0}, {2, 0}}},
        {"kept together a page tall moves whole", {{1}, {5, keep}}, {{0, 0}, {1, 0}}},
        {"kept together but taller than a page splits", {{3}, {7, keep}}, {{0, 0}, {1, 2}}},
        {"kept together on a later page", {{5}, {3}, {1}, {3, keep}}, {{0, 0}, {1, 0}, {3, 0}}},
        {"kept with the next goes along with its first line",
         {{4}, {1, next}, {3}},
         {{0, 0}, {1, 0}}},
        {"kept with the next whose first line fits stays", {{3}, {1, next}, {3}}, {{0, 0}, {2, 1}}},
        {"kept with the next but split itself", {{3}, {3, next}, {1}}, {{0, 0}, {1, 2}}},
        {"a chain kept with the next moves together",
         {{3}, {1, next}, {1, next}, {3}},
         {{0, 0}, {1, 0}}},
        {"a chain back to the page's top stays", {{2, next}, {3, next}, {3}}, {{0, 0}, {2, 0}}},
        {"kept with the next on a page that begins inside a paragraph",
         {{7}, {3, next}, {1}},
         {{0, 0}, {0, 5}, {1, 0}}},
        {"kept with one kept together", {{2}, {1, next}, {3, keep}}, {{0, 0}, {1, 0}}},
        {"a page break before starts a page", {{1}, {1, breakBefore}, {1}}, {{0, 0}, {1, 0}}},
        {"a page break before the first paragraph", {{1, breakBefore}, {1}}, {{0, 0}}},
        {"a page break before a paragraph that begins a page anyway",
         {{5}, {1, breakBefore}},
         {{0, 0}, {1, 0}}},
        {"a page break before wins over keeping with the next",
         {{1}, {1, next}, {1, breakBefore}},
         {{0, 0}, {2, 0}}},
    };
    test::FixedMeasurer m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParaDoc d(c.paragraphs);
        PageFormatter pages(d.doc, m, Twips(1000));
        const std::vector<PageRange> all = pages.paginate(Twips(1000));
        std::vector<LineAt> starts;
        int32_t lines = 0;
        for (const PageRange& p : all) {
            // Converts the page start to a pair: the paragraph holding it, the offset from that
            // paragraph's start, then the line that holds that offset.
            const model::ParaIndex para = d.doc.paragraphAt(p.start);
            const int32_t offset = p.start - d.doc.paragraphStart(para);
            starts.push_back({para.v, pages.layout().paragraphLayout(para).lineOfOffset(offset)});
            EXPECT_GT(p.lines, 0);
            EXPECT_LE(p.used.v, 1000);
            EXPECT_EQ(p.used.v, p.lines * 200) << "used is the height of the lines it holds";
            lines += p.lines;
        }
        EXPECT_EQ(starts, c.starts);
        for (size_t i = 0; i + 1 < all.size(); ++i)
            EXPECT_EQ(all[i].next, all[i + 1].start);
        // Summed over all pages, the lines equal the layout's line count, so no line is dropped or
        // placed on two pages.
        EXPECT_EQ(lines, pages.layout().lineCount()) << "every line is on one page";
        ASSERT_FALSE(all.empty());
        EXPECT_GE(all.back().next, d.doc.end());
    }
}
