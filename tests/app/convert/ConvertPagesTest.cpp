/*
 * Checks the PDF, PNG-page and thumbnail output of the converter by running ConvertTool through
 * RunTool in a fresh test folder and reading the results back. PDFs are read as Latin-1 text:
 * PdfPages counts page objects, and PdfPageSize and PdfPageSizes pull sizes out of MediaBox
 * entries. Images are scanned for dark pixels, and FirstInk finds where the text begins. The cases
 * cover page counts, pixel sizes per resolution, paper and margins taken from the document or from
 * the command line, fallbacks when a page leaves no room, a run of the real program with no
 * display, thumbnails, and a document whose sections change paper.
 */
#include "app/convert/ConvertTool.h"

#include "app/convert/ConvertTestSupport.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using quillex::ConvertTool;
using quillex::testing::ConvertFolderTest;

using quillex::testing::RunTool;
using quillex::testing::TRunResult;

// Counts '/Type /Page' entries but not '/Type /Pages', the tree node that lists them. Latin-1
// keeps each byte of the file as one character, so binary streams cannot stop the scan.
int PdfPages(const QByteArray& pdf) {
    return int(QString::fromLatin1(pdf).count(
        QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
}

// A document of numbered lines, one paragraph each.
QByteArray Lines(int count) {
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "Line " + QByteArray::number(i) + " of a document that goes on for pages.\n";
    return text;
}

// The size of the first page in points, from its MediaBox.
QSizeF PdfPageSize(const QByteArray& pdf) {
    // Only a box with origin 0 0 matches. With no match the result is an empty 0 by 0 size, which
    // the callers' size checks then reject.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"))
            .match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// The leftmost column and the topmost row with ink on an image.
QPoint FirstInk(const QImage& image) {
    // Starts one past the last column and row, so an image with no dark pixel gives back its own
    // size and fails the callers' upper bounds. The two minimums are kept separately, so the point
    // need not be a single inked pixel.
    QPoint first(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                first.setX(std::min(first.x(), x));
                first.setY(std::min(first.y(), y));
            }
    return first;
}

class ConvertPagesTest : public ConvertFolderTest {};

TEST_F(ConvertPagesTest, WritesPdfWithAPageForEveryScreenfulOfText) {
    // An empty document still gives one page, and --to pdf wins over the .bin extension. Margins
    // of 2 inches leave less room, so that case allows a range of page counts rather than one
    // value.
    struct TCase {
        const char* Name;
        QByteArray Input;
        QStringList Options;
        const char* Output;
        int MinPages;
        int MaxPages;
    } cases[] = {
        {"by extension", "Hello", {}, "out.pdf", 1, 1},
        {"empty document", "", {}, "out.pdf", 1, 1},
        {"named with --to", "Hello", {"--to", "pdf"}, "out.bin", 1, 1},
        {"long document on Letter", Lines(200), {}, "long.pdf", 4, 4},
        {"long document on A4", Lines(200), {"--page", "a4"}, "long.pdf", 4, 4},
        {"wider margins make more pages", Lines(200), {"--margins", "2"}, "long.pdf", 5, 6},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // in.txt is rewritten for every case, and later cases replace out.pdf and long.pdf.
        const QString in = Write(QStringLiteral("in.txt"), c.Input);
        const QString out = PathOf(QString::fromLatin1(c.Output));
        QStringList arguments = c.Options;
        arguments << in << out;
        const TRunResult r = RunTool(arguments);
        ASSERT_EQ(r.Exit, ConvertTool::Success) << r.Err.toStdString();
        const QByteArray pdf = Read(out);
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << pdf.left(16).toStdString();
        const int pages = PdfPages(pdf);
        EXPECT_GE(pages, c.MinPages);
        EXPECT_LE(pages, c.MaxPages);
    }
}

TEST_F(ConvertPagesTest, DrawsEveryPageAsAnImageAtTheResolutionAsked) {
    // Pixel size is paper inches times dots per inch. Letter is 8.5 by 11 inches, giving 1275 by
    // 1650 at 150 dpi and 612 by 792 at 72; A4 is 8.27 by 11.69, giving 827 by 1169 at 100.
    struct TCase {
        const char* Name;
        QStringList Options;
        QSize Size;
    } cases[] = {
        {"Letter at the default 150 dpi", {}, {1275, 1650}},
        {"Letter at 72 dpi", {"--dpi", "72"}, {612, 792}},
        {"A4 at 100 dpi", {"--page", "a4", "--dpi", "100"}, {827, 1169}},
    };
    const QString in = Write(QStringLiteral("in.txt"), Lines(120));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The folder name carries the expected width, so each case writes into its own folder and
        // Entries lists only that case's pages.
        const QString folder = PathOf(QStringLiteral("pages-%1").arg(c.Size.width()));
        QStringList arguments = c.Options;
        arguments << QStringLiteral("--png") << folder << in;
        const TRunResult r = RunTool(arguments);
        ASSERT_EQ(r.Exit, ConvertTool::Success) << r.Err.toStdString();
        const QStringList files = Entries(QFileInfo(folder).fileName());
        // Lines(120) must need at least two pages. The files must be numbered from page-001 on,
        // with three digits and no gaps.
        ASSERT_GE(files.size(), 2);
        for (int i = 0; i < files.size(); ++i)
            EXPECT_EQ(files[i], QStringLiteral("page-%1.png").arg(i + 1, 3, 10, QChar(u'0')));
        QImage first(folder + u"/page-001.png"_qs);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.size(), c.Size);
        // Some ink inside the margins, none in the top margin.
        int inked = 0;
        int inMargin = 0;
        // Width divided by 9 is a little under an inch: 1275 / 9 = 141 pixels at 150 dpi, and 612
        // / 9 = 68 at 72.
        const int margin = c.Size.width() * 1 / 9; // an inch of 8.5 or 8.27
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                if (qGray(first.pixel(x, y)) < 128)
                    ++(y < margin - 2 ? inMargin : inked);
        EXPECT_GT(inked, 100);
        EXPECT_EQ(inMargin, 0);
    }
}

TEST_F(ConvertPagesTest, PdfAndImagesShowTheSamePages) {
    const QString in = Write(QStringLiteral("in.txt"), Lines(150));
    const QString pdf = PathOf(QStringLiteral("out.pdf"));
    const QString folder = PathOf(QStringLiteral("pages"));
    // One run writes both the PDF and the pages. 40 dpi keeps the images small, and only their
    // number is compared.
    const TRunResult r = RunTool(
        {QStringLiteral("--png"), folder, QStringLiteral("--dpi"), QStringLiteral("40"), in, pdf});
    ASSERT_EQ(r.Exit, ConvertTool::Success) << r.Err.toStdString();
    EXPECT_EQ(PdfPages(Read(pdf)), Entries(QStringLiteral("pages")).size());
}

// RTF gives sizes in twips, twenty to a point: \paperw11906 is 595.3 points, \paperh16838 is
// 841.9, and \landscape turns the page across. \margl1440 is 72 points, and \margt1134 is 56.7,
// which the table rounds to 57.
TEST_F(ConvertPagesTest, TakesThePageFromTheDocumentWhereTheCommandLineLeavesItOpen) {
    // Pages at 72 dpi, so that a pixel of the images is a point of the PDF. The text starts with
    // capitals, whose ink begins within a few points of the margins.
    const QByteArray body = "\\f0\\fs24 LLLL, a line that begins at the margins.\\par}";
    const QByteArray header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}";
    // A4 across (written upright, as some writers do), 1 inch at the sides, 2 cm above and below.
    const QByteArray a4Across = header +
                                "\\paperw11906\\paperh16838\\landscape\\margl1440\\margr1440"
                                "\\margt1134\\margb1134 " +
                                body;
    // The same, as its first section says it.
    const QByteArray a4AcrossSection = header +
                                       "\\paperw12240\\paperh15840\\sectd\\lndscpsxn\\pgwsxn16838"
                                       "\\pghsxn11906\\marglsxn1440\\margrsxn1440\\margtsxn1134"
                                       "\\margbsxn1134 " +
                                       body;
    // In the section case, \pgwsxn and \pghsxn give the same A4 page across and must win over the
    // Letter size in \paperw12240 \paperh15840.
    const QSizeF a4Landscape(841.9, 595.3);
    const QSizeF letter(612, 792);
    // The --page cases show that the page size given replaces the document's paper and its
    // orientation. Margins not given on the command line still come from the document, and 0.5 and
    // 0.75 inches are 36 and 54 points.
    struct TCase {
        const char* Name;
        QByteArray Rtf;
        QStringList Options;
        QSizeF Points;
        QPoint Margins; // left and top, points
    } cases[] = {
        {"the document's paper, orientation and margins", a4Across, {}, a4Landscape, {72, 57}},
        {"the first section's", a4AcrossSection, {}, a4Landscape, {72, 57}},
        {"--page sets the paper", a4Across, {"--page", "letter"}, letter, {72, 57}},
        {"--margins sets the margins", a4Across, {"--margins", "0.5"}, a4Landscape, {36, 36}},
        {"both set", a4Across, {"--page", "a4", "--margins", "0.75"}, {595.3, 841.9}, {54, 54}},
        {"a document that names no page", header + body, {}, letter, {72, 72}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString in = Write(QStringLiteral("in.rtf"), c.Rtf);
        const QString pdf = PathOf(QStringLiteral("out.pdf"));
        const QString folder = PathOf(QStringLiteral("pages"));
        // Clears the pages left by the previous case, so that page-001.png belongs to this case.
        QDir(folder).removeRecursively();
        QStringList arguments = c.Options;
        arguments << QStringLiteral("--png") << folder << QStringLiteral("--dpi")
                  << QStringLiteral("72") << in << pdf;
        const TRunResult r = RunTool(arguments);
        ASSERT_EQ(r.Exit, ConvertTool::Success) << r.Err.toStdString();
        // A page that fits adds no note.
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        const QSizeF points = PdfPageSize(Read(pdf));
        EXPECT_NEAR(points.width(), c.Points.width(), 0.5);
        EXPECT_NEAR(points.height(), c.Points.height(), 0.5);
        const QImage page(folder + u"/page-001.png"_qs);
        ASSERT_FALSE(page.isNull());
        // At 72 dpi a pixel is a point, so the image must match the PDF page to within one pixel.
        EXPECT_NEAR(page.width(), c.Points.width(), 1);
        EXPECT_NEAR(page.height(), c.Points.height(), 1);
        const QPoint ink = FirstInk(page);
        // Across, the ink may start from one point before the margin to three points after it;
        // down, up to six points after it.
        EXPECT_GE(ink.x(), c.Margins.x() - 1);
        EXPECT_LE(ink.x(), c.Margins.x() + 3);
        EXPECT_GE(ink.y(), c.Margins.y() - 1);
        EXPECT_LE(ink.y(), c.Margins.y() + 6);
    }
}

TEST_F(ConvertPagesTest, ADocumentPageWithoutRoomForTextFallsBackWithANote) {
    const QByteArray body = "\\f0\\fs24 Text.\\par}";
    const QByteArray header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}}";
    // \margl6000 plus \margr6000 is 12000 twips, which is wider than the 11906-twip paper, so the
    // paper stays and the margins become 1 inch. \paperw2000 is 100 points, less than the 144
    // points that two 1-inch margins take, so Letter replaces it. \paperw900000 is 45000 points
    // wide and also gives way to Letter.
    struct TCase {
        const char* Name;
        QByteArray Page;
        QStringList Options;
        QSizeF Points;
        const char* Note;
    } cases[] = {
        {"margins wider than the paper",
         "\\paperw11906\\paperh16838\\margl6000\\margr6000",
         {},
         {595.3, 841.9},
         "margins of 1 inch are used"},
        {"paper smaller than the margins given",
         "\\paperw2000\\paperh2000",
         {"--margins", "1"},
         {612, 792},
         "Letter is used"},
        {"paper larger than a PDF page",
         "\\paperw900000\\paperh16838",
         {},
         {612, 792},
         "Letter is used"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString in = Write(QStringLiteral("in.rtf"), header + c.Page + ' ' + body);
        const QString pdf = PathOf(QStringLiteral("out.pdf"));
        // Every case still succeeds, and the note on standard error is the only sign of the
        // fallback.
        const TRunResult r = RunTool(QStringList(c.Options) << in << pdf);
        ASSERT_EQ(r.Exit, ConvertTool::Success) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(QString::fromLatin1(c.Note))) << r.Err.toStdString();
        const QSizeF points = PdfPageSize(Read(pdf));
        EXPECT_NEAR(points.width(), c.Points.width(), 0.5);
        EXPECT_NEAR(points.height(), c.Points.height(), 0.5);
    }
}

// The program starts its own GUI application on the offscreen platform when there is no display.
TEST_F(ConvertPagesTest, TheProgramWritesPdfWithoutADisplay) {
    const QString in = Write(QStringLiteral("in.txt"), Lines(80));
    const QString pdf = PathOf(QStringLiteral("out.pdf"));
    QProcess process;
    // The child inherits the rest of the environment, but without these variables it must choose a
    // platform by itself.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILLEX_CONVERT_EXE),
                  {QStringLiteral("--page"), QStringLiteral("a4"), in, pdf});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray bytes = Read(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // 80 lines on A4 must run past one page.
    EXPECT_GE(PdfPages(bytes), 2);
}

} // namespace

// The first page as a small picture for file managers: the page's longer side is the size
// asked, on the document's own paper; any file name is tried as Rich Text Format.
TEST_F(ConvertPagesTest, DrawsTheFirstPageAsAThumbnail) {
    // The longer side is scaled to Size, and the shorter side follows the paper's ratio, rounded.
    // 128 × 8.5 / 11 = 98.9 gives 99, and 256 × 11906 / 16838 = 181.0 gives 181. 64 × 8.5 / 11 =
    // 49.5 gives 49, which shows that a bare RTF file is laid out on Letter.
    struct TCase {
        const char* Name;
        const char* File;
        QByteArray Content;
        int Size;
        QSize Expected;
    } cases[] = {
        {"Letter, upright", "letter.rtf", "{\\rtf1 " + Lines(80) + "}", 128, {99, 128}},
        {"A4 landscape",
         "wide.rtf",
         "{\\rtf1\\paperw16838\\paperh11906 Wide\\par}",
         256,
         {256, 181}},
        {"a name without extension", "document", "{\\rtf1 Text}", 64, {49, 64}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString in = Write(QString::fromLatin1(c.File), c.Content);
        const QString out = PathOf(QStringLiteral("thumb.png"));
        const TRunResult r = RunTool({"--thumbnail", QString::number(c.Size), in, out});
        ASSERT_EQ(r.Exit, ConvertTool::Success) << r.Err.toStdString();
        const QImage image(out);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.Expected);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 250;
        EXPECT_GT(inked, 0) << "the text shows";
    }
    const QString in = Write(QStringLiteral("in.rtf"), "{\\rtf1 x}");
    // A size of 4 is refused, a thumbnail needs an output file, and --thumbnail cannot be combined
    // with --stats. Each of these must give a usage error.
    for (const QStringList& wrong :
         {QStringList{"--thumbnail", "4", in, PathOf(u"a.png"_qs)},
          QStringList{"--thumbnail", "64", in},
          QStringList{"--thumbnail", "64", "--stats", in, PathOf(u"a.png"_qs)}})
        EXPECT_EQ(RunTool(wrong).Exit, ConvertTool::UsageError) << wrong.join(u' ').toStdString();
}

namespace {

// The size of every page in points, from their MediaBoxes in the order of the file.
std::vector<QSizeF> PdfPageSizes(const QByteArray& pdf) {
    std::vector<QSizeF> sizes;
    // Uses the same pattern as PdfPageSize, applied to every match in the order the boxes occur in
    // the file.
    const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"));
    for (const QRegularExpressionMatch& m : box.globalMatch(QString::fromLatin1(pdf)))
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    return sizes;
}

} // namespace

TEST_F(ConvertPagesTest, EachSectionGoesOnItsOwnPaperWithItsHeadersAndFooters) {
    // A portrait section, a landscape one with narrower margins and its own footer, and a
    // portrait one again that starts on an odd page.
    const QString in =
        QStringLiteral(QUILLEX_SOURCE_DIR "/tests/engine/layout/documents/landscape-section.rtf");
    // The input document comes from the layout tests in the source tree.
    const QString pdf = PathOf(QStringLiteral("out.pdf"));
    const QString folder = PathOf(QStringLiteral("pages"));
    const TRunResult r = RunTool(
        {QStringLiteral("--png"), folder, QStringLiteral("--dpi"), QStringLiteral("72"), in, pdf});
    ASSERT_EQ(r.Exit, ConvertTool::Success) << r.Err.toStdString();
    const std::vector<QSizeF> sizes = PdfPageSizes(Read(pdf));
    // Three sections on three pages: Letter upright, then across, then upright.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[0].toSize(), QSize(612, 792));
    EXPECT_EQ(sizes[1].toSize(), QSize(792, 612));
    EXPECT_EQ(sizes[2].toSize(), QSize(612, 792));
    ASSERT_EQ(Entries(QStringLiteral("pages")).size(), 3);
    const QImage wide(folder + u"/page-002.png"_qs);
    ASSERT_FALSE(wide.isNull());
    EXPECT_EQ(wide.size(), QSize(792, 612));
    // The landscape section's margins are three quarters of an inch.
    const QPoint ink = FirstInk(wide);
    // Three quarters of an inch is 54 points, so the ink on the landscape page must start at 53 to
    // 57 across and at 53 to 62 down.
    EXPECT_GE(ink.x(), 53);
    EXPECT_LE(ink.x(), 57);
    EXPECT_GE(ink.y(), 53);
    EXPECT_LE(ink.y(), 62);
    // Its footer stands half an inch above the bottom edge.
    bool footer = false;
    // Half an inch is 36 points. Rows 562 to 581 lie 31 to 50 points above the bottom edge, and x
    // from 600 to 739 covers the right-hand part of the page. The loops stop at the first dark
    // pixel.
    for (int y = 612 - 50; y < 612 - 30 && !footer; ++y)
        for (int x = 600; x < 740 && !footer; ++x)
            footer = qGray(wide.pixel(x, y)) < 128;
    EXPECT_TRUE(footer);
}
