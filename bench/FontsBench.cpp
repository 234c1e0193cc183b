// Figures of the font name box and the font dialog, on the offscreen platform with the fonts
// the setup installs: filling the box with the installed fonts (the first fill in the process,
// and refills), opening the box's list with each name drawn in its own face, and opening the
// font dialog on the main window's selection up to its first paint.

#include "TfrmTovraRichDialogForm.h"

#include "dialogs/TTovraRichFontComboBox.h"
#include "editor/RichEditModule.h"
#include "editor/TTovraRTFFontDialog.h"
#include "editor/TTovraRichEdit.h"
#include "framework/dialogs/TFontDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TfrmTovraRichDialogForm> theForm;

TfrmTovraRichDialogForm& form() {
    if (!theForm) {
        theForm = std::make_unique<TfrmTovraRichDialogForm>();
        theForm->FormCreate({});
        theForm->show();
        QApplication::processEvents();
        TTovraRichEdit* edit = theForm->TovraRichEdit();
        edit->SetText(QStringLiteral("The quick brown fox jumps over the lazy dog."));
        edit->SetSelRange(4, 11);
        edit->SelAttributes().SetStyle({fsBold});
        edit->setFocus();
    }
    return *theForm;
}

// The first fill of a new box in this process (Qt's font database is read on first use).
void BM_FontBoxFirstFill(benchmark::State& state) {
    for (auto _ : state) {
        QWidget host;
        auto* box = new TTovraRichFontComboBox(&host);
        box->SetFontName(QStringLiteral("DejaVu Sans")); // fills the list
        benchmark::DoNotOptimize(box->count());
        state.counters["fonts"] = double(box->count());
    }
}
BENCHMARK(BM_FontBoxFirstFill)->Iterations(1)->Unit(benchmark::kMillisecond);

// Refilling a box: enumeration, sorting and the new list.
void BM_FontBoxFill(benchmark::State& state) {
    QWidget host;
    auto* box = new TTovraRichFontComboBox(&host);
    box->SetFontName(QStringLiteral("DejaVu Sans"));
    for (auto _ : state) {
        box->Initialize();
        benchmark::DoNotOptimize(box->count());
    }
    state.counters["fonts"] = double(box->count());
}
BENCHMARK(BM_FontBoxFill)->Unit(benchmark::kMillisecond);

// The format bar's box drops its list down: every name painted in its own face.
void BM_FontBoxDropDown(benchmark::State& state) {
    TTovraRichFontComboBox* box = form().TovraRichFontComboBox1();
    for (auto _ : state) {
        box->showPopup();
        box->view()->viewport()->repaint();
        box->hidePopup();
    }
}
BENCHMARK(BM_FontBoxDropDown)->Unit(benchmark::kMillisecond);

// Format > Font... on the main window's selection: the attributes read, the dialog built and
// filled, shown and painted once, then cancelled. The first opening in the process is measured
// apart (Iterations(1)), then the later ones.
void BM_FontDialogOpen(benchmark::State& state) {
    TTovraRichEdit* edit = form().TovraRichEdit();
    ScopedChooseFontHook hook([](TChooseFont& data) {
        const std::unique_ptr<TFontDialogWindow> dialog = CreateFontDialog(data, data.hwndOwner);
        dialog->show();
        dialog->repaint();
        dialog->reject();
        return false;
    });
    for (auto _ : state) {
        TTovraRTFFontDialog dialog(edit);
        dialog.SetRichEdit(edit);
        dialog.SetAttributeType(atSelected);
        benchmark::DoNotOptimize(dialog.Execute());
    }
}
BENCHMARK(BM_FontDialogOpen)
    ->Name("BM_FontDialogFirstOpen")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontDialogOpen)->Unit(benchmark::kMillisecond);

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
