#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// Device capabilities a printer answers (the values name them as the platform numbers them).
enum TDeviceCap : int {
    HORZRES = 8,           // printable width, device pixels
    VERTRES = 10,          // printable height, device pixels
    LOGPIXELSX = 88,       // pixels per inch across
    LOGPIXELSY = 90,       // pixels per inch down
    PHYSICALWIDTH = 110,   // paper width, device pixels
    PHYSICALHEIGHT = 111,  // paper height, device pixels
    PHYSICALOFFSETX = 112, // unprintable left edge, device pixels
    PHYSICALOFFSETY = 113, // unprintable top edge, device pixels
};

// The program's printer: the desktop's printers (CUPS, through Qt print support) and "Print to
// File (PDF)", which is always there. One of them is the current printer; the page layout
// (paper, orientation, margins the printer cannot print on) belongs to it. A print job runs from
// BeginDoc to EndDoc on Canvas, page after page.
class TPrinter {
public:
    // The name of the printer that writes a PDF file.
    static QString PdfPrinterName();

    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The installed printers, the desktop's default first, then the PDF printer last.
    QStringList Printers() const;
    // The current printer's index in Printers(), or -1 when none is selected.
    int PrinterIndex() const;
    void SetPrinterIndex(int value);
    QString PrinterName() const;
    bool IsPdfPrinter() const;
    // Where the PDF printer writes.
    QString OutputFileName() const;
    void SetOutputFileName(const QString& value);

    QString Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }
    QPageLayout PageLayout() const;
    void SetPageLayout(const QPageLayout& layout);

    // The current printer's capabilities; 0 for a capability it does not know.
    int GetDeviceCaps(TDeviceCap cap) const;
    int PageWidth() const { return GetDeviceCaps(HORZRES); }
    int PageHeight() const { return GetDeviceCaps(VERTRES); }

    // Starts a job titled Title; throws EPrinterError when the printer refuses it.
    void BeginDoc();
    void NewPage();
    // Ends the job and hands it to the printer; throws EPrinterError when that fails.
    void EndDoc();
    // Drops the job.
    void Abort();
    bool Printing() const { return FPainter != nullptr; }
    bool Aborted() const { return FAborted; }
    // The painter of the running job (none outside one), in device pixels of the printable area.
    QPainter* Canvas() const { return FPainter.get(); }
    // The Qt printer behind the current printer, for Qt's print dialog and device metrics.
    QPrinter& Device() const { return *FDevice; }
    // Takes the printer, page layout and copies the person chose in Qt's print dialog.
    void TakeFromDevice();

private:
    void applyPrinter();

    std::unique_ptr<QPrinter> FDevice;
    std::unique_ptr<QPainter> FPainter;
    QString FName; // empty: none selected
    QString FTitle;
    bool FAborted = false;
};

// The application's printer.
TPrinter& Printer();

// Whether printing can go anywhere: the printer list is not empty and the current printer is
// there to take a job (the PDF printer always is).
bool PrinterAvailable();

// Replaces the desktop's list of printers (for tests on a machine without a print server);
// an empty hook restores it. Answers the previous hook.
using TPrinterListHook = std::function<QStringList()>;
TPrinterListHook SetPrinterListHook(TPrinterListHook hook);
