/*
 * Previews the editor's document as pages in a modal dialog. Execute builds the pages, shows the
 * dialog, arranges them and, when the dialog is accepted, has the editor print. Pages are made in
 * timed rounds that chain through a zero-interval single-shot timer until FNextStart becomes -1,
 * and placePages places each new batch in the current arrangement. In a list (whole page, page
 * width, real size) both scroll bars move the box's children by pixels. In a grid (ArrangePagesEx)
 * the vertical bar picks a group of rows×columns pages and only that group is shown.
 * FVPrevScrollPos holds a pixel offset in the list and a group index in the grid.
 */
#include "printing/TTovraRichfrmPrintPreview.h"

#include "editor/TTovraCustomRichEdit.h"
#include "printing/TPreviewPage.h"
#include "printing/TRTFPrintPreviewMode.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The desktop theme's icon of that name, or the program's own drawing of it.
QIcon themeIcon(const char* name) {
    // The bundled drawing is used when the theme has no icon of that name.
    const QString bundled = QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(name));
    return QIcon::fromTheme(QString::fromLatin1(name), QIcon(bundled));
}

} // namespace

void RegisterPrintPreview() {
    // From then on the editor opens its preview through Execute.
    TTovraCustomRichEdit::RegisterPreviewDialog(&TTovraRichfrmPrintPreview::Execute);
}

TTovraRichfrmPrintPreview::TTovraRichfrmPrintPreview(TTovraCustomRichEdit* aRichEdit)
    : QDialog(aRichEdit ? aRichEdit->window() : nullptr), FRichEdit(aRichEdit) {
    // A zero interval runs the next round once pending events are handled, so the window stays
    // responsive while pages are made.
    FBuildTimer = new QTimer(this);
    FBuildTimer->setSingleShot(true);
    FBuildTimer->setInterval(0);
    // Each round is short enough that scrolling and clicks between rounds feel immediate.
    constexpr int kRoundMs = 30;
    connect(FBuildTimer, &QTimer::timeout, this, [this] { buildSomePages(kRoundMs); });
    setObjectName(QStringLiteral("TovraRichfrmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setMinimumSize(170, 170);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    FToolBar->setIconSize(QSize(16, 16));
    auto add = [this](const char* name, const QIcon& icon, const QString& hint) {
        QAction* a = FToolBar->addAction(icon, hint);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        return a;
    };
    connect(add("btnPrint", themeIcon("document-print"), tr("Print")), &QAction::triggered, this,
            &TTovraRichfrmPrintPreview::btnPrintClick);
    connect(add("btnPageProps", themeIcon("document-page-setup"), tr("Page properties")),
            &QAction::triggered, this, &TTovraRichfrmPrintPreview::btnPagePropsClick);
    FToolBar->addSeparator();
    // The index i is the arrange type placePages switches on: 0 fits the page's height, 1 its
    // width, 2 keeps scale 1.
    const char* zooms[][3] = {{"btnFullPage", "zoom-fit-best", "Whole page"},
                              {"btnFitPage", "zoom-fit-width", "Page width"},
                              {"btnRealSize", "zoom-original", "Real size"}};
    for (int i = 0; i < 3; ++i)
        connect(add(zooms[i][0], themeIcon(zooms[i][1]), tr(zooms[i][2])), &QAction::triggered,
                this, [this, i] {
                    // Remembered so a resize or new page properties bring back the same
                    // arrangement.
                    FLastArrange = i;
                    ArrangePages(i);
                });
    QAction* extended = add("btnExtendedPreview", themeIcon("view-grid"), tr("Several pages"));
    connect(extended, &QAction::triggered, this,
            &TTovraRichfrmPrintPreview::btnExtendedPreviewClick);
    // Used to place the grid picker under the button; when the cast yields null, the toolbar is
    // used instead.
    FExtendedButton = qobject_cast<QToolButton*>(FToolBar->widgetForAction(extended));
    FToolBar->addSeparator();
    QAction* exit = add("btnExit", QIcon(), tr("Close"));
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    outer->addWidget(FToolBar);

    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    FScrollBox = new QWidget(this);
    FScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    FScrollBox->setAutoFillBackground(true);
    QPalette pal = FScrollBox->palette();
    // A dark background, so the white sheets stand out.
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    FScrollBox->setPalette(pal);
    grid->addWidget(FScrollBox, 0, 0);
    FVScrollBar = new QScrollBar(Qt::Vertical, this);
    FVScrollBar->setObjectName(QStringLiteral("VScrollBar"));
    FVScrollBar->setSingleStep(8);
    grid->addWidget(FVScrollBar, 0, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(0);
    FGroupButtons = new QWidget(this);
    auto* buttons = new QHBoxLayout(FGroupButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const char* moves[][3] = {{"btnFirst", "go-first", "First pages"},
                              {"btnPrev", "go-previous", "Previous pages"},
                              {"btnNext", "go-next", "Next pages"},
                              {"btnLast", "go-last", "Last pages"}};
    // In the same order as moves, so each button gets its own handler.
    void (TTovraRichfrmPrintPreview::*handlers[])() = {
        &TTovraRichfrmPrintPreview::btnFirstClick, &TTovraRichfrmPrintPreview::btnPrevClick,
        &TTovraRichfrmPrintPreview::btnNextClick, &TTovraRichfrmPrintPreview::btnLastClick};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(FGroupButtons);
        b->setObjectName(QString::fromLatin1(moves[i][0]));
        b->setIcon(themeIcon(moves[i][1]));
        b->setToolTip(tr(moves[i][2]));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, handlers[i]);
        buttons->addWidget(b);
    }
    bottom->addWidget(FGroupButtons);
    FHScrollBar = new QScrollBar(Qt::Horizontal, this);
    FHScrollBar->setObjectName(QStringLiteral("HScrollBar"));
    bottom->addWidget(FHScrollBar, 1);
    grid->addLayout(bottom, 1, 0);
    outer->addLayout(grid, 1);
    connect(FVScrollBar, &QScrollBar::valueChanged, this,
            &TTovraRichfrmPrintPreview::VScrollBarScroll);
    connect(FHScrollBar, &QScrollBar::valueChanged, this,
            &TTovraRichfrmPrintPreview::HScrollBarScroll);
    // A tall window, as much of the screen as a page needs, never more than the screen.
    QSize size(700, 800);
    if (const QScreen* screen = aRichEdit ? aRichEdit->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

TTovraRichfrmPrintPreview::~TTovraRichfrmPrintPreview() {
    freePages();
}

void TTovraRichfrmPrintPreview::freePages() {
    // The timer is stopped first so no pending round runs on deleted pages; FNextStart -1 marks
    // nothing left to build.
    FBuildTimer->stop();
    FNextStart = -1;
    for (TPreviewPage* page : FPages)
        delete page;
    FPages.clear();
}

void TTovraRichfrmPrintPreview::buildPages() {
    freePages();
    FNextStart = 0;
    // A page that makes no progress would make pages without end; a document has at most one
    // page per character and one more.
    FPageLimit = FRichEdit->GetTextLen() + 2;
    // The first screen's pages (a grid shows six) before anything is shown.
    constexpr int kFirstScreenMs = 150;
    // This first round runs before Execute shows the dialog; the rest follow from the timer.
    buildSomePages(kFirstScreenMs);
}

void TTovraRichfrmPrintPreview::FinishPages() {
    // Runs rounds one after another until the last page exists; each round makes at least one
    // page.
    while (FNextStart >= 0)
        buildSomePages(1000);
}

void TTovraRichfrmPrintPreview::buildSomePages(int aBudgetMs) {
    QElapsedTimer clock;
    clock.start();
    // Only pages made in this round are placed, starting at this index.
    const size_t first = FPages.size();
    while (FNextStart >= 0) {
        auto* page = new TPreviewPage(FScrollBox, FRichEdit, FNextStart);
        // Kept hidden until placePages decides where it goes and whether it shows.
        page->hide();
        FPages.push_back(page);
        const int32_t next = page->LastChar();
        // A page that ends at or before its start makes no progress. Example: starting at 500 and
        // reporting 480 stops the build.
        const bool stuck = next != -1 && next <= FNextStart;
        FNextStart =
            stuck || next == -1 || next == 0 || int32_t(FPages.size()) >= FPageLimit ? -1 : next;
        // The budget is checked after a page is made, so even a tiny budget makes one page.
        if (clock.elapsed() >= aBudgetMs)
            break;
    }
    placePages(first);
    if (FNextStart >= 0)
        FBuildTimer->start();
}

void TTovraRichfrmPrintPreview::placePages(size_t aFirst) {
    // Until the first arrangement the pages stay hidden.
    if (!FArranged)
        return; // the arrangement places every page when it is made
    if (FExtendedMode) {
        // In the grid page i goes to group i/size and slot i%size. Example: with 2 rows of 3, page
        // 8 is in group 1, slot 2, at row 0, column 2. Only the group in FVPrevScrollPos is shown;
        // -1 shows none.
        const int size = FRowCount * FColCount;
        for (size_t i = aFirst; i < FPages.size(); ++i) {
            TPreviewPage* p = FPages[i];
            p->SetPageScale(FGridScale);
            const int k = int(i) % size;
            p->move(FGridX0 + (k % FColCount) * (p->width() + 2),
                    FGridY0 + (k / FColCount) * (p->height() + 2));
            p->setVisible(int(i) / size == FVPrevScrollPos);
        }
    } else {
        const QSizeF page = TPreviewPage::PagePixels(this);
        const int boxW = FScrollBox->width(), boxH = FScrollBox->height();
        for (size_t i = aFirst; i < FPages.size(); ++i) {
            TPreviewPage* p = FPages[i];
            int left = 10;
            switch (FArrangeType) {
            case 0:
                // Type 0 scales the page to the box's height less 30 and centres it. Example: box
                // 630 high, page 1056 pixels gives 0.568. The scale never goes below 0.05.
                p->SetPageScale(std::max(0.05, (boxH - 30) / page.height()));
                left = (boxW - p->width()) / 2;
                break;
            case 1:
                // Type 1 scales the page to the box's width less 40 and keeps it 10 pixels from
                // the left.
                p->SetPageScale(std::max(0.05, (boxW - 40) / page.width()));
                break;
            default:
                p->SetPageScale(1.0);
                break;
            }
            // The box's children have moved with its scrolling: place the page the same way.
            p->move(left - FHPrevScrollPos, int(i) * (p->height() + 10) + 10 - FVPrevScrollPos);
            p->show();
        }
    }
    updateScrollRange();
}

void TTovraRichfrmPrintPreview::updateScrollRange() {
    if (FPages.empty())
        return;
    // Blocked so a value clamped by the new range does not scroll the pages.
    const QSignalBlocker vBlock(FVScrollBar);
    if (FExtendedMode) {
        const int size = FRowCount * FColCount;
        // Rounding up keeps a partial last group. Example: 13 pages in 2x3 make 3 groups, range 0
        // to 2.
        const int groups = (int(FPages.size()) + size - 1) / size;
        FVScrollBar->setRange(0, std::max(0, groups - 1));
        return;
    }
    const int boxH = FScrollBox->height();
    const TPreviewPage* last = FPages.back();
    // The maximum puts the last page's top near the top of the box. Example: 5 pages 500 high in a
    // 600 box give 2040.
    int maximum = (int(FPages.size()) - 1) * (last->height() + 10);
    if (last->height() > boxH)
        maximum = last->height() + maximum - boxH + 80;
    FVScrollBar->setRange(0, std::max(0, maximum));
}

void TTovraRichfrmPrintPreview::ArrangePages(int aType) {
    // Types other than 0 to 2 leave everything as it was.
    if (aType < 0 || aType > 2)
        return;
    // While set, resizeEvent starts no other arrangement; the guard clears it on every exit.
    FArranging = true;
    const auto done = qScopeGuard([this] { FArranging = false; });
    // In the list this scrolls the box back to 0. In the grid it shows group 0 and makes it
    // current, and the next step hides it again.
    VScrollBarScroll(0);
    if (FExtendedMode) {
        showGroup(std::max(0, FVPrevScrollPos), false);
        FExtendedMode = false;
    }
    // The group buttons only act in the grid.
    FGroupButtons->setEnabled(false);
    FArranged = true;
    FArrangeType = aType;
    FVPrevScrollPos = 0;
    FHPrevScrollPos = 0;
    placePages(0);
    // Blocked so setting the bars here does not call the scroll handlers and move the freshly
    // placed pages again.
    const QSignalBlocker vBlock(FVScrollBar), hBlock(FHScrollBar);
    if (!FPages.empty()) {
        FVScrollBar->setValue(0);
        FVScrollBar->setPageStep(FPages.front()->height());
        FVScrollBar->setSingleStep(8);
        const int width = FPages.front()->width();
        const int boxW = FScrollBox->width();
        if (width > boxW) {
            // Example: a page 900 wide in a 700 box can scroll 0 to 250.
            FHScrollBar->setRange(0, width - boxW + 50);
            FHScrollBar->setSingleStep(8);
            FHScrollBar->setPageStep(8);
        } else {
            FHScrollBar->setRange(0, 0);
        }
        FHScrollBar->setValue(0);
    }
}

void TTovraRichfrmPrintPreview::ArrangePagesEx(int aRowCount, int aColCount) {
    if (aRowCount <= 0 || aColCount <= 0)
        return;
    FArranging = true;
    const auto done = qScopeGuard([this] { FArranging = false; });
    // Back to the top of the list, every page hidden, then the grid.
    for (TPreviewPage* p : FPages)
        p->hide();
    FExtendedMode = true;
    FRowCount = aRowCount;
    FColCount = aColCount;
    FGroupButtons->setEnabled(true);
    const QSizeF page = TPreviewPage::PagePixels(this);
    const int boxW = FScrollBox->width(), boxH = FScrollBox->height();
    // The scale fits aRowCount pages, 2-pixel gaps and a 20-pixel border into the box. Example:
    // box 600 high, 2 rows, page 1056 high gives 576/2112 = 0.27.
    const double vertical = (boxH - 20.0 - 2 * aRowCount) / (page.height() * aRowCount);
    const double horizontal = (boxW - 20.0 - 2 * aColCount) / (page.width() * aColCount);
    // The smaller scale makes the grid fit both ways; it never goes below 0.02.
    const double scale = std::max(0.02, std::min(vertical, horizontal));
    int x0 = 2, y0 = 2;
    if (!FPages.empty()) {
        FPages.front()->SetPageScale(scale);
        const int w = FPages.front()->width(), h = FPages.front()->height();
        // The grid is centred in the box, but kept at least 2 pixels from its edge.
        x0 = std::max(2, (boxW - 2 * aColCount - aColCount * w) / 2);
        y0 = std::max(2, (boxH - 2 * aRowCount - aRowCount * h) / 2);
    }
    FGridScale = scale;
    FGridX0 = x0;
    FGridY0 = y0;
    FArranged = true;
    FVPrevScrollPos = -1; // no group shown: every page is placed hidden
    placePages(0);
    {
        const QSignalBlocker block(FVScrollBar);
        FVScrollBar->setValue(0);
        FVScrollBar->setSingleStep(1);
        FVScrollBar->setPageStep(1);
    }
    FHScrollBar->setRange(0, 0);
    FVPrevScrollPos = -1;
    // The change from -1 to 0 shows the first group.
    VScrollBarScroll(0);
}

void TTovraRichfrmPrintPreview::showGroup(int group, bool visible) {
    const int size = FRowCount * FColCount;
    // A negative group, or one past the last page, changes nothing.
    if (FPages.empty() || size <= 0 || group < 0 || size_t(group * size) >= FPages.size())
        return;
    // The last group may be partial. Example: 13 pages in groups of 6 make group 2 just page 12.
    const size_t last = std::min(FPages.size() - 1, size_t(group * size + size - 1));
    for (size_t i = size_t(group * size); i <= last; ++i)
        FPages[i]->setVisible(visible);
}

void TTovraRichfrmPrintPreview::VScrollBarScroll(int p) {
    if (FExtendedMode) {
        // The same group again changes nothing.
        if (p == FVPrevScrollPos)
            return;
        showGroup(FVPrevScrollPos, false);
        showGroup(p, true);
    } else {
        // The box moves its children by the difference. Example: going from 100 to 300 moves every
        // page 200 pixels up.
        FScrollBox->scroll(0, FVPrevScrollPos - p);
    }
    FVPrevScrollPos = p;
}

void TTovraRichfrmPrintPreview::HScrollBarScroll(int p) {
    if (FExtendedMode)
        return;
    FScrollBox->scroll(FHPrevScrollPos - p, 0);
    FHPrevScrollPos = p;
}

void TTovraRichfrmPrintPreview::btnFirstClick() {
    // Setting the bar's value shows the group through VScrollBarScroll.
    if (FExtendedMode)
        FVScrollBar->setValue(0);
}

void TTovraRichfrmPrintPreview::btnPrevClick() {
    if (FExtendedMode && FVScrollBar->value() > FVScrollBar->minimum())
        FVScrollBar->setValue(FVScrollBar->value() - 1);
}

void TTovraRichfrmPrintPreview::btnNextClick() {
    if (FExtendedMode && FVScrollBar->value() < FVScrollBar->maximum())
        FVScrollBar->setValue(FVScrollBar->value() + 1);
}

void TTovraRichfrmPrintPreview::btnLastClick() {
    if (FExtendedMode)
        FVScrollBar->setValue(FVScrollBar->maximum());
}

void TTovraRichfrmPrintPreview::btnPrintClick() {
    // Closes the dialog as accepted; Execute prints after that.
    done(QDialog::Accepted);
}

void TTovraRichfrmPrintPreview::btnPagePropsClick() {
    const TTovraRichDialogPosition position = FRichEdit->DlgPosition();
    const auto restore = qScopeGuard([&] { FRichEdit->SetDlgPosition(position); });
    // The page properties dialog is placed by the screen; the guard restores the editor's setting
    // on every exit.
    FRichEdit->SetDlgPosition(rdpScreen);
    if (!FRichEdit->PagePropertiesDialog())
        return;
    // New page properties change where pages break, so every page is made again and the last list
    // arrangement is applied.
    buildPages();
    ArrangePages(FLastArrange);
}

void TTovraRichfrmPrintPreview::btnExtendedPreviewClick() {
    TRTFPrintPreviewMode picker(this);
    const QWidget* button = FExtendedButton ? static_cast<QWidget*>(FExtendedButton) : FToolBar;
    picker.adjustSize();
    picker.move(button->mapToGlobal(QPoint(0, button->height())));
    // A cancelled picker or zero counts keep the current arrangement.
    if (picker.exec() == QDialog::Accepted && picker.RowCount() > 0 && picker.ColCount() > 0)
        ArrangePagesEx(picker.RowCount(), picker.ColCount());
}

void TTovraRichfrmPrintPreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Even in the grid, a resize brings back the last list arrangement.
    if (!FArranging && !FPages.empty())
        ArrangePages(FLastArrange);
}

bool TTovraRichfrmPrintPreview::Execute(TTovraCustomRichEdit* aRichEdit) {
    if (!aRichEdit)
        return false;
    // The dialog lives on the stack; its destructor deletes the pages.
    TTovraRichfrmPrintPreview form(aRichEdit);
    form.buildPages();
    form.FLastArrange = 0;
    form.FExtendedMode = false;
    form.FColCount = form.FRowCount = 1;
    aRichEdit->PrepareDialog(&form);
    // Shown (modal from the start) before the pages are arranged: they fit the window's size.
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    // Arranged after show, so the box has its real size when the scales are worked out.
    form.ArrangePages(0);
    const bool print = form.exec() == QDialog::Accepted;
    if (print)
        aRichEdit->Print(QString());
    return print;
}
