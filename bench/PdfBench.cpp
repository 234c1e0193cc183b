// The converter's PDF output on the generated RTF documents: what a person waits for when
// printing a long document to a file. Fonts need a GUI application, so the program has its own
// main, which makes one (on the offscreen platform unless another is asked for) before it runs
// the benchmarks.

#include "RtfCorpus.h"

#include "app/convert/ConvertTool.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int pdfPages(const QByteArray& pdf) {
    return int(QString::fromLatin1(pdf).count(
        QRegularExpression(QStringLiteral("/Type\\s*/Page\\b(?!s)"))));
}

// One run of `quillex-convert INPUT.rtf OUTPUT.pdf` in this process: the RTF file read into an
// engine, laid out on Letter pages with 1-inch margins, every page drawn into Qt's PDF writer
// and the file written. The RTF file is written once, before the timing.
void BM_ConvertRtfToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.rtf"));
    const QString out = folder.filePath(QStringLiteral("out.pdf"));
    int64_t rtfBytes = 0;
    {
        const std::unique_ptr<quillex::bench::RtfCorpus> corpus =
            quillex::bench::makeRtfCorpus(state.range(0));
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly) || file.write(corpus->rtf) != corpus->rtf.size()) {
            state.SkipWithError("cannot write the RTF file");
            return;
        }
        rtfBytes = corpus->rtf.size();
    }
    QString messages;
    QTextStream sink(&messages);
    for (auto _ : state) {
        quillex::ConvertTool tool(sink, sink);
        if (tool.run({QStringLiteral("quillex-convert"), in, out}) != 0) {
            state.SkipWithError(qPrintable(u"conversion failed: "_qs + messages));
            return;
        }
    }
    QFile pdf(out);
    if (!pdf.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the PDF");
        return;
    }
    const QByteArray bytes = pdf.readAll();
    const int pages = pdfPages(bytes);
    state.counters["rtf_bytes"] = double(rtfBytes);
    state.counters["pdf_bytes"] = double(bytes.size());
    state.counters["pages"] = pages;
    state.counters["pages_per_second"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConvertRtfToPdf)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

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
