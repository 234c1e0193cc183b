/*
 * Runs the page setup dialog for margins held in the dialog's own unit. Execute raises any margin
 * that lies below its minimum, converts both margin objects to millimetres or inches, and passes
 * them as integers. It installs placement and paint hooks and records itself in gActive while the
 * modal dialog runs. On OK it applies the printer and page layout and reads the margins and paper
 * size back. Whatever the outcome, both margin objects return to FUnits.
 */
#include "editor/TTovraRichPageSetupDialog.h"

#include "foundation/DialogPlacement.h"
#include "framework/TApplication.h"
#include "framework/TPrinter.h"
#include "framework/dialogs/TPageSetupDlg.h"

#include <QDialog>
#include <QLocale>
#include <QWidget>

namespace {

// Set only around PageSetupDlg in Execute; the destructor clears it if this dialog is destroyed
// meanwhile.
TTovraRichPageSetupDialog* gActive = nullptr;

// Whether the page setup speaks millimetres: the locale's measurement system, unless the
// dialog's unit forces one.
bool metric(TTovraUnits units) {
    if (units == unInches)
        return false;
    if (units == unMillimeters)
        return true;
    // unAuto, or any other unit not forced above, follows the system locale.
    return QLocale::system().measurementSystem() == QLocale::MetricSystem;
}

// Temporarily switches to the unit whose factor matches the integers, then converts to back. For
// example, 1000 thousandths of an inch at factor 10 becomes 100 hundredths, and 2540 hundredths of
// a millimetre at factor 100 becomes 25.4 mm.
void loadMargins(TTovraRichPageMargins& m, const TPageMarginValues& v, bool inches1000,
                 TTovraUnits back) {
    m.SetUnits(inches1000 ? unInches : unMillimeters);
    m.SetAsRect(v.Left, v.Top, v.Right, v.Bottom);
    m.SetUnits(back);
}

TPageMarginValues valuesOf(const TTovraRichPageMargins& m) {
    const QRect r = m.AsRect();
    return {r.left(), r.top(), r.right(), r.bottom()};
}

} // namespace

TTovraRichPageSetupDialog* ActivePageSetupDialog() {
    return gActive;
}

TTovraRichPageSetupDialog::TTovraRichPageSetupDialog(QObject* aOwner)
    : QObject(aOwner), FMargin(std::make_unique<TTovraRichPageMargins>()),
      FMinMargin(std::make_unique<TTovraRichPageMargins>()) {}

TTovraRichPageSetupDialog::~TTovraRichPageSetupDialog() {
    if (gActive == this)
        gActive = nullptr;
}

void TTovraRichPageSetupDialog::SetUnits(TTovraUnits value) {
    if (value == FUnits)
        return;
    FUnits = value;
    FMargin->SetUnits(value);
    FMinMargin->SetUnits(value);
}

bool TTovraRichPageSetupDialog::defaults(bool all) {
    TPageSetupDlg data;
    data.InThousandthsOfInches = true;
    // If the printer defaults are unavailable, it returns false and touches nothing.
    if (!PageSetupDefaults(data))
        return false;
    // Thousandths of an inch: hundredths through a margins object in inches (factor 10).
    loadMargins(*FMinMargin, data.MinMargin, true, FUnits);
    if (all) {
        loadMargins(*FMargin, data.Margin, true, FUnits);
        // Times 100/1000 turns thousandths into hundredths of an inch, the unInches values; 8500
        // becomes 850.
        FPageWidth = ConvertUnits(unInches, FUnits, data.PaperWidth * 100.0 / 1000.0);
        FPageHeight = ConvertUnits(unInches, FUnits, data.PaperHeight * 100.0 / 1000.0);
    }
    return true;
}

bool TTovraRichPageSetupDialog::GetDefaults() {
    return defaults(true);
}

bool TTovraRichPageSetupDialog::GetMinMarginDefaults() {
    return defaults(false);
}

bool TTovraRichPageSetupDialog::Execute() {
    // Refreshing the minimums first makes the clamp below use the printer's minimums; the result
    // is not checked.
    if (FOptions.contains(psoDefaultMinMargins))
        GetMinMarginDefaults();
    if (!FOptions.contains(psoIgnoreMinMargins)) {
        for (int side = 0; side < 4; ++side) {
            const double values[] = {FMargin->Left(), FMargin->Top(), FMargin->Right(),
                                     FMargin->Bottom()};
            const double mins[] = {FMinMargin->Left(), FMinMargin->Top(), FMinMargin->Right(),
                                   FMinMargin->Bottom()};
            // SetValue notifies once for each raised side.
            if (mins[side] > values[side])
                FMargin->SetValue(side, mins[side]);
        }
    }
    const bool isMetric = metric(FUnits);

    TPageSetupDlg data;
    // Metric dialogs exchange hundredths of a millimetre, the others thousandths of an inch,
    // matching the factors 100 and 10.
    data.InThousandthsOfInches = !isMetric;
    data.PrinterName = Printer().PrinterName();
    data.PageLayout = Printer().PageLayout();
    QWidget* owner = nullptr;
    switch (FDlgPosition) {
    case rdpOwner:
        owner = qobject_cast<QWidget*>(parent());
        break;
    case rdpMainForm:
        owner = TApplication::MainForm();
        break;
    case rdpScreen:
        break;
    }
    // Converting before valuesOf makes AsRect produce exactly the integer units the dialog was
    // told to use.
    FMargin->SetUnits(isMetric ? unMillimeters : unInches);
    FMinMargin->SetUnits(isMetric ? unMillimeters : unInches);
    data.Margin = valuesOf(*FMargin);
    // When minimums are ignored, MinMargin keeps its default-constructed value.
    if (!FOptions.contains(psoIgnoreMinMargins))
        data.MinMargin = valuesOf(*FMinMargin);
    data.DisableMargins = FOptions.contains(psoDisableMargins);
    data.DisableOrientation = FOptions.contains(psoDisableOrientation);
    data.DisablePagePainting = FOptions.contains(psoDisablePagePainting);
    data.DisablePaper = FOptions.contains(psoDisablePaper);
    data.DisablePrinter = FOptions.contains(psoDisablePrinter);
    data.ShowHelp = FOptions.contains(psoShowHelp);
    data.SetupHook = [this](QDialog& dialog) {
        if (FDlgPosition == rdpScreen) {
            dialog.adjustSize();
            CenterWindowOnMonitor(&dialog, 0);
        }
    };
    // BeforePaint reaches only FBeforePaint, and every other part reaches its own handler; done
    // stays false when no handler is set.
    if (!data.DisablePagePainting)
        data.PaintHook = [this](TPagePaintPart part, QPainter* painter, const QRect& rect,
                                int paperSize, QPageLayout::Orientation orientation,
                                bool envelope) {
            bool done = false;
            if (part == TPagePaintPart::BeforePaint) {
                if (FBeforePaint)
                    FBeforePaint(this, int16_t(paperSize),
                                 orientation == QPageLayout::Landscape ? poLandscape : poPortrait,
                                 envelope ? ptEnvelope : ptPaper, done);
                return done;
            }
            const TTovraRichPaintPageEvent* handler = nullptr;
            switch (part) {
            case TPagePaintPart::FullPage:
                handler = &FOnDrawFullPage;
                break;
            case TPagePaintPart::MinMargin:
                handler = &FOnDrawMinMargin;
                break;
            case TPagePaintPart::Margin:
                handler = &FOnDrawMargin;
                break;
            case TPagePaintPart::GreekText:
                handler = &FOnDrawGreekText;
                break;
            case TPagePaintPart::EnvStamp:
                handler = &FOnDrawEnvStamp;
                break;
            case TPagePaintPart::RetAddress:
                handler = &FOnDrawRetAddress;
                break;
            case TPagePaintPart::BeforePaint:
                break;
            }
            if (handler && *handler)
                (*handler)(this, painter, rect, done);
            return done;
        };

    gActive = this;
    const bool ok = PageSetupDlg(data, owner);
    gActive = nullptr;
    if (ok) {
        // The printer is switched only if the returned name is listed and differs from the current
        // one.
        const int index = int(Printer().Printers().indexOf(data.PrinterName));
        if (index >= 0 && data.PrinterName != Printer().PrinterName())
            Printer().SetPrinterIndex(index);
        if (data.PageLayout.isValid())
            Printer().SetPageLayout(data.PageLayout);
        // FMargin is still in the dialog's unit, so its factor fits the returned integers. For
        // example, a metric paper width of 21000 divided by 100 gives 210 mm, which is then
        // converted into FUnits.
        FMargin->SetAsRect(data.Margin.Left, data.Margin.Top, data.Margin.Right,
                           data.Margin.Bottom);
        FPageWidth =
            ConvertUnits(FMargin->Units(), FUnits, double(data.PaperWidth) / FMargin->UnitFactor());
        FPageHeight = ConvertUnits(FMargin->Units(), FUnits,
                                   double(data.PaperHeight) / FMargin->UnitFactor());
    }
    // Runs after a cancel as well, so the values then only round-trip through unit conversion.
    FMargin->SetUnits(FUnits);
    FMinMargin->SetUnits(FUnits);
    return ok;
}
