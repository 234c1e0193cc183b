/*
 * Tests Painter by drawing DocumentLayout results into QImage buffers and judging the output by
 * counts of pixels of a given colour or lightness, not by exact images. Documents are built with
 * DocumentBuilder from formats made by withEffects. They are laid out with QtTextMeasurer, or with
 * the fixed test measurer where only layout work matters. PaintOptions carries the twips-to-pixels
 * scale, the selection range and the clip. Drawn paints one paragraph, and its inkBetween counts
 * dark pixels between two character offsets relative to the first baseline, so the checks on
 * underlines, leaders and effects can aim at exact spots.
 */
#include "LayoutTestSupport.h"

#include "engine/layout/Painter.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/model/PictureObject.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace richedit;
using namespace richedit::layout;
using model::CharPos;

namespace {

// A 240-twip (12-point) serif format whose effect bits are OR-ed onto the defaults, so the default
// bits stay set, with the given underline type.
model::CharFormat withEffects(uint32_t effects, uint8_t underline = 0) {
    model::CharFormat f;
    f.face = u"Liberation Serif"_qs;
    f.height = 240;
    f.effects |= effects;
    f.underlineType = underline;
    return f;
}

// Encodes an 8 × 8 image of flat (0, 200, 0) green as PNG; the painting test searches for that
// exact colour to find the picture.
QByteArray pngBytes() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0, 200, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A document with every character and paragraph format the painter draws.
void buildShowcase(model::Document& doc) {
    model::DocumentBuilder b(doc);
    auto id = [&](const model::CharFormat& f) { return doc.charFormats().intern(f); };
    const model::CharFormatId plain = id(withEffects(0));
    b.text(u"Plain "_qs, plain);
    b.text(u"bold "_qs, id(withEffects(CFE_BOLD)));
    b.text(u"italic "_qs, id(withEffects(CFE_ITALIC)));
    // One run for every underline type from CFU_UNDERLINE to CFU_UNDERLINETHICKLONGDASH.
    for (uint8_t u = CFU_UNDERLINE; u <= CFU_UNDERLINETHICKLONGDASH; ++u)
        b.text(u"under lined "_qs, id(withEffects(CFE_UNDERLINE, u)));
    b.text(u"struck "_qs, id(withEffects(CFE_STRIKEOUT)));
    b.text(u"sub"_qs, id(withEffects(CFE_SUBSCRIPT)));
    b.text(u"super "_qs, id(withEffects(CFE_SUPERSCRIPT)));
    model::CharFormat raised = withEffects(0);
    raised.offset = 60;
    b.text(u"raised "_qs, id(raised));
    b.text(u"hidden "_qs, id(withEffects(CFE_HIDDEN)));
    model::CharFormat link = withEffects(CFE_LINK);
    link.linkTarget = u"https://example.org"_qs;
    b.text(u"a link "_qs, id(link));
    b.text(u"All caps "_qs, id(withEffects(CFE_ALLCAPS)));
    b.text(u"Small caps "_qs, id(withEffects(CFE_SMALLCAPS)));
    b.text(u"disabled "_qs, id(withEffects(CFE_DISABLED)));
    model::CharFormat coloured = withEffects(0);
    // Clears the automatic colour bits so the explicit colours set next are the ones meant to
    // apply; DrawsEveryFormatIntoAnImage later looks for exact (255, 230, 0) pixels.
    coloured.effects &= ~uint32_t(CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR);
    coloured.textColor = RGB(0, 128, 0);
    coloured.backColor = RGB(255, 230, 0);
    b.text(u"coloured \u0645\u0631\u062D\u0628\u0627 \u4E2D\u6587"_qs, id(coloured));
    auto picture = std::make_shared<model::PictureObject>();
    picture->format = model::PictureFormat::Png;
    picture->data = pngBytes();
    // 300 twips a side, which is 20 pixels at zoom 1.
    picture->goalWidth = picture->goalHeight = 300;
    b.object(picture, plain);
    auto metafile = std::make_shared<model::PictureObject>();
    metafile->format = model::PictureFormat::Emf;
    metafile->goalWidth = 400;
    metafile->goalHeight = 200;
    b.object(metafile, plain);
    model::ParaFormat bullets;
    bullets.numbering = PFN_BULLET;
    bullets.startIndent = 360;
    bullets.offset = 360;
    b.endParagraph(doc.paraFormats().intern(bullets), plain);
    model::ParaFormat leaders;
    leaders.tabCount = 5;
    for (int i = 0; i < 5; ++i)
        leaders.tabs[size_t(i)] = test::tab(1440 * (i + 1), i % 3, i + 1);
    b.text(u"a\tb\tc\td\te\tf"_qs, plain);
    b.endParagraph(doc.paraFormats().intern(leaders), plain);
    model::ParaFormat numbered;
    numbered.numbering = PFN_UCROMAN;
    numbered.numberingStyle = 0x200; // period
    numbered.startIndent = 360;
    numbered.offset = 360;
    b.text(u"numbered"_qs, plain);
    b.finish(doc.paraFormats().intern(numbered), plain);
}

// Visits every pixel and counts those the predicate accepts, so the cost grows with the image's
// area.
int countPixels(const QImage& image, const std::function<bool(QColor)>& match) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y)))
                ++n;
    return n;
}

} // namespace

TEST(Painter, DrawsEveryFormatIntoAnImage) {
    model::Document doc;
    buildShowcase(doc);
    QtTextMeasurer m;
    // The layout is 9360 twips wide, which is 624 pixels at zoom 1.
    DocumentLayout layout(doc, m, Twips(9360));
    for (qreal zoom : {0.5, 1.0, 3.0}) {
        SCOPED_TRACE(zoom);
        PaintOptions o;
        // 96 / 1440 turns twips into pixels at 96 dpi; at zoom 3, 1440 twips become 288 pixels.
        o.scale = 96.0 / 1440.0 * zoom;
        o.selectionStart = CharPos(3);
        o.selectionEnd = CharPos(40);
        // The image covers the layout's full width and height plus one pixel, so the buffer's edge
        // cuts nothing off.
        QImage image(int(9360 * o.scale) + 1, int(layout.totalHeight().v * o.scale) + 1,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            Painter(doc, layout).paint(painter, o);
        }
        // The colour checks match exact RGB values, so only flat-filled pixels count and
        // antialiased edges do not. The thresholds are low enough to hold at zoom 0.5.
        EXPECT_GT(countPixels(image, [](QColor c) { return c.lightness() < 80; }), 100) << "text";
        EXPECT_GT(countPixels(image, [](QColor c) { return c == QColor(255, 230, 0); }), 10)
            << "background colour";
        EXPECT_GT(countPixels(image, [](QColor c) { return c == QColor(0, 200, 0); }), 4)
            << "the picture";
        EXPECT_GT(countPixels(image, [](QColor c) { return c == QColor(0x33, 0x66, 0xCC); }), 10)
            << "the selection";
    }
}

TEST(Painter, HiddenTextIsNotDrawnAndColoursFollowTheFormat) {
    struct Case {
        const char* name;
        model::CharFormat format;
        bool inked;
    } cases[] = {
        {"hidden", withEffects(CFE_HIDDEN), false},
        {"automatic colour", withEffects(0), true},
        {"disabled", withEffects(CFE_DISABLED), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::Document doc;
        model::DocumentBuilder b(doc);
        const model::CharFormatId id = doc.charFormats().intern(c.format);
        b.text(u"Hamburgefonstiv"_qs, id);
        b.finish(doc.paraFormats().intern({}), id);
        QtTextMeasurer m;
        DocumentLayout layout(doc, m, Twips(9360));
        QImage image(640, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintOptions o;
            o.scale = 2 * 96.0 / 1440.0;
            Painter(doc, layout).paint(painter, o);
        }
        // Lightness under 200 counts any ink, grey included. For disabled text the stricter test
        // under 60 then shows the ink is grey and not black.
        const int inked = countPixels(image, [](QColor col) { return col.lightness() < 200; });
        EXPECT_EQ(inked > 0, c.inked);
        if (c.format.effects & CFE_DISABLED) {
            EXPECT_EQ(countPixels(image, [](QColor col) { return col.lightness() < 60; }), 0)
                << "disabled text is grey";
        }
    }
}

TEST(Painter, WordsTheFontLacksAreDrawnWithOtherFontsAndTheRestWithItsOwn) {
    // Liberation Serif has no snowman: that word comes from a fallback font, and the words
    // before and after it still show, each where the layout put it.
    model::Document doc;
    model::DocumentBuilder b(doc);
    const model::CharFormatId id = doc.charFormats().intern(withEffects(0));
    const QString text = u"Hamburg \u2603\u2603\u2603 Hamburg"_qs;
    b.text(text, id);
    b.finish(doc.paraFormats().intern({}), id);
    QtTextMeasurer m;
    DocumentLayout layout(doc, m, Twips(9360));
    const qreal scale = 2 * 96.0 / 1440.0;
    QImage image(900, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintOptions o;
        o.scale = scale;
        Painter(doc, layout).paint(painter, o);
    }
    // Character ranges of the three words: "Hamburg" at 0–7, the snowmen at 8–11, and the second
    // "Hamburg" from 12 to the end.
    const qsizetype words[][2] = {{0, 7}, {8, 11}, {12, text.size()}};
    for (const auto& [from, to] : words) {
        SCOPED_TRACE(from);
        // Each word's pixel span comes from the layout's own positions, so ink inside it shows
        // that the piece was drawn where it was measured.
        const int x0 = int(layout.positionOfChar(CharPos(int32_t(from))).x.v * scale);
        const int x1 = int(layout.positionOfChar(CharPos(int32_t(to))).x.v * scale);
        // A span of zero width would mean the word got no advance, and the crop below would be
        // empty.
        ASSERT_GT(x1, x0);
        const QImage part = image.copy(x0, 0, x1 - x0, image.height());
        EXPECT_GT(countPixels(part, [](QColor c) { return c.lightness() < 128; }), 20);
    }
}

TEST(Painter, PaintsOnlyTheLinesInTheClip) {
    model::Document doc;
    model::DocumentBuilder b(doc);
    const model::CharFormatId id = doc.charFormats().intern({});
    const model::ParaFormatId pf = doc.paraFormats().intern({});
    for (int i = 0; i < 2000; ++i) {
        b.text(u"paragraph"_qs, id);
        b.endParagraph(pf, id);
    }
    b.finish(pf, id);
    test::FixedMeasurer m;
    DocumentLayout layout(doc, m, Twips(5000));
    int laidOut = 0;
    // The hook counts each paragraph the layout computes, showing how much of the 2000-paragraph
    // document painting touched.
    layout.setLayoutHook([&](model::ParaIndex) { ++laidOut; });
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintOptions o;
    o.scale = 96.0 / 1440.0;
    o.clip = QRectF(0, 0, 400, 300); // 300 pixels: 4500 twips, 23 lines of 200
    Painter(doc, layout).paint(painter, o);
    // Bounds around the 23 lines inside the clip; a count far above them would mean paragraphs
    // outside the clip were laid out.
    EXPECT_LE(laidOut, 30);
    EXPECT_GT(laidOut, 20);
}

TEST(Painter, SmallCapitalsAreMeasuredAsTheSmallerCapitalsTheyAreDrawnAs) {
    QtTextMeasurer m;
    model::CharFormat caps = withEffects(CFE_ALLCAPS);
    model::CharFormat small = withEffects(CFE_SMALLCAPS);
    std::vector<qreal> a, b;
    // In small caps the lower-case b becomes a capital scaled by kSmallCapitalScale, so its
    // advance is the all-caps advance times that scale, while A keeps its full width.
    m.advances(caps, u"Ab"_qs, a);
    m.advances(small, u"Ab"_qs, b);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_DOUBLE_EQ(b[0], a[0]) << "a capital stays as wide";
    EXPECT_NEAR(b[1], a[1] * kSmallCapitalScale, 1e-9) << "a lower-case letter shrinks";
}

namespace {

// One paragraph drawn at twice 96 dpi: the image and the layout it was drawn from.
struct Drawn {
    model::Document doc;
    QtTextMeasurer m;
    // Created only after the constructor has built the paragraph, so it is held by pointer and not
    // built up front as a member.
    std::unique_ptr<DocumentLayout> layout;
    // 900 × 80 pixels: the 6000-twip layout width is 800 pixels at kScale, which leaves a margin.
    QImage image{900, 80, QImage::Format_RGB32};
    // Twips to pixels at twice 96 dpi: 1440 twips become 192 pixels.
    static constexpr qreal kScale = 2 * 96.0 / 1440.0;

    Drawn(const std::vector<std::pair<QString, model::CharFormat>>& pieces,
          const model::ParaFormat& pf = {}) {
        model::DocumentBuilder b(doc);
        // Each piece gets its own interned format, and the paragraph end takes the last piece's
        // format.
        model::CharFormatId id = 0;
        for (const auto& [text, f] : pieces) {
            id = doc.charFormats().intern(f);
            b.text(text, id);
        }
        b.finish(doc.paraFormats().intern(pf), id);
        layout = std::make_unique<DocumentLayout>(doc, m, Twips(6000));
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintOptions o;
        o.scale = kScale;
        Painter(doc, *layout).paint(painter, o);
    }
    // Dark pixels between the left edges of two characters, from y0 to y1 twips below the
    // baseline (negative: above).
    int inkBetween(int32_t from, int32_t to, qreal y0, qreal y1) const {
        const ParagraphLayout& l = layout->paragraphLayout(model::ParaIndex(0));
        // Baseline of the first line, in twips from the layout's top: the line's top plus its
        // baseline offset.
        const qreal base = l.line(0).top.v + l.line(0).baseline.v;
        int n = 0;
        // Both axes go from twips to pixels through kScale. The x range drops one pixel at each
        // end so edges of neighbouring glyphs are not counted. Rows outside the image are skipped,
        // and a pixel counts as ink when its grey level is under 160.
        for (int y = int((base + y0) * kScale); y <= int((base + y1) * kScale); ++y)
            for (int x = int(l.xOfOffset(from).v * kScale) + 1;
                 x < int(l.xOfOffset(to).v * kScale) - 1; ++x)
                if (y >= 0 && y < image.height() && qGray(image.pixel(x, y)) < 160)
                    ++n;
        return n;
    }
};

} // namespace

TEST(Painter, EveryUnderlineTypeDrawsUnderTheTextAndWordsOnlySkipsSpaces) {
    for (uint8_t u = CFU_UNDERLINE; u <= CFU_UNDERLINETHICKLONGDASH; ++u) {
        SCOPED_TRACE(int(u));
        // Offsets: "xx" at 0–1, the first "mmmm" at 2–5, four spaces at 6–9, the second "mmmm" at
        // 10–13 and the plain "xx" at 14–15.
        const Drawn d({{u"xx"_qs, withEffects(0)},
                       {u"mmmm    mmmm"_qs, withEffects(CFE_UNDERLINE, u)},
                       {u"xx"_qs, withEffects(0)}});
        // Below the baseline, above the next line: under "mmmm", under the spaces.
        EXPECT_GT(d.inkBetween(2, 6, 10, 90), 4);
        // Offsets 7 to 9 lie inside the spaces, where no glyph draws, so only an underline can
        // leave ink there; CFU_UNDERLINEWORD must leave them bare.
        const int underSpaces = d.inkBetween(7, 9, 10, 90);
        if (u == CFU_UNDERLINEWORD)
            EXPECT_EQ(underSpaces, 0);
        else
            EXPECT_GT(underSpaces, 0);
        EXPECT_EQ(d.inkBetween(14, 15, 10, 90), 0) << "the plain text after is not underlined";
    }
}

// Outlined text is drawn as its edges, shadowed text has its shadow, and embossed and engraved text
// is drawn in light and shade, legible on white paper (engraved text used to vanish).
TEST(Painter, OutlineShadowEmbossAndEngraveShowTheText) {
    const Drawn plain({{u"MMMM"_qs, withEffects(0)}});
    // Ink of plain "MMMM" from 200 twips above the baseline to 40 below it; each effect's allowed
    // range is set relative to this count.
    const int ink = plain.inkBetween(0, 4, -200, 40);
    ASSERT_GT(ink, 100);
    // A shadow must draw at least as much ink as the plain text, up to four times as much.
    // Outline, emboss and engrave may draw less, down to a quarter, but never vanish.
    struct Case {
        const char* name;
        uint32_t effect;
        int min, max;
    } cases[] = {
        {"outline", CFE_OUTLINE, ink / 4, ink * 2},
        {"shadow", CFE_SHADOW, ink, ink * 4},
        {"emboss", CFE_EMBOSS, ink / 4, ink * 4},
        {"engrave", CFE_IMPRINT, ink / 4, ink * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d({{u"MMMM"_qs, withEffects(c.effect)}});
        const int n = d.inkBetween(0, 4, -200, 40);
        EXPECT_GE(n, c.min);
        EXPECT_LE(n, c.max);
    }
}

TEST(Painter, TabLeadersFillTheTabWithTheirPattern) {
    for (int leader = 0; leader <= 5; ++leader) {
        SCOPED_TRACE(leader);
        model::ParaFormat pf;
        pf.tabCount = 1;
        // One left stop at 4000 twips with the leader under test. The tab is offset 2 in "ab\tcd",
        // so the ink between offsets 2 and 3 is the leader alone; leader 0 must draw none.
        pf.tabs[0] = test::tab(4000, 0, leader);
        const Drawn d({{u"ab\tcd"_qs, withEffects(0)}}, pf);
        // Anywhere from the x-height down to the underline.
        const int ink = d.inkBetween(2, 3, -150, 60);
        if (leader == 0)
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 10);
    }
}

TEST(Painter, TabLeadersFollowTheTabInEveryAlignment) {
    // The line moves with its alignment; the leader is drawn across the tab where it went.
    struct Case {
        const char* name;
        uint16_t alignment;
        int32_t stop;
    } cases[] = {
        {"left, left stop", PFA_LEFT, test::tab(2000, 0, LeaderDots)},
        {"centre, left stop", PFA_CENTER, test::tab(2000, 0, LeaderDots)},
        {"right, left stop", PFA_RIGHT, test::tab(2000, 0, LeaderDots)},
        {"right, right stop", PFA_RIGHT, test::tab(2000, 2, LeaderLine)},
        {"right, stop before the line's moved start", PFA_RIGHT, test::tab(700, 0, LeaderLine)},
        {"centre, centre stop", PFA_CENTER, test::tab(2000, 1, LeaderDashes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::ParaFormat pf;
        pf.alignment = c.alignment;
        pf.tabCount = 1;
        pf.tabs[0] = c.stop;
        const Drawn d({{u"ab\tcd"_qs, withEffects(0)}}, pf);
        EXPECT_GT(d.inkBetween(2, 3, -150, 60), 10);
        model::ParaFormat bare = pf;
        // Masking with 0x0FFFFFFF clears the stop's top four bits and keeps the rest. The check
        // that follows expects no ink, so the leader is held in those bits.
        bare.tabs[0] = c.stop & 0x0FFFFFFF;
        const Drawn without({{u"ab\tcd"_qs, withEffects(0)}}, bare);
        EXPECT_EQ(without.inkBetween(2, 3, -150, 60), 0);
    }
}

TEST(Painter, LinksAreUnderlinedAndBlueUnlessColoured) {
    model::CharFormat link = withEffects(CFE_LINK);
    model::CharFormat red = withEffects(CFE_LINK);
    red.effects &= ~uint32_t(CFE_AUTOCOLOR);
    red.textColor = RGB(255, 0, 0);
    const Drawn d({{u"mmmm"_qs, link}, {u"mmmm"_qs, red}});
    // 10 to 60 twips below the baseline, where an underline falls and the letter m does not reach.
    EXPECT_GT(d.inkBetween(0, 4, 10, 60), 4) << "underlined";
    EXPECT_GT(d.inkBetween(4, 8, 10, 60), 4) << "a coloured link is underlined too";
    // Counts pixels over the whole image the way countPixels does, but accepts any predicate.
    auto count = [&](auto match) {
        int n = 0;
        for (int y = 0; y < d.image.height(); ++y)
            for (int x = 0; x < d.image.width(); ++x)
                if (match(d.image.pixelColor(x, y)))
                    ++n;
        return n;
    };
    // The link with automatic colour is drawn blue. The one with CFE_AUTOCOLOR cleared and red set
    // keeps its red.
    EXPECT_GT(count([](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }), 20);
    EXPECT_GT(count([](QColor c) { return c.red() > 200 && c.blue() < 60 && c.green() < 60; }), 20);
}

TEST(Painter, AnObjectSelectedAloneShowsAFrameWithHandlesAndInATextSelectionIsTinted) {
    // A white picture on the white page: only its selection can show it.
    model::Document doc;
    {
        model::DocumentBuilder b(doc);
        const model::CharFormatId plain = doc.charFormats().intern(withEffects(0));
        b.text(u"ab"_qs, plain);
        QImage white(16, 16, QImage::Format_RGB32);
        white.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        white.save(&buffer, "PNG");
        auto picture = std::make_shared<model::PictureObject>();
        picture->format = model::PictureFormat::Png;
        picture->data = bytes;
        // 1440 twips a side; at the default scale the checks below expect it to measure about 96
        // pixels.
        picture->goalWidth = picture->goalHeight = 1440;
        b.object(picture, plain);
        b.text(u"cd"_qs, plain);
        b.finish(doc.paraFormats().intern(model::ParaFormat{}), plain);
    }
    QtTextMeasurer m;
    DocumentLayout layout(doc, m, Twips(9360));
    const QColor selection(0x33, 0x66, 0xCC);
    // Positions: "ab" at 0–1, the picture at 2 and "cd" at 3–4.
    struct Case {
        int from, to;
        bool frame, tinted;
    } const cases[] = {
        {2, 3, true, false},  // the object alone
        {0, 5, false, true},  // text and the object
        {0, 2, false, false}, // text before it only
        {0, 0, false, false}, // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        PaintOptions o;
        o.selectionStart = CharPos(c.from);
        o.selectionEnd = CharPos(c.to);
        // o.scale keeps its default here, the scale at which the frame checks expect the 1440-twip
        // picture to measure 96 pixels.
        QImage image(int(9360 * o.scale) + 1, int(layout.totalHeight().v * o.scale) + 1,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            Painter(doc, layout).paint(painter, o);
        }
        // The union of every pixel in exactly the selection colour; when a frame is drawn, its
        // bounding box is the frame.
        QRect selected; // where the selection colour is
        int selectedPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == selection) {
                    selected |= QRect(x, y, 1, 1);
                    ++selectedPixels;
                }
        // Pixels that are light and bluer than red by more than 40, other than exact selection
        // pixels, are the selection colour blended over white, that is, the tinted picture.
        const int tintedPixels = countPixels(image, [&](QColor p) {
            return p != Qt::white && p != selection && p.blue() > p.red() + 40 &&
                   p.lightness() > 120;
        });
        if (c.frame) {
            // The 96-pixel picture framed: the frame is its box, handles at the corners, the
            // white picture inside untouched.
            EXPECT_NEAR(selected.width(), 96, 2);
            EXPECT_NEAR(selected.height(), 96, 2);
            // The centre stays white: the frame surrounds the picture without covering it.
            EXPECT_EQ(image.pixelColor(selected.center()), QColor(Qt::white));
            EXPECT_EQ(image.pixelColor(selected.topLeft() + QPoint(3, 3)), selection) << "handle";
            EXPECT_EQ(image.pixelColor(selected.bottomRight() - QPoint(3, 3)), selection);
            EXPECT_LT(selectedPixels, 96 * 8) << "a frame, not a filled box";
            EXPECT_LT(tintedPixels, 20) << "the picture itself is not tinted";
        } else if (c.tinted) {
            // 80 × 80 of the picture's roughly 96 × 96 pixels must show the tint.
            EXPECT_GT(tintedPixels, 80 * 80) << "the picture shows through the tint";
        } else {
            EXPECT_LT(selected.width(), 40) << "no frame: at most the text is selected";
            EXPECT_LT(tintedPixels, 400) << "at most the edges of selected letters";
        }
    }
}
