// Figures of the layout on generated tables: laying out every row of a long table, and typing
// one character in the middle cell of a 1 000-row table with the rows after it moved down.
// Runs in quillex_bench_layout, whose main makes the GUI application Qt's fonts need.

#include "engine/layout/DocumentLayout.h"
#include "engine/layout/PageFormatter.h"
#include "engine/layout/QtTextMeasurer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

using namespace richedit;
using layout::DocumentLayout;
using model::CharPos;
using model::ParaIndex;
using model::Twips;

constexpr Twips kTextWidth{9360};
constexpr int kCells = 4;

layout::QtTextMeasurer& tableMeasurer() {
    static layout::QtTextMeasurer m;
    return m;
}

// A table of `rows` rows of four bordered cells, each cell one sentence that wraps once or twice,
// with a paragraph before and after.
void buildTable(model::Document& doc, int rows) {
    model::DocumentBuilder b(doc);
    model::CharFormat cf;
    cf.face = QStringLiteral("Liberation Serif");
    cf.height = 220;
    const model::CharFormatId text = doc.charFormats().intern(cf);
    const model::ParaFormatId plain = doc.paraFormats().intern({});
    model::ParaFormat cell;
    cell.effects = PFE_TABLE;
    cell.tableLevel = 1;
    cell.tableMark = model::TableMark::Cell;
    model::ParaFormat end = cell;
    end.tableMark = model::TableMark::RowEnd;
    auto row = std::make_shared<model::TableRow>();
    row->gap = 108;
    row->left = -108;
    model::TableBorder line;
    line.kind = model::TableBorder::Single;
    line.width = 10;
    for (int c = 0; c < kCells; ++c) {
        model::TableCell def;
        def.right = -108 + (c + 1) * (kTextWidth.v / kCells);
        def.borders.fill(line);
        row->cells.push_back(def);
    }
    end.row = model::RowRef{row};
    const model::ParaFormatId cellId = doc.paraFormats().intern(cell);
    const model::ParaFormatId endId = doc.paraFormats().intern(end);
    b.text(u"A long table follows."_qs, text);
    b.endParagraph(plain, text);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kCells; ++c) {
            b.text(u"Row %1, cell %2: a few words of text that wrap in the cell."_qs.arg(r).arg(c),
                   text);
            b.endParagraph(cellId, text);
        }
        b.endParagraph(endId, text);
    }
    b.text(u"The end."_qs, text);
    b.finish(plain, text);
}

model::Document& tableDocument(int rows) {
    static std::map<int, std::unique_ptr<model::Document>> docs;
    auto& doc = docs[rows];
    if (!doc) {
        doc = std::make_unique<model::Document>();
        buildTable(*doc, rows);
        DocumentLayout warm(*doc, tableMeasurer(), kTextWidth);
        benchmark::DoNotOptimize(warm.totalHeight());
    }
    return *doc;
}

// Every row laid out by a fresh layout each iteration.
void BM_TableLayoutAll(benchmark::State& state) {
    model::Document& doc = tableDocument(int(state.range(0)));
    for (auto _ : state) {
        DocumentLayout l(doc, tableMeasurer(), kTextWidth);
        benchmark::DoNotOptimize(l.totalHeight());
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TableLayoutAll)->ArgName("rows")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One character typed in the second cell of the middle row of a 1 000-row table: the row is laid
// out again and the total height asked for (the rows after it move). The character is removed
// again untimed.
void BM_TypeInTableMiddleCell(benchmark::State& state) {
    model::Document& doc = tableDocument(int(state.range(0)));
    DocumentLayout l(doc, tableMeasurer(), kTextWidth);
    benchmark::DoNotOptimize(l.totalHeight());
    doc.setObserver(&l);
    const ParaIndex p(1 + (doc.paragraphCount() / 2 / (kCells + 1)) * (kCells + 1) + 1);
    const CharPos at = doc.paragraphStart(p) + 10;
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
BENCHMARK(BM_TypeInTableMiddleCell)
    ->ArgName("rows")
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
