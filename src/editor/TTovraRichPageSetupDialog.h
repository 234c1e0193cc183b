#pragma once

#include "editor/TTovraRichPageMargins.h"
#include "foundation/TTovraRichBaseDialog.h"
#include "framework/TSet.h"

#include <QObject>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;

enum TTovraRichPageSetupDialogOption : uint8_t {
    psoDefaultMinMargins,
    psoIgnoreMinMargins,
    psoDisableMargins,
    psoDisableOrientation,
    psoDisablePagePainting,
    psoDisablePaper,
    psoDisablePrinter,
    psoShowHelp,
    psoNoWarning,
    psoNoNetworkButton,
};
using TTovraRichPageSetupDialogOptions = TSet<TTovraRichPageSetupDialogOption>;

enum TTovraRichPageType : uint8_t { ptEnvelope, ptPaper };
enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// The sample page is about to be painted; DoneDrawing true suppresses the whole sample.
using TTovraRichPageSetupBeforePaintEvent =
    std::function<void(QObject* Sender, int16_t PaperSize, TPrinterOrientation Orientation,
                       TTovraRichPageType PageType, bool& DoneDrawing)>;
// Paint one part of the sample page on Handle within PageRect; DoneDrawing true means the
// handler painted it and the dialog leaves it alone.
using TTovraRichPaintPageEvent = std::function<void(QObject* Sender, QPainter* Handle,
                                                    const QRect& PageRect, bool& DoneDrawing)>;

// The page setup dialog component: shows the desktop's page setup with Margin, keeps the
// margins at least MinMargin (the printer's unprintable edges), reports the paper chosen and
// makes the printer and paper chosen the program's printer. Lengths are in Units.
class TTovraRichPageSetupDialog : public QObject {
    Q_OBJECT
public:
    explicit TTovraRichPageSetupDialog(QObject* aOwner = nullptr);
    ~TTovraRichPageSetupDialog() override;

    TTovraRichPageMargins& Margin() const { return *FMargin; }
    void SetMargin(const TTovraRichPageMargins& value) { FMargin->Assign(&value); }
    TTovraRichPageMargins& MinMargin() const { return *FMinMargin; }
    void SetMinMargin(const TTovraRichPageMargins& value) { FMinMargin->Assign(&value); }
    double PageWidth() const { return FPageWidth; }
    double PageHeight() const { return FPageHeight; }
    TTovraRichDialogPosition DlgPosition() const { return FDlgPosition; }
    void SetDlgPosition(TTovraRichDialogPosition value) { FDlgPosition = value; }
    TTovraRichPageSetupDialogOptions Options() const { return FOptions; }
    void SetOptions(TTovraRichPageSetupDialogOptions value) { FOptions = value; }
    TTovraUnits Units() const { return FUnits; }
    void SetUnits(TTovraUnits value);

    void SetOnBeforePaint(TTovraRichPageSetupBeforePaintEvent value) {
        FBeforePaint = std::move(value);
    }
    void SetOnDrawRetAddress(TTovraRichPaintPageEvent value) {
        FOnDrawRetAddress = std::move(value);
    }
    void SetOnDrawMinMargin(TTovraRichPaintPageEvent value) { FOnDrawMinMargin = std::move(value); }
    void SetOnDrawEnvStamp(TTovraRichPaintPageEvent value) { FOnDrawEnvStamp = std::move(value); }
    void SetOnDrawFullPage(TTovraRichPaintPageEvent value) { FOnDrawFullPage = std::move(value); }
    void SetOnDrawGreekText(TTovraRichPaintPageEvent value) { FOnDrawGreekText = std::move(value); }
    void SetOnDrawMargin(TTovraRichPaintPageEvent value) { FOnDrawMargin = std::move(value); }

    // Shows the dialog; true when the person confirmed it.
    virtual bool Execute();
    // The printer's default page setup, without a dialog: MinMargin, Margin, PageWidth and
    // PageHeight.
    bool GetDefaults();
    // The same, for MinMargin only.
    bool GetMinMarginDefaults();

private:
    bool defaults(bool all);

    std::unique_ptr<TTovraRichPageMargins> FMargin;
    std::unique_ptr<TTovraRichPageMargins> FMinMargin;
    double FPageWidth = 0;
    double FPageHeight = 0;
    TTovraRichDialogPosition FDlgPosition = rdpOwner;
    TTovraRichPageSetupDialogOptions FOptions{psoDefaultMinMargins};
    TTovraUnits FUnits = unMillimeters;
    TTovraRichPageSetupBeforePaintEvent FBeforePaint;
    TTovraRichPaintPageEvent FOnDrawRetAddress;
    TTovraRichPaintPageEvent FOnDrawMinMargin;
    TTovraRichPaintPageEvent FOnDrawEnvStamp;
    TTovraRichPaintPageEvent FOnDrawFullPage;
    TTovraRichPaintPageEvent FOnDrawGreekText;
    TTovraRichPaintPageEvent FOnDrawMargin;
};

// The dialog whose Execute is running, or none.
TTovraRichPageSetupDialog* ActivePageSetupDialog();
