#include "engine/surface/DeviceContext.h"
#include "engine/surface/RichEditEngine.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

using namespace richedit;

namespace {

void streamRtf(RichEditEngine& e, const QByteArray& rtf) {
    qsizetype pos = 0;
    EDITSTREAM es;
    es.pfnCallback = [&](uintptr_t, uint8_t* buf, int32_t cb, int32_t& pcb) -> uint32_t {
        pcb = int32_t(std::min<qsizetype>(cb, rtf.size() - pos));
        std::memcpy(buf, rtf.constData() + pos, size_t(pcb));
        pos += pcb;
        return 0;
    };
    e.EM_STREAMIN(SF_RTF, es);
}

// A white Letter page at 72 dpi: one pixel per point.
QImage letterPage() {
    QImage page(612, 792, QImage::Format_RGB32);
    page.setDotsPerMeterX(int(72 / 0.0254));
    page.setDotsPerMeterY(int(72 / 0.0254));
    page.fill(Qt::white);
    return page;
}

// Whether any pixel of the rows [top, bottom) is not white.
bool inked(const QImage& image, int top, int bottom) {
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

} // namespace

TEST(EnginePageBands, PrintedPagesShowTheDocumentsHeaderAndFooter) {
    RichEditEngine plain;
    plain.WM_SETTEXT(u"No bands\r"_qs);
    EXPECT_FALSE(plain.HasPageBands());

    RichEditEngine e;
    QByteArray rtf = "{\\rtf1\\ansi\\headery360\\footery360{\\header\\pard Head\\par}"
                     "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
    for (int i = 0; i < 80; ++i)
        rtf += "\\pard Body line\\par";
    rtf += "}";
    streamRtf(e, rtf);
    ASSERT_TRUE(e.HasPageBands());

    // A Letter page at 72 dpi: one-inch margins, the header a quarter inch from the top.
    QImage page = letterPage();
    {
        QPainter painter(&page);
        DeviceContext dc(painter);
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = &dc;
        fr.rcPage = {0, 0, 12240, 15840};
        fr.rc = {1440, 1440, 12240 - 1440, 15840 - 1440};
        fr.chrg = {0, -1};
        const RECT body = fr.rc;
        e.EM_FORMATRANGE(true, &fr);
        EXPECT_TRUE(e.DrawPageBands(&dc, fr.rcPage, body, 0, 0, 0));
        EXPECT_FALSE(plain.DrawPageBands(&dc, fr.rcPage, body, 0, 1, 1));
        EXPECT_FALSE(e.DrawPageBands(nullptr, fr.rcPage, body, 0, 1, 1));
        e.EM_FORMATRANGE(false, nullptr);
    }
    EXPECT_TRUE(inked(page, 18, 36)) << "the header, a quarter inch from the top";
    EXPECT_TRUE(inked(page, 792 - 36, 792 - 18)) << "the footer, a quarter inch from the bottom";
    EXPECT_FALSE(inked(page, 0, 17));
    EXPECT_FALSE(inked(page, 792 - 17, 792));

    // Margins too small for the bands: the text is not drawn over.
    QImage tight = letterPage();
    QPainter painter(&tight);
    DeviceContext dc(painter);
    const RECT paper = {0, 0, 12240, 15840};
    const RECT body = {360, 360, 12240 - 360, 15840 - 360};
    EXPECT_FALSE(e.DrawPageBands(&dc, paper, body, 0, 1, 1));
    painter.end();
    EXPECT_FALSE(inked(tight, 0, 792));
}

TEST(EnginePageBands, PagesAreNumberedAsTheirSectionsSay) {
    // Two pages of a first section, then one that starts again at 5 in roman numerals: its
    // first page shows "v", as if asked for number 5, and not "3".
    RichEditEngine e;
    QByteArray rtf = "{\\rtf1\\ansi{\\footer\\pard\\qc\\fs48 {\\field{\\*\\fldinst PAGE}{\\fldrslt "
                     "1}}\\par}";
    for (int i = 0; i < 80; ++i)
        rtf += "\\pard Body line\\par";
    rtf += "\\sect\\sectd\\pgnrestart\\pgnstarts5\\pgnlcrm{\\footer\\pard\\qc\\fs48 "
           "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}\\pard Next\\par}";
    streamRtf(e, rtf);
    const int32_t second = e.WM_GETTEXT().indexOf(u"Next"_qs);
    ASSERT_GT(second, 0);
    const auto drawn = [&](int32_t number) {
        QImage page = letterPage();
        QPainter painter(&page);
        DeviceContext dc(painter);
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = &dc;
        fr.rcPage = {0, 0, 12240, 15840};
        fr.rc = {1440, 1440, 12240 - 1440, 15840 - 1440};
        const RECT body = fr.rc;
        for (int32_t from = 0; from < second;) { // the pages before, as a print job formats them
            fr.rc = body;
            fr.chrg = {from, -1};
            from = e.EM_FORMATRANGE(false, &fr);
        }
        EXPECT_TRUE(e.DrawPageBands(&dc, fr.rcPage, body, second, number, number ? 3 : 0));
        painter.end();
        return page.copy(0, 720, 612, 72);
    };
    const QImage automatic = drawn(0);
    EXPECT_EQ(automatic, drawn(5));
    EXPECT_NE(automatic, drawn(3));
    e.EM_FORMATRANGE(false, nullptr);
}

TEST(EnginePageBands, PrintedPagesShowTheShapesAnchoredOnThem) {
    // A green box from the paper's corner on the second page; a box behind the text of the
    // first page, filled grey, over which the text is still drawn; edits forget the shapes.
    RichEditEngine e;
    QByteArray rtf = "{\\rtf1\\ansi\\pard {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright12240"
                     "\\shpbottom15840\\shpbxpage\\shpbypage\\shpfblwtxt1{\\sp{\\sn fLine}{\\sv 0}}"
                     "{\\sp{\\sn fillColor}{\\sv 12632256}}}}First\\par";
    for (int i = 0; i < 80; ++i)
        rtf += "\\pard Body line\\par";
    rtf += "\\pard {\\shp{\\*\\shpinst\\shpleft720\\shptop720\\shpright1440\\shpbottom1440"
           "\\shpbxpage\\shpbypage{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn fillColor}{\\sv 65280}}}}"
           "Last\\par}";
    streamRtf(e, rtf);
    ASSERT_TRUE(e.HasPageShapes());
    const int32_t last = e.WM_GETTEXT().indexOf(u"Last"_qs);
    const RECT paper = {0, 0, 12240, 15840};
    const RECT body = {1440, 1440, 12240 - 1440, 15840 - 1440};
    // Draws the page starting at `from` as the editor prints it; answers the next page's start.
    const auto print = [&](QImage& page, int32_t from) {
        page = letterPage();
        QPainter painter(&page);
        DeviceContext dc(painter);
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = &dc;
        fr.rcPage = fr.rc = body;
        fr.chrg = {from, -1};
        e.DrawPageShapes(&dc, paper, body, from, true);
        const int32_t next = e.EM_FORMATRANGE(true, &fr);
        e.DrawPageShapes(&dc, paper, body, from, false);
        return next;
    };
    QImage first, second;
    const int32_t next = print(first, 0);
    ASSERT_LT(next, last);
    ASSERT_GT(print(second, next), last);
    EXPECT_EQ(first.pixel(5, 5), qRgb(192, 192, 192)) << "the grey box, over the whole paper";
    bool dark = false;
    for (int y = 72; y < 90 && !dark; ++y)
        for (int x = 72; x < 200 && !dark; ++x)
            dark = qGray(first.pixel(x, y)) < 100;
    EXPECT_TRUE(dark) << "the first line's text, over the grey box";
    EXPECT_EQ(first.pixel(40, 40), qRgb(192, 192, 192)) << "no green box on the first page";
    EXPECT_EQ(second.pixel(40, 40), qRgb(0, 255, 0));
    EXPECT_EQ(second.pixel(5, 5), qRgb(255, 255, 255));
    e.EM_FORMATRANGE(false, nullptr);

    // Once the shapes' text is gone, so are they.
    e.EM_EXSETSEL({0, -1});
    e.EM_REPLACESEL(false, u"plain"_qs);
    EXPECT_FALSE(e.HasPageShapes());
}

TEST(EnginePageBands, PrintedPagesShowTheirFootnotesAtTheirFoot) {
    // A footnote mark in the first line: the page's note stands at the foot of the body area,
    // and the body gives it room, so the page holds fewer lines than without notes.
    const auto document = [](bool note) {
        QByteArray rtf = "{\\rtf1\\ansi\\pard First";
        if (note)
            rtf += "{\\super\\chftn}{\\footnote\\pard\\plain\\fs20{\\super\\chftn} The note's "
                   "text, long enough to take two lines of the foot of the page, so that the "
                   "page gives it the room of them and a separator above.\\par}";
        rtf += "\\par";
        for (int i = 0; i < 80; ++i)
            rtf += "\\pard Body line\\par";
        return rtf + "}";
    };
    const RECT body = {1440, 1440, 12240 - 1440, 15840 - 1440};
    const auto print = [&](RichEditEngine& e, QImage& page) {
        page = letterPage();
        QPainter painter(&page);
        DeviceContext dc(painter);
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = &dc;
        fr.rcPage = fr.rc = body;
        fr.chrg = {0, -1};
        const int32_t next = e.EM_FORMATRANGE(true, &fr);
        // Formatting the same page again (as a print job does before drawing) agrees.
        fr.rc = body;
        EXPECT_EQ(e.EM_FORMATRANGE(false, &fr), next);
        e.EM_FORMATRANGE(false, nullptr);
        return next;
    };
    RichEditEngine plain, noted;
    streamRtf(plain, document(false));
    streamRtf(noted, document(true));
    QImage a, b;
    const int32_t plainNext = print(plain, a);
    const int32_t notedNext = print(noted, b);
    const int32_t lineChars = int32_t(QStringLiteral("Body line\r").size());
    EXPECT_LE(notedNext - 1, plainNext - 2 * lineChars) << "two lines or more give way";
    // The separator: a rule from the left margin in the lower part of the page, above the
    // note's lines, which end at the body area's bottom (one inch up).
    const auto ruled = [](const QImage& page) {
        for (int y = 500; y < 792 - 72; ++y) {
            int run = 0;
            for (int x = 72; x < 180 && qGray(page.pixel(x, y)) < 160; ++x)
                ++run;
            if (run >= 100)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(ruled(b));
    EXPECT_FALSE(ruled(a)) << "no notes without a mark";
    EXPECT_TRUE(inked(b, 792 - 72 - 14, 792 - 72));
}
