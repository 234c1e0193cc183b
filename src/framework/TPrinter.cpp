/*
 * Wraps one high-resolution QPrinter whose settings follow the selected printer name. The names
 * come from Qt's printer info, or from a test hook, with the PDF printer appended, and every
 * selection goes through applyPrinter, which switches the device between native and PDF output. A
 * job lasts exactly as long as FPainter exists: BeginDoc creates it on the device, NewPage and
 * EndDoc require it, and Abort or the destructor end it. Printer() creates the application-wide
 * instance on first use and a Qt post routine deletes it. PrinterAvailable answers from the hook,
 * or from the print server with a one-second cache.
 */
#include "framework/TPrinter.h"

#include "framework/TovraException.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace {

TPrinterListHook& listHook() {
    static TPrinterListHook hook;
    return hook;
}

QStringList installedPrinters() {
    // A set hook replaces the whole desktop list, default included; Printers() still appends the
    // PDF printer after it.
    if (listHook())
        return listHook()();
    QStringList names;
    // The default goes first and is skipped in the full list so it does not appear twice; with no
    // default, Qt's order stands.
    const QString preferred = QPrinterInfo::defaultPrinterName();
    if (!preferred.isEmpty())
        names << preferred;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        if (name != preferred)
            names << name;
    return names;
}

} // namespace

TPrinterListHook SetPrinterListHook(TPrinterListHook hook) {
    // std::exchange stores the new hook and answers the old one, so a test can put it back
    // afterwards.
    return std::exchange(listHook(), std::move(hook));
}

QString TPrinter::PdfPrinterName() {
    return QStringLiteral("Print to File (PDF)");
}

TPrinter::TPrinter() : FDevice(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    const QStringList names = installedPrinters();
    // With no installed printer the PDF printer starts as current; otherwise the first name, which
    // is the default when there is one.
    FName = names.isEmpty() ? PdfPrinterName() : names.first();
    applyPrinter();
}

TPrinter::~TPrinter() {
    if (FPainter)
        Abort();
}

QStringList TPrinter::Printers() const {
    // The PDF printer comes last, so with printers A and B its index is 2.
    return installedPrinters() << PdfPrinterName();
}

int TPrinter::PrinterIndex() const {
    // The list is asked anew on each call; a name that has left it gives -1 from indexOf.
    return FName.isEmpty() ? -1 : int(Printers().indexOf(FName));
}

void TPrinter::SetPrinterIndex(int value) {
    const QStringList names = Printers();
    // An index out of range, -1 included, clears the selection: with A, B and PDF, index 2 selects
    // PDF and index 3 leaves no printer, which BeginDoc then refuses.
    FName = value >= 0 && value < names.size() ? names[value] : QString();
    applyPrinter();
}

QString TPrinter::PrinterName() const {
    return FName;
}

bool TPrinter::IsPdfPrinter() const {
    return FName == PdfPrinterName();
}

void TPrinter::applyPrinter() {
    QPageLayout layout = FDevice->pageLayout();
    // An empty name also gets PDF output, so the device does not keep pointing at a former native
    // printer.
    if (IsPdfPrinter() || FName.isEmpty()) {
        FDevice->setOutputFormat(QPrinter::PdfFormat);
        // A file has no edge it cannot print on.
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF());
    } else {
        // A file name left from the PDF printer would send the job to that file.
        FDevice->setOutputFileName(QString());
        FDevice->setOutputFormat(QPrinter::NativeFormat);
        FDevice->setPrinterName(FName);
    }
    // The layout is read before the branch and written back after it, so paper and orientation
    // carry across the switch; only the PDF branch zeroes the margins.
    FDevice->setPageLayout(layout);
}

QString TPrinter::OutputFileName() const {
    return IsPdfPrinter() ? FDevice->outputFileName() : QString();
}

void TPrinter::SetOutputFileName(const QString& value) {
    if (IsPdfPrinter())
        FDevice->setOutputFileName(value);
}

QPageLayout TPrinter::PageLayout() const {
    return FDevice->pageLayout();
}

void TPrinter::SetPageLayout(const QPageLayout& layout) {
    FDevice->setPageLayout(layout);
}

void TPrinter::TakeFromDevice() {
    // PDF output maps to the PDF printer's name; otherwise the device's printer name becomes
    // current even when it is not in Printers(), and PrinterIndex then answers -1.
    if (FDevice->outputFormat() == QPrinter::PdfFormat)
        FName = PdfPrinterName();
    else
        FName = FDevice->printerName();
}

int TPrinter::GetDeviceCaps(TDeviceCap cap) const {
    const int dpi = FDevice->resolution();
    const QPageLayout layout = FDevice->pageLayout();
    // Both rectangles are in device pixels at the device's resolution, and the paint rectangle's
    // top-left is the unprintable edge: a paint rectangle starting 100 pixels in gives
    // PHYSICALOFFSETX 100.
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    switch (cap) {
    case HORZRES:
        return paint.width();
    case VERTRES:
        return paint.height();
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case PHYSICALWIDTH:
        return full.width();
    case PHYSICALHEIGHT:
        return full.height();
    case PHYSICALOFFSETX:
        return paint.left();
    case PHYSICALOFFSETY:
        return paint.top();
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return 0;
}

void TPrinter::BeginDoc() {
    if (FPainter)
        throw EPrinterError(QStringLiteral("Printing in progress"));
    if (FName.isEmpty())
        throw EPrinterError(QStringLiteral("There is no default printer currently selected"));
    // A PDF job without a file name writes to the documents folder under the title, or "document"
    // when untitled: title Report gives Report.pdf there.
    if (IsPdfPrinter() && FDevice->outputFileName().isEmpty())
        FDevice->setOutputFileName(
            QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .filePath((FTitle.isEmpty() ? QStringLiteral("document") : FTitle) +
                          QStringLiteral(".pdf")));
    FDevice->setDocName(FTitle);
    FAborted = false;
    auto painter = std::make_unique<QPainter>();
    // The painter is kept only after begin succeeds, so a refused job leaves Printing() false and
    // BeginDoc can be called again.
    if (!painter->begin(FDevice.get()))
        throw EPrinterError(QStringLiteral("The printer \"%1\" refused the job.").arg(FName));
    FPainter = std::move(painter);
}

void TPrinter::NewPage() {
    if (!FPainter)
        throw EPrinterError(QStringLiteral("Printer is not currently printing"));
    if (!FDevice->newPage())
        throw EPrinterError(
            QStringLiteral("The printer \"%1\" could not start a page.").arg(FName));
}

void TPrinter::EndDoc() {
    if (!FPainter)
        throw EPrinterError(QStringLiteral("Printer is not currently printing"));
    // The painter is dropped even when ending fails, so the job is over before the error is
    // thrown.
    const bool ok = FPainter->end();
    FPainter.reset();
    if (!ok || FDevice->printerState() == QPrinter::Error)
        throw EPrinterError(
            QStringLiteral("The printer \"%1\" could not finish the job.").arg(FName));
}

void TPrinter::Abort() {
    if (!FPainter)
        return;
    FDevice->abort();
    FPainter->end();
    FPainter.reset();
    // Unlike EndDoc, no error is raised; Aborted() stays true until the next BeginDoc resets it.
    FAborted = true;
}

namespace {
TPrinter*& thePrinter() {
    static TPrinter* printer = nullptr;
    return printer;
}
} // namespace

TPrinter& Printer() {
    if (!thePrinter()) {
        thePrinter() = new TPrinter; // freed with the application, before Qt's plug-ins go
        // The routine runs when the QCoreApplication is destroyed and clears the pointer, so a
        // later Printer() call builds a new printer.
        qAddPostRoutine([] {
            delete thePrinter();
            thePrinter() = nullptr;
        });
    }
    return *thePrinter();
}

bool PrinterAvailable() {
    // Any exception, for example from building the printer, answers false instead of leaving the
    // function.
    try {
        TPrinter& p = Printer();
        const QString name = p.PrinterName();
        if (name.isEmpty())
            return false;
        if (p.IsPdfPrinter())
            return true;
        if (listHook())
            return listHook()().contains(name);
        // Page loops ask for every page, and each question is a round trip to the print
        // server: its answer for a printer is taken again only after a second.
        struct Answer {
            QString name;
            bool available = false;
            QElapsedTimer age;
        };
        static Answer last;
        // The cached answer is reused only for the same name within 1000 ms; two checks 400 ms
        // apart for one printer cost one query, while a new name or an unstarted timer asks the
        // server.
        if (last.name != name || !last.age.isValid() || last.age.hasExpired(1000)) {
            last.name = name;
            last.available = !QPrinterInfo::printerInfo(name).isNull();
            last.age.start();
        }
        return last.available;
    } catch (...) {
        return false;
    }
}
