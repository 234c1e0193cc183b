// Table rows laid out as cells side by side: wrapping in the cell's width, row heights, vertical
// alignment, nesting, pages that break between rows and repeat header rows, and a layout kept
// up to date by edits inside cells, vertically merged cells whose text spans the merged rows, and
// rows of exact height that cut what overflows them.

#include "LayoutTestSupport.h"

#include "engine/layout/DocumentLayout.h"
#include "engine/layout/PageFormatter.h"
#include "engine/layout/Painter.h"
#include "engine/rtf/RtfReader.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::layout;
using model::CharPos;
using model::ParaIndex;

namespace {

// Documents in the fixed measurer: \fs20 gives 100-twip characters and 200-twip lines.
std::unique_ptr<model::Document> read(const QByteArray& body) {
    auto doc = std::make_unique<model::Document>();
    rtf::BufferSource src("{\\rtf1\\fs20 " + body + "}");
    EXPECT_EQ(rtf::readRtf(src, *doc).status, rtf::ReadResult::Ok);
    return doc;
}

int32_t paraWith(const model::Document& d, const QString& text) {
    for (int32_t p = 0; p < d.paragraphCount(); ++p)
        if (d.paragraph(ParaIndex(p)).text.startsWith(text))
            return p;
    ADD_FAILURE() << "no paragraph " << text.toStdString();
    return 0;
}

// Where a paragraph's first character stands, from the document's top left.
TwipsPoint at(const DocumentLayout& l, const model::Document& d, const QString& text) {
    return l.positionOfChar(d.paragraphStart(ParaIndex(paraWith(d, text))));
}

// A row of cells 0-2000, 2000-4000 (gap 100: text 100 twips in from each edge).
const QByteArray kRow = "\\trowd\\trgaph100\\cellx2000\\cellx4000";

} // namespace

TEST(TableLayout, CellsStandSideBySideAndWrapInTheirWidth) {
    auto d = read("before\\par" + kRow +
                  "\\intbl aaaa bbbb cccc dddd eeee\\cell\\intbl x\\par y\\cell\\row\\pard after");
    test::FixedMeasurer m;
    DocumentLayout l(*d, m, Twips(9000));
    const int32_t rowTop = 200; // below "before"
    // The first cell's text is 1800 twips wide: 18 characters a line.
    EXPECT_EQ(at(l, *d, u"aaaa"_qs), (TwipsPoint{Twips(100), Twips(rowTop)}));
    const ParagraphLayout& first = l.paragraphLayout(ParaIndex(paraWith(*d, u"aaaa"_qs)));
    EXPECT_EQ(first.lineCount(), 2);
    for (const LineBox& line : first.lines())
        EXPECT_LE(line.right.v, 1900);
    // The second cell's paragraphs, one below the other, from the cell's left.
    EXPECT_EQ(at(l, *d, u"x"_qs), (TwipsPoint{Twips(2100), Twips(rowTop)}));
    EXPECT_EQ(at(l, *d, u"y"_qs), (TwipsPoint{Twips(2100), Twips(rowTop + 200)}));
    // The row is as tall as its tallest cell; the text goes on below it.
    EXPECT_EQ(at(l, *d, u"after"_qs).y.v, rowTop + 400);
    EXPECT_EQ(l.totalHeight().v, rowTop + 400 + 200);
    // A point in the second cell finds its text.
    EXPECT_EQ(l.charFromPoint({Twips(2120), Twips(rowTop + 250)}),
              d->paragraphStart(ParaIndex(paraWith(*d, u"y"_qs))));
}

TEST(TableLayout, RowHeightsAndVerticalAlignment) {
    struct Case {
        const char* name;
        QByteArray row;
        int32_t height; // of the row
        int32_t shortY; // of the one-line cell's text, from the row's top
    };
    const Case cases[] = {
        {"automatic", "\\trowd\\trgaph100\\cellx300\\cellx2300", 600, 0},
        {"at least", "\\trowd\\trgaph100\\trrh1000\\cellx300\\cellx2300", 1000, 0},
        {"at least, less than the text", "\\trowd\\trgaph100\\trrh300\\cellx300\\cellx2300", 600,
         0},
        {"exactly", "\\trowd\\trgaph100\\trrh-400\\cellx300\\cellx2300", 400, 0},
        {"centred", "\\trowd\\trgaph100\\cellx300\\clvertalc\\cellx2300", 600, 200},
        {"at the bottom", "\\trowd\\trgaph100\\cellx300\\clvertalb\\cellx2300", 600, 400},
        {"cell padding", "\\trowd\\trgaph100\\cellx300\\clpadl50\\clpadfl3\\cellx2300", 600, 50},
    };
    for (const Case& c : cases) {
        auto d = read(c.row + "\\intbl a b c\\cell\\intbl short\\cell\\row\\pard after");
        test::FixedMeasurer m;
        DocumentLayout wide(*d, m, Twips(9000));
        // The first cell holds one character a line: "a b c" takes three.
        EXPECT_EQ(at(wide, *d, u"after"_qs).y.v, c.height) << c.name;
        EXPECT_EQ(at(wide, *d, u"short"_qs).y.v, c.shortY) << c.name;
    }
}

TEST(TableLayout, NestedRowsStandInsideTheirCell) {
    auto d = read("\\trowd\\trgaph100\\cellx3000\\cellx6000\\intbl outer\\cell"
                  "\\intbl\\itap2 in1\\nestcell\\intbl\\itap2 in2\\nestcell"
                  "{\\*\\nesttableprops\\trowd\\trgaph50\\cellx1000\\cellx2000\\nestrow}"
                  "\\pard\\intbl below\\cell\\row\\pard after");
    test::FixedMeasurer m;
    DocumentLayout l(*d, m, Twips(9000));
    // The second cell's text starts at 3100; the nested cells' edges are measured from there.
    EXPECT_EQ(at(l, *d, u"in1"_qs), (TwipsPoint{Twips(3150), Twips(0)}));
    EXPECT_EQ(at(l, *d, u"in2"_qs), (TwipsPoint{Twips(4150), Twips(0)}));
    EXPECT_EQ(at(l, *d, u"below"_qs), (TwipsPoint{Twips(3100), Twips(200)}));
    EXPECT_EQ(at(l, *d, u"after"_qs).y.v, 400);
    const TableLayout* t = l.tableOf(ParaIndex(0));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows().size(), 2u);
    EXPECT_EQ(t->rows()[1].level, 2);
    EXPECT_EQ(t->rows()[1].cells[0].left, 3100);
}

TEST(TableLayout, TypingInACellGrowsTheRowAsAFreshLayoutWould) {
    auto d = read(kRow + "\\intbl a\\cell\\intbl b\\cell\\row\\pard " + kRow +
                  "\\intbl c\\cell\\intbl d\\cell\\row\\pard after");
    test::FixedMeasurer m;
    DocumentLayout l(*d, m, Twips(9000));
    d->setObserver(&l);
    EXPECT_EQ(at(l, *d, u"after"_qs).y.v, 400);
    // Text that wraps into three lines in the first row's second cell.
    const CharPos b = d->paragraphStart(ParaIndex(paraWith(*d, u"b"_qs)));
    d->insert(b, model::Document::plainFragment(u"bbbb "_qs.repeated(8), d->charFormatIdAt(b),
                                                d->paraFormatId(d->paragraphAt(b))));
    EXPECT_EQ(at(l, *d, u"c"_qs).y.v, 600);
    EXPECT_EQ(at(l, *d, u"after"_qs).y.v, 800);
    DocumentLayout fresh(*d, m, Twips(9000));
    EXPECT_EQ(fresh.totalHeight(), l.totalHeight());
    EXPECT_EQ(fresh.lineCount(), l.lineCount());
    for (int32_t p = 0; p < d->paragraphCount(); ++p)
        EXPECT_EQ(fresh.positionOfChar(d->paragraphStart(ParaIndex(p))),
                  l.positionOfChar(d->paragraphStart(ParaIndex(p))))
            << p;
    // A new paragraph in the first row (and rows added above the others) moves the rows after
    // it: they stand where a fresh layout puts them.
    for (const QString& added : {u"\r"_qs, u"x\rMore\r"_qs}) {
        const CharPos a = d->paragraphStart(ParaIndex(paraWith(*d, u"a"_qs)));
        d->insert(a + 1, model::Document::plainFragment(added, d->charFormatIdAt(a),
                                                        d->paraFormatId(d->paragraphAt(a))));
        DocumentLayout again(*d, m, Twips(9000));
        EXPECT_EQ(again.totalHeight(), l.totalHeight());
        for (int32_t p = 0; p < d->paragraphCount(); ++p)
            EXPECT_EQ(again.positionOfChar(d->paragraphStart(ParaIndex(p))),
                      l.positionOfChar(d->paragraphStart(ParaIndex(p))))
                << p;
    }
    d->setObserver(nullptr);
}

TEST(TableLayout, PagesBreakBetweenRowsAndRepeatTheHeaderRows) {
    QByteArray body = "\\trowd\\trhdr\\cellx2000\\intbl Head\\cell\\row ";
    for (int i = 0; i < 20; ++i)
        body += "\\trowd\\cellx2000\\intbl r" + QByteArray::number(i) + "\\par two\\cell\\row ";
    auto d = read(body + "\\pard after");
    test::FixedMeasurer m;
    PageFormatter pages(*d, m, Twips(9000));
    // Each row is 400 twips and the header 200: a 1000-twip page holds the header and two rows.
    const std::vector<PageRange> all = pages.paginate(Twips(1000));
    ASSERT_GE(all.size(), 8u);
    for (size_t i = 0; i + 1 < all.size(); ++i) {
        const ParaIndex p = d->paragraphAt(all[i].start);
        const TableLayout* t = pages.layout().tableOf(p);
        if (!t)
            continue;
        EXPECT_EQ(t->first(), p.v) << "page " << i << " starts with a whole row";
        EXPECT_LE(all[i].used.v + all[i].headerHeight.v, 1000) << "page " << i;
        if (i > 0) {
            EXPECT_EQ(all[i].headerHeight.v, 200) << "page " << i;
            EXPECT_EQ(all[i].headerStart, CharPos(0)) << "page " << i;
        }
    }
    EXPECT_EQ(all[0].headerHeight.v, 0);
    EXPECT_EQ(all[0].used.v, 200 + 2 * 400);
}

TEST(TableLayout, ARowTallerThanAPageIsCutAtOneHeightAcrossItsCells) {
    QByteArray tall = "\\trowd\\cellx2000\\cellx4000\\intbl ";
    for (int i = 0; i < 12; ++i)
        tall += "line\\par ";
    auto d = read("before\\par " + tall +
                  "end\\cell\\intbl s1\\par s2\\par s3\\par s4\\par s5\\par "
                  "s6\\par s7\\cell\\row\\pard after");
    test::FixedMeasurer m;
    PageFormatter pages(*d, m, Twips(9000));
    // Pages of five lines: the row starts below the text before it and is cut where the page
    // ends, across both cells; the next page goes on with each cell's next line, and the text
    // after the row follows its last part.
    const std::vector<PageRange> all = pages.paginate(Twips(1000));
    ASSERT_EQ(all.size(), 3u);
    const int32_t rowTop = 200;
    const struct {
        int32_t firstPara, lines, from, to, top;
    } expected[] = {{0, 10, -1, 800, 0}, {5, 8, 800, 1800, 1000}, {10, 5, 1800, 2800, 2000}};
    for (size_t i = 0; i < 3; ++i) {
        const PageRange& page = all[i];
        EXPECT_TRUE(page.partialRow) << i;
        EXPECT_EQ(page.start, d->paragraphStart(ParaIndex(expected[i].firstPara))) << i;
        EXPECT_EQ(page.lines, expected[i].lines) << i;
        EXPECT_EQ(page.rowFrom.v, rowTop + expected[i].from) << i;
        EXPECT_EQ(page.rowTo.v, rowTop + expected[i].to) << i;
        EXPECT_EQ(page.top.v, expected[i].top) << i;
        EXPECT_LE(page.used.v, 1000) << i;
    }
    EXPECT_EQ(all[2].next, d->end() + 1) << "the text after the row follows its last part";
    // Every character of the row is on a page, and the page after a part asked for again is
    // the same.
    for (size_t i = 0; i + 1 < all.size(); ++i)
        EXPECT_EQ(all[i].next, all[i + 1].start) << i;
    const PageRange again = pages.formatPage(all[1].start, Twips(1000));
    EXPECT_EQ(again.rowTo, all[1].rowTo);
    EXPECT_EQ(again.next, all[1].next);
    // Asked for without the page before, a part inside the row still holds its character.
    PageFormatter fresh(*d, m, Twips(9000));
    const CharPos inside = d->paragraphStart(ParaIndex(7));
    const PageRange alone = fresh.formatPage(inside, Twips(1000));
    EXPECT_LE(alone.start, inside);
    EXPECT_GT(alone.next, inside);

    // Drawn: each part shows its lines and none of another part's.
    PageFormatter drawn(*d, m, Twips(9000));
    for (size_t i = 0; i < all.size(); ++i) {
        QImage image(int(4000 * 0.05), int(1000 * 0.05), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drawn.drawPage(painter, all[i].start, Twips(1000), {0, 0}, 0.05);
        painter.end();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 5; x < image.width() - 5; ++x)
                dark += image.pixelColor(x, y).lightness() < 128;
        EXPECT_GT(dark, 0) << "page " << i;
    }
}

TEST(TableLayout, AVerticallyMergedCellsTextSpansTheMergedRows) {
    struct Case {
        const char* name;
        QByteArray first; // the merged cell's definition and its text
        int32_t after;    // the text after the table
        int32_t mergedY;  // the merged cell's last (or only) paragraph
    };
    const Case cases[] = {
        // Four lines over rows of one line each: the last row grows by two.
        {"taller than the rows",
         "\\clvmgf\\cellx2000\\cellx4000\\intbl l1\\par l2\\par l3\\par m\\cell", 800, 600},
        // One line centred in two rows of two lines.
        {"centred", "\\clvertalc\\clvmgf\\cellx2000\\cellx4000\\intbl m\\cell", 800, 300},
        {"at the bottom", "\\clvertalb\\clvmgf\\cellx2000\\cellx4000\\intbl m\\cell", 800, 600},
    };
    for (const Case& c : cases) {
        const QByteArray second = QByteArray(c.name) == "taller than the rows" ? "x" : "x\\par x2";
        const QByteArray third = QByteArray(c.name) == "taller than the rows" ? "y" : "y\\par y2";
        auto d = read("\\trowd\\trgaph100" + c.first + "\\intbl " + second +
                      "\\cell\\row\\trowd\\trgaph100\\clvmrg\\cellx2000\\cellx4000\\intbl\\cell"
                      "\\intbl " +
                      third + "\\cell\\row\\pard after");
        test::FixedMeasurer m;
        DocumentLayout l(*d, m, Twips(9000));
        EXPECT_EQ(at(l, *d, u"after"_qs).y.v, c.after) << c.name;
        EXPECT_EQ(at(l, *d, u"m"_qs).y.v, c.mergedY) << c.name;
        EXPECT_EQ(at(l, *d, u"y"_qs).x.v, 2100) << c.name;
        const TableLayout* t = l.tableOf(ParaIndex(paraWith(*d, u"m"_qs)));
        ASSERT_TRUE(t) << c.name;
        EXPECT_EQ(t, l.tableOf(ParaIndex(paraWith(*d, u"y"_qs)))) << "laid out together";
        // A click in the merged cell's second row finds the merged text.
        const CharPos hit = l.charFromPoint({Twips(150), Twips(c.after - 50)});
        EXPECT_EQ(d->paragraphAt(hit).v, paraWith(*d, u"m"_qs)) << c.name;
        // The same as a layout made afresh after an edit in the second row.
        d->setObserver(&l);
        const CharPos y = d->paragraphStart(ParaIndex(paraWith(*d, u"y"_qs)));
        d->insert(y, model::Document::plainFragment(u"z"_qs, d->charFormatIdAt(y),
                                                    d->paraFormatId(d->paragraphAt(y))));
        DocumentLayout fresh(*d, m, Twips(9000));
        EXPECT_EQ(fresh.totalHeight(), l.totalHeight()) << c.name;
        EXPECT_EQ(at(fresh, *d, u"m"_qs), at(l, *d, u"m"_qs)) << c.name;
        d->setObserver(nullptr);
    }
}

TEST(TableLayout, ARowOfExactHeightCutsWhatOverflowsItsCells) {
    auto d = read("\\trowd\\trgaph100\\trrh-400\\cellx2000\\cellx4000\\intbl a\\cell\\intbl "
                  "WWWW\\par WWWW\\par WWWW\\par WWWW\\cell\\row\\pard after");
    test::FixedMeasurer m;
    DocumentLayout l(*d, m, Twips(9000));
    EXPECT_EQ(at(l, *d, u"after"_qs).y.v, 400);
    const int32_t cut = paraWith(*d, u"WWWW"_qs) + 3;
    const TableLayout* t = l.tableOf(ParaIndex(cut));
    ASSERT_TRUE(t);
    const TableLayout::Clip* clip = t->clipOf(cut);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->top, 0);
    EXPECT_EQ(clip->bottom, 400);
    EXPECT_EQ(clip->left, 2000);
    EXPECT_EQ(clip->right, 4000);
    // Drawn, nothing of the second cell's text shows below the row.
    PaintOptions o;
    o.scale = 96.0 / 1440.0;
    QImage image(int(4000 * o.scale), int(1200 * o.scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Painter(*d, l).paint(painter, o);
    }
    int dark = 0, darkBelow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = int(2050 * o.scale); x < int(3950 * o.scale); ++x)
            if (image.pixelColor(x, y).lightness() < 128)
                (y > int(420 * o.scale) ? darkBelow : dark)++;
    EXPECT_GT(dark, 20) << "the lines inside the row";
    EXPECT_EQ(darkBelow, 0);
    // A row of at least that height grows instead.
    auto grown = read("\\trowd\\trgaph100\\trrh400\\cellx2000\\intbl a\\par b\\par c\\cell\\row"
                      "\\pard after");
    DocumentLayout g(*grown, m, Twips(9000));
    EXPECT_EQ(at(g, *grown, u"after"_qs).y.v, 600);
    EXPECT_FALSE(g.tableOf(ParaIndex(0))->clipOf(0));
}

// A right-to-left row has its first cell at the right: the cells are mirrored within the row,
// and a point finds the cell that is drawn there.
TEST(TableLayout, ARightToLeftRowHasItsFirstCellAtTheRight) {
    auto d = read("\\trowd\\taprtl\\trgaph100\\cellx1000\\cellx4000\\intbl first\\cell\\intbl "
                  "second\\cell\\row\\pard after");
    test::FixedMeasurer m;
    DocumentLayout l(*d, m, Twips(9000));
    EXPECT_EQ(at(l, *d, u"first"_qs).x.v, 3100) << "the first cell is 3000-4000";
    EXPECT_EQ(at(l, *d, u"second"_qs).x.v, 100) << "the second cell is 0-3000";
    EXPECT_EQ(l.charFromPoint({Twips(3110), Twips(50)}),
              d->paragraphStart(ParaIndex(paraWith(*d, u"first"_qs))));
    EXPECT_EQ(l.charFromPoint({Twips(110), Twips(50)}),
              d->paragraphStart(ParaIndex(paraWith(*d, u"second"_qs))));
}
