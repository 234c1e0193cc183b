#include "printing/TPreviewPage.h"

#include "editor/TTovraCustomRichEdit.h"
#include "framework/TPrinter.h"

#include <QImage>
#include <QPainter>
#include <QScopeGuard>

#include <cmath>

namespace {

// The page's paper in device pixels of the printer, or a Letter page at 600 pixels per inch
// when there is no printer.
struct PrinterPage {
    double Width = 5100;
    double Height = 6600;
    double DpiX = 600;
    double DpiY = 600;
};

PrinterPage printerPage() {
    PrinterPage p;
    if (!PrinterAvailable())
        return p;
    TPrinter& printer = Printer();
    p.DpiX = std::max(1, printer.GetDeviceCaps(LOGPIXELSX));
    p.DpiY = std::max(1, printer.GetDeviceCaps(LOGPIXELSY));
    p.Width = std::max(1, printer.GetDeviceCaps(PHYSICALWIDTH));
    p.Height = std::max(1, printer.GetDeviceCaps(PHYSICALHEIGHT));
    return p;
}

} // namespace

QSizeF TPreviewPage::PagePixels(const QWidget* canvas) {
    // The quotient of the two resolutions is kept exact, so that the sheet has the paper's true
    // proportions at any printer resolution (a printer coarser than the screen included).
    const PrinterPage p = printerPage();
    return {p.Width * canvas->logicalDpiX() / p.DpiX, p.Height * canvas->logicalDpiY() / p.DpiY};
}

TPreviewPage::TPreviewPage(QWidget* aOwner, TTovraCustomRichEdit* editor, int32_t aStartChar)
    : QWidget(aOwner), FRichEdit(editor), FStartChar(aStartChar), FLastChar(aStartChar) {
    setObjectName(QStringLiteral("PreviewPage"));
    resizeToScale();
    // Where the next page starts: the page formatted, not drawn.
    QImage scratch(8, 8, QImage::Format_RGB32);
    QPainter painter(&scratch);
    FRichEdit->Preview(painter, false, FLastChar);
}

void TPreviewPage::SetPageScale(double value) {
    if (value == FPageScale)
        return;
    FPageScale = value;
    resizeToScale();
}

void TPreviewPage::resizeToScale() {
    const QSizeF page = PagePixels(this);
    resize(int(page.width() * FPageScale) + 7, int(page.height() * FPageScale) + 7);
}

void TPreviewPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int W = width(), H = height();
    QRect r(0, 0, W - 5, H - 5);
    p.fillRect(r, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);

    FLastChar = FStartChar;
    {
        // The page at its printed size, scaled onto the sheet.
        p.save();
        const auto restore = qScopeGuard([&] { p.restore(); });
        p.setClipRect(r);
        p.translate(r.topLeft());
        p.scale(FPageScale, FPageScale);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The editor draws from the printer's printable area, which starts its unprintable edge
        // into the paper.
        if (PrinterAvailable()) {
            const PrinterPage paper = printerPage();
            p.save();
            p.translate(Printer().GetDeviceCaps(PHYSICALOFFSETX) * logicalDpiX() / paper.DpiX,
                        Printer().GetDeviceCaps(PHYSICALOFFSETY) * logicalDpiY() / paper.DpiY);
            FRichEdit->Preview(p, true, FLastChar);
            p.restore();
        } else {
            FRichEdit->Preview(p, true, FLastChar);
        }
        // The margins, dashed, from the paper's edges.
        const TTovraUnits unit = FRichEdit->Measurement();
        FRichEdit->SetMeasurement(unPoints);
        const TTovraRichPageMargins& m = FRichEdit->PageMargins();
        const double toPixels = logicalDpiX() / 72.0;
        const QSizeF page = PagePixels(this);
        QPen dashed(QColor(128, 128, 128), 0, Qt::DashLine);
        p.setPen(dashed);
        const double left = m.Left() * toPixels, right = page.width() - m.Right() * toPixels;
        const double top = m.Top() * toPixels, bottom = page.height() - m.Bottom() * toPixels;
        p.drawLine(QPointF(left, 0), QPointF(left, page.height()));
        p.drawLine(QPointF(right, 0), QPointF(right, page.height()));
        p.drawLine(QPointF(0, top), QPointF(page.width(), top));
        p.drawLine(QPointF(0, bottom), QPointF(page.width(), bottom));
        FRichEdit->SetMeasurement(unit);
    }
    // The shadow.
    p.fillRect(QRect(W - 5, 5, 5, H - 5), Qt::black);
    p.fillRect(QRect(W - 5, 0, 5, 5), QColor(128, 128, 128));
    p.fillRect(QRect(5, H - 5, W - 5, 5), Qt::black);
    p.fillRect(QRect(0, H - 5, 5, 5), QColor(128, 128, 128));
}
