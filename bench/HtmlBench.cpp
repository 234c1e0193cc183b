// The editor's HTML export of a generated formatted document: the whole walk through a copy
// of the document with the text object model. Its own main makes the widget application.

#include "RtfCorpus.h"
#include "editor/TTovraRichEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace quillex::bench;

void BM_SaveToStreamAsHTML(benchmark::State& state) {
    const std::unique_ptr<RtfCorpus> corpus = makeRtfCorpus(state.range(0));
    QWidget window;
    auto* edit = new TTovraRichEdit(&window);
    QBuffer rtf(&corpus->rtf);
    rtf.open(QIODevice::ReadOnly);
    edit->Lines()->LoadFromStream(rtf);
    int64_t bytes = 0;
    for (auto _ : state) {
        QBuffer html;
        html.open(QIODevice::WriteOnly);
        edit->SaveToStreamAsHTML(html);
        bytes = html.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["html_bytes"] = double(bytes);
    state.counters["chars_per_second"] = benchmark::Counter(
        double(corpus->characters) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["paragraphs"] = double(corpus->paragraphs);
}
BENCHMARK(BM_SaveToStreamAsHTML)
    ->ArgName("MiB")
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
