#include "../layout/LayoutTestSupport.h"

#include "engine/pages/PageComposer.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::pages;
using layout::test::FixedMeasurer;

namespace {

// Letter with one-inch margins where the document says nothing.
PageGeometry resolve(const rtf::PageSettings& s) {
    const auto [w, h] = s.paper(12240, 15840);
    return {w,
            h,
            s.marginLeft.value_or(1440),
            s.marginRight.value_or(1440),
            s.marginTop.value_or(1440),
            s.marginBottom.value_or(1440)};
}

struct Composed {
    model::Document doc;
    FixedMeasurer measurer;
    std::unique_ptr<PageComposer> composer;

    explicit Composed(const QByteArray& rtf) {
        rtf::BufferSource source(rtf);
        EXPECT_EQ(rtf::readRtf(source, doc).status, rtf::ReadResult::Ok);
        composer = std::make_unique<PageComposer>(doc, measurer, resolve, QDate(2026, 1, 2));
    }
    const std::vector<ComposedPage>& pages() { return composer->pages(); }
    QString textAt(model::CharPos at) const {
        const model::ParaIndex p = doc.paragraphAt(at);
        return doc.paragraph(p).text.mid(at - doc.paragraphStart(p), 2);
    }
};

// n paragraphs of one line each.
QByteArray lines(int n, const char* word) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += QByteArray("\\pard ") + word + QByteArray::number(i) + "\\par\n";
    return out;
}

} // namespace

TEST(PageComposer, ADocumentWithoutSectionsFillsPagesOfItsPaper) {
    // 15840 - 2880 = 12960 twips of height for lines of 240: 54 to a page.
    Composed c("{\\rtf1\\ansi " + lines(120, "line") + "}");
    const auto& pages = c.pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(c.doc.paragraphAt(pages[1].start).v, 54);
    EXPECT_EQ(c.doc.paragraphStart(c.doc.paragraphAt(pages[1].start)), pages[1].start);
    EXPECT_EQ(pages[0].geometry, (PageGeometry{12240, 15840, 1440, 1440, 1440, 1440}));
    EXPECT_EQ(pages[0].bodyTop, 1440);
    EXPECT_EQ(pages[0].bodyBottom, 15840 - 1440);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].number, int32_t(i) + 1);
        EXPECT_FALSE(pages[i].blank);
        if (i > 0) {
            EXPECT_EQ(pages[i].start, pages[i - 1].next);
        }
    }
    EXPECT_TRUE(pages[0].firstOfSection);
    EXPECT_FALSE(pages[1].firstOfSection);
}

TEST(PageComposer, SectionsStartPagesOfTheirOwnPaperAndNumbering) {
    Composed c("{\\rtf1\\ansi " + lines(3, "a") +
               "\\sect\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240\\marglsxn720\\pgnrestart"
               "\\pgnstarts10 " +
               lines(3, "b") + "\\sect\\sectd\\sbknone " + lines(3, "c") +
               "\\sect\\sectd\\sbkodd " + lines(3, "d") + "\\sect\\sectd\\sbkeven " +
               lines(3, "e") + "}");
    const auto& pages = c.pages();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(c.textAt(pages[0].start), u"a0"_qs);
    // The landscape section on its own page, numbered from 10; the continuous one goes on it.
    EXPECT_EQ(c.textAt(pages[1].start), u"b0"_qs);
    EXPECT_EQ(pages[1].geometry, (PageGeometry{15840, 12240, 720, 1440, 1440, 1440}));
    EXPECT_EQ(pages[1].number, 10);
    EXPECT_EQ(pages[1].section, 1);
    EXPECT_EQ(c.textAt(pages[1].next), u"d0"_qs);
    // Page 11 is odd: the next section starts there; then an even page is wanted after 11, and
    // 12 is even.
    EXPECT_EQ(pages[2].number, 11);
    EXPECT_EQ(c.textAt(pages[2].start), u"d0"_qs);
    EXPECT_FALSE(pages[2].blank);
    EXPECT_EQ(pages[2].geometry, (PageGeometry{12240, 15840, 1440, 1440, 1440, 1440}));
    EXPECT_EQ(pages[3].number, 12);
    EXPECT_FALSE(pages[3].blank);
    EXPECT_EQ(c.textAt(pages[3].start), u"e0"_qs);
    // Here the second even page after page 2 needs an empty page before it.
    Composed odd("{\\rtf1\\ansi " + lines(3, "a") + "\\sect\\sbkeven " + lines(3, "b") +
                 "\\sect\\sbkeven " + lines(3, "c") + "}");
    const auto& o = odd.pages();
    ASSERT_EQ(o.size(), 4u);
    EXPECT_EQ(odd.textAt(o[1].start), u"b0"_qs);
    EXPECT_EQ(o[1].number, 2);
    EXPECT_TRUE(o[2].blank);
    EXPECT_EQ(o[2].number, 3);
    EXPECT_EQ(o[3].number, 4);
    EXPECT_EQ(odd.textAt(o[3].start), u"c0"_qs);
}

TEST(PageComposer, AHeaderTallerThanTheMarginPushesTheBodyDown) {
    // A header of three lines (720 twips) from 400: it reaches 1120, inside the margin of 1440;
    // one of eight lines reaches 2320 and the body starts there. The footer of two lines sits
    // 500 from the bottom: 15840 - 500 - 480 = 14860 is below the margin's 14400.
    Composed small("{\\rtf1\\ansi\\headery400\\footery500{\\header\\pard 1\\par\\pard 2\\par"
                   "\\pard 3\\par}{\\footer\\pard f\\par\\pard g\\par}" +
                   lines(5, "x") + "}");
    ASSERT_EQ(small.pages().size(), 1u);
    EXPECT_EQ(small.pages()[0].bodyTop, 1440);
    EXPECT_EQ(small.pages()[0].bodyBottom, 15840 - 1440);
    QByteArray tall = "{\\rtf1\\ansi\\headery400{\\header";
    for (int i = 0; i < 8; ++i)
        tall += "\\pard h\\par";
    tall += "}{\\footer";
    for (int i = 0; i < 8; ++i)
        tall += "\\pard f\\par";
    tall += "}" + lines(5, "x") + "}";
    Composed big(tall);
    ASSERT_EQ(big.pages().size(), 1u);
    EXPECT_EQ(big.pages()[0].bodyTop, 400 + 8 * 240);
    EXPECT_EQ(big.pages()[0].bodyBottom, 15840 - 720 - 8 * 240);
}

TEST(PageComposer, HeadersAndFootersByPageKind) {
    Composed c("{\\rtf1\\ansi\\facingp\\titlepg{\\headerf\\pard F\\par}{\\headerl\\pard L\\par}"
               "{\\headerr\\pard R\\par}" +
               lines(120, "x") + "}");
    const auto& pages = c.pages();
    ASSERT_GE(pages.size(), 3u);
    EXPECT_TRUE(pages[0].header.contains(" F"));
    EXPECT_TRUE(pages[1].header.contains(" L"));
    EXPECT_TRUE(pages[2].header.contains(" R"));
}

TEST(PageComposer, DrawsTheBandsWithTheirPageNumbers) {
    Composed c("{\\rtf1\\ansi{\\footer\\pard\\qc {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}" +
               lines(60, "x") + "}");
    ASSERT_EQ(c.pages().size(), 2u);
    // The footer's text is drawn: the bottom band of the page is not empty.
    QImage image(612, 792, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        c.composer->drawPage(painter, 1, QPointF(0, 0), 0.05);
    }
    const auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(792 - 48, 792 - 36)) << "the footer, 720 twips above the bottom";
    EXPECT_TRUE(inked(72, 100)) << "the body";
    EXPECT_FALSE(inked(0, 70)) << "no header";
}

TEST(PageComposer, ABandOfALaterSectionUsesTheDocumentsColours) {
    // Nothing before the body is kept, so the colour table reaches the band through the
    // section break that holds it.
    Composed c("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}" + lines(2, "a") +
               "\\sect{\\header\\pard\\cf1\\fs72 RED\\par}" + lines(2, "b") + "}");
    ASSERT_EQ(c.pages().size(), 2u);
    QImage image(612, 792, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        c.composer->drawPage(painter, 1, QPointF(0, 0), 0.05);
    }
    bool red = false;
    for (int y = 36; y < 72 && !red; ++y)
        for (int x = 0; x < 612 && !red; ++x) {
            const QColor px = image.pixelColor(x, y);
            red = px.red() > 200 && px.green() < 80 && px.blue() < 80;
        }
    EXPECT_TRUE(red);
}

namespace {

// The text from a column's first character to its paragraph's end, without the mark; "" for
// an empty column.
QString columnText(const Composed& c, const ComposedColumn& column) {
    if (column.next <= column.start)
        return {};
    const model::ParaIndex p = c.doc.paragraphAt(column.start);
    const QString& text = c.doc.paragraph(p).text;
    return text.mid(column.start - c.doc.paragraphStart(p)).chopped(1);
}

// A page's regions, each as the texts its columns start with.
using PageStarts = std::vector<std::vector<QString>>;

std::vector<PageStarts> columnStarts(Composed& c) {
    std::vector<PageStarts> out;
    for (const ComposedPage& page : c.pages()) {
        PageStarts regions;
        for (const ComposedRegion& r : page.regions) {
            std::vector<QString> columns;
            for (const ComposedColumn& column : r.columns)
                columns.push_back(columnText(c, column));
            regions.push_back(columns);
        }
        out.push_back(regions);
    }
    return out;
}

// n paragraphs of one line each, the last one ending its section.
QByteArray section(int n, const char* word) {
    return lines(n, word).chopped(5) + "\\sect ";
}

const QByteArray kTitle = "\\pard Title\\sect\\sectd\\sbknone\\cols2 ";

} // namespace

TEST(PageComposer, ColumnsFillOneAfterTheOtherAndBalanceAtASectionsEnd) {
    // 54 lines of 240 twips to a column; 53 below a one-line title.
    struct Case {
        const char* name;
        QByteArray body;
        std::vector<PageStarts> starts;
    };
    const Case cases[] = {
        {"a document in two columns, the last not balanced",
         "\\sectd\\cols2 " + lines(120, "x"),
         {{{u"x0"_qs, u"x54"_qs}}, {{u"x108"_qs, u""_qs}}}},
        {"a column break starts the next column",
         "\\sectd\\cols2 " + lines(3, "a") + "\\pard\\column b0\\par" + lines(2, "c"),
         {{{u"a0"_qs, u"b0"_qs}}}},
        {"a column break alone below a full column",
         "\\sectd\\cols2 " + lines(54, "a") + "\\pard\\column b0\\par",
         {{{u"a0"_qs, u"b0"_qs}}}},
        {"a column break in one column starts the next page",
         lines(3, "a") + "\\pard\\column b0\\par" + lines(2, "c"),
         {{{u"a0"_qs}}, {{u"b0"_qs}}}},
        {"a page break in columns leaves the page's other columns empty",
         "\\sectd\\cols2 " + lines(3, "a") + "\\pard\\page b0\\par",
         {{{u"a0"_qs, u""_qs}}, {{u"b0"_qs, u""_qs}}}},
        {"a title above two columns balanced before a continuous section",
         kTitle + section(10, "b") + "\\sectd\\sbknone " + lines(2, "c"),
         {{{u"Title"_qs}, {u"b0"_qs, u"b5"_qs}, {u"c0"_qs}}}},
        {"an odd number of lines leaves the longer column first",
         kTitle + section(11, "b") + "\\sectd\\sbknone " + lines(2, "c"),
         {{{u"Title"_qs}, {u"b0"_qs, u"b6"_qs}, {u"c0"_qs}}}},
        {"the document's last section is not balanced",
         kTitle + lines(10, "b"),
         {{{u"Title"_qs}, {u"b0"_qs, u""_qs}}}},
        {"a section over two pages is balanced on its last",
         kTitle + section(130, "b") + "\\sectd\\sbknone " + lines(2, "c"),
         {{{u"Title"_qs}, {u"b0"_qs, u"b53"_qs}}, {{u"b106"_qs, u"b118"_qs}, {u"c0"_qs}}}},
        {"a section after a new-page break starts the next page",
         kTitle + section(4, "b") + "\\sectd\\cols3 " + lines(6, "c"),
         {{{u"Title"_qs}, {u"b0"_qs, u""_qs}}, {{u"c0"_qs, u""_qs, u""_qs}}}},
        {"a section starting in a new column takes the next one",
         "\\sectd\\cols2 " + section(3, "a") + "\\sectd\\sbkcol\\cols2 " + lines(2, "b"),
         {{{u"a0"_qs, u"b0"_qs}}}},
        {"a section in a new column of other columns starts the next page",
         "\\sectd\\cols2 " + section(3, "a") + "\\sectd\\sbkcol\\cols3 " + lines(2, "b"),
         {{{u"a0"_qs, u""_qs}}, {{u"b0"_qs, u""_qs, u""_qs}}}},
        {"a continuous section after a full page starts the next",
         section(54, "a") + "\\sectd\\sbknone\\cols2 " + lines(4, "c"),
         {{{u"a0"_qs}}, {{u"c0"_qs, u""_qs}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Composed c("{\\rtf1\\ansi " + k.body + "}");
        EXPECT_EQ(columnStarts(c), k.starts);
        // The regions follow each other down the page and the pages follow each other.
        model::CharPos at(0);
        for (const ComposedPage& page : c.pages()) {
            EXPECT_EQ(page.start, at);
            int32_t top = 0;
            for (const ComposedRegion& r : page.regions) {
                EXPECT_EQ(r.top, top);
                EXPECT_LE(r.used, r.height);
                top += r.used;
                for (const ComposedColumn& column : r.columns) {
                    EXPECT_EQ(column.start, at);
                    at = column.next;
                }
            }
            EXPECT_LE(top, page.bodyBottom - page.bodyTop);
            EXPECT_EQ(page.next, at);
        }
    }
}

TEST(PageComposer, DrawsEachColumnAtItsPlaceWithTheRuleBetween) {
    // Two columns of 4320 twips with 720 between: the rule at 1440 + 4320 + 360 = 6120 twips,
    // 306 pixels at a twentieth of a pixel per twip.
    struct Case {
        const char* name;
        const char* words;
        bool rule;
        bool firstAtRight;
    };
    const Case cases[] = {
        {"a rule between", "\\cols2\\linebetcol", true, false},
        {"no rule", "\\cols2", false, false},
        {"right to left: the first column at the right", "\\cols2\\rtlsect", false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Composed c(QByteArray("{\\rtf1\\ansi\\sectd") + k.words + " " + lines(4, "xxxx") +
                   "\\pard\\column yyyy\\par}");
        ASSERT_EQ(c.pages().size(), 1u);
        QImage image(612, 792, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            c.composer->drawPage(painter, 0, QPointF(0, 0), 0.05);
        }
        const auto inked = [&](int left, int right, int top, int bottom) {
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255))
                        return true;
            return false;
        };
        // The first column holds four lines (72 to 120 px), the second one: the second line's
        // band is inked in the first column only.
        const bool left = inked(72, 100, 88, 95);
        const bool right = inked(324, 352, 88, 95);
        EXPECT_EQ(left, !k.firstAtRight);
        EXPECT_EQ(right, k.firstAtRight);
        EXPECT_TRUE(inked(k.firstAtRight ? 72 : 324, k.firstAtRight ? 100 : 352, 72, 84));
        EXPECT_EQ(inked(304, 309, 75, 115), k.rule);
        EXPECT_FALSE(inked(290, 302, 72, 120)) << "the space between the columns";
    }
}

TEST(PageComposer, ANewsletterWithATitleAboveTwoColumns) {
    QFile f(QStringLiteral(QUILLEX_SOURCE_DIR
                           "/tests/engine/layout/documents/two-column-newsletter.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Composed c(f.readAll());
    const auto& pages = c.pages();
    ASSERT_GE(pages.size(), 3u);
    // The first page: the title across the page, two columns below it, the second starting
    // at the column break.
    const ComposedPage& first = pages.front();
    ASSERT_EQ(first.regions.size(), 2u);
    ASSERT_EQ(first.regions[0].columns.size(), 1u);
    EXPECT_TRUE(columnText(c, first.regions[0].columns[0]).startsWith(u"Riverside News"));
    const ComposedRegion& columns = first.regions[1];
    ASSERT_EQ(columns.columns.size(), 2u);
    EXPECT_GT(columns.top, 0);
    EXPECT_TRUE(columnText(c, columns.columns[0]).startsWith(u"The spring fair"));
    EXPECT_TRUE(columnText(c, columns.columns[1]).startsWith(u"The library reading group"));
    EXPECT_EQ(columns.columns[1].x, columns.columns[0].width + 567);
    // The page where the columns end: balanced, the closing line below them.
    const ComposedPage& end = pages[pages.size() - 2];
    ASSERT_EQ(end.regions.size(), 2u);
    const ComposedRegion& balanced = end.regions[0];
    ASSERT_EQ(balanced.columns.size(), 2u);
    EXPECT_LT(balanced.height, end.bodyBottom - end.bodyTop);
    EXPECT_LT(std::abs(balanced.columns[0].used - balanced.columns[1].used), 600);
    EXPECT_GE(end.regions[1].top, balanced.top + balanced.used);
    EXPECT_TRUE(columnText(c, end.regions[1].columns[0]).startsWith(u"Contributions"));
    // The last section on a landscape page of its own.
    const ComposedPage& last = pages.back();
    EXPECT_GT(last.geometry.width, last.geometry.height);
    EXPECT_TRUE(columnText(c, last.regions[0].columns[0]).startsWith(u"Events calendar"));
}

TEST(PageComposer, TheSpaceBetweenParagraphsStaysBetweenRegions) {
    // A title of one line with 300 twips after it; the columns' first paragraph asks for 200
    // before it: the columns start 240 + 300 + 200 twips below the body's top. At a page's top
    // the space before is left out.
    Composed c(
        "{\\rtf1\\ansi \\pard\\sa300 Title\\sect\\sectd\\sbknone\\cols2 \\pard\\sb200 b0\\par" +
        lines(3, "b") + "}");
    ASSERT_EQ(c.pages().size(), 1u);
    const ComposedPage& page = c.pages()[0];
    ASSERT_EQ(page.regions.size(), 2u);
    EXPECT_EQ(page.regions[0].top, 0);
    EXPECT_EQ(page.regions[1].top, 240 + 300 + 200);
}
