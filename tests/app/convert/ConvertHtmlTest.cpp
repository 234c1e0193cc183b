// quillex-convert writing HTML: the program runs the editor's export without a display.

#include "app/convert/ConvertTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace {

using namespace quillex;
using namespace quillex::testing;

// Adds a runner that starts the built program as a separate process, so the test sees the
// program's own start-up.
class ConvertHtmlTest : public ConvertFolderTest {
protected:
    // Runs the program without a display; answers its exit code.
    int Program(const QStringList& arguments, QString* err = nullptr) {
        QProcess process;
        // Starts from the test's own environment and drops the platform and display variables, so
        // the program must find its own way to run without a screen.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(QUILLEX_CONVERT_EXE), arguments);
        // Waits up to 60 seconds. EXPECT rather than ASSERT lets the error text and exit code
        // still be read after a timeout.
        EXPECT_TRUE(process.waitForFinished(60000));
        if (err)
            *err = QString::fromUtf8(process.readAllStandardError());
        return process.exitCode();
    }
};

TEST_F(ConvertHtmlTest, WritesAPageWithLinksAndWithoutHiddenText) {
    // The input has a bold title, a link whose address holds an ampersand, a hidden group (\v)
    // that carries control bytes, and a literal '<' in the text.
    const QString in = Write(QStringLiteral("in.rtf"),
                             "{\\rtf1 {\\b Title}\\par go {\\field{\\*\\fldinst{HYPERLINK "
                             "\"http://x.example/?a=1&b=2\"}}"
                             "{\\fldrslt{there}}}{\\v  hidden \\'01HR\\'02} a<b\\par}");
    // Both HTML extensions must select the HTML writer.
    for (const QString& name : {QStringLiteral("out.html"), QStringLiteral("out.htm")}) {
        QString err;
        ASSERT_EQ(Program({in, PathOf(name)}, &err), 0) << err.toStdString();
        const QByteArray page = Read(PathOf(name));
        EXPECT_TRUE(page.startsWith("<HTML><HEAD>\r\n")) << page.toStdString();
        // The ampersand in the address is written as &amp; inside the attribute, and the link
        // shows its field result.
        EXPECT_TRUE(page.contains("<A HREF=\"http://x.example/?a=1&amp;b=2\">there</A>"))
            << page.toStdString();
        EXPECT_TRUE(page.contains("a&lt;b"));
        // Hidden text is left out, and so is the control byte that the hidden group carries.
        EXPECT_FALSE(page.contains("hidden"));
        EXPECT_FALSE(page.contains('\x01'));
    }
    // --to names the format whatever the extension.
    ASSERT_EQ(Program({QStringLiteral("--to"), QStringLiteral("html"), in,
                       PathOf(QStringLiteral("page.out"))}),
              0);
    EXPECT_TRUE(Read(PathOf(QStringLiteral("page.out"))).contains("<BODY>"));
}

// HTML is an output format only, so reading it fails with UnsupportedFormat. Looking up the name
// is case-insensitive.
TEST_F(ConvertHtmlTest, HtmlIsWrittenOnly) {
    const QString in = Write(QStringLiteral("in.html"), "<HTML></HTML>");
    const TRunResult r = RunTool({in, PathOf(QStringLiteral("out.rtf"))});
    EXPECT_EQ(r.Exit, ConvertTool::UnsupportedFormat);
    EXPECT_TRUE(r.Err.contains(u"cannot read HTML")) << r.Err.toStdString();
    EXPECT_EQ(ConvertTool::formatFromName(QStringLiteral("HTM")), FileFormat::Html);
    // writesHtml takes a whole argument list: a list with a .HTML name gives true, and the same
    // list with a .pdf name in its place gives false.
    EXPECT_TRUE(ConvertTool::writesHtml(
        {QStringLiteral("x"), QStringLiteral("a.rtf"), QStringLiteral("b.HTML")}));
    EXPECT_FALSE(ConvertTool::writesHtml(
        {QStringLiteral("x"), QStringLiteral("a.rtf"), QStringLiteral("b.pdf")}));
}

} // namespace
