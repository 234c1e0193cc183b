// The editor's page geometry: the layout mode, the page margins, the printer's text width and
// the engine's format rectangle.

#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "editor/TTovraRichPageSetupDialog.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/TPrinter.h"

#include <QScopeGuard>

void TTovraCustomRichEdit::SetMeasurement(TTovraUnits value) {
    if (value == FMeasurement)
        return;
    FMeasurement = value;
    // The ruler takes the unit first: the margins' change notice passes it values in the new
    // unit.
    if (FRuler)
        FRuler->SetMeasurement(value);
    FPageMargins->SetUnits(value);
    FPageRect->SetUnits(value);
    UpdateRulerIndents();
}

void TTovraCustomRichEdit::SetMode(TTovraRichEditMode value) {
    if (value == FRichEditMode)
        return;
    FRichEditMode = value;
    ReadPrinterPage(FPrinterPageWidth, *FPageMargins);
    if (FRuler)
        FRuler->SetMode(value == edModeAppOnly ? rmWithoutMargins : rmWithMargins);
    // The column is at once the paper's width less the margins, as it will be printed.
    if (parentWidget())
        PageMarginsChanged();
    else
        SetEditRect();
    UpdateRulerMargins();
}

void TTovraCustomRichEdit::ReadPrinterPage(int32_t& W, TTovraRichPageMargins& M) {
    if (FRichEditMode != edModePrinterSupport)
        return;
    if (!PrinterAvailable()) {
        W = 672;
        FPrinterTextTwips = 0;
        return;
    }
    TPrinter& printer = Printer();
    const int32_t r = std::max(1, printer.GetDeviceCaps(LOGPIXELSX));
    const int32_t ry = std::max(1, printer.GetDeviceCaps(LOGPIXELSY));
    const int32_t offsetX = printer.GetDeviceCaps(PHYSICALOFFSETX);
    const int32_t offsetY = printer.GetDeviceCaps(PHYSICALOFFSETY);
    const int32_t physicalWidth = printer.GetDeviceCaps(PHYSICALWIDTH);
    const int32_t physicalHeight = printer.GetDeviceCaps(PHYSICALHEIGHT);
    const int32_t pageWidth = printer.PageWidth();
    const int32_t pageHeight = printer.PageHeight();

    // The margins are raised, quietly, to what the printer can print on.
    const TNotifyEvent notify = M.OnChange();
    M.SetOnChange({});
    const auto restore = qScopeGuard([&] {
        M.SetUnits(FMeasurement == unAuto ? M.Units() : FMeasurement);
        M.SetOnChange(notify);
    });
    M.SetUnits(unInches);
    const double edges[] = {offsetX * 100.0 / r, offsetY * 100.0 / ry,
                            (physicalWidth - pageWidth - offsetX) * 100.0 / r,
                            (physicalHeight - pageHeight - offsetY) * 100.0 / ry};
    const double values[] = {M.Left(), M.Top(), M.Right(), M.Bottom()};
    for (int side = 0; side < 4; ++side)
        if (edges[side] > values[side])
            M.SetValue(side, edges[side]);
    W = MulDiv(pageWidth, ScreenPixelsPerInch(), r);
    FPrinterTextTwips = MulDiv(pageWidth, 1440, r);
}

void TTovraCustomRichEdit::PageMarginsChanged() {
    if (!parentWidget())
        return;
    ReadPrinterPage(FPrinterPageWidth, *FTempMargins);
    FTempMargins->SetOnChange({});
    // Without a printer the column stays the 672 pixels ReadPrinterPage gave it.
    if (FRichEditMode == edModePrinterSupport && !PrinterAvailable()) {
        SetEditRect();
        UpdateRulerMargins();
        return;
    }
    FPrinterPageWidth =
        FPrinterPageWidth +
        UnitsToPixels(FTempMargins->Units(), FTempMargins->Left() + FTempMargins->Right()) -
        UnitsToPixels(FPageMargins->Units(), FPageMargins->Left() + FPageMargins->Right());
    // The same width in twips, exactly as the printed page has it.
    if (FRichEditMode == edModePrinterSupport && FPrinterTextTwips > 0)
        FPrinterTextTwips =
            std::max(1, MulDiv(Printer().GetDeviceCaps(PHYSICALWIDTH), 1440,
                               std::max(1, Printer().GetDeviceCaps(LOGPIXELSX))) -
                            UnitsToTwips(FPageMargins->Units(),
                                         FPageMargins->Left() + FPageMargins->Right()));
    SetEditRect();
    UpdateRulerMargins();
}

richedit::RECT TTovraCustomRichEdit::GetEditRect() {
    return HandleAllocated() ? Engine()->EM_GETRECT() : richedit::RECT{};
}

richedit::RECT TTovraCustomRichEdit::VisibleEditRect() {
    richedit::RECT r = GetEditRect();
    if (HandleAllocated()) {
        const int32_t scrolled = Engine()->EM_GETSCROLLPOS().x;
        r.left -= scrolled;
        r.right -= scrolled;
    }
    return r;
}

void TTovraCustomRichEdit::SetEditRect() {
    if (!HandleAllocated())
        return;
    const QSize client = EngineWindow()->viewport()->size();
    richedit::RECT r;
    r.bottom = client.height() + 1;
    // The ruler covers the top of the text area: the text starts below it.
    r.top = FRuler ? FRuler->height() + 2 : 2;
    r.left = (FRuler ? 5 : 1) + UnitsToPixels(FMeasurement, FPageMargins->Left());
    if (FRichEditMode == edModePrinterSupport)
        r.right = r.left + FPrinterPageWidth;
    else
        r.right = client.width() - UnitsToPixels(FMeasurement, FPageMargins->Right());
    r.right = std::max(r.right, r.left + 1);
    Engine()->EM_SETRECT(r);
    // In printer-support mode the lines break where the printed page breaks them, at any zoom:
    // the engine lays the text out at the printed text width in twips.
    if (FWordWrap)
        Engine()->EM_SETTARGETDEVICE(
            nullptr,
            FRichEditMode == edModePrinterSupport && FPrinterTextTwips > 1 ? FPrinterTextTwips : 0);
    if (FRuler) {
        FRuler->SetHostRect(VisibleEditRect());
        UpdateRulerIndents();
    }
}

bool TTovraCustomRichEdit::PagePropertiesDialog() {
    TTovraRichPageSetupDialog dialog(this);
    dialog.SetDlgPosition(FDlgPosition);
    dialog.SetUnits(FMeasurement);
    dialog.SetOptions({psoDefaultMinMargins});
    dialog.SetMargin(*FPageMargins);
    if (!dialog.Execute())
        return false;
    // A new printer or paper changes the text width even when the margins stay.
    FPageMargins->Assign(&dialog.Margin());
    return true;
}

namespace {
TTovraCustomRichEdit::TTovraPreviewDialogRunner gPreviewRunner = nullptr;
TTovraCustomRichEdit::TTovraEditorDialogRunner gDateTimeRunner = nullptr;
TTovraCustomRichEdit::TTovraEditorDialogRunner gStatisticsRunner = nullptr;
TTovraCustomRichEdit::TTovraEditorDialogRunner gCharmapRunner = nullptr;
} // namespace

void TTovraCustomRichEdit::RegisterInsertCharDialog(TTovraEditorDialogRunner runner) {
    gCharmapRunner = runner;
}

bool TTovraCustomRichEdit::InsertCharDialog() {
    return gCharmapRunner && gCharmapRunner(this);
}

void TTovraCustomRichEdit::RegisterInsertDateTimeDialog(TTovraEditorDialogRunner runner) {
    gDateTimeRunner = runner;
}

void TTovraCustomRichEdit::RegisterStatisticsDialog(TTovraEditorDialogRunner runner) {
    gStatisticsRunner = runner;
}

bool TTovraCustomRichEdit::InsertDateTimeDialog() {
    return gDateTimeRunner && gDateTimeRunner(this);
}

void TTovraCustomRichEdit::StatisticsDialog() {
    if (gStatisticsRunner)
        gStatisticsRunner(this);
}

void TTovraCustomRichEdit::RegisterPreviewDialog(TTovraPreviewDialogRunner runner) {
    gPreviewRunner = runner;
}

bool TTovraCustomRichEdit::PreviewDialog() {
    return gPreviewRunner && gPreviewRunner(this);
}

void TTovraCustomRichEdit::TakeDocumentMargins() {
    if (!HandleAllocated())
        return;
    richedit::RECT twips;
    if (!Engine()->DocumentMargins(twips))
        return;
    TTovraRichPageMargins margins;
    margins.Assign(FPageMargins.get());
    const TTovraUnits unit = FPageMargins->Units();
    const int32_t sides[4] = {twips.left, twips.top, twips.right, twips.bottom};
    for (int side = 0; side < 4; ++side)
        if (sides[side] >= 0)
            margins.SetValue(side, TwipsToUnits(sides[side], unit));
    SetPageMargins(margins);
}
