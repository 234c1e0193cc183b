#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QScrollBar;
class QTimer;
class QToolBar;
class QToolButton;
class TPreviewPage;
class TTovraCustomRichEdit;

// The print preview: the editor's document as printed pages, one under the other at a whole
// page, the page width or real size, or in a grid of up to two rows and three columns shown a
// group at a time. From here the person sets up the page (the pages are built again) or prints.
class TTovraRichfrmPrintPreview : public QDialog {
    Q_OBJECT
public:
    // Shows the preview of aRichEdit modally; true when the person chose to print (the
    // document has then been printed).
    static bool Execute(TTovraCustomRichEdit* aRichEdit);

    explicit TTovraRichfrmPrintPreview(TTovraCustomRichEdit* aRichEdit);
    ~TTovraRichfrmPrintPreview() override;

    void ArrangePages(int aType);
    void ArrangePagesEx(int aRowCount, int aColCount);
    const std::vector<TPreviewPage*>& Pages() const { return FPages; }
    bool ExtendedMode() const { return FExtendedMode; }
    QScrollBar* VScrollBar() const { return FVScrollBar; }
    QWidget* ScrollBox() const { return FScrollBox; }
    // Whether every page has been built. The pages of the first screen are built before the
    // window shows; the others while it waits for input, a few at a time, so that a long
    // document's preview opens at once and stays responsive.
    bool PagesComplete() const { return FNextStart < 0; }
    // Builds the pages still missing at once.
    void FinishPages();

    void btnPrintClick();
    void btnPagePropsClick();
    void btnFirstClick();
    void btnPrevClick();
    void btnNextClick();
    void btnLastClick();
    void VScrollBarScroll(int p);
    void HScrollBarScroll(int p);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildPages();
    void freePages();
    // Builds pages for about aBudgetMs milliseconds (at least one), places them in the current
    // arrangement and, when pages are left, asks for more once the window is idle again.
    void buildSomePages(int aBudgetMs);
    void placePages(size_t aFirst);
    void updateScrollRange();
    void showGroup(int group, bool visible);
    void btnExtendedPreviewClick();

    TTovraCustomRichEdit* FRichEdit;
    std::vector<TPreviewPage*> FPages;
    int FLastArrange = 0;
    int FVPrevScrollPos = 0;
    int FHPrevScrollPos = 0;
    bool FExtendedMode = false;
    int FColCount = 1;
    int FRowCount = 1;
    QToolBar* FToolBar = nullptr;
    QToolButton* FExtendedButton = nullptr;
    QWidget* FScrollBox = nullptr;
    QScrollBar* FVScrollBar = nullptr;
    QScrollBar* FHScrollBar = nullptr;
    QWidget* FGroupButtons = nullptr;
    bool FArranging = false;
    // Building: where the next page starts (-1 when every page is built), the most pages a
    // document can have, and the timer that builds the rest.
    int32_t FNextStart = -1;
    int32_t FPageLimit = 0;
    QTimer* FBuildTimer = nullptr;
    // The arrangement new pages join: none yet, a column at a zoom, or the grid.
    bool FArranged = false;
    int FArrangeType = 0;
    double FGridScale = 1.0;
    int FGridX0 = 2;
    int FGridY0 = 2;
};

// Makes the editors' PreviewDialog show this window.
void RegisterPrintPreview();
