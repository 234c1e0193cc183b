// Printing the document, rendering pages for the preview and page counts, and rendering text
// into bitmaps, all through the engine's range formatting.

#include "editor/TTovraCustomRichEdit.h"
#include "engine/surface/DeviceContext.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/TPrinter.h"
#include "framework/TovraException.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>

using richedit::DeviceContext;
using richedit::FORMATRANGE;
using richedit::RECT;

namespace {

// Converts a device length to twips (1440 per inch) at the given resolution, with zero passed
// straight through; for example, 600 pixels at 300 dpi give 2880 twips.
int32_t deviceToTwips(int32_t x, int32_t resolution) {
    return x == 0 ? 0 : MulDiv(x, 1440, resolution);
}

} // namespace

// Margins are read in points while printing, so a margin times 20 is twips. The restore guard
// drops the engine's page formatting and puts the measurement back on every exit, including a
// throw.
void TTovraCustomRichEdit::Print(const QString& Caption) {
    HandleNeeded();
    richedit::RichEditEngine& engine = *Engine();
    const TTovraUnits measurement = FMeasurement;
    const auto restore = qScopeGuard([&] {
        engine.EM_FORMATRANGE(false, nullptr);
        SetMeasurement(measurement);
    });
    SetMeasurement(unPoints);

    TPrinter& printer = Printer();
    printer.SetTitle(Caption.isEmpty() ? QFileInfo(FTitle).fileName() : Caption);
    printer.BeginDoc();
    // Guards unwind in reverse order. On an early return or a throw, the progress handler is told
    // -1 first, then the job is aborted, then the measurement is restored. After EndDoc the
    // dismissed abandon guard leaves the finished job alone.
    auto abandon = qScopeGuard([&] { printer.Abort(); });
    const auto ended = qScopeGuard([&] {
        bool ignored = false;
        if (FOnPrintProgress)
            FOnPrintProgress(this, -1, ignored);
    });
    DeviceContext dc(*printer.Canvas());
    // A device that reports no resolution would divide by zero below, so at least 1 is used.
    const int32_t lx = std::max(1, printer.GetDeviceCaps(LOGPIXELSX));
    const int32_t ly = std::max(1, printer.GetDeviceCaps(LOGPIXELSY));
    const int32_t W = printer.PageWidth();
    const int32_t H = printer.PageHeight();
    // The margins count from the paper's edges; the device's origin is where it starts to print.
    const int32_t offsetX = deviceToTwips(printer.GetDeviceCaps(PHYSICALOFFSETX), lx);
    const int32_t offsetY = deviceToTwips(printer.GetDeviceCaps(PHYSICALOFFSETY), ly);
    // This is the unprintable strip on the far side: the paper width minus the printable width
    // minus the near strip. For example, 5100 − 4800 − 150 pixels leaves 150 pixels, which is 360
    // twips at 600 dpi.
    const int32_t farX = deviceToTwips(
        printer.GetDeviceCaps(PHYSICALWIDTH) - W - printer.GetDeviceCaps(PHYSICALOFFSETX), lx);
    const int32_t farY = deviceToTwips(
        printer.GetDeviceCaps(PHYSICALHEIGHT) - H - printer.GetDeviceCaps(PHYSICALOFFSETY), ly);

    FORMATRANGE range;
    range.hdc = &dc;
    range.hdcTarget = &dc;
    const TTovraRichPageMargins& m = *FPageMargins;
    const TTovraRichPageMargins& pr = *FPageRect;
    // This is true only when the page rectangle is empty both across and down.
    const bool noPageRect = !(pr.Top() < pr.Bottom()) && !(pr.Left() < pr.Right());
    if (noPageRect && m.Left() == 0 && m.Top() == 0 && m.Right() == 0 && m.Bottom() == 0) {
        // With no page rectangle and no margins, the text fills the printable area from its
        // origin; for example, 4800 pixels at 600 dpi give 11520 twips.
        range.rc = {0, 0, MulDiv(W, 1440, lx), MulDiv(H, 1440, ly)};
    } else {
        // A right or bottom of zero stands for the printable page. The page rectangle is scaled
        // like W, in device pixels, while margins are points times 20.
        const double x = pr.Right() == 0 ? W : pr.Right();
        const double y = pr.Bottom() == 0 ? H : pr.Bottom();
        // The near strip is subtracted and the result is clamped at zero. For example, a 72-point
        // margin (1440) minus a 360-twip strip gives a left edge of 1080.
        range.rc.left = std::max(0, RoundHalfEven(pr.Left() * 1440 / lx) +
                                        RoundHalfEven(m.Left() * 20) - offsetX);
        range.rc.top = std::max(0, RoundHalfEven(pr.Top() * 1440 / ly) +
                                       RoundHalfEven(m.Top() * 20) - offsetY);
        // The right margin counts from the paper's edge, so the far strip is added back. For
        // example, 11520 − 1440 + 360 gives 10440.
        range.rc.right = RoundHalfEven(x * 1440 / lx) - RoundHalfEven(m.Right() * 20) + farX;
        range.rc.bottom = RoundHalfEven(y * 1440 / ly) - RoundHalfEven(m.Bottom() * 20) + farY;
    }
    range.rcPage = range.rc;
    // The format call writes the extent it used back into range.rc, so the full area is kept here
    // and restored before each page.
    const RECT area = range.rc;
    // Less than 20 twips (one point) of width or height is rejected before any page is sent.
    if (area.right - area.left < 20 || area.bottom - area.top < 20)
        throw EPrinterError(QStringLiteral("The margins leave no room on the page for the text."));

    int32_t p = 0;
    const int32_t n = GetTextLen();
    // A cpMax of -1 formats to the end of the text.
    range.chrg.cpMax = -1;
    // Drops any page formatting left from an earlier run, so layout starts fresh from character 0.
    engine.EM_FORMATRANGE(false, nullptr);
    // The document's headers and footers go on the paper around the text.
    const bool bands = engine.HasPageBands();
    // The whole sheet in twips, shifted so that the printable origin is (0,0); its near edges are
    // therefore negative.
    const RECT paper = {-offsetX, -offsetY,
                        deviceToTwips(printer.GetDeviceCaps(PHYSICALWIDTH), lx) - offsetX,
                        deviceToTwips(printer.GetDeviceCaps(PHYSICALHEIGHT), ly) - offsetY};
    // Shapes placed on the page go behind or over its text.
    const bool shapes = engine.HasPageShapes();
    // Each page draws the shapes behind the text, then the text from p, then the shapes over it,
    // then the bands. The progress handler then sees the page number. The format call returns the
    // first character of the next page.
    for (int32_t page = 1;; ++page) {
        range.rc = area;
        range.chrg.cpMin = p;
        if (shapes)
            engine.DrawPageShapes(&dc, paper, area, p, true);
        const int32_t next = engine.EM_FORMATRANGE(true, &range);
        if (shapes)
            engine.DrawPageShapes(&dc, paper, area, p, false);
        if (bands)
            engine.DrawPageBands(&dc, paper, area, p, 0, 0);
        if (FOnPrintProgress) {
            bool cancel = false;
            FOnPrintProgress(this, page, cancel);
            if (cancel)
                return; // the job is dropped on the way out
        }
        // The job ends when the next page would start at or past the text's end, or when the
        // engine reports -1.
        if (next >= n || next == -1)
            break;
        // A page that takes no text would come again for ever: the page is too small for the
        // next line (or picture).
        if (next <= p)
            throw EPrinterError(QStringLiteral(
                "The page is too small for a line of the text; printing was stopped."));
        p = next;
        // A new page is begun only once more text remains, so no blank sheet follows the last one.
        printer.NewPage();
    }
    printer.EndDoc();
    abandon.dismiss();
}

// Formats one page starting at LastChar, drawing it only when Render is set. A call without
// rendering still advances LastChar, which lets pages be counted. LastChar becomes -1 after the
// last page. The returned rectangle is in points.
QRect TTovraCustomRichEdit::Preview(QPainter& PrintTo, bool Render, int32_t& LastChar) {
    HandleNeeded();
    richedit::RichEditEngine& engine = *Engine();
    const TTovraUnits measurement = FMeasurement;
    const auto restore = qScopeGuard([&] { SetMeasurement(measurement); });
    SetMeasurement(unPoints);
    // The engine keeps its page formatting from one page to the next (and drops it by itself
    // when the text changes), so a preview walks a long document in one pass instead of
    // formatting it again from the start for every page.

    DeviceContext dc(PrintTo);
    // With no printer, this fixed page size is used at the painter's resolution, with no
    // unprintable strips.
    int32_t W = 4676, H = 6744;
    int32_t lx = std::max(1, dc.dpiX()), ly = std::max(1, dc.dpiY());
    int32_t offsetX = 0, offsetY = 0, farX = 0, farY = 0;
    if (PrinterAvailable()) {
        TPrinter& printer = Printer();
        W = printer.PageWidth();
        H = printer.PageHeight();
        lx = std::max(1, printer.GetDeviceCaps(LOGPIXELSX));
        ly = std::max(1, printer.GetDeviceCaps(LOGPIXELSY));
        // The offsets stay in device pixels here and are scaled to twips in the formulas below.
        offsetX = printer.GetDeviceCaps(PHYSICALOFFSETX);
        offsetY = printer.GetDeviceCaps(PHYSICALOFFSETY);
        farX = printer.GetDeviceCaps(PHYSICALWIDTH) - W - offsetX;
        farY = printer.GetDeviceCaps(PHYSICALHEIGHT) - H - offsetY;
    }
    FORMATRANGE range;
    range.hdc = &dc;
    range.hdcTarget = &dc;
    const TTovraRichPageMargins& m = *FPageMargins;
    const TTovraRichPageMargins& pr = *FPageRect;
    // Unlike Print, any non-zero coordinate of the page rectangle selects the margin formulas.
    const bool allZero = pr.Left() == 0 && pr.Top() == 0 && pr.Right() == 0 && pr.Bottom() == 0 &&
                         m.Left() == 0 && m.Top() == 0 && m.Right() == 0 && m.Bottom() == 0;
    // The page as the printer prints it: the margins count from the paper's edges, the origin
    // is the printable area's.
    if (allZero) {
        range.rcPage = {0, 0, MulDiv(W, 1440, lx), MulDiv(H, 1440, ly)};
    } else {
        // Here the page rectangle and the margins are both taken in points. For example, (0 + 72)
        // × 20 − 150 pixels × 1440 / 600 gives 1440 − 360 = 1080.
        range.rcPage.left =
            std::max(0, RoundHalfEven((pr.Left() + m.Left()) * 20 - offsetX * 1440.0 / lx));
        range.rcPage.top =
            std::max(0, RoundHalfEven((pr.Top() + m.Top()) * 20 - offsetY * 1440.0 / ly));
        // With no right edge set, the page runs to the paper's far edge (W plus the far strip,
        // from the printable origin) less the margin; otherwise the rectangle's own right less the
        // margin.
        range.rcPage.right = pr.Right() == 0
                                 ? RoundHalfEven((W + farX) * 1440.0 / lx - m.Right() * 20)
                                 : RoundHalfEven((pr.Right() - m.Right()) * 20);
        range.rcPage.bottom = pr.Bottom() == 0
                                  ? RoundHalfEven((H + farY) * 1440.0 / ly - m.Bottom() * 20)
                                  : RoundHalfEven((pr.Bottom() - m.Bottom()) * 20);
    }
    range.rc = range.rcPage;
    range.chrg.cpMax = -1;
    range.chrg.cpMin = LastChar;
    const RECT page = range.rcPage;
    const int32_t n = GetTextLen();
    // The starting character is kept because LastChar is overwritten by the format call; the
    // shapes and bands are placed by it.
    const int32_t first = LastChar;
    const RECT paper = {-MulDiv(offsetX, 1440, lx), -MulDiv(offsetY, 1440, ly),
                        MulDiv(W + farX, 1440, lx), MulDiv(H + farY, 1440, ly)};
    // Shapes placed on the page go behind or over its text.
    const bool shapes = Render && engine.HasPageShapes();
    if (shapes)
        engine.DrawPageShapes(&dc, paper, page, first, true);
    LastChar = engine.EM_FORMATRANGE(Render, &range);
    if (shapes)
        engine.DrawPageShapes(&dc, paper, page, first, false);
    // The document's headers and footers on the paper around the text.
    if (Render && engine.HasPageBands())
        engine.DrawPageBands(&dc, paper, page, first, 0, 0);
    // Reaching the text's length is reported as -1, the caller's sign that no page follows.
    if (LastChar >= n)
        LastChar = -1;
    engine.EM_DISPLAYBAND(page);
    // Twips divided by 20 give points, and subtracting 1 gives QRect's inclusive corner; for
    // example, a right of 10440 becomes 522 and then 521.
    return QRect(QPoint(range.rc.left / 20, range.rc.top / 20),
                 QPoint(range.rc.right / 20 - 1, range.rc.bottom / 20 - 1));
}

// Draws the text from LastChar into BMP at its present size, as one page the size of the bitmap.
// LastChar is set to where the next call continues, or -1 at the end.
void TTovraCustomRichEdit::Render(QImage& BMP, int32_t& LastChar) {
    HandleNeeded();
    richedit::RichEditEngine& engine = *Engine();
    // Cached formatting is dropped both before and after, so neither a stale layout nor this one
    // outlives the call.
    const auto release = qScopeGuard([&] { engine.EM_FORMATRANGE(false, nullptr); });
    engine.EM_FORMATRANGE(false, nullptr);
    QPainter painter(&BMP);
    DeviceContext dc(painter);
    const int32_t lx = std::max(1, dc.dpiX()), ly = std::max(1, dc.dpiY());
    FORMATRANGE range;
    range.hdc = &dc;
    range.hdcTarget = &dc;
    range.rcPage = {0, 0, deviceToTwips(BMP.width(), lx), deviceToTwips(BMP.height(), ly)};
    range.rc = range.rcPage;
    range.chrg = {LastChar, -1};
    const int32_t n = GetTextLen();
    LastChar = engine.EM_FORMATRANGE(true, &range);
    engine.EM_DISPLAYBAND(range.rc);
    if (LastChar >= n)
        LastChar = -1;
}

// Measures the text from LastChar, sizes BMP to fit within MaxWidth × MaxHeight, and draws it. The
// space a scrollbar would take is allowed for.
void TTovraCustomRichEdit::Render(QImage& BMP, int32_t Wd, int32_t Hg, int32_t MaxWidth,
                                  int32_t MaxHeight, int32_t VSB_Width, int32_t HSB_Height,
                                  int32_t& LastChar, TTovraSmoothingType Smoothing) {
    // An area smaller than 5 pixels yields a null image and ends the text.
    if (Wd < 5 || Hg < 5) {
        LastChar = -1;
        BMP = QImage();
        return;
    }
    HandleNeeded();
    richedit::RichEditEngine& engine = *Engine();
    const auto release = qScopeGuard([&] { engine.EM_FORMATRANGE(false, nullptr); });
    engine.EM_FORMATRANGE(false, nullptr);
    // The bitmap's own pixel format is kept, or a premultiplied ARGB format is used when there is
    // no bitmap.
    const QImage::Format format = BMP.isNull() ? QImage::Format_ARGB32_Premultiplied : BMP.format();
    // The resolution of the bitmap's canvas: that of an image of the same kind.
    const QImage probe(1, 1, format);
    const int32_t lx = std::max(1, probe.logicalDpiX()), ly = std::max(1, probe.logicalDpiY());
    FORMATRANGE range;
    // Without word wrap the page is made so wide that no line breaks.
    range.rcPage = {0, 0, FWordWrap ? deviceToTwips(Wd, lx) : 100000000,
                    deviceToTwips(MaxHeight, ly)};
    range.rc = range.rcPage;
    range.chrg = {LastChar, -1};
    // A measuring pass with no device: range.rc receives the used extent, and a result of 0 is
    // taken as nothing to draw.
    if (engine.EM_FORMATRANGE(false, &range) == 0) {
        LastChar = -1;
        BMP = QImage();
        return;
    }
    int32_t w = std::min(TwipsToDevice(range.rc.right, lx), MaxWidth);
    int32_t h = std::min(TwipsToDevice(range.rc.bottom, ly), MaxHeight);
    // Text wider than Wd brings a horizontal bar, which takes HSB_Height from Hg. Text that fits
    // across but is too tall brings a vertical bar, so it is formatted again at Wd − VSB_Width
    // (for example, 200 − 17 = 183) and its height measured again.
    if (VSB_Width > 0 || HSB_Height > 0) {
        if (w > Wd && HSB_Height > 0)
            Hg -= HSB_Height;
        if (w <= Wd && h > Hg && VSB_Width > 0) {
            w = Wd - VSB_Width;
            range.rcPage.right = deviceToTwips(w, lx);
            range.rc = range.rcPage;
            engine.EM_FORMATRANGE(false, &range);
            h = TwipsToDevice(range.rc.bottom, ly);
        }
    }
    // The bitmap is at least 1×1 and starts white.
    BMP = QImage(std::max(1, w), std::max(1, h), format);
    BMP.fill(Qt::white);
    QPainter painter(&BMP);
    // Smoothing forced on or off applies to this drawing only; the desktop's setting is never
    // touched.
    if (Smoothing != stSystem)
        painter.setRenderHint(QPainter::TextAntialiasing, Smoothing == stActive);
    DeviceContext dc(painter);
    range.hdc = &dc;
    range.hdcTarget = &dc;
    // The drawing page is exactly the bitmap's measured size.
    range.rcPage = {0, 0, deviceToTwips(w, lx), deviceToTwips(h, ly)};
    range.rc = range.rcPage;
    const int32_t n = GetTextLen();
    LastChar = engine.EM_FORMATRANGE(true, &range);
    engine.EM_DISPLAYBAND(range.rc);
    if (LastChar >= n)
        LastChar = -1;
}
