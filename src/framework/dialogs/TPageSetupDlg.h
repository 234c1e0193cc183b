#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QDialog;
class QPainter;
class QWidget;

// Four lengths of a page: margins, or the edges a printer cannot print on.
struct TPageMarginValues {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TPageMarginValues&, const TPageMarginValues&) = default;
};

// The parts of the sample page, in the order they are painted.
enum class TPagePaintPart {
    BeforePaint,
    FullPage,
    MinMargin,
    Margin,
    GreekText,
    EnvStamp,
    RetAddress
};

// The request and the answer of the page setup dialog: paper, orientation, printer and margins.
// Lengths are in hundredths of a millimetre or, with InThousandthsOfInches, in thousandths of an
// inch.
struct TPageSetupDlg {
    bool InThousandthsOfInches = false;
    TPageMarginValues Margin;
    TPageMarginValues MinMargin;
    // The paper chosen (out), width and height after orientation.
    int PaperWidth = 0;
    int PaperHeight = 0;
    // The printer and its page layout (paper and orientation): in and out.
    QString PrinterName;
    QPageLayout PageLayout;

    bool DisableMargins = false;
    bool DisableOrientation = false;
    bool DisablePaper = false;
    bool DisablePrinter = false;
    bool DisablePagePainting = false;
    bool ShowHelp = false;

    // Called with the dialog window before it is shown.
    std::function<void(QDialog& dialog)> SetupHook;
    // Called for each part of the sample page; answering true means the hook painted it. For
    // BeforePaint the painter is null and true suppresses the whole sample.
    std::function<bool(TPagePaintPart part, QPainter* painter, const QRect& rect, int paperSize,
                       QPageLayout::Orientation orientation, bool envelope)>
        PaintHook;
    // The help button was pressed.
    std::function<void()> HelpHook;
};

// Shows the page setup dialog; answers whether the person confirmed it (then data holds the
// choices). With no printer at all it answers false without showing anything.
bool PageSetupDlg(TPageSetupDlg& data, QWidget* parent = nullptr);

// The defaults without a dialog: the current printer's paper, its minimum margins, and margins
// of one inch (2.54 cm) raised to them.
bool PageSetupDefaults(TPageSetupDlg& data);

// Answers in place of a person; an empty hook restores the dialog.
using TPageSetupDlgHook = std::function<bool(TPageSetupDlg& data)>;
TPageSetupDlgHook SetPageSetupDlgHook(TPageSetupDlgHook hook);

class ScopedPageSetupDlgHook {
public:
    explicit ScopedPageSetupDlgHook(TPageSetupDlgHook hook)
        : FPrevious(SetPageSetupDlgHook(std::move(hook))) {}
    ~ScopedPageSetupDlgHook() { SetPageSetupDlgHook(std::move(FPrevious)); }
    ScopedPageSetupDlgHook(const ScopedPageSetupDlgHook&) = delete;
    ScopedPageSetupDlgHook& operator=(const ScopedPageSetupDlgHook&) = delete;

private:
    TPageSetupDlgHook FPrevious;
};

// The dialog window itself, for tests and screenshots: built with data, not shown. Accepting it
// writes the choices back into data.
std::unique_ptr<QDialog> CreatePageSetupDialog(TPageSetupDlg& data, QWidget* parent = nullptr);
