// Figures of the word processor's commands in its main window, on the offscreen platform:
// Replace All pressed in the replace dialog over a document of about ten million characters in
// lines of 100, with a match in every line (100 000 replacements) or in every tenth (10 000); the
// cost of one idle-time refresh of every action's state, with a caret and with the whole document
// selected; and the processor time an idle main window uses while it waits (it should be
// none: the refresh runs only when the event loop is about to wait after some input).

#include "TfrmTovraRichDialogForm.h"

#include "actions/TTovraRichEditFind.h"
#include "dialogs/TTovraRTFStatisticsDlg.h"
#include "editor/RichEditModule.h"
#include "editor/TTovraRichEdit.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/MessageBoxes.h"
#include "framework/TAction.h"
#include "framework/TActionList.h"
#include "framework/TPrinter.h"
#include "framework/dialogs/TFindDialog.h"
#include "printing/TPreviewPage.h"
#include "printing/TTovraRichfrmPrintPreview.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

constexpr int kLines = 100'000;

// Lines of 99 characters and a paragraph mark; every `every`-th line holds one "cat".
QString documentText(int every = 1) {
    const QString filler = QStringLiteral("lorem ipsum dolor sit amet consectetur ");
    QString text;
    text.reserve(qsizetype(kLines) * 100);
    for (int i = 0; i < kLines; ++i) {
        QString line =
            filler + (i % every == 0 ? QStringLiteral("cat ") : QStringLiteral("dog ")) + filler;
        line = line.left(99);
        text += line;
        if (i + 1 < kLines)
            text += u'\r';
    }
    return text;
}

std::unique_ptr<TfrmTovraRichDialogForm> theForm;

TfrmTovraRichDialogForm& form() {
    if (!theForm) {
        theForm = std::make_unique<TfrmTovraRichDialogForm>();
        theForm->FormCreate({});
        theForm->show();
        theForm->activateWindow();
        QApplication::processEvents();
        theForm->TovraRichEdit()->setFocus();
    }
    return *theForm;
}

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_ReplaceAll10MB(benchmark::State& state) {
    TTovraRichEdit* edit = form().TovraRichEdit();
    const int every = int(state.range(0));
    const QString text = documentText(every);
    const int matches = kLines / every;
    ScopedMessageDlgHook quiet([](const QString&, TMsgDlgType, TMsgDlgButtons) { return mrOk; });
    auto* replace = qobject_cast<TTovraRichEditFind*>(form().Action(QStringLiteral("actReplace")));
    for (auto _ : state) {
        state.PauseTiming();
        edit->SetText(text);
        edit->SetSelRange(0, 0);
        edit->setFocus();
        replace->Execute();
        QDialog* dialog = replace->Dialog()->Form();
        dialog->findChild<QLineEdit*>(QStringLiteral("editFindWhat"))
            ->setText(QStringLiteral("cat"));
        dialog->findChild<QLineEdit*>(QStringLiteral("editReplaceWith"))
            ->setText(QStringLiteral("lion"));
        state.ResumeTiming();
        dialog->findChild<QPushButton*>(QStringLiteral("btnReplaceAll"))->click();
        state.PauseTiming();
        if (edit->GetTextLen() != text.size() + matches)
            state.SkipWithError("not every match was replaced");
        dialog->hide();
        state.ResumeTiming();
    }
    state.counters["replacements"] = matches;
    state.counters["undo_steps"] = double(edit->Engine()->EM_CANUNDO() ? 1 : 0);
}
BENCHMARK(BM_ReplaceAll10MB)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IdleRefresh(benchmark::State& state) {
    TTovraRichEdit* edit = form().TovraRichEdit();
    edit->SetText(documentText());
    edit->setFocus();
    if (state.range(0) == 0)
        edit->SetSelRange(5000, 0);
    else
        edit->SelectAll();
    for (auto _ : state)
        form().alToolbar()->UpdateActions();
    state.SetLabel(state.range(0) == 0 ? "caret" : "whole 10 MB document selected");
}
BENCHMARK(BM_IdleRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_IdleWindowProcessorTime(benchmark::State& state) {
    form().TovraRichEdit()->SetText(QStringLiteral("A short document."));
    QApplication::processEvents();
    for (auto _ : state) {
        const quint64 refreshes = TActionList::IdleUpdateCount();
        const double before = processSeconds();
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        const double used = processSeconds() - before;
        state.counters["cpu_ms_per_idle_second"] = used * 1000.0 / 2.0;
        state.counters["refreshes"] = double(TActionList::IdleUpdateCount() - refreshes);
    }
}
BENCHMARK(BM_IdleWindowProcessorTime)->Iterations(1)->Unit(benchmark::kMillisecond);

// The print preview on a document of about 300 Letter pages (16 500 of the generated lines):
// the time to make the first page and all of them (which lays it out to find where the next
// starts), and the time to make and paint one page from the middle of the document at page-width
// zoom.
void BM_PreviewPages(benchmark::State& state) {
    TTovraRichEdit* edit = form().TovraRichEdit();
    TPrinter& printer = Printer();
    printer.SetPrinterIndex(int(printer.Printers().indexOf(TPrinter::PdfPrinterName())));
    printer.SetPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    edit->SetMode(edModePrinterSupport);
    QString text = documentText();
    text.truncate(16500 * 100);
    edit->SetText(text);
    // Where the pages start, found once as the preview does.
    std::vector<int32_t> starts{0};
    QWidget host;
    QElapsedTimer first;
    first.start();
    {
        TPreviewPage page(&host, edit, 0);
        state.counters["first_page_ms"] = double(first.nsecsElapsed()) / 1e6;
        int32_t next = page.LastChar();
        while (next > 0 && starts.size() < 1000) {
            starts.push_back(next);
            TPreviewPage p(&host, edit, next);
            next = p.LastChar();
        }
        state.counters["all_pages_ms"] = double(first.nsecsElapsed()) / 1e6;
    }
    // The preview window as a person opens it: shown with its first screen of pages, the rest
    // still to come while it waits for input.
    {
        QElapsedTimer open;
        open.start();
        QTimer::singleShot(0, [&] {
            state.counters["window_open_ms"] = double(open.nsecsElapsed()) / 1e6;
            if (QWidget* modal = QApplication::activeModalWidget())
                static_cast<QDialog*>(modal)->reject();
        });
        TTovraRichfrmPrintPreview::Execute(edit);
    }
    const int32_t middle = starts[starts.size() / 2];
    QImage canvas(900, 1200, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TPreviewPage page(&host, edit, middle);
        page.SetPageScale(0.9);
        QPainter painter(&canvas);
        page.render(&painter);
    }
    state.counters["pages"] = double(starts.size());
    edit->SetMode(edModeAppOnly);
}
BENCHMARK(BM_PreviewPages)->Unit(benchmark::kMillisecond);

// The statistics window's counts on a document of about 10 MB of text (100 000 lines of 100
// characters) laid out for Letter pages: the words and characters, the lines and the pages.
void BM_StatisticsCounts(benchmark::State& state) {
    TTovraRichEdit* edit = form().TovraRichEdit();
    TPrinter& printer = Printer();
    printer.SetPrinterIndex(int(printer.Printers().indexOf(TPrinter::PdfPrinterName())));
    printer.SetPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    edit->SetMode(edModePrinterSupport);
    const QString text = documentText();
    edit->SetText(text);
    // The three steps apart, as the window takes them: the text's counts, the lines, the pages.
    {
        QElapsedTimer step;
        step.start();
        const auto counts = TTovraRTFStatisticsDlg::CountText(edit->Text());
        benchmark::DoNotOptimize(counts);
        state.counters["text_ms"] = double(step.nsecsElapsed()) / 1e6;
        step.restart();
        edit->SetSelStart(edit->GetTextLen());
        benchmark::DoNotOptimize(edit->CaretPos());
        edit->SetSelStart(0);
        state.counters["lines_ms"] = double(step.nsecsElapsed()) / 1e6;
        step.restart();
        QImage canvas(8, 8, QImage::Format_RGB32);
        QPainter painter(&canvas);
        int32_t last = 0;
        do
            edit->Preview(painter, false, last);
        while (last != -1 && last != 0);
        state.counters["pages_ms"] = double(step.nsecsElapsed()) / 1e6;
    }
    for (auto _ : state) {
        TTovraRTFStatisticsDlg dialog;
        dialog.ProcessEditor(edit);
        state.counters["pages"] = dialog.lbPages->text().toDouble();
        state.counters["lines"] = dialog.lbLines->text().toDouble();
    }
    state.counters["characters"] = double(text.size());
    edit->SetMode(edModeAppOnly);
}
BENCHMARK(BM_StatisticsCounts)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RichEditModule::Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theForm.reset();
    return 0;
}
