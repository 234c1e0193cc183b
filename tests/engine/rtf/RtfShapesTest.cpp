// Drawing shapes and text boxes read back from the shape groups the reader keeps.

#include "engine/rtf/RtfShapes.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfWriter.h"

#include <QFile>
#include <QRect>

#include <gtest/gtest.h>

using namespace richedit;
using rtf::Shape;

namespace {

std::vector<Shape> shapesOf(const QByteArray& rtf, model::Document* keep = nullptr) {
    model::Document local;
    model::Document& doc = keep ? *keep : local;
    rtf::BufferSource source(rtf);
    EXPECT_EQ(rtf::readRtf(source, doc).status, rtf::ReadResult::Ok);
    return rtf::documentShapes(doc);
}

// A text box as Word writes it, anchored after "Intro ".
const QByteArray kTextBox =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard Intro {\\shp{\\*\\shpinst\\shpleft1800\\shptop-120"
    "\\shpright4680\\shpbottom1320\\shpfhdr0\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore"
    "\\shpwr2\\shpwrk0\\shpfblwtxt0\\shpz3{\\sp{\\sn shapeType}{\\sv 202}}"
    "{\\sp{\\sn fillColor}{\\sv 15794175}}{\\sp{\\sn lineColor}{\\sv 255}}"
    "{\\sp{\\sn lineWidth}{\\sv 19050}}{\\sp{\\sn dxTextLeft}{\\sv 0}}"
    "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 0}}"
    "{\\shptxt \\pard\\plain\\f0\\fs20 Boxed {\\b words}\\par}}"
    "{\\shprslt{\\*\\do\\dobxcolumn\\dptxbx{\\dptxbxtext\\pard Boxed words\\par}}}}"
    "after the box.\\par}";

} // namespace

TEST(RtfShapes, ATextBoxKeepsItsPlaceLookAndText) {
    model::Document doc;
    const std::vector<Shape> shapes = shapesOf(kTextBox, &doc);
    ASSERT_EQ(shapes.size(), 1u);
    const Shape& s = shapes[0];
    EXPECT_EQ(s.anchor, model::CharPos(6));
    EXPECT_EQ(s.left, 1800);
    EXPECT_EQ(s.top, -120);
    EXPECT_EQ(s.width(), 2880);
    EXPECT_EQ(s.height(), 1440);
    // Ignored box words leave the anchors to the properties: the page across, the margin down.
    EXPECT_EQ(s.horizontal, Shape::FromPage);
    EXPECT_EQ(s.vertical, Shape::FromMarginTop);
    EXPECT_EQ(s.wrap, Shape::Around);
    EXPECT_EQ(s.z, 3);
    EXPECT_EQ(s.type, 202);
    EXPECT_EQ(s.fill, 15794175u);
    EXPECT_EQ(s.line, 255u);
    EXPECT_EQ(s.lineWidth, 30);
    EXPECT_EQ(s.textLeft, 0);
    EXPECT_EQ(s.textTop, 72); // not given: the common inset
    EXPECT_TRUE(s.text.startsWith("{\\shptxt "));
    EXPECT_TRUE(s.text.endsWith("}"));
    EXPECT_TRUE(s.text.contains("{\\b words}"));
    EXPECT_TRUE(s.picture.isEmpty());
    // The box's text is not the body's, and the drawing for older readers is not read.
    EXPECT_EQ(doc.text(model::CharPos(0), doc.end()), QStringLiteral("Intro after the box."));

    // Saved and read again, the shape comes back the same.
    rtf::BufferSink out;
    ASSERT_TRUE(rtf::writeRtf(doc, model::CharPos(0), doc.end(), out));
    const std::vector<Shape> again = shapesOf(out.bytes);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].anchor, s.anchor);
    EXPECT_EQ(again[0].left, s.left);
    EXPECT_EQ(again[0].bottom, s.bottom);
    EXPECT_EQ(again[0].text, s.text);
}

TEST(RtfShapes, MembersOfAGroupArePlacedInTheGroupsFrame) {
    // A group 2000 twips wide over coordinates 0..1000: its members' coordinates count double.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\shpgrp{\\*\\shpinst\\shpleft1000\\shptop500\\shpright3000\\shpbottom1500"
        "\\shpbxpage\\shpbypage\\shpwr3\\shpz7{\\sp{\\sn groupLeft}{\\sv 0}}{\\sp{\\sn groupTop}"
        "{\\sv 0}}{\\sp{\\sn groupRight}{\\sv 1000}}{\\sp{\\sn groupBottom}{\\sv 500}}"
        "{\\shp{\\*\\shpinst{\\sp{\\sn relLeft}{\\sv 0}}{\\sp{\\sn relTop}{\\sv 0}}"
        "{\\sp{\\sn relRight}{\\sv 500}}{\\sp{\\sn relBottom}{\\sv 250}}{\\sp{\\sn fFilled}"
        "{\\sv 0}}{\\shptxt first\\par}}}"
        "{\\shp{\\*\\shpinst{\\sp{\\sn relLeft}{\\sv 500}}{\\sp{\\sn relTop}{\\sv 250}}"
        "{\\sp{\\sn relRight}{\\sv 1000}}{\\sp{\\sn relBottom}{\\sv 500}}{\\sp{\\sn fLine}"
        "{\\sv 0}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 89}}}}}}}Body\\par}";
    model::Document doc;
    const std::vector<Shape> shapes = shapesOf(rtf, &doc);
    ASSERT_EQ(shapes.size(), 2u);
    // A save keeps the group whole: its members have places only within it.
    rtf::BufferSink out;
    ASSERT_TRUE(rtf::writeRtf(doc, model::CharPos(0), doc.end(), out));
    const std::vector<Shape> again = shapesOf(out.bytes);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].left, 2000);
    EXPECT_EQ(again[1].bottom, 1500);
    const int32_t expected[2][4] = {{1000, 500, 2000, 1000}, {2000, 1000, 3000, 1500}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shapes[i].left, expected[i][0]);
        EXPECT_EQ(shapes[i].top, expected[i][1]);
        EXPECT_EQ(shapes[i].right, expected[i][2]);
        EXPECT_EQ(shapes[i].bottom, expected[i][3]);
        // The members take the group's anchors, wrapping and order.
        EXPECT_EQ(shapes[i].horizontal, Shape::FromPage);
        EXPECT_EQ(shapes[i].vertical, Shape::FromPageTop);
        EXPECT_EQ(shapes[i].wrap, Shape::None);
        EXPECT_EQ(shapes[i].z, 7);
        EXPECT_EQ(shapes[i].anchor, model::CharPos(0));
    }
    EXPECT_FALSE(shapes[0].fill.has_value());
    EXPECT_TRUE(shapes[0].line.has_value());
    // Kept groups come back as the reader wrote them: a space after each word.
    EXPECT_TRUE(shapes[0].text.startsWith("{\\shptxt first\\par"));
    EXPECT_TRUE(shapes[1].fill.has_value());
    EXPECT_FALSE(shapes[1].line.has_value());
    EXPECT_TRUE(shapes[1].picture.startsWith("{\\pict"));
    EXPECT_TRUE(shapes[1].picture.endsWith("\\pngblip 89}"));
}

TEST(RtfShapes, HeaderShapesAndDamagedGroupsAreNoBodyShapes) {
    const struct {
        const char* name;
        QByteArray rtf;
        size_t shapes;
    } cases[] = {
        {"a header's shape",
         "{\\rtf1{\\header{\\shp{\\*\\shpinst\\shpleft0\\shpright9}}"
         "\\par}Body\\par}",
         0},
        {"a shape never closed", "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft5\\shpright1{\\sp{\\sn", 1},
        {"a group frame of no width",
         "{\\rtf1 a{\\shpgrp{\\*\\shpinst\\shpright100{\\sp{\\sn groupRight}{\\sv 0}}"
         "{\\shp{\\*\\shpinst{\\sp{\\sn relRight}{\\sv 5000}}}}}}\\par}",
         1},
        {"no shapes", "{\\rtf1 plain\\par}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Shape> shapes = shapesOf(c.rtf);
        ASSERT_EQ(shapes.size(), c.shapes);
        for (const Shape& s : shapes) {
            EXPECT_LE(s.left, s.right);
            EXPECT_LE(s.top, s.bottom);
        }
    }
}

TEST(RtfShapes, AWordStyleDocumentsShapesSurviveWritingBack) {
    // A letterhead box from the page's corner, a note box below its paragraph, a picture.
    QFile f(QStringLiteral(QUILLEX_SOURCE_DIR "/tests/engine/layout/documents/text-boxes.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    model::Document doc;
    const std::vector<Shape> first = shapesOf(f.readAll(), &doc);
    rtf::BufferSink out;
    ASSERT_TRUE(rtf::writeRtf(doc, model::CharPos(0), doc.end(), out));
    const std::vector<Shape> second = shapesOf(out.bytes);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    const Shape::Horizontal across[] = {Shape::FromPage, Shape::FromColumn, Shape::FromMargin};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].horizontal, across[i]);
        EXPECT_EQ(second[i].anchor, first[i].anchor);
        EXPECT_EQ(QRect(second[i].left, second[i].top, second[i].width(), second[i].height()),
                  QRect(first[i].left, first[i].top, first[i].width(), first[i].height()));
        EXPECT_EQ(second[i].text.isEmpty(), first[i].text.isEmpty());
        EXPECT_EQ(second[i].picture.size(), first[i].picture.size());
    }
    EXPECT_EQ(first[2].type, 75);
    EXPECT_FALSE(first[2].picture.isEmpty());
}

TEST(RtfShapes, OlderDrawingObjectsAreReadAsShapes) {
    // A text box of an older drawing object before the first paragraph, its place given after
    // its text; a second one with a line and a fill; drawings that older readers are given in
    // place of a shape are not read twice.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\*\\do\\dobxpage\\dobypara\\dodhgt8192\\dptxbx\\dptxbxmar20"
        "{\\dptxbxtext\\pard\\qc boxed\\par}\\dpx929\\dpy340\\dpxsize10556\\dpysize561"
        "\\dplinehollow0}\\par a{\\*\\do\\dobxmargin\\dobymargin\\dprect\\dpx10\\dpy20"
        "\\dpxsize100\\dpysize200\\dplinew30\\dplinecor255\\dplinecog0\\dplinecob0"
        "\\dpfillpat1\\dpfillbgcr0\\dpfillbgcg0\\dpfillbgcb255}"
        "{\\shp{\\*\\shpinst\\shpright9}{\\shprslt{\\*\\do\\dpx1\\dpxsize5}}}b\\par}";
    const std::vector<Shape> shapes = shapesOf(rtf);
    ASSERT_EQ(shapes.size(), 3u);
    const Shape& box = shapes[0];
    EXPECT_EQ(QRect(box.left, box.top, box.width(), box.height()), QRect(929, 340, 10556, 561));
    EXPECT_EQ(box.horizontal, Shape::FromPage);
    EXPECT_EQ(box.vertical, Shape::FromParagraph);
    EXPECT_TRUE(box.text.contains("boxed"));
    EXPECT_EQ(box.textLeft, 20);
    EXPECT_FALSE(box.line.has_value()) << "no line width given";
    EXPECT_FALSE(box.fill.has_value());
    const Shape& rect = shapes[1];
    EXPECT_EQ(QRect(rect.left, rect.top, rect.width(), rect.height()), QRect(10, 20, 100, 200));
    EXPECT_EQ(rect.horizontal, Shape::FromMargin);
    EXPECT_EQ(rect.vertical, Shape::FromMarginTop);
    EXPECT_EQ(rect.line, 0x0000FFu);
    EXPECT_EQ(rect.lineWidth, 30);
    EXPECT_EQ(rect.fill, 0xFF0000u);
    EXPECT_EQ(shapes[2].right, 9) << "the shape, not the drawing given in its place";
}
