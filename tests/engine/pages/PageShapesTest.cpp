// Shapes and text boxes drawn on the pages of a document.

#include "../layout/LayoutTestSupport.h"

#include "engine/pages/PageComposer.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::pages;
using layout::test::FixedMeasurer;

namespace {

PageGeometry letter(const rtf::PageSettings&) {
    return {12240, 15840, 1440, 1440, 1440, 1440};
}

// A filled shape without outline: `words` place it, `fill` is its colour as 0x00BBGGRR.
QByteArray shape(const char* words, uint32_t fill, const char* more = "") {
    return QByteArray("{\\shp{\\*\\shpinst") + words +
           "{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn fillColor}{\\sv " + QByteArray::number(fill) +
           "}}" + more + "}}";
}

// n paragraphs of one line each, `inserted` before the text of paragraph `at`.
QByteArray lines(int n, int at = -1, const QByteArray& inserted = {}) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += "\\pard " + (i == at ? inserted : QByteArray()) + "x" + QByteArray::number(i) +
               "\\par\n";
    return out;
}

struct Drawn {
    model::Document doc;
    FixedMeasurer measurer;
    std::unique_ptr<PageComposer> composer;
    QImage image;

    // Draws page `page` at one device pixel per 20 twips (one per point).
    Drawn(const QByteArray& rtf, int page) : image(612, 792, QImage::Format_RGB32) {
        rtf::BufferSource source(rtf);
        EXPECT_EQ(rtf::readRtf(source, doc).status, rtf::ReadResult::Ok);
        composer = std::make_unique<PageComposer>(doc, measurer, letter, QDate(2026, 1, 2));
        image.fill(Qt::white);
        QPainter painter(&image);
        composer->drawPage(painter, page, QPointF(0, 0), 0.05);
    }
    // The top left pixel of the first area of colour `c`, or (-1, -1).
    QPoint firstOf(QRgb c) const {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == c)
                    return {x, y};
        return {-1, -1};
    }
};

} // namespace

TEST(PageShapes, ShapesStandWhereTheirAnchorsPutThem) {
    // Letter paper, one-inch margins; every paragraph is one 240-twip line, so the paragraph
    // anchored on page 2 is its fourth (page 1 holds 54 of them).
    const struct {
        const char* name;
        const char* words;
        QPoint at; // points from the paper's top left
    } cases[] = {
        {"from the page",
         "\\shpleft2000\\shptop3000\\shpright4000\\shpbottom4000\\shpbxpage"
         "\\shpbypage",
         {100, 150}},
        {"from the margins",
         "\\shpleft2000\\shptop3000\\shpright4000\\shpbottom4000"
         "\\shpbxmargin\\shpbymargin",
         {172, 222}},
        {"from the column and paragraph",
         "\\shpleft200\\shptop100\\shpright4000\\shpbottom4000"
         "\\shpbxcolumn\\shpbypara",
         {82, 72 + 3 * 12 + 5}},
        {"properties over ignored words",
         "\\shpleft2000\\shptop3000\\shpright4000"
         "\\shpbottom4000\\shpbxignore\\shpbyignore"
         "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 0}}",
         {100, 222}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray rtf = "{\\rtf1\\ansi " + lines(70, 57, shape(c.words, 0x00FF00)) + "}";
        Drawn page2(rtf, 1);
        ASSERT_EQ(page2.composer->pages().size(), 2u);
        EXPECT_EQ(page2.firstOf(qRgb(0, 255, 0)), c.at);
        // A shape is drawn with the page that holds its anchor only.
        Drawn page1(rtf, 0);
        EXPECT_EQ(page1.firstOf(qRgb(0, 255, 0)), QPoint(-1, -1));
    }
}

TEST(PageShapes, TextBoxesPicturesAndLayersAreDrawn) {
    // A text box with red text on yellow, behind a blue picture that covers its right half;
    // a grey shape behind the text does not hide the body's letters.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}" +
        shape("\\shpleft0\\shptop0\\shpright4000\\shpbottom2000\\shpbxpage\\shpbypage\\shpz1",
              0x00FFFF, "{\\shptxt\\pard\\cf1\\fs72 WWWW\\par}") +
        shape("\\shpleft2000\\shptop0\\shpright4000\\shpbottom2000\\shpbxpage\\shpbypage\\shpz2", 0,
              "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip "
              "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49"
              "444154789c636060f80f00010301000889c2ec0000000049454e44ae426082"
              "}}}") +
        shape("\\shpleft1440\\shptop1440\\shpright10800\\shpbottom3000\\shpbxpage\\shpbypage"
              "\\shpfblwtxt1",
              0xC0C0C0) +
        "\\pard\\fs48 Body text over a grey shape\\par}";
    Drawn d(rtf, 0);
    const auto count = [&](QRect r, auto test) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += test(d.image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    const auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    const auto yellow = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; };
    const auto dark = [](QColor c) { return c.lightness() < 100; };
    EXPECT_GT(count(QRect(0, 0, 100, 100), yellow), 500) << "the box's fill";
    EXPECT_GT(count(QRect(0, 0, 100, 100), red), 20) << "the box's text";
    EXPECT_GT(count(QRect(100, 0, 100, 100), blue), 9000) << "the picture, over the box";
    EXPECT_EQ(count(QRect(100, 0, 100, 100), red), 0);
    EXPECT_GT(count(QRect(72, 72, 468, 78), dark), 50) << "the body, over the grey shape";
}

TEST(PageShapes, AHeadersShapesAreDrawnOnEveryPage) {
    // A letterhead's logo: a shape of the header from the paper's corner, and one below the
    // header's paragraph; both on each page the header is on.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\headery720{\\header\\pard " +
        shape("\\shpleft7200\\shptop200\\shpright8200\\shpbottom1200\\shpbxpage\\shpbypage"
              "\\shpfhdr1",
              0x00FF00) +
        shape("\\shpleft0\\shptop0\\shpright400\\shpbottom400\\shpbxmargin\\shpbypara\\shpfhdr1",
              0xFF0000) +
        "Head\\par}" + lines(70) + "}";
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        Drawn d(rtf, page);
        ASSERT_EQ(d.composer->pages().size(), 2u);
        EXPECT_EQ(d.firstOf(qRgb(0, 255, 0)), QPoint(360, 10));
        EXPECT_EQ(d.firstOf(qRgb(0, 0, 255)), QPoint(72, 36)) << "at the header's paragraph";
    }
}
