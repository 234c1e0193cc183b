/*
 * Prints the editor's document to PDF through the application printer and compares the result with
 * the editor's own line layout. The fixture places the editor in a shown window, selects the PDF
 * printer by name, and sets Letter paper with no page-layout margins. It also sets a 12-point font
 * and fixes the screen metrics at 96 dpi. usePrinterLayout then switches to printer-support mode
 * with equal margins in points. The PDF output is read back with the pdftotext and pdfinfo tools.
 * The tests cover line breaks and preview paging, the column width, empty and impossible layouts,
 * progress and cancelling, bitmap rendering, and a real print queue.
 */
#include "editor/TTovraRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/ScreenMetrics.h"
#include "framework/TPrinter.h"
#include "framework/TovraException.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Paragraphs long enough to wrap, without ligatures a PDF text extractor would turn into other
// characters.
QString longText() {
    // Forty numbered paragraphs, so the text runs over more than one page.
    QStringList paragraphs;
    for (int i = 0; i < 40; ++i)
        paragraphs << QStringLiteral("Paragraph %1 holds words of varying length so that the "
                                     "lines break at places the layout decides, and every "
                                     "paragraph wraps over more than one line of the page.")
                          .arg(i + 1);
    // Joined with carriage returns, which the editor takes as paragraph marks.
    return paragraphs.join(u'\r');
}

// The text of the PDF's pages, one list of lines a page.
QList<QStringList> pdfPages(const QString& pdf) {
    QProcess p;
    // The "-" argument sends the text to standard output. Pages are split on form feeds, and blank
    // lines and empty pages are dropped, so only lines with text are compared.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Waits at most 30 seconds for the tool to finish.
    p.waitForFinished(30000);
    QList<QStringList> pages;
    for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split(u'\f')) {
        QStringList lines;
        for (const QString& line : page.split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new TTovraRichEdit(&window);
        layout->addWidget(edit);
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
        TPrinter& printer = Printer();
        // indexOf gives -1 when no printer has the PDF printer's name, and -1 is the index that
        // selects no printer.
        printer.SetPrinterIndex(int(printer.Printers().indexOf(TPrinter::PdfPrinterName())));
        // The page layout has zero margins, so only the editor's own margins place the text on the
        // page.
        QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
        printer.SetPageLayout(letter);
        pdf = dir.filePath(u"out.pdf"_qs);
        printer.SetOutputFileName(pdf);
        QFont font(u"Liberation Serif"_qs);
        font.setPointSize(12);
        edit->SetFont(font);
    }
    void usePrinterLayout(double marginPoints) {
        // In printer-support mode the screen column takes the printer page width, so the lines on
        // screen break where the printed ones do.
        edit->SetMode(edModePrinterSupport);
        TTovraRichPageMargins m;
        m.SetUnits(unPoints);
        m.SetLeft(marginPoints);
        m.SetTop(marginPoints);
        m.SetRight(marginPoints);
        m.SetBottom(marginPoints);
        edit->SetPageMargins(m);
    }
    // The editor's display lines, trimmed, without empty ones.
    QStringList screenLines() {
        richedit::RichEditEngine& e = *edit->Engine();
        QStringList lines;
        // EM_LINELENGTH takes a character position, so the line's start index is passed to it.
        for (int32_t i = 0; i < e.EM_GETLINECOUNT(); ++i) {
            const int32_t start = e.EM_LINEINDEX(i);
            const QString line = edit->GetTextRange(start, start + e.EM_LINELENGTH(start));
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        return lines;
    }

    QTemporaryDir dir;
    QString pdf;
    QWidget window;
    TTovraRichEdit* edit = nullptr;
    // Fixes the screen metrics at 96 dpi for the whole test, which the pixel figures below depend
    // on.
    ScopedScreenMetricsHook dpi{96};
};

} // namespace

TEST_F(PrintTest, ThePrintedLinesAreTheLinesOnScreen) {
    usePrinterLayout(72);
    edit->SetText(longText());
    edit->Print(u"Lines"_qs);
    const QList<QStringList> pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2) << "the text runs over more than one page";
    QStringList printed;
    for (const QStringList& page : pages)
        printed << page;
    // The pages are joined, so the comparison checks where lines break and not where pages end.
    EXPECT_EQ(printed, screenLines());

    // The preview chains the same pages, in points, and ends with -1.
    QImage canvas(850, 1100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    int32_t next = 0;
    int previewPages = 0;
    QRect first;
    // Preview moves next to the first character of the next page and sets it to -1 after the last
    // page; the 100-page cap stops a loop that never reaches -1.
    while (next != -1 && previewPages < 100) {
        const QRect used = edit->Preview(painter, false, next);
        if (previewPages++ == 0)
            first = used;
    }
    EXPECT_EQ(previewPages, pages.size());
    // One inch is 72 points, and Letter is 792 points high, so the first page's text must end
    // above the bottom margin.
    EXPECT_EQ(first.left(), 72) << "one inch in, in points";
    EXPECT_EQ(first.top(), 72);
    EXPECT_LE(first.bottom(), 792 - 72);
}

TEST_F(PrintTest, TheScreenColumnFollowsTheModeAndTheMargins) {
    edit->SetMeasurement(unMillimeters);
    TTovraRichPageMargins m;
    m.SetUnits(unMillimeters);
    m.SetLeft(10);
    m.SetRight(10);
    edit->SetPageMargins(m);
    const int client = edit->EngineWindow()->viewport()->width();
    richedit::RECT r = edit->GetEditRect();
    // The left edge lies one pixel further in than the 38-pixel margin.
    EXPECT_EQ(r.left, 1 + 38) << "10 mm at 96 dpi rounds to 38 pixels";
    EXPECT_EQ(r.right, client - 38);

    // Printer support on Letter paper with one-inch margins: 6.5 inches, at any window width.
    edit->SetMeasurement(unPoints);
    usePrinterLayout(72);
    // Letter is 8.5 inches wide; less two one-inch margins that leaves 6.5 inches, and 6.5 × 96 =
    // 624 pixels.
    EXPECT_EQ(edit->PrinterPageWidth(), 624);
    r = edit->GetEditRect();
    EXPECT_EQ(r.right - r.left, 624);
    window.resize(500, 700);
    QApplication::processEvents();
    // The column keeps its 624-pixel width after the window shrinks to 500 pixels.
    EXPECT_EQ(edit->GetEditRect().right - edit->GetEditRect().left, 624);

    // No printer selected: the column is 672 pixels.
    Printer().SetPrinterIndex(-1);
    edit->SetMode(edModeAppOnly);
    edit->SetMode(edModePrinterSupport);
    EXPECT_EQ(edit->PrinterPageWidth(), 672);
}

TEST_F(PrintTest, AnEmptyDocumentIsOneBlankPageAndAFullPageEndsTheJob) {
    usePrinterLayout(72);
    edit->SetText(QString());
    // An empty document still produces a PDF, which pdfinfo must report as exactly one page.
    edit->Print(QString());
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    info.start(u"pdfinfo"_qs, {pdf});
    info.waitForFinished(30000);
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(u"Pages:\\s+1\\n"_qs)));

    // Margins that leave no room end with an error instead of pages for ever.
    usePrinterLayout(310);
    edit->SetText(longText());
    QFile::remove(pdf);
    // The error must also leave the printer out of its printing state.
    EXPECT_THROW(edit->Print(QString()), EPrinterError);
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(PrintTest, ProgressIsToldPageByPageAndCancelDropsTheJob) {
    usePrinterLayout(72);
    edit->SetText(longText());
    QList<int32_t> told;
    edit->SetOnPrintProgress([&](QObject*, int32_t page, bool& cancel) {
        told << page;
        // Asks to cancel when page 2 is reported; the -1 that follows marks the end of the job.
        cancel = page == 2;
    });
    edit->Print(QString());
    EXPECT_EQ(told, (QList<int32_t>{1, 2, -1})) << "cancelled after the second page";
    EXPECT_TRUE(Printer().Aborted());
    EXPECT_FALSE(Printer().Printing());

    told.clear();
    edit->SetOnPrintProgress([&](QObject*, int32_t page, bool&) { told << page; });
    edit->Print(QString());
    ASSERT_GE(told.size(), 3);
    EXPECT_EQ(told.last(), -1);
    // If n pages are reported before the -1, the last page number must be n. For example, with {1,
    // 2, 3, -1} the size is 4 and told[2] is 3.
    EXPECT_EQ(told[told.size() - 2], told.size() - 1) << "pages counted from 1";
    EXPECT_FALSE(Printer().Aborted());
}

TEST_F(PrintTest, RenderFitsTheBitmapToTheText) {
    edit->SetText(u"Short text."_qs);
    QImage bmp(10, 10, QImage::Format_RGB32);
    int32_t last = 0;
    // When the first two sizes are too small (4 by 100), the bitmap comes back null and last is
    // still -1.
    edit->Render(bmp, 4, 100, 500, 500, 0, 0, last, stSystem);
    EXPECT_EQ(last, -1);
    EXPECT_TRUE(bmp.isNull()) << "too little room: the bitmap is emptied";
    last = 0;
    edit->Render(bmp, 400, 300, 500, 500, 0, 0, last, stInactive);
    EXPECT_EQ(last, -1) << "all of it fits";
    EXPECT_GT(bmp.width(), 20);
    EXPECT_LT(bmp.height(), 100) << "one line high";
    // Looks for any pixel darker than mid-grey, which shows that text was drawn.
    bool inked = false;
    for (int y = 0; y < bmp.height() && !inked; ++y)
        for (int x = 0; x < bmp.width() && !inked; ++x)
            inked = qGray(bmp.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

// A real print server: the job goes through CUPS to a CUPS-PDF queue named QuillexPDF, which
// writes it as a PDF into ~/PDF. Without such a queue the test says so and is skipped.
TEST_F(PrintTest, AJobThroughCupsComesOutWithTheScreensLines) {
    if (!Printer().Printers().contains(u"QuillexPDF"_qs))
        GTEST_SKIP() << "no CUPS-PDF queue \"QuillexPDF\" on this machine (scripts/test adds one)";
    // The listing taken before printing separates the new PDF from files already in the folder.
    const QDir out(QDir::home().filePath(u"PDF"_qs));
    const QStringList before = out.entryList({u"*.pdf"_qs}, QDir::Files);
    Printer().SetPrinterIndex(int(Printer().Printers().indexOf(u"QuillexPDF"_qs)));
    Printer().SetPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    usePrinterLayout(72);
    edit->SetText(longText());
    // The process id in the title ties the output file name to this run, and the file is matched
    // by that title.
    const QString title = u"quillex-cups-%1"_qs.arg(QCoreApplication::applicationPid());
    edit->Print(title);

    QString job;
    QElapsedTimer waited;
    waited.start();
    // Polls every 250 ms for up to a minute, because the queue writes the file some time after
    // Print returns.
    while (job.isEmpty() && waited.elapsed() < 60000) {
        for (const QString& name : out.entryList({u"*.pdf"_qs}, QDir::Files))
            if (!before.contains(name) && name.contains(title))
                job = out.filePath(name);
        if (job.isEmpty())
            QTest::qWait(250);
    }
    ASSERT_FALSE(job.isEmpty()) << "CUPS-PDF wrote no file within a minute";
    QTest::qWait(500); // the file is complete once CUPS-PDF has closed it
    // CUPS-PDF runs the job through Ghostscript, which keeps the glyphs but not always their
    // characters: compare the number of words on each line, which fixes where every line breaks.
    auto shape = [](const QStringList& lines) {
        QStringList shapes;
        for (const QString& line : lines) {
            // For example, a line reading 'Paragraph 1 holds words' becomes '4'.
            shapes << QString::number(line.split(u' ', Qt::SkipEmptyParts).size());
        }
        return shapes;
    };
    QStringList printed;
    for (const QStringList& page : pdfPages(job))
        printed << page;
    EXPECT_EQ(shape(printed), shape(screenLines()));
    // Removes the output so the folder does not keep growing with each run.
    QFile::remove(job);
}
