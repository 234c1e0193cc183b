/*
 * Implements a page setup dialog over a TPageSetupDlg record, with paper size, printer,
 * orientation, four margins and a drawn sample page. The record keeps its lengths as integers,
 * either thousandths of an inch or hundredths of a millimetre according to InThousandthsOfInches.
 * Inside the dialog these are converted to millimetres with toMm and fromMm, and the spin boxes
 * show inches or millimetres. TPageSetupForm holds a working layout and printer name, and refills
 * the size list when the printer changes. On every change, its refresh raises the margins to the
 * larger of the caller's and the printer's minimum and passes the geometry to TSamplePage, which
 * paints and offers each part to PaintHook. Only accept writes into the record. PageSetupDlg shows
 * the form unless a hook installed with SetPageSetupDlgHook answers instead, and PageSetupDefaults
 * fills the record from the current printer without showing anything.
 */
#include "framework/dialogs/TPageSetupDlg.h"

#include "framework/MessageBoxes.h"
#include "framework/TPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// A function-local static gives one hook slot for the whole process, created empty on first use.
TPageSetupDlgHook& hookSlot() {
    static TPageSetupDlgHook hook;
    return hook;
}

// The sizes a person picks from when the printer does not list its own.
QList<QPageSize> standardSizes() {
    QList<QPageSize> sizes;
    for (QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter,
          QPageSize::Legal, QPageSize::Executive, QPageSize::Tabloid, QPageSize::EnvelopeDL,
          QPageSize::EnvelopeC5, QPageSize::Envelope10, QPageSize::EnvelopeMonarch})
        sizes << QPageSize(id);
    return sizes;
}

// No printer name, or the PDF printer, gives the standard list. A printer that cannot be found, or
// that reports no sizes, also falls back to that list.
QList<QPageSize> sizesOf(const QString& printer) {
    if (printer.isEmpty() || printer == TPrinter::PdfPrinterName())
        return standardSizes();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    QList<QPageSize> sizes = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
    return sizes.isEmpty() ? standardSizes() : sizes;
}

// Counts a size as an envelope when its key starts with "Envelope" or its name contains that word
// in any case.
bool isEnvelope(const QPageSize& size) {
    const QString key = size.key();
    return key.startsWith(u"Envelope") || size.name().contains(u"Envelope", Qt::CaseInsensitive);
}

// The printer's minimum margins for a page layout, in millimetres.
QMarginsF minimumMarginsMm(const QString& printer, const QPageLayout& layout) {
    // An empty printer name or the PDF printer has no physical edges, so every minimum margin is
    // zero.
    if (printer.isEmpty() || printer == TPrinter::PdfPrinterName())
        return {};
    // Builds a temporary high-resolution printer for this paper and orientation, so the minimum
    // margins it reports belong to that exact layout.
    QPrinter device(QPrinterInfo::printerInfo(printer), QPrinter::HighResolution);
    device.setPageSize(layout.pageSize());
    device.setPageOrientation(layout.orientation());
    const QPageLayout l = device.pageLayout();
    QMarginsF m = l.minimumMargins();
    // Converts the layout's units to millimetres; 0.25 inch gives 6.35 mm. Points and any other
    // unit use the point factor, so 18 pt also gives 6.35 mm.
    const double factor = l.units() == QPageLayout::Millimeter ? 1.0
                          : l.units() == QPageLayout::Inch     ? 25.4
                          : l.units() == QPageLayout::Point    ? 25.4 / 72.0
                                                               : 25.4 / 72.0;
    return {m.left() * factor, m.top() * factor, m.right() * factor, m.bottom() * factor};
}

// Lengths of the request, as millimetres and back.
double toMm(const TPageSetupDlg& d, int v) {
    return d.InThousandthsOfInches ? v * 25.4 / 1000.0 : v / 100.0;
}
// Millimetres to record units, rounded to the nearest integer: 25.4 mm gives 1000 or 2540.
int fromMm(const TPageSetupDlg& d, double mm) {
    return int(std::lround(d.InThousandthsOfInches ? mm * 1000.0 / 25.4 : mm * 100.0));
}

// The drawn sample page: the paper at the chosen size and orientation, its minimum margins,
// margins and greeked text (and for an envelope its stamp and return address), each part
// offered to the paint hook first.
class TSamplePage : public QWidget {
public:
    // refresh sets the public fields and then calls update. FData is kept only so that paintEvent
    // can reach PaintHook.
    TSamplePage(TPageSetupDlg& data, QWidget* parent) : QWidget(parent), FData(data) {
        setObjectName(QStringLiteral("SamplePage"));
        setMinimumSize(180, 200);
    }
    // Paper width and height in millimetres after orientation; an empty size means nothing is
    // drawn.
    QSizeF PaperMm; // after orientation
    QMarginsF MarginMm;
    QMarginsF MinMarginMm;
    // The page size's Windows paper number, passed on to PaintHook together with the orientation
    // and the envelope flag.
    int PaperCode = 0;
    bool Envelope = false;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;

protected:
    // Each part is handed to the hook with its rectangle before it is drawn, and the default
    // drawing runs only when the hook answers false. A true answer to BeforePaint, which has no
    // painter, skips the whole page.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (PaperMm.isEmpty())
            return;
        // True only when a PaintHook is set and it answers that it drew this part itself.
        auto hook = [&](TPagePaintPart part, QPainter* painter, const QRect& r) {
            return FData.PaintHook &&
                   FData.PaintHook(part, painter, r, PaperCode, Orientation, Envelope);
        };
        if (hook(TPagePaintPart::BeforePaint, nullptr, rect()))
            return;
        // Pixels per millimetre that fit the paper inside an 8 px border. For a 180x200 widget and
        // A4 portrait, min(164/210, 184/297) is about 0.62, which gives a page of about 130x184
        // px.
        const double scale =
            std::min((width() - 16) / PaperMm.width(), (height() - 16) / PaperMm.height());
        const QSize pageSize(int(PaperMm.width() * scale), int(PaperMm.height() * scale));
        // Centres the page in the widget.
        const QRect page(
            QPoint((width() - pageSize.width()) / 2, (height() - pageSize.height()) / 2), pageSize);
        // Shrinks the page by margins given in millimetres; each edge is scaled to pixels and
        // truncated.
        auto inset = [&](const QMarginsF& m) {
            return page.adjusted(int(m.left() * scale), int(m.top() * scale),
                                 -int(m.right() * scale), -int(m.bottom() * scale));
        };
        const QPalette& pal = palette();
        // Default paper: a shadow offset 3 px down and to the right, a white sheet and a grey
        // border.
        if (!hook(TPagePaintPart::FullPage, &p, page)) {
            p.fillRect(page.translated(3, 3), pal.color(QPalette::Shadow));
            p.fillRect(page, Qt::white);
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(page.adjusted(0, 0, -1, -1));
        }
        const QRect minRect = inset(MinMarginMm);
        // The hook is asked even when every minimum margin is zero, but the dotted frame is drawn
        // only when some minimum is non-zero.
        if (!hook(TPagePaintPart::MinMargin, &p, minRect) && !MinMarginMm.isNull()) {
            p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1, Qt::DotLine));
            p.drawRect(minRect.adjusted(0, 0, -1, -1));
        }
        const QRect marginRect = inset(MarginMm);
        if (!hook(TPagePaintPart::Margin, &p, marginRect)) {
            p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DashLine));
            p.drawRect(marginRect.adjusted(0, 0, -1, -1));
        }
        if (!hook(TPagePaintPart::GreekText, &p, marginRect)) {
            // Lines of "text": grey bars of varying length, paragraph by paragraph.
            const int line = std::max(3, int(4.2 * scale));
            int y = marginRect.top() + line / 2;
            int n = 0;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xB0, 0xB0, 0xB0));
            // Stops when the next bar would fall below the margin area.
            while (y + 2 <= marginRect.bottom()) {
                // Bar lengths cycle through these percentages of the width; the 0 leaves a blank
                // line that ends a paragraph.
                const int lengths[] = {100, 96, 98, 60, 0};
                const int pct = lengths[n++ % 5];
                if (pct > 0)
                    p.drawRect(marginRect.left() + 1, y, (marginRect.width() - 2) * pct / 100,
                               std::max(1, line / 3));
                y += line;
            }
        }
        // An envelope also gets a 20x24 mm stamp whose right edge lies 5 mm inside the paper's
        // right edge, and a 60x20 mm return address at 5 mm from the top-left corner. The address
        // is drawn as three lines, each 8 px shorter than the one above.
        if (Envelope) {
            const QRect stamp(page.right() - int(25 * scale), page.top() + int(5 * scale),
                              int(20 * scale), int(24 * scale));
            if (!hook(TPagePaintPart::EnvStamp, &p, stamp)) {
                p.setPen(QColor(0x80, 0x80, 0x80));
                p.setBrush(Qt::NoBrush);
                p.drawRect(stamp);
            }
            const QRect ret(page.left() + int(5 * scale), page.top() + int(5 * scale),
                            int(60 * scale), int(20 * scale));
            if (!hook(TPagePaintPart::RetAddress, &p, ret)) {
                p.setPen(QColor(0xA0, 0xA0, 0xA0));
                for (int i = 0; i < 3; ++i)
                    p.drawLine(ret.left(), ret.top() + i * ret.height() / 3, ret.right() - i * 8,
                               ret.top() + i * ret.height() / 3);
            }
        }
    }

private:
    TPageSetupDlg& FData;
};

class TPageSetupForm : public QDialog {
public:
    TPageSetupForm(TPageSetupDlg& data, QWidget* parent) : QDialog(parent), FData(data) {
        setObjectName(QStringLiteral("PageSetupDialog"));
        setWindowTitle(tr("Page Setup"));
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // Starts from the record's layout when it is valid, otherwise from the current printer's.
        // The printer name is taken the same way.
        FLayout = data.PageLayout.isValid() ? data.PageLayout : Printer().PageLayout();
        FPrinterName = data.PrinterName.isEmpty() ? Printer().PrinterName() : data.PrinterName;

        auto* outer = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        outer->addLayout(top);
        auto* left = new QVBoxLayout;
        top->addLayout(left, 1);

        auto* paper = new QGroupBox(tr("Paper"), this);
        auto* paperForm = new QFormLayout(paper);
        FSize = new QComboBox(paper);
        FSize->setObjectName(QStringLiteral("cbPaperSize"));
        paperForm->addRow(tr("&Size:"), FSize);
        FPrinter = new QComboBox(paper);
        FPrinter->setObjectName(QStringLiteral("cbPrinter"));
        FPrinter->addItems(Printer().Printers());
        // The combo selects an entry only when one matches the name; FPrinterName keeps the name
        // either way.
        FPrinter->setCurrentText(FPrinterName);
        FPrinter->setEnabled(!data.DisablePrinter);
        paperForm->addRow(tr("&Printer:"), FPrinter);
        // The Paper group is disabled only when both the paper and the printer are disabled; the
        // size combo is then disabled on its own.
        paper->setEnabled(!data.DisablePaper || !data.DisablePrinter);
        FSize->setEnabled(!data.DisablePaper);
        left->addWidget(paper);

        auto* orientation = new QGroupBox(tr("Orientation"), this);
        auto* orientationBox = new QHBoxLayout(orientation);
        FPortrait = new QRadioButton(tr("P&ortrait"), orientation);
        FPortrait->setObjectName(QStringLiteral("rbPortrait"));
        FLandscape = new QRadioButton(tr("&Landscape"), orientation);
        FLandscape->setObjectName(QStringLiteral("rbLandscape"));
        orientationBox->addWidget(FPortrait);
        orientationBox->addWidget(FLandscape);
        orientation->setEnabled(!data.DisableOrientation);
        (FLayout.orientation() == QPageLayout::Landscape ? FLandscape : FPortrait)
            ->setChecked(true);
        left->addWidget(orientation);

        auto* margins = new QGroupBox(data.InThousandthsOfInches ? tr("Margins (inches)")
                                                                 : tr("Margins (millimetres)"),
                                      this);
        auto* grid = new QGridLayout(margins);
        const char* names[] = {"edLeft", "edTop", "edRight", "edBottom"};
        const QString captions[] = {tr("L&eft:"), tr("&Top:"), tr("&Right:"), tr("&Bottom:")};
        const int values[] = {data.Margin.Left, data.Margin.Top, data.Margin.Right,
                              data.Margin.Bottom};
        for (int i = 0; i < 4; ++i) {
            FMargins[i] = new QDoubleSpinBox(margins);
            FMargins[i]->setObjectName(QString::fromLatin1(names[i]));
            // Inches get three decimals, 0.1 steps and at most 40; millimetres get two decimals,
            // 1.0 steps and at most 1000.
            FMargins[i]->setDecimals(data.InThousandthsOfInches ? 3 : 2);
            FMargins[i]->setSingleStep(data.InThousandthsOfInches ? 0.1 : 1.0);
            FMargins[i]->setMaximum(data.InThousandthsOfInches ? 40.0 : 1000.0);
            // 1250 in record units shows as 1.250 inches or as 12.50 mm.
            FMargins[i]->setValue(shown(values[i]));
            auto* label = new QLabel(captions[i], margins);
            label->setBuddy(FMargins[i]);
            // Places the four edits in a 2x2 grid: Left and Top on the first row, Right and Bottom
            // on the second, each with its label to the left.
            grid->addWidget(label, i / 2, (i % 2) * 2);
            grid->addWidget(FMargins[i], i / 2, (i % 2) * 2 + 1);
            connect(FMargins[i], &QDoubleSpinBox::valueChanged, this, [this] { refresh(); });
        }
        margins->setEnabled(!data.DisableMargins);
        left->addWidget(margins);
        left->addStretch();

        FSample = new TSamplePage(data, this);
        // A hidden sample is still kept up to date by refresh.
        FSample->setVisible(!data.DisablePagePainting);
        top->addWidget(FSample, 1);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        // Help is added only when ShowHelp is set. It calls HelpHook when one is set, and the
        // dialog stays open.
        if (data.ShowHelp) {
            QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
            connect(help, &QPushButton::clicked, this, [this] {
                if (FData.HelpHook)
                    FData.HelpHook();
            });
        }
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        outer->addWidget(buttons);

        // Fills the sizes before the change signals are connected, so this first fill goes through
        // a single refresh.
        fillSizes();
        // Changing the printer refills the sizes and keeps the chosen size when the new list holds
        // an equivalent one.
        connect(FPrinter, &QComboBox::currentTextChanged, this, [this](const QString& name) {
            FPrinterName = name;
            fillSizes();
        });
        connect(FSize, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
        // Only Portrait is connected: checking Landscape unchecks Portrait, so a switch in either
        // direction reaches refresh.
        connect(FPortrait, &QRadioButton::toggled, this, [this] { refresh(); });
        refresh();
    }

    // Writes back only on OK: printer, layout, paper size after orientation and margins, all in
    // record units. For example, A4 portrait in thousandths of an inch gives 8268 by 11693. Cancel
    // leaves the record untouched.
    void accept() override {
        FData.PrinterName = FPrinterName;
        FData.PageLayout = currentLayout();
        const QSizeF paperMm = FData.PageLayout.fullRect(QPageLayout::Millimeter).size();
        FData.PaperWidth = fromMm(FData, paperMm.width());
        FData.PaperHeight = fromMm(FData, paperMm.height());
        int* fields[] = {&FData.Margin.Left, &FData.Margin.Top, &FData.Margin.Right,
                         &FData.Margin.Bottom};
        for (int i = 0; i < 4; ++i)
            *fields[i] = fromShown(FMargins[i]->value());
        QDialog::accept();
    }

private:
    // Record units to spin-box value and back, rounding to the nearest unit on the way back.
    double shown(int v) const { return FData.InThousandthsOfInches ? v / 1000.0 : v / 100.0; }
    int fromShown(double v) const {
        return int(std::lround(FData.InThousandthsOfInches ? v * 1000.0 : v * 100.0));
    }

    // The working layout with the chosen size (when the index is valid) and the chosen
    // orientation. The layout's own margins are left as they were.
    QPageLayout currentLayout() const {
        QPageLayout layout = FLayout;
        const int i = FSize->currentIndex();
        if (i >= 0 && i < FSizes.size())
            layout.setPageSize(FSizes[i]);
        layout.setOrientation(FLandscape->isChecked() ? QPageLayout::Landscape
                                                      : QPageLayout::Portrait);
        return layout;
    }

    // Reads the current size before the list is cleared and blocks FSize's signals, so clearing
    // does not refresh with a half-filled list. A size the new printer lacks is appended, so the
    // choice is not lost.
    void fillSizes() {
        const QPageSize current = currentLayoutOrKept().pageSize();
        const QSignalBlocker block(FSize);
        FSizes = sizesOf(FPrinterName);
        FSize->clear();
        int pick = -1;
        for (int i = 0; i < FSizes.size(); ++i) {
            FSize->addItem(FSizes[i].name());
            if (FSizes[i].isEquivalentTo(current))
                pick = i;
        }
        if (pick < 0) {
            FSizes << current;
            FSize->addItem(current.name());
            pick = int(FSizes.size()) - 1;
        }
        FSize->setCurrentIndex(pick);
        refresh();
    }

    // On the first fill the combo is still empty, so the size comes from FLayout.
    QPageLayout currentLayoutOrKept() const {
        return FSize->count() > 0 ? currentLayout() : FLayout;
    }

    // Raises the margins to the printer's minimum and redraws the sample.
    void refresh() {
        const QPageLayout layout = currentLayout();
        const QMarginsF minMm = minimumMarginsMm(FPrinterName, layout);
        // The caller's minimum (the printer's edges as it knows them) and the chosen printer's.
        const double callerMin[] = {
            toMm(FData, FData.MinMargin.Left), toMm(FData, FData.MinMargin.Top),
            toMm(FData, FData.MinMargin.Right), toMm(FData, FData.MinMargin.Bottom)};
        const double printerMin[] = {minMm.left(), minMm.top(), minMm.right(), minMm.bottom()};
        double minShown[4];
        for (int i = 0; i < 4; ++i) {
            // Takes the larger minimum for each edge and rounds it through record units, so the
            // spin-box minimum matches what accept stores. For example, a printer minimum of 4.23
            // mm shows as 4.23. Raising the minimum also raises a smaller value, and the blocker
            // keeps that from calling refresh again.
            const double mm = std::max(callerMin[i], printerMin[i]);
            minShown[i] = shown(fromMm(FData, mm));
            const QSignalBlocker block(FMargins[i]);
            FMargins[i]->setMinimum(minShown[i]);
        }
        const QSizeF paperMm = layout.fullRect(QPageLayout::Millimeter).size();
        FSample->PaperMm = paperMm;
        // Passes each shown value through record units, so the sample draws the rounded margin
        // that accept will store.
        auto mm = [this](double v) { return toMm(FData, fromShown(v)); };
        FSample->MarginMm = {mm(FMargins[0]->value()), mm(FMargins[1]->value()),
                             mm(FMargins[2]->value()), mm(FMargins[3]->value())};
        FSample->MinMarginMm = {mm(minShown[0]), mm(minShown[1]), mm(minShown[2]), mm(minShown[3])};
        FSample->PaperCode = int(layout.pageSize().windowsId());
        FSample->Envelope = isEnvelope(layout.pageSize());
        FSample->Orientation = layout.orientation();
        FSample->update();
    }

    TPageSetupDlg& FData;
    QPageLayout FLayout;
    QString FPrinterName;
    QList<QPageSize> FSizes;
    QComboBox* FSize = nullptr;
    QComboBox* FPrinter = nullptr;
    QRadioButton* FPortrait = nullptr;
    QRadioButton* FLandscape = nullptr;
    QDoubleSpinBox* FMargins[4] = {};
    TSamplePage* FSample = nullptr;
};

} // namespace

// Answers the hook that was installed before, so a caller can put it back; an empty hook brings
// back the real dialog.
TPageSetupDlgHook SetPageSetupDlgHook(TPageSetupDlgHook hook) {
    return std::exchange(hookSlot(), std::move(hook));
}

// Builds the form without running it; the caller owns the dialog and decides when to run it.
std::unique_ptr<QDialog> CreatePageSetupDialog(TPageSetupDlg& data, QWidget* parent) {
    return std::make_unique<TPageSetupForm>(data, parent);
}

// An installed hook answers in place of the dialog. Without one, the answer is false, and nothing
// is shown, when message dialogs cannot be shown or there is no printer. SetupHook may adjust the
// dialog before it runs, and the answer is true only on OK.
bool PageSetupDlg(TPageSetupDlg& data, QWidget* parent) {
    if (hookSlot())
        return hookSlot()(data);
    if (!CanShowMessageDlg() || Printer().Printers().isEmpty())
        return false;
    const std::unique_ptr<QDialog> dialog = CreatePageSetupDialog(data, parent);
    if (data.SetupHook)
        data.SetupHook(*dialog);
    return dialog->exec() == QDialog::Accepted;
}

// Fills the record from the current printer without showing a dialog; it answers false and leaves
// the record as it was when there is no printer.
bool PageSetupDefaults(TPageSetupDlg& data) {
    TPrinter& printer = Printer();
    if (printer.Printers().isEmpty())
        return false;
    const QPageLayout layout = printer.PageLayout();
    data.PrinterName = printer.PrinterName();
    data.PageLayout = layout;
    const QMarginsF minMm = minimumMarginsMm(printer.PrinterName(), layout);
    data.MinMargin = {fromMm(data, minMm.left()), fromMm(data, minMm.top()),
                      fromMm(data, minMm.right()), fromMm(data, minMm.bottom())};
    // One inch in record units, 1000 or 2540. Each margin is at least that and at least the
    // printer's minimum, so a minimum of 6.35 mm (250) still gives 1000.
    const int inch = fromMm(data, 25.4);
    data.Margin = {std::max(inch, data.MinMargin.Left), std::max(inch, data.MinMargin.Top),
                   std::max(inch, data.MinMargin.Right), std::max(inch, data.MinMargin.Bottom)};
    const QSizeF paperMm = layout.fullRect(QPageLayout::Millimeter).size();
    data.PaperWidth = fromMm(data, paperMm.width());
    data.PaperHeight = fromMm(data, paperMm.height());
    return true;
}
