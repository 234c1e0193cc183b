#pragma once

#include <QDialog>

#include <vector>

class QScrollBar;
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
};

// Makes the editors' PreviewDialog show this window.
void RegisterPrintPreview();
