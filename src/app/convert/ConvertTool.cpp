/*
 * Drives the command-line converter. run checks every option and both formats before any file is
 * opened. It loads INPUT into a RichEditEngine through a stream callback, then writes text or RTF
 * by streaming out, HTML through a hidden editor, and PDF, page images or a thumbnail through a
 * PageComposer. InputFile lets input that is refused as RTF be read again as plain text, and every
 * output goes through QSaveFile, so a failed write leaves an existing file as it was.
 * takeDocumentPage records base_, pageSet_, marginsSet_ and sectionsFollow_, which composer and
 * applyPage then read, so it must run before composer.
 */
#include "app/convert/ConvertTool.h"
#include "editor/TTovraRichEdit.h"
#include "framework/TovraException.h"

#include "engine/layout/QtTextMeasurer.h"
#include "engine/model/Paragraph.h"
#include "engine/pages/PageComposer.h"
#include "engine/rtf/RtfPageSettings.h"
#include "engine/surface/DeviceContext.h"
#include "engine/surface/RichEditEngine.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace quillex {

using namespace richedit;

namespace {

// Begins every error, note and warning line and the version output.
constexpr auto kProgram = "quillex-convert";

// Stream callback answers of our own, kept in EDITSTREAM::dwError when a block fails.
constexpr uint32_t kReadFault = 1;
// Returned by readBlock, writeBlock and the HTML buffer callback; load and save treat any nonzero
// dwError as a failure.
constexpr uint32_t kWriteFault = 2;

// The input file as the engine's stream callback reads it. A read can be started again from
// the first byte, so that input the engine refuses as Rich Text Format is read once more as
// plain text: a seekable file seeks back; for a pipe the bytes already handed over are kept
// (up to kReplayLimit) and handed over again first.
class InputFile {
public:
    // Only stores the path; open must succeed before any read.
    explicit InputFile(const QString& path) : file_(path) {}
    bool open() {
        if (!file_.open(QIODevice::ReadOnly))
            return false;
        // Only a sequential device such as a pipe keeps copies of what it reads; a regular file
        // can simply seek back.
        keep_ = file_.isSequential();
        return true;
    }
    QString errorString() const { return file_.errorString(); }

    // Hands the engine the next block; answers the callback's result.
    uint32_t read(uint8_t* buffer, int32_t size, int32_t& transferred) {
        // Set to zero first, so that every error path reports no bytes.
        transferred = 0;
        // After a rewind of a pipe, the kept bytes are handed over before the device is read
        // again. Example: with 3000 kept bytes and blocks of 2048, the calls give 2048, then 952,
        // and only the third call reads the pipe, which goes on where the first pass stopped.
        if (replayAt_ < kept_.size()) {
            const auto n = int32_t(std::min<qsizetype>(size, kept_.size() - replayAt_));
            std::memcpy(buffer, kept_.constData() + replayAt_, size_t(n));
            replayAt_ += n;
            transferred = n;
            return 0;
        }
        // QFile::read returns -1 on error and 0 at the end of input; 0 is passed on as a normal
        // empty block.
        const qint64 n = file_.read(reinterpret_cast<char*>(buffer), size);
        if (n < 0)
            return kReadFault;
        transferred = int32_t(n);
        if (keep_) {
            // A block that would push the copy past kReplayLimit is not kept, and overflowed_
            // makes the later rewind fail.
            if (kept_.size() + n <= kReplayLimit)
                kept_.append(reinterpret_cast<const char*>(buffer), qsizetype(n));
            else
                overflowed_ = true;
        }
        return 0;
    }

    // Starts again from the first byte; false when that is no longer possible.
    bool rewind() {
        // Copying stops: bytes read from here on are never replayed.
        keep_ = false;
        // A seekable file just goes back to byte 0.
        if (!file_.isSequential())
            return file_.seek(0);
        // A pipe replays kept_ from its start, but only if no block was dropped.
        replayAt_ = 0;
        return !overflowed_;
    }

private:
    // 1 << 20 bytes, so up to 1 MiB of pipe input can be replayed.
    static constexpr qsizetype kReplayLimit = qsizetype(1) << 20;
    QFile file_;
    bool keep_ = false;
    bool overflowed_ = false;
    QByteArray kept_;
    qsizetype replayAt_ = 0;
};

// The cookie is the address of the InputFile that load stored in dwCookie.
uint32_t readBlock(uintptr_t cookie, uint8_t* buffer, int32_t size, int32_t& transferred) {
    return reinterpret_cast<InputFile*>(cookie)->read(buffer, size, transferred);
}

// Writes the engine's block to the QSaveFile named by the cookie.
uint32_t writeBlock(uintptr_t cookie, uint8_t* buffer, int32_t size, int32_t& transferred) {
    auto* file = reinterpret_cast<QSaveFile*>(cookie);
    const qint64 n = file->write(reinterpret_cast<const char*>(buffer), size);
    // A failed write (-1) reports 0 bytes; anything short of the full block is a kWriteFault.
    transferred = n > 0 ? int32_t(n) : 0;
    return n == size ? 0 : kWriteFault;
}

uint32_t streamFormat(FileFormat format) {
    // Anything other than Rtf is streamed as SF_TEXT; run never sends PDF or HTML through here.
    return format == FileFormat::Rtf ? SF_RTF : SF_TEXT;
}

// Wraps a path in single quotes for messages.
QString quoted(const QString& path) {
    return u'\'' + path + u'\'';
}

// A readable name for messages; Text and Unknown both read as plain text.
QString formatName(FileFormat format) {
    if (format == FileFormat::Pdf)
        return QStringLiteral("PDF");
    if (format == FileFormat::Html)
        return QStringLiteral("HTML");
    return format == FileFormat::Rtf ? QStringLiteral("Rich Text Format")
                                     : QStringLiteral("plain text");
}

// The largest paper taken from a document: 200 inches, the largest page PDF readers show.
constexpr int kLargestPaper = 200 * 1440;

// PDF pages are drawn at this resolution: one device unit per twip.
constexpr int kPdfResolution = 1440;

} // namespace

// Lists the options and their ranges as run checks them; a change to those checks belongs here
// too.
QString ConvertTool::helpText() {
    return QStringLiteral(
        "Usage: quillex-convert [--from FORMAT] [--to FORMAT] [--stats] [--page SIZE]\n"
        "                       [--margins INCHES] [--png DIR] [--dpi N] [--thumbnail SIZE]\n"
        "                       INPUT [OUTPUT]\n"
        "\n"
        "Converts the document INPUT into OUTPUT and prints document statistics.\n"
        "\n"
        "The formats follow the file extensions: .txt is plain text, .rtf is Rich Text\n"
        "Format, .pdf is PDF and .html or .htm is HTML (both written only). FORMAT\n"
        "names one of them: text (or txt), rtf, pdf, html (or htm).\n"
        "\n"
        "Options:\n"
        "  --from FORMAT  read INPUT in FORMAT whatever its extension\n"
        "  --to FORMAT    write OUTPUT in FORMAT whatever its extension\n"
        "  --stats        print the counts of the document on standard output, as the\n"
        "                 lines \"Paragraphs: N\", \"Words: N\" and \"Characters: N\":\n"
        "                   Paragraphs  paragraphs (lines of a text file) holding at\n"
        "                               least one character that is not white space;\n"
        "                               empty and blank lines are not counted\n"
        "                   Words       runs of characters that are not white space\n"
        "                   Characters  Unicode characters of the text, spaces, tabs\n"
        "                               and line breaks included; the paragraph ends\n"
        "                               (the line ends of a text file) are not counted\n"
        "                 Without OUTPUT only the counts are printed.\n"
        "  --page SIZE    the page size of PDF and page images: letter or a4\n"
        "                 (default: the document's own paper, else letter)\n"
        "  --margins INCHES\n"
        "                 the margin on every side of the page, in inches (default:\n"
        "                 the document's own margins, else 1)\n"
        "  --png DIR      also draw every page as a PNG image into the folder DIR\n"
        "                 (created when missing), named page-001.png, page-002.png, ...;\n"
        "                 OUTPUT may then be left out\n"
        "  --dpi N        the resolution of the page images, in dots per inch\n"
        "                 (default 150)\n"
        "  --thumbnail SIZE\n"
        "                 write only the first page, as a PNG picture OUTPUT whose\n"
        "                 longer side is SIZE pixels (8 to 2048), for file managers;\n"
        "                 an INPUT of unknown extension is read as Rich Text Format\n"
        "  -h, --help     show this help and exit\n"
        "  --version      show the version and exit\n"
        "\n"
        "Plain text is read as UTF-8; a UTF-8 or UTF-16 byte-order mark is honoured and\n"
        "text that is not valid UTF-8 is read as Windows-1252. Plain text is written as\n"
        "UTF-8 with CR LF line ends. OUTPUT is written to a temporary file in its folder\n"
        "that replaces OUTPUT only once it has been written completely.\n"
        "\n"
        "Rich Text Format is read with its formatting; plain text OUTPUT keeps only its\n"
        "text, each list item after its number or bullet and a tab.\n"
        "Whatever RTF holds besides the text (font and colour tables, styles,\n"
        "document information, pictures) is not counted by --stats. A damaged or\n"
        "truncated RTF file is converted as far as it can be read. An INPUT read as\n"
        "Rich Text Format that does not begin with an RTF header is read as plain text\n"
        "instead, with a note on standard error. Rich Text Format is written with the\n"
        "Windows-1252 code page and Unicode escapes for the other characters.\n"
        "\n"
        "PDF and page images show the document as it prints: the text is laid out at\n"
        "the width between the margins and broken into pages between lines, with\n"
        "the same line and page breaks at every resolution. A Rich Text Format\n"
        "document's own paper size, orientation and margins (those of its first\n"
        "section) are used for what --page and --margins do not set; margins that\n"
        "leave no room for text are replaced by 1 inch, with a note.\n"
        "\n"
        "HTML is a simple page in UTF-8: fonts, sizes, colours, bold and italic, bullet\n"
        "and numbered lists, indented paragraphs and links; hidden text is left out.\n"
        "\n"
        "Exit status:\n"
        "  0  success\n"
        "  1  the command line is wrong\n"
        "  2  a format is unknown or not supported\n"
        "  3  INPUT could not be read\n"
        "  4  OUTPUT could not be written (an existing OUTPUT is left as it was)\n");
}

// Scans the raw arguments, skipping the program name at index 0, without any parser. Any argument
// that ends in .html or .htm counts, INPUT or an option value included, as do --to html, --to=html
// and their single-dash forms; case is ignored.
bool ConvertTool::writesHtml(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString a = arguments[i].toLower();
        if (a.endsWith(u".html") || a.endsWith(u".htm") || a == u"--to=html" || a == u"-to=html" ||
            a == u"--to=htm" || a == u"-to=htm" ||
            ((a == u"--to" || a == u"-to") && i + 1 < arguments.size() &&
             (arguments[i + 1].toLower() == u"html" || arguments[i + 1].toLower() == u"htm")))
            return true;
    }
    return false;
}

// The same raw scan for anything that draws pages: --png, --thumbnail, any argument ending in
// .pdf, or --to pdf, each also in its single-dash and =value forms.
bool ConvertTool::drawsPages(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString a = arguments[i].toLower();
        if (a == u"--png" || a == u"-png" || a.startsWith(u"--png=") || a.startsWith(u"-png=") ||
            a == u"--thumbnail" || a == u"-thumbnail" || a.startsWith(u"--thumbnail=") ||
            a.startsWith(u"-thumbnail=") || a.endsWith(u".pdf") || a == u"--to=pdf" ||
            a == u"-to=pdf" ||
            ((a == u"--to" || a == u"-to") && i + 1 < arguments.size() &&
             arguments[i + 1].toLower() == u"pdf"))
            return true;
    }
    return false;
}

// Case is ignored; text and txt both mean Text, html and htm both mean Html, and anything else is
// Unknown.
FileFormat ConvertTool::formatFromName(const QString& name) {
    const QString n = name.toLower();
    if (n == u"text" || n == u"txt")
        return FileFormat::Text;
    if (n == u"rtf")
        return FileFormat::Rtf;
    if (n == u"pdf")
        return FileFormat::Pdf;
    if (n == u"html" || n == u"htm")
        return FileFormat::Html;
    return FileFormat::Unknown;
}

// Only the part after the last dot counts: report.final.RTF gives Rtf, and a name without a dot
// gives Unknown.
FileFormat ConvertTool::formatFromPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"txt")
        return FileFormat::Text;
    if (suffix == u"rtf")
        return FileFormat::Rtf;
    if (suffix == u"pdf")
        return FileFormat::Pdf;
    if (suffix == u"html" || suffix == u"htm")
        return FileFormat::Html;
    return FileFormat::Unknown;
}

// Walks the text once. Example: "a b", a paragraph mark, two spaces, a mark, then "c" gives 2
// paragraphs (the blank one is skipped), 3 words and 6 characters; the marks are not counted.
DocumentStats ConvertTool::statsOf(const QString& text) {
    DocumentStats stats;
    bool inWord = false;
    bool paragraphHasText = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A paragraph mark or a line feed ends both the paragraph and the word; neither counts as
        // a character.
        if (c == QChar(model::kParagraphMark) || c == u'\n') {
            if (paragraphHasText)
                ++stats.paragraphs;
            paragraphHasText = false;
            inWord = false;
            continue;
        }
        // The second half of a surrogate pair belongs to the character already counted.
        if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            continue;
        // An unpaired surrogate stays its own code unit and counts as one character.
        char32_t code = c.unicode();
        // A pair becomes one code point, so a character outside the basic plane counts once and
        // isSpace tests the real character.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text[i + 1]);
        ++stats.characters;
        // White space ends a word but does not make the paragraph count.
        if (QChar::isSpace(code)) {
            inWord = false;
        } else {
            // A word is counted at its first non-space character.
            if (!inWord)
                ++stats.words;
            inWord = true;
            paragraphHasText = true;
        }
    }
    // Text after the last mark, or text with no mark at all, still makes a paragraph.
    if (paragraphHasText)
        ++stats.paragraphs;
    return stats;
}

// Writes the program name and the message to err_ and returns the code, so callers can return
// fail(...) directly.
int ConvertTool::fail(ExitCode code, const QString& message) {
    err_ << kProgram << ": " << message << '\n';
    err_.flush();
    return code;
}

// Same prefix followed by note:, but nothing is returned and the run goes on.
void ConvertTool::notice(const QString& message) {
    err_ << kProgram << ": note: " << message << '\n';
    err_.flush();
}

// Reads INPUT into the engine in the given format; returns Success, or the exit code that fail has
// already reported.
int ConvertTool::load(RichEditEngine& engine, const QString& path, FileFormat format) {
    InputFile file(path);
    if (!file.open())
        return fail(ReadError, "cannot open " + quoted(path) + ": " + file.errorString());
    EDITSTREAM stream;
    // The callback gets this address back as its cookie; file lives until load returns, so it
    // outlasts both stream-in calls.
    stream.dwCookie = reinterpret_cast<uintptr_t>(&file);
    stream.pfnCallback = readBlock;
    engine.EM_STREAMIN(streamFormat(format), stream);
    // Only an Rtf load falls back; a plain-text load that the engine refuses ends below as
    // UnsupportedFormat.
    if (stream.dwError == ESE_REJECTED_FORMAT && format == FileFormat::Rtf) {
        // Not Rich Text Format whatever its name says: rather than refuse the file, the text it
        // holds is read as it is.
        if (!file.rewind())
            return fail(ReadError, "cannot read " + quoted(path) + " again as plain text");
        notice(quoted(path) + " is not Rich Text Format; read as plain text");
        // Same stream and same cookie: the second pass reads the rewound InputFile from its first
        // byte.
        engine.EM_STREAMIN(SF_TEXT, stream);
    }
    // Still refused after the fallback, or refused as text: the engine itself lacks the format.
    if (stream.dwError == ESE_REJECTED_FORMAT)
        return fail(UnsupportedFormat,
                    "the text engine cannot read " + formatName(format) + " in this build");
    // Any other nonzero result is a read failure, such as kReadFault from readBlock.
    if (stream.dwError != 0)
        return fail(ReadError, "cannot read " + quoted(path) + ": " + file.errorString());
    // A warning, not a failure: load still returns Success.
    if (engine.document().unreadableGroups() > 0) {
        // Groups the reader could only skip are not part of the document any more: say so once.
        err_
            << kProgram
            << ": warning: Some content of this document could not be read and will not be saved\n";
        err_.flush();
    }
    return Success;
}

// Writes through QSaveFile, which fills a temporary file beside path and puts it in place only on
// commit.
int ConvertTool::save(RichEditEngine& engine, const QString& path, FileFormat format) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(WriteError, "cannot write " + quoted(path) + ": " + file.errorString());
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<uintptr_t>(&file);
    stream.pfnCallback = writeBlock;
    // writeBlock gets the QSaveFile's address as its cookie.
    engine.EM_STREAMOUT(streamFormat(format), stream);
    if (stream.dwError != 0) {
        // Nothing replaces the target: the temporary file goes away with the cancelled save.
        file.cancelWriting();
        // A refused format gives UnsupportedFormat; any other error gives WriteError.
        if (stream.dwError == ESE_REJECTED_FORMAT)
            return fail(UnsupportedFormat,
                        "the text engine cannot write " + formatName(format) + " in this build");
        return fail(WriteError, "cannot write " + quoted(path) + ": " + file.errorString());
    }
    // commit replaces the target; if it fails, path keeps its old content.
    if (!file.commit())
        return fail(WriteError, "cannot write " + quoted(path) + ": " + file.errorString());
    return Success;
}

// HTML is the editor's export: an editor in a window that is never shown takes the document as
// Rich Text Format and writes its page.
int ConvertTool::saveHtml(RichEditEngine& engine, const QString& path) {
    // The document first goes to RTF in memory; the buffer is opened read-write so it can be read
    // back.
    QBuffer rtf;
    rtf.open(QIODevice::ReadWrite);
    EDITSTREAM out;
    out.dwCookie = reinterpret_cast<uintptr_t>(&rtf);
    // Takes no captures; the buffer arrives through the cookie, and a short write returns
    // kWriteFault.
    out.pfnCallback = [](uintptr_t cookie, uint8_t* buffer, int32_t size, int32_t& transferred) {
        auto* device = reinterpret_cast<QBuffer*>(cookie);
        transferred = int32_t(device->write(reinterpret_cast<const char*>(buffer), size));
        return transferred == size ? 0u : kWriteFault;
    };
    engine.EM_STREAMOUT(SF_RTF, out);
    // Fails before path is opened, so nothing on disk is touched.
    if (out.dwError != 0)
        return fail(WriteError, "cannot write " + quoted(path) + ": the document did not copy");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(WriteError, "cannot write " + quoted(path) + ": " + file.errorString());
    // The widget on the stack owns the editor as its child, so both go away on every return; the
    // window is never shown. This needs a QApplication, which run checks.
    QWidget window;
    auto* editor = new TTovraRichEdit(&window);
    // The stream-out left the position at the end, so reading must start again at byte 0.
    rtf.seek(0);
    // Loading and the HTML export report failure as ETovraError; the temporary file is then
    // dropped.
    try {
        editor->Lines()->LoadFromStream(rtf);
        editor->SaveToStreamAsHTML(file);
    } catch (const ETovraError& e) {
        file.cancelWriting();
        return fail(WriteError, "cannot write " + quoted(path) + ": " + e.Message());
    }
    if (!file.commit())
        return fail(WriteError, "cannot write " + quoted(path) + ": " + file.errorString());
    return Success;
}

// The composer calls the lambda with each section's page settings to get that section's geometry.
std::unique_ptr<pages::PageComposer> ConvertTool::composer(const RichEditEngine& engine,
                                                           layout::TextMeasurer& measurer,
                                                           const PageSetup& setup) {
    // Each section's page is worked out as the first one's was, from the same defaults and the
    // same command-line choices; only the first one's troubles are told.
    return std::make_unique<pages::PageComposer>(
        engine.document(), measurer, [this, setup](const rtf::PageSettings& page) {
            // base_ is the setup from before the first section was applied, so each section starts
            // from the command-line choices and not from the first section's result; tell is
            // false, so no note is repeated.
            PageSetup s = sectionsFollow_ ? base_ : setup;
            if (sectionsFollow_)
                applyPage(page, s, false);
            // Width, height, then the left, right, top and bottom margins, all in twips.
            return pages::PageGeometry{s.widthTwips,  s.heightTwips, s.marginLeft,
                                       s.marginRight, s.marginTop,   s.marginBottom};
        });
}

// Must run before composer: records base_, the --page and --margins flags and sectionsFollow_,
// then fits setup to the document's first section with notes turned on.
void ConvertTool::takeDocumentPage(const RichEditEngine& engine, PageSetup& setup, bool pageSet,
                                   bool marginsSet) {
    base_ = setup;
    sectionsFollow_ = true;
    pageSet_ = pageSet;
    marginsSet_ = marginsSet;
    // setup is changed in place and becomes the geometry handed to the savers.
    applyPage(rtf::pageSettings(engine.document().kept().format), setup, true);
}

// Fits setup to one section. The paper comes from the document unless --page was given, and the
// margins unless --margins was given. If that leaves no room, the document's paper is tried with
// the earlier margins; if both fail, setup stays unchanged.
void ConvertTool::applyPage(const rtf::PageSettings& page, PageSetup& setup, bool tell) {
    // The flags come from the members that takeDocumentPage set, not from parameters.
    const bool pageSet = pageSet_;
    const bool marginsSet = marginsSet_;
    // Shadows the member notice, so messages appear only when tell is set.
    const auto notice = [&](const QString& message) {
        if (tell)
            this->notice(message);
    };
    PageSetup wanted = setup;
    if (!pageSet && page.hasPaper()) {
        const auto [width, height] = page.paper(setup.widthTwips, setup.heightTwips);
        // The paper is taken only if both sides are within kLargestPaper, 288000 twips; otherwise
        // the current paper stays.
        if (width <= kLargestPaper && height <= kLargestPaper) {
            wanted.widthTwips = width;
            wanted.heightTwips = height;
        } else {
            notice("the document's paper is larger than a PDF page can be; Letter is used");
        }
    }
    if (!marginsSet) {
        // Each side on its own: a margin the document leaves out keeps the current value.
        wanted.marginLeft = page.marginLeft.value_or(setup.marginLeft);
        wanted.marginRight = page.marginRight.value_or(setup.marginRight);
        wanted.marginTop = page.marginTop.value_or(setup.marginTop);
        wanted.marginBottom = page.marginBottom.value_or(setup.marginBottom);
    }
    if (wanted.leavesRoom()) {
        setup = wanted;
        return;
    }
    // Only when the margins came from the document is its paper tried again with the earlier
    // margins. Example: Letter, 12240 twips wide, with document margins of 7000 on each side
    // leaves no width; margins of 1440 leave 9360, so those are used.
    if (!marginsSet) {
        PageSetup own = wanted;
        own.marginLeft = setup.marginLeft;
        own.marginRight = setup.marginRight;
        own.marginTop = setup.marginTop;
        own.marginBottom = setup.marginBottom;
        if (own.leavesRoom()) {
            notice("the document's margins leave no room for text on its page; margins of 1 "
                   "inch are used");
            setup = own;
            return;
        }
    }
    // Only the document's paper can be too small here: --page and --margins were checked
    // against each other.
    notice("the document's paper is too small for the margins; Letter is used");
}

// Composes all pages, then draws them into a QPdfWriter that writes into the QSaveFile.
int ConvertTool::savePdf(RichEditEngine& engine, const QString& path, const PageSetup& setup) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(WriteError, "cannot write " + quoted(path) + ": " + file.errorString());
    layout::QtTextMeasurer measurer;
    const std::unique_ptr<pages::PageComposer> pages = composer(engine, measurer, setup);
    const std::vector<pages::ComposedPage>& planned = pages->pages();
    // Twips to inches: 12240 by 15840 twips is 8.5 by 11 inches.
    const auto paper = [](const pages::PageGeometry& g) {
        return QPageSize(QSizeF(g.width / 1440.0, g.height / 1440.0), QPageSize::Inch);
    };
    {
        // The writer and painter live in this block, so the PDF is finished before commit.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        // A document that composes to no pages still gets one page of the setup's size.
        writer.setPageSize(planned.empty()
                               ? paper(pages::PageGeometry{setup.widthTwips, setup.heightTwips})
                               : paper(planned.front().geometry));
        // Zero margins make coordinate 0,0 the paper's corner, where drawPage starts.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("quillex-convert"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return fail(WriteError, "cannot write " + quoted(path) + ": no PDF device");
        }
        // At the 1440 resolution set above this is 1.0, one device unit per twip.
        const qreal scale = writer.logicalDpiX() / 1440.0;
        for (size_t i = 0; i < planned.size(); ++i) {
            // The size is changed before newPage, so it applies to the page being started.
            if (i > 0) {
                // A section's own paper takes effect from the page it starts.
                writer.setPageSize(paper(planned[i].geometry));
                writer.newPage();
            }
            pages->drawPage(painter, int(i), QPointF(0, 0), scale);
        }
        painter.end();
    }
    if (!file.commit())
        return fail(WriteError, "cannot write " + quoted(path) + ": " + file.errorString());
    return Success;
}

// Draws every composed page as its own PNG in folder, which is created if needed.
int ConvertTool::savePages(RichEditEngine& engine, const QString& folder, const PageSetup& setup) {
    if (!QDir().mkpath(folder))
        return fail(WriteError, "cannot create the folder " + quoted(folder));
    // Example: 150 dpi gives a scale of about 0.104, so a Letter page of 12240 by 15840 twips
    // becomes 1275 by 1650 pixels.
    const qreal scale = setup.imageDpi / 1440.0;
    layout::QtTextMeasurer measurer;
    const std::unique_ptr<pages::PageComposer> pages = composer(engine, measurer, setup);
    const std::vector<pages::ComposedPage>& planned = pages->pages();
    int result = Success;
    for (size_t i = 0; i < planned.size(); ++i) {
        const pages::PageGeometry& g = planned[i].geometry;
        const QSize size(int(std::lround(g.width * scale)), int(std::lround(g.height * scale)));
        QImage image(size, QImage::Format_RGB32);
        // Dots per metre: 150 / 0.0254 is 5905.5, rounded to 5906.
        image.setDotsPerMeterX(int(std::lround(setup.imageDpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(setup.imageDpi / 0.0254)));
        // Format_RGB32 starts uninitialised, so the page background is filled first.
        image.fill(Qt::white);
        {
            // The painter ends at the block's close, before the image is saved.
            QPainter painter(&image);
            pages->drawPage(painter, int(i), QPointF(0, 0), scale);
        }
        // Three digits with leading zeros, so the first page is page-001.png; page 1000 becomes
        // page-1000.png.
        const QString name = QDir(folder).filePath(
            QStringLiteral("page-%1.png").arg(int(i) + 1, 3, 10, QChar(u'0')));
        // After the first failed save, the remaining pages are still drawn but not saved, and only
        // that first error is reported.
        if (result == Success && !image.save(name, "PNG"))
            result = fail(WriteError, "cannot write " + quoted(name));
    }
    return result;
}

// Draws only the first page, scaled so that its longer side is size pixels.
int ConvertTool::saveThumbnail(RichEditEngine& engine, const QString& path, const PageSetup& setup,
                               int size) {
    layout::QtTextMeasurer measurer;
    const std::unique_ptr<pages::PageComposer> pages = composer(engine, measurer, setup);
    const std::vector<pages::ComposedPage>& planned = pages->pages();
    const pages::PageGeometry g = planned.empty()
                                      ? pages::PageGeometry{setup.widthTwips, setup.heightTwips}
                                      : planned.front().geometry;
    // Laid out at the resolution that makes the page's longer side `size` pixels: the line
    // breaks are the same at every resolution, so the picture is the printed page, smaller.
    const int longer = std::max(g.width, g.height);
    // Example: size 256 on Letter, whose longer side is 15840 twips, gives about 23.3 dpi and 198
    // by 256 pixels.
    const qreal dpi = size * 1440.0 / longer;
    // max(1, ...) keeps a very narrow or very short page at least one pixel across.
    const QSize pixels(std::max(1, int(std::lround(g.width * dpi / 1440))),
                       std::max(1, int(std::lround(g.height * dpi / 1440))));
    QImage image(pixels, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Antialiasing is turned on for the small picture.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        pages->drawPage(painter, 0, QPointF(0, 0), dpi / 1440.0);
    }
    QSaveFile file(path);
    // The page is composed and drawn before the file is opened; a failure at open, save or commit
    // leaves path untouched and gives WriteError.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return fail(WriteError, "cannot write " + quoted(path));
    return Success;
}

// Parses and checks the command line and settles both formats, then loads INPUT once and writes
// OUTPUT, the page images and the statistics in that order; returns the exit status.
int ConvertTool::run(const QStringList& arguments) {
    QCommandLineParser parser;
    // Single-dash words count as long options, so -to html is the same as --to html, which matches
    // the scans of writesHtml and drawsPages.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("FORMAT"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("FORMAT"));
    const QCommandLineOption stats(QStringLiteral("stats"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption page(QStringLiteral("page"), QString(), QStringLiteral("SIZE"));
    const QCommandLineOption margins(QStringLiteral("margins"), QString(),
                                     QStringLiteral("INCHES"));
    const QCommandLineOption png(QStringLiteral("png"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QString(), QStringLiteral("N"));
    const QCommandLineOption thumbnail(QStringLiteral("thumbnail"), QString(),
                                       QStringLiteral("SIZE"));
    parser.addOptions({from, to, stats, help, version, page, margins, png, dpi, thumbnail});

    const QString tryHelp = QStringLiteral(" (see --help)");
    // Unknown options and options missing their values stop here with UsageError.
    if (!parser.parse(arguments))
        return fail(UsageError, parser.errorText() + tryHelp);
    // Help and version are answered before the file count is checked, so they need no INPUT.
    if (parser.isSet(help)) {
        out_ << helpText();
        out_.flush();
        return Success;
    }
    if (parser.isSet(version)) {
        out_ << kProgram << ' ' << QUILLEX_VERSION << '\n';
        out_.flush();
        return Success;
    }

    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return fail(UsageError, "no INPUT file given" + tryHelp);
    if (files.size() > 2)
        return fail(UsageError, "too many files given" + tryHelp);
    const bool wantStats = parser.isSet(stats);
    const bool wantPages = parser.isSet(png);
    // One file is enough only when --stats or --png gives the run something to produce.
    if (files.size() == 1 && !wantStats && !wantPages)
        return fail(UsageError, "no OUTPUT file given" + tryHelp);
    PageSetup setup;
    const bool pageSet = parser.isSet(page);
    const bool marginsSet = parser.isSet(margins);
    if (pageSet) {
        // Case is ignored; letter keeps the size PageSetup starts with, a4 sets it below, and any
        // other name is a usage error.
        const QString name = parser.value(page).toLower();
        if (name == u"a4") {
            setup.widthTwips = 11906; // 210 by 297 mm
            setup.heightTwips = 16838;
        } else if (name != u"letter") {
            return fail(UsageError, "unknown page size " + quoted(parser.value(page)) +
                                        " (known: letter, a4)" + tryHelp);
        }
    }
    if (marginsSet) {
        bool ok = false;
        const double inches = parser.value(margins).toDouble(&ok);
        // Inches from 0 up to, but not including, 100; -1 marks anything else. Example: 0.75 gives
        // 1080 twips.
        const int twips = ok && inches >= 0 && inches < 100 ? int(std::lround(inches * 1440)) : -1;
        PageSetup withMargins = setup;
        // One value for all four sides.
        withMargins.marginLeft = withMargins.marginRight = twips;
        withMargins.marginTop = withMargins.marginBottom = twips;
        // Without --page the paper is the document's, known only once it is read: the margins
        // are checked against Letter here and against the document's paper below.
        if (twips < 0 || !withMargins.leavesRoom())
            return fail(UsageError, "--margins needs inches that leave room on the page, not " +
                                        quoted(parser.value(margins)) + tryHelp);
        // Applied only after the leavesRoom check has passed.
        setup = withMargins;
    }
    if (parser.isSet(dpi)) {
        bool ok = false;
        setup.imageDpi = parser.value(dpi).toInt(&ok);
        // toInt fails on anything that is not a number; the accepted range is 10 to 1200 dpi.
        if (!ok || setup.imageDpi < 10 || setup.imageDpi > 1200)
            return fail(UsageError, "--dpi needs a number from 10 to 1200, not " +
                                        quoted(parser.value(dpi)) + tryHelp);
    }
    // --to needs an OUTPUT to act on.
    if (files.size() == 1 && parser.isSet(to))
        return fail(UsageError, "--to needs an OUTPUT file" + tryHelp);
    int thumbnailSize = 0;
    if (parser.isSet(thumbnail)) {
        bool ok = false;
        thumbnailSize = parser.value(thumbnail).toInt(&ok);
        if (!ok || thumbnailSize < 8 || thumbnailSize > 2048)
            return fail(UsageError, "--thumbnail needs a size from 8 to 2048 pixels, not " +
                                        quoted(parser.value(thumbnail)) + tryHelp);
        // A thumbnail must be the only output: no statistics, no page images and no --to.
        if (files.size() != 2 || wantStats || wantPages || parser.isSet(to))
            return fail(UsageError,
                        "--thumbnail needs INPUT and OUTPUT and no other output" + tryHelp);
    }

    // Decides both formats before touching any file.
    const QString input = files[0];
    // The extension comes first; --from below overrides it.
    FileFormat inFormat = formatFromPath(input);
    // File managers ask for thumbnails of files under any name; such a file is tried as Rich
    // Text Format (which reads a file without an RTF header as plain text).
    if (thumbnailSize && inFormat == FileFormat::Unknown && !parser.isSet(from))
        inFormat = FileFormat::Rtf;
    if (parser.isSet(from)) {
        inFormat = formatFromName(parser.value(from));
        if (inFormat == FileFormat::Unknown)
            return fail(UnsupportedFormat,
                        "unknown format " + quoted(parser.value(from)) + " (known: text, rtf)");
    }
    // Only text and RTF can be read; PDF and HTML are output formats.
    if (inFormat == FileFormat::Pdf || inFormat == FileFormat::Html) {
        return fail(UnsupportedFormat,
                    "cannot read " + formatName(inFormat) + "; INPUT must be text or rtf");
    } else if (inFormat == FileFormat::Unknown) {
        return fail(UnsupportedFormat, "cannot tell the format of " + quoted(input) +
                                           " from its extension; name it with --from");
    }
    const QString output = files.size() > 1 ? files[1] : QString();
    // Unknown when there is no OUTPUT; otherwise it is settled or rejected below, unless this is a
    // thumbnail.
    FileFormat outFormat = output.isEmpty() ? FileFormat::Unknown : formatFromPath(output);
    // The thumbnail path returns here, so OUTPUT's extension does not matter for it.
    if (thumbnailSize) {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return fail(UnsupportedFormat, "a thumbnail needs a QGuiApplication");
        RichEditEngine engine;
        if (const int rc = load(engine, input, inFormat); rc != Success)
            return rc;
        takeDocumentPage(engine, setup, pageSet, marginsSet);
        return saveThumbnail(engine, output, setup, thumbnailSize);
    }
    // --to overrides OUTPUT's extension.
    if (parser.isSet(to)) {
        outFormat = formatFromName(parser.value(to));
        if (outFormat == FileFormat::Unknown)
            return fail(UnsupportedFormat, "unknown format " + quoted(parser.value(to)) +
                                               " (known: text, rtf, pdf, html)");
    } else if (!output.isEmpty() && outFormat == FileFormat::Unknown) {
        return fail(UnsupportedFormat, "cannot tell the format of " + quoted(output) +
                                           " from its extension; name it with --to");
    }

    // Pages are drawn with Qt's fonts and painting, which need a GUI application (the program
    // starts one on the offscreen platform).
    if ((outFormat == FileFormat::Pdf || wantPages) &&
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail(UnsupportedFormat, "PDF and page images need a QGuiApplication");
    // saveHtml builds widgets, which need a QApplication and not just a QGuiApplication.
    if (outFormat == FileFormat::Html && !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return fail(UnsupportedFormat, "HTML needs a QApplication");

    // Every check has passed before INPUT is opened.
    RichEditEngine engine;
    if (const int rc = load(engine, input, inFormat); rc != Success)
        return rc;
    // Only PDF and the page images use the page setup.
    if (outFormat == FileFormat::Pdf || wantPages)
        takeDocumentPage(engine, setup, pageSet, marginsSet);
    if (!output.isEmpty()) {
        // Anything that is not PDF or HTML is Text or Rtf at this point and is streamed out by
        // save.
        const int rc = outFormat == FileFormat::Pdf    ? savePdf(engine, output, setup)
                       : outFormat == FileFormat::Html ? saveHtml(engine, output)
                                                       : save(engine, output, outFormat);
        if (rc != Success)
            return rc;
    }
    // Page images come after OUTPUT, so a failed OUTPUT stops the run before any image is drawn.
    if (wantPages)
        if (const int rc = savePages(engine, parser.value(png), setup); rc != Success)
            return rc;
    if (wantStats) {
        // Counts the engine's text, not the bytes of the file.
        const DocumentStats s = statsOf(engine.WM_GETTEXT());
        out_ << "Paragraphs: " << s.paragraphs << '\n'
             << "Words: " << s.words << '\n'
             << "Characters: " << s.characters << '\n';
        out_.flush();
    }
    return Success;
}

} // namespace quillex
