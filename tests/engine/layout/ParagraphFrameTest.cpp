/*
 * Tests how a paragraph's kept RTF border and shading words become a frame, and how that frame
 * shapes layout, joining, painting and pagination. paragraphFrame reads the frame from a
 * ParaFormat, and room gives each side's depth. Layout then indents the text by that room and
 * grows the paragraph. framesJoin decides whether neighbours share one box; DocumentLayout,
 * Painter and PageFormatter carry the result through to placement and pixels. Every case builds
 * its format through framed, so border colour numbers resolve against the same colour table.
 */
#include "LayoutTestSupport.h"

#include "engine/layout/DocumentLayout.h"
#include "engine/layout/PageFormatter.h"
#include "engine/layout/Painter.h"
#include "engine/layout/ParagraphFrame.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::layout;
using namespace richedit::layout::test;
using model::TableBorder;

namespace {

// Colour 1 red, colour 2 automatic, colour 3 light blue.
std::shared_ptr<const model::KeptSource> colours() {
    auto source = std::make_shared<model::KeptSource>();
    // Index 0 and index 2 are automatic; index 1 holds 0x0000FF, which later tests expect to paint
    // as pure red, so a colour keeps red in its low byte.
    source->colors = {{true, 0}, {false, 0x0000FF}, {true, 0}, {false, 0xF3E2D9}};
    return source;
}

// Attaches the words and the shared colour table to a ParaFormat, so colour indexes such as
// \brdrcf1 and \cbpat3 resolve against colours().
model::ParaFormat framed(const char* words, int32_t start = 0, int32_t offset = 0,
                         int32_t right = 0) {
    model::ParaFormat pf;
    pf.kept.rtf = words;
    pf.kept.source = colours();
    pf.startIndent = start;
    pf.offset = offset;
    pf.rightIndent = right;
    return pf;
}

} // namespace

// Each case lists the expected kind, width and space for the top, left, bottom and right sides,
// plus the resulting fill colour.
TEST(ParagraphFrame, ReadsBordersAndShadingFromKeptWords) {
    struct Side {
        TableBorder::Kind kind;
        int16_t width;
        int32_t space;
    };
    struct Case {
        const char* words;
        Side top, left, bottom, right;
        std::optional<uint32_t> fill;
        // Set only where the top border names \brdrcf1, to check that the colour sticks to the
        // side it was given with.
        bool redTop = false;
    } cases[] = {
        {"", {}, {}, {}, {}, std::nullopt},
        {"\\box\\brdrs\\brdrw15\\brsp80 ",
         {TableBorder::Single, 15, 80},
         {TableBorder::Single, 15, 80},
         {TableBorder::Single, 15, 80},
         {TableBorder::Single, 15, 80},
         std::nullopt},
        // A kind without a width is half a point; each side keeps its own words.
        {"\\brdrt\\brdrdb\\brdrcf1\\brdrb\\brdrdot\\brdrw30\\brsp20 ",
         {TableBorder::Double, 10, 0},
         {},
         {TableBorder::Dotted, 30, 20},
         {},
         std::nullopt,
         true},
        {"\\brdrl\\brdrth\\brdrw20\\brsp100 ", {}, {TableBorder::Thick, 20, 100}, {}, {}, {}},
        // \brdrnone takes a named side back; an automatic colour stays automatic.
        {"\\brdrt\\brdrnone\\brdrb\\brdrs\\brdrcf2 ", {}, {}, {TableBorder::Single, 10, 0}, {}, {}},
        // Shading blends the pattern colour (black when automatic) into the background.
        {"\\shading2000 ", {}, {}, {}, {}, 0xCCCCCC},
        {"\\cbpat3 ", {}, {}, {}, {}, 0xF3E2D9},
        {"\\shading5000\\cfpat1\\cbpat2 ", {}, {}, {}, {}, 0x8080FF},
        {"\\shading0 ", {}, {}, {}, {}, std::nullopt},
        // Out-of-range colours and sizes are automatic and bounded.
        {"\\box\\brdrs\\brdrw9999\\brsp-5\\brdrcf77 ",
         {TableBorder::Single, 255, 0},
         {TableBorder::Single, 255, 0},
         {TableBorder::Single, 255, 0},
         {TableBorder::Single, 255, 0},
         std::nullopt},
    };
    // Width and space are checked only for sides with a border, because an absent side's numbers
    // carry no meaning.
    for (const Case& c : cases) {
        const ParagraphFrame f = paragraphFrame(framed(c.words));
        const Side sides[4] = {c.top, c.left, c.bottom, c.right};
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(std::string(c.words) + " side " + std::to_string(s));
            EXPECT_EQ(f.borders[size_t(s)].kind, sides[s].kind);
            if (sides[s].kind != TableBorder::None) {
                EXPECT_EQ(f.borders[size_t(s)].width, sides[s].width);
                EXPECT_EQ(f.space[size_t(s)], sides[s].space);
            }
        }
        // Worked blend: \shading2000 is 20% automatic black over a white background, 255 × 0.8 =
        // 204 = 0xCC per channel; \shading5000 of red over automatic gives 0x80 for the other two
        // channels.
        EXPECT_EQ(f.fill, c.fill) << c.words;
        // A frame counts as empty only when it has no fill and all four sides are None.
        EXPECT_EQ(f.empty(),
                  !c.fill && c.top.kind == TableBorder::None && c.left.kind == TableBorder::None &&
                      c.bottom.kind == TableBorder::None && c.right.kind == TableBorder::None)
            << c.words;
        if (c.redTop) {
            EXPECT_FALSE(f.borders[model::SideTop].autoColor);
            EXPECT_EQ(f.borders[model::SideTop].color, 0x0000FFu);
            EXPECT_TRUE(f.borders[model::SideBottom].autoColor);
        }
    }
}

// The room a side takes is the depth of its lines plus its space. A double line spans three
// widths, a thick line two, and a single line one; a side without a border takes nothing.
TEST(ParagraphFrame, RoomOfASideIsItsLinesAndSpace) {
    const ParagraphFrame f = paragraphFrame(
        framed("\\brdrt\\brdrdb\\brdrw10\\brsp40\\brdrl\\brdrth\\brdrw20\\brsp60\\brdrb\\brdrs"
               "\\brdrw15 "));
    EXPECT_EQ(f.room(model::SideTop), 3 * 10 + 40);  // two lines and the gap
    EXPECT_EQ(f.room(model::SideLeft), 2 * 20 + 60); // a thick line is twice its width
    EXPECT_EQ(f.room(model::SideBottom), 15);
    EXPECT_EQ(f.room(model::SideRight), 0);
}

// The text's left edge is the start indent plus the left side's room, 100 + (20 + 80) = 200. Its
// width is 1000 − 100 − 200 − 2 × 100 = 500.
TEST(ParagraphFrame, TextMovesInsideTheFrameAndTheParagraphGrows) {
    FixedMeasurer m;
    // 1000 twips wide, indents 100 and 200: the box spans them, the text sits inside the room
    // of the side borders (20 + 80).
    TestParagraph boxed(u"aaaa bbbb cccc"_qs,
                        framed("\\box\\brdrs\\brdrw20\\brsp80 ", 100, 0, 200));
    boxed.format.spaceBefore = 50;
    boxed.format.spaceAfter = 70;
    TestParagraph plain(u"aaaa bbbb cccc"_qs);
    plain.format.startIndent = 100;
    plain.format.rightIndent = 200;
    plain.format.spaceBefore = 50;
    plain.format.spaceAfter = 70;
    // The plain paragraph uses the same indents and spacing with no frame, so any difference comes
    // only from the frame.
    const ParagraphLayout l = boxed.layOut(1000, m);
    const ParagraphLayout p = plain.layOut(1000, m);
    ASSERT_NE(l.frame(), nullptr);
    EXPECT_EQ(p.frame(), nullptr);
    EXPECT_EQ(l.line(0).left.v, 100 + 100);
    // 500 twips of text room instead of 700: a line holds five characters, not seven.
    EXPECT_EQ(lineStarts(l), (std::vector<int32_t>{0, 5, 10}));
    // The top border's room goes below spaceBefore, so the first line starts at 50 + 100.
    EXPECT_EQ(l.line(0).top.v, 50 + 100);
    const FrameBox& box = *l.frame();
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.right, 800);
    EXPECT_EQ(box.top, 50);
    const LineBox& last = l.line(l.lineCount() - 1);
    // The box ends one bottom room below the last line, and spaceAfter lies outside it.
    EXPECT_EQ(box.bottom, last.top.v + last.height.v + 100);
    EXPECT_EQ(l.height().v, box.bottom + 70);
}

// Neighbours join only when their frames match, including space and indents. Left indents are
// compared as start plus offset: 300 + (−300) equals 0 + 0.
TEST(ParagraphFrame, NeighboursWithTheSameFrameJoin) {
    const char* box = "\\box\\brdrs\\brdrw20\\brsp80 ";
    struct Case {
        model::ParaFormat above, below;
        bool join;
    } cases[] = {
        {framed(box), framed(box), true},
        {framed(box), framed("\\box\\brdrs\\brdrw20\\brsp40 "), false}, // other space
        {framed(box, 100), framed(box), false},                         // other indent
        {framed(box), framed(box, 0, 0, 100), false},
        {framed(box, 300, -300), framed(box, 0), true}, // the same left indent, \li
        {framed(""), framed(""), false},                // no frame at all
        {framed("\\cbpat3 "), framed("\\cbpat3 "), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(framesJoin(c.above, c.below), c.join)
            << c.above.kept.rtf.constData() << " / " << c.below.kept.rtf.constData();
}

// Three paragraphs where the first two share the boxed format and the third is plain.
TEST(ParagraphFrame, JoinedParagraphsShareOneBoxInTheDocument) {
    model::Document doc;
    {
        model::DocumentBuilder b(doc);
        const model::CharFormatId cf = doc.charFormats().intern({});
        const model::ParaFormatId boxed =
            doc.paraFormats().intern(framed("\\box\\brdrs\\brdrw20\\brsp80 "));
        b.text(u"one"_qs, cf);
        b.endParagraph(boxed, cf);
        b.text(u"two"_qs, cf);
        b.endParagraph(boxed, cf);
        b.text(u"three"_qs, cf);
        b.finish(doc.paraFormats().intern({}), cf);
    }
    FixedMeasurer m;
    DocumentLayout layout(doc, m, Twips(1000));
    // The layout becomes the document's observer, so the later setParaFormatId reaches it and
    // re-lays the neighbours.
    doc.setObserver(&layout);
    const ParagraphLayout& one = layout.paragraphLayout(model::ParaIndex(0));
    ASSERT_NE(one.frame(), nullptr);
    // A joined upper paragraph leaves its bottom open, so it has no bottom room and draws no
    // bottom line.
    EXPECT_FALSE(one.frame()->openTop);
    EXPECT_TRUE(one.frame()->openBottom);
    EXPECT_EQ(one.height().v, 100 + 200); // the top border's room, one line, no bottom room
    const ParagraphLayout& two = layout.paragraphLayout(model::ParaIndex(1));
    ASSERT_NE(two.frame(), nullptr);
    EXPECT_TRUE(two.frame()->openTop);
    EXPECT_FALSE(two.frame()->openBottom);
    // The lower paragraph is open at the top and takes no top room; its line starts at 0. Its own
    // bottom room of 100 makes it 300 tall, so the third paragraph starts at 300 + 300.
    EXPECT_EQ(two.line(0).top.v, 0);
    EXPECT_EQ(layout.paragraphTop(model::ParaIndex(2)).v, 300 + 300);

    // The second paragraph loses its box: the first closes its own again.
    doc.setParaFormatId(model::ParaIndex(1), doc.paraFormats().intern({}));
    // When the neighbour loses its frame, the first paragraph must close its bottom again, which
    // adds a bottom room of 100.
    const ParagraphLayout& alone = layout.paragraphLayout(model::ParaIndex(0));
    ASSERT_NE(alone.frame(), nullptr);
    EXPECT_FALSE(alone.frame()->openBottom);
    EXPECT_EQ(alone.height().v, 100 + 200 + 100);
    // The first paragraph is now 400 tall and the plain second one is 200, which again puts the
    // third at 600.
    EXPECT_EQ(layout.paragraphTop(model::ParaIndex(2)).v, 400 + 200);
}

TEST(ParagraphFrame, PainterDrawsTheFillAndTheBorders) {
    model::Document doc;
    {
        model::DocumentBuilder b(doc);
        const model::CharFormatId cf = doc.charFormats().intern({});
        b.text(u" "_qs, cf);
        b.finish(doc.paraFormats().intern(
                     framed("\\box\\brdrs\\brdrw40\\brdrcf1\\brsp200\\cbpat3 ", 0, 0, 0)),
                 cf);
    }
    FixedMeasurer m;
    // At 1440 twips wide and a 0.1 scale, the frame spans device units 0 to 144, inside the
    // 200-wide image.
    DocumentLayout layout(doc, m, Twips(1440));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Painter p(doc, layout);
        PaintOptions o;
        o.scale = 0.1; // 144 device units across
        p.paint(painter, o);
    }
    // Height: 240 room above, 200 line, 240 below = 680 twips, 68 units.
    const auto at = [&](int x, int y) { return image.pixelColor(x, y); };
    // Each point sits inside one 4-unit border, the 40-twip width at 0.1 scale.
    EXPECT_EQ(at(1, 30), QColor(255, 0, 0)) << "left border";
    EXPECT_EQ(at(142, 30), QColor(255, 0, 0)) << "right border";
    EXPECT_EQ(at(70, 1), QColor(255, 0, 0)) << "top border";
    EXPECT_EQ(at(70, 66), QColor(255, 0, 0)) << "bottom border";
    // Fill colour 0xF3E2D9 is read back low byte first, as red 0xD9.
    EXPECT_EQ(at(70, 10), QColor(0xD9, 0xE2, 0xF3)) << "fill inside";
    EXPECT_EQ(at(160, 30), QColor(Qt::white)) << "outside the right indent";
    EXPECT_EQ(at(70, 80), QColor(Qt::white)) << "below the paragraph";
}

// Checks that a frame split across pages is closed at the bottom of the first page and opened
// again at the top of the next.
TEST(ParagraphFrame, AFrameCutByAPageBreakIsClosedAtThePagesEdges) {
    // Fifty-four no-break spaces in a red box: six lines of nine inside the side borders at 1000
    // twips, nothing inked but the frame. A page of 700 twips holds the top border's 40 and
    // three lines.
    model::Document doc;
    {
        model::DocumentBuilder b(doc);
        const model::CharFormatId cf = doc.charFormats().intern({});
        b.text(QString(54, QChar(0x00A0)), cf);
        b.finish(doc.paraFormats().intern(framed("\\box\\brdrs\\brdrw40\\brdrcf1 ")), cf);
    }
    FixedMeasurer m;
    PageFormatter pages(doc, m, Twips(1000));
    // Paginates at a 700-twip page height, and exactly two pages are expected.
    const std::vector<PageRange> all = pages.paginate(Twips(700));
    ASSERT_EQ(all.size(), 2u);
    // Scans x 10 to 89 only, which skips the side borders at the edges. A red row therefore means
    // a horizontal rule.
    const auto redRow = [](const QImage& image, int y) {
        for (int x = 10; x < 90; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
        return false;
    };
    const auto draw = [&](const PageRange& page) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Each page is drawn at 0.1 scale into a 100 × 100 image, so its 700 twips fill rows 0 to
        // 69.
        pages.drawPage(painter, page.start, Twips(700), QPointF(0, 0), 0.1);
        return image;
    };
    const QImage first = draw(all[0]);
    EXPECT_TRUE(redRow(first, 1)) << "the frame's own top";
    EXPECT_TRUE(redRow(first, 62)) << "closed below the page's last line";
    // No-break spaces ink nothing, so a red pixel in the middle rows would mean a stray rule
    // between lines.
    EXPECT_FALSE(redRow(first, 30));
    const QImage second = draw(all[1]);
    // The second page starts a new top edge for the frame, even though that part of the paragraph
    // has no top border of its own there.
    EXPECT_TRUE(redRow(second, 1)) << "opened again above the next page's first line";
    EXPECT_TRUE(redRow(second, 62)) << "the frame's own bottom";
    EXPECT_FALSE(redRow(second, 30));
}
