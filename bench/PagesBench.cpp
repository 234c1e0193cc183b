// Figures of pages as a document's sections define them, on a generated letter of about 300
// Letter pages with a first-page letterhead, a running header and a "Page N of M" footer:
// typing one character in the middle (the editor's layout, which the bands do not touch), laying
// out every page with its header and footer, and drawing one page with its bands; laying out a
// long newsletter in two columns balanced at each article's end; and laying out the pages of a
// paper of the same length with its footnotes and endnotes. Qt's fonts
// need a GUI application: the program has its own main that makes one (offscreen).

#include "engine/layout/DocumentLayout.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/pages/PageComposer.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace richedit;
using model::CharPos;
using model::ParaIndex;

constexpr int kParagraphs = 5000; // seventeen to a page: about 300 pages

layout::QtTextMeasurer& measurer() {
    static layout::QtTextMeasurer m;
    return m;
}

pages::PageGeometry letter(const rtf::PageSettings&) {
    return {};
}

model::Document& letterDocument() {
    static std::unique_ptr<model::Document> doc;
    if (!doc) {
        QByteArray rtf =
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}{\\f1\\fswiss "
            "Liberation Sans;}}{\\colortbl;\\red31\\green73\\blue125;}"
            "\\sectd\\titlepg\\headery708\\footery708"
            "{\\headerf\\pard\\qc\\f1\\fs36\\cf1\\brdrb\\brdrs\\brdrw15\\brsp40 "
            "Northfield Library Society\\par\\pard\\qc\\f1\\fs18 12 Garden Row\\par}"
            "{\\header\\pard\\qr\\f1\\fs18 Northfield Library Society\\par}"
            "{\\footer\\pard\\qc\\f1\\fs18 Page {\\field{\\*\\fldinst PAGE}{\\fldrslt "
            "1}} of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n";
        for (int i = 0; i < kParagraphs; ++i)
            rtf += "\\pard\\f0\\fs24\\sa200\\qj Paragraph " + QByteArray::number(i) +
                   ". The committee met on Tuesday to review the plans for the new library "
                   "wing, and agreed that the reading room should face the garden.\\par\n";
        rtf += "}";
        doc = std::make_unique<model::Document>();
        rtf::BufferSource source(rtf);
        rtf::readRtf(source, *doc);
    }
    return *doc;
}

// One character typed in the middle of the letter, the paragraph laid out again and the total
// height asked for; the character is removed again untimed.
void BM_TypeCharInLetterWithBands(benchmark::State& state) {
    model::Document& doc = letterDocument();
    layout::DocumentLayout l(doc, measurer(), model::Twips(9360));
    benchmark::DoNotOptimize(l.totalHeight());
    doc.setObserver(&l);
    const ParaIndex p(doc.paragraphCount() / 2);
    const CharPos at = doc.paragraphStart(p) + doc.paragraph(p).length() / 2;
    model::Fragment typed;
    typed.text = QStringLiteral("e");
    typed.runs = {model::Run{1, doc.charFormatIdAt(at)}};
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        doc.insert(at, typed);
        benchmark::DoNotOptimize(l.paragraphLayout(p).height());
        benchmark::DoNotOptimize(l.totalHeight());
        const auto stop = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        doc.remove(at, at + 1);
        benchmark::DoNotOptimize(l.totalHeight());
    }
    doc.setObserver(nullptr);
}
BENCHMARK(BM_TypeCharInLetterWithBands)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every page of the letter laid out with its header and footer (a fresh composer each time,
// as a conversion or a print job makes one).
void BM_ComposeLetterPages(benchmark::State& state) {
    model::Document& doc = letterDocument();
    size_t count = 0;
    for (auto _ : state) {
        pages::PageComposer composer(doc, measurer(), letter);
        count = composer.pages().size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["pages"] = double(count);
}
BENCHMARK(BM_ComposeLetterPages)->Unit(benchmark::kMillisecond);

// A paper of about 300 pages with a footnote in every third paragraph (one in ten of them
// several lines long) and an endnote in every fiftieth.
model::Document& paperDocument() {
    static std::unique_ptr<model::Document> doc;
    if (!doc) {
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}"
                         "\\ftnbj\\aenddoc\\ftnnar\\aftnnrlc\n";
        for (int i = 0; i < kParagraphs; ++i) {
            rtf += "\\pard\\plain\\f0\\fs24\\sa120\\qj The ledgers of the river ports "
                   "name a boat, a master and a load.";
            if (i % 3 == 0) {
                rtf += "{\\super\\chftn}{\\footnote\\pard\\plain\\f0\\fs20{\\super\\chftn} "
                       "Record office, series " +
                       QByteArray::number(i) + ".";
                if (i % 30 == 0)
                    for (int k = 0; k < 8; ++k)
                        rtf += " The clerks wrote the tolls in the margin of the book.";
                rtf += "}";
            } else if (i % 50 == 1) {
                rtf += "{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain\\f0\\fs20"
                       "{\\super\\chftn} Compare the lower river.}";
            }
            rtf += " Taken together the entries show how a town lived from the water.\\par\n";
        }
        rtf += "}";
        doc = std::make_unique<model::Document>();
        rtf::BufferSource source(rtf);
        rtf::readRtf(source, *doc);
    }
    return *doc;
}

// Every page of the paper laid out with its footnotes and endnotes.
void BM_ComposePaperWithFootnotes(benchmark::State& state) {
    model::Document& doc = paperDocument();
    size_t count = 0;
    for (auto _ : state) {
        pages::PageComposer composer(doc, measurer(), letter);
        count = composer.pages().size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["pages"] = double(count);
}
BENCHMARK(BM_ComposePaperWithFootnotes)->Unit(benchmark::kMillisecond);

// One page from the middle drawn at 150 dpi with its header, body and footer.
void BM_DrawLetterPageWithBands(benchmark::State& state) {
    model::Document& doc = letterDocument();
    pages::PageComposer composer(doc, measurer(), letter);
    const int index = int(composer.pages().size() / 2);
    QImage image(1275, 1650, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        composer.drawPage(painter, index, QPointF(0, 0), 150.0 / 1440.0);
    }
}
BENCHMARK(BM_DrawLetterPageWithBands)->Unit(benchmark::kMillisecond);

model::Document& newsletterDocument() {
    static std::unique_ptr<model::Document> doc;
    if (!doc) {
        // Articles of a full-width heading over two balanced columns with a rule between,
        // each a continuous section: about 300 pages.
        QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}{\\f1"
                         "\\fswiss Liberation Sans;}}\n";
        for (int a = 0; a < 150; ++a) {
            rtf += "\\pard\\qc\\f1\\fs36\\sa200 Article " + QByteArray::number(a) +
                   "\\par\\sect\\sectd\\sbknone\\cols2\\colsx567\\linebetcol\n";
            for (int i = 0; i < 60; ++i)
                rtf += "\\pard\\f0\\fs20\\sa120\\qj Paragraph " + QByteArray::number(i) +
                       ". The committee met on Tuesday to review the plans for the new library "
                       "wing, and agreed that the reading room should face the garden.\\par\n";
            rtf += "\\sect\\sectd\\sbknone\n";
        }
        rtf += "\\pard The end.\\par}";
        doc = std::make_unique<model::Document>();
        rtf::BufferSource source(rtf);
        rtf::readRtf(source, *doc);
    }
    return *doc;
}

// Every page of a long two-column newsletter laid out, its columns balanced at the end of
// each article (a fresh composer each time).
void BM_ComposeTwoColumnPages(benchmark::State& state) {
    model::Document& doc = newsletterDocument();
    size_t count = 0;
    for (auto _ : state) {
        pages::PageComposer composer(doc, measurer(), letter);
        count = composer.pages().size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["pages"] = double(count);
}
BENCHMARK(BM_ComposeTwoColumnPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
