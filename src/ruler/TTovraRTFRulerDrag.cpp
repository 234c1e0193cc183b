// The ruler's interactive side: dragging the indent markers, the tab stop markers and the
// margin boundaries, the guide lines over the editor, and writing the results into the
// editor's paragraphs and page margins.

#include "ruler/TTovraRTFRuler.h"

#include "editor/TEditCollection.h"
#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/surface/RichEditEngine.h"
#include "ruler/TRulerGuideLine.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace richedit;

namespace {

int pointerX(const QMouseEvent* e) {
    return int(std::floor(e->position().x()));
}

int pointerY(const QMouseEvent* e) {
    return int(std::floor(e->position().y()));
}

bool modifierHeld(const QMouseEvent* e) {
    return (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

QString tabToolTip(int alignment) {
    switch (alignment) {
    case 1:
        return QStringLiteral("Centered tab stop");
    case 2:
        return QStringLiteral("Right tab stop");
    case 3:
        return QStringLiteral("Decimal tab stop");
    case 4:
        return QStringLiteral("Bar tab stop");
    default:
        return QStringLiteral("Left tab stop");
    }
}

PARAFORMAT2 paragraphFormat(TTovraCustomRichEdit& editor, uint32_t& mask) {
    PARAFORMAT2 pf;
    pf.cbSize = editor.Version() >= 2 ? sizeof(PARAFORMAT2) : sizeof(PARAFORMAT);
    mask = editor.Engine()->EM_GETPARAFORMAT(pf);
    return pf;
}

} // namespace

// ---- Snapping and ranges ----

int TTovraRTFRuler::SnapToTick(int current, int delta, int c, bool fromRight) const {
    const int Half = RoundHalfEven(FRulerTab / 2);
    if (std::abs(delta) <= Half || FRulerTab <= 0)
        return current;
    // The grid of minor ticks runs from the column's left edge; for the right indent it runs
    // from the column's right edge, so that a right indent, too, moves in whole ticks.
    const double left = FHostRect.left;
    const double right = std::max(FHostRect.left, columnRight());
    const double p = current + c + delta;
    const bool ahead = fromRight ? delta < 0 : delta > 0;
    const double q = fromRight ? right - p : p - left; // the pointer's distance on the grid
    double g = 0;
    if (ahead) {
        // The first grid point at or after the pointer.
        while (g < q)
            g += FRulerTab;
    } else {
        // The last grid point at or before the pointer.
        while (g + FRulerTab <= q)
            g += FRulerTab;
    }
    g = std::clamp(g, 0.0, right - left);
    return RoundHalfEven(fromRight ? right - g : left + g) - c;
}

int TTovraRTFRuler::ClampPosition(int value, int low, int high, bool pageIsLow) {
    // A range joins the page's edge with the narrowest text column left beside the other
    // markers. When the page is too narrow for both, the page's edge wins: a left marker stays
    // on the page, the right marker stays within the page's right end.
    if (low > high)
        return pageIsLow ? low : high;
    return std::clamp(value, low, high);
}

// ---- Guide lines ----

void TTovraRTFRuler::DrawGuideLine(int x1, int y1, int x2, int y2) {
    if (!FRichEdit || !FRichEdit->HandleAllocated())
        return;
    if (!FControlCanvas)
        FControlCanvas = new TRulerGuideLine(FRichEdit->EngineWindow()->viewport());
    FControlCanvas->DrawLine(QLine(x1, y1, x2, y2));
}

void TTovraRTFRuler::MoveGuideLine(int oldX, int newX, int y1, int y2) {
    if (oldX == newX)
        return;
    DrawGuideLine(oldX, y1, oldX, y2);
    DrawGuideLine(newX, y1, newX, y2);
}

void TTovraRTFRuler::releaseGuideLines() {
    delete FControlCanvas.data();
}

// ---- Indent markers ----

void TTovraRTFRuler::IndentMouseDown(TRulerPaintBox* Sender, QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    auto* marker = static_cast<TIndentImage*>(Sender);
    if (FDragging || FDraggingLeft || FDraggingRight) {
        // A drag left running by a release with a modifier key goes on from here.
        if (marker->Dragging())
            FDragOfs = pointerX(e);
        return;
    }
    FDragging = true;
    FDragOfs = pointerX(e);
    for (TIndentImage* m : {FImgFirstIndent, FImgLeftIndent, FImgRightIndent, FImgBothLeftIndent})
        m->SetTag(m->Left());
    marker->SetDragging(true);
    if (FRichEdit) {
        FEditRect = editRect();
        const int hot = marker->Left() + 4;
        DrawGuideLine(hot, 1, hot, FEditRect.bottom);
    }
}

void TTovraRTFRuler::IndentMouseMove(TRulerPaintBox* Sender, QMouseEvent* e) {
    auto* marker = static_cast<TIndentImage*>(Sender);
    if (!FDragging || !marker->Dragging())
        return;
    const int delta = pointerX(e) - FDragOfs;
    int next = SnapToTick(marker->Left(), delta, 4, marker->IndentID() == riRight);
    const int HL = FHostRect.left;
    const int F = FImgFirstIndent->Left();
    const int L = FImgLeftIndent->Left();
    const int Rt = rightMarkerLimit();
    const int d = L - F;
    switch (marker->IndentID()) {
    case riFirst:
    case riLeft:
        next = ClampPosition(next, HL - 4, Rt - kMinTextWidth);
        break;
    case riRight:
        next = ClampPosition(next, std::max(F, L) + kMinTextWidth, GetRulerRight() - 4, false);
        break;
    case riBothLeft:
        next = d > 0 ? ClampPosition(next, HL + d - 4, Rt - kMinTextWidth)
                     : ClampPosition(next, HL - 4, Rt - kMinTextWidth + d);
        break;
    }
    // A marker that stands outside its range (the paragraph put it there) is not pulled
    // against the pointer's direction: it stays until the pointer leads it back in.
    if ((next - marker->Left()) * delta < 0)
        next = marker->Left();
    if (next == marker->Left())
        return;
    const int oldHot = marker->Left() + 4;
    const bool leftStart = marker->Left() == marker->Tag();
    marker->SetLeft(next);
    switch (marker->IndentID()) {
    case riFirst:
        if (FOnRulerFirstIdentChange)
            FOnRulerFirstIdentChange(this, next);
        break;
    case riLeft:
        FImgBothLeftIndent->SetLeft(next);
        if (FOnRulerLeftIdentChange)
            FOnRulerLeftIdentChange(this, next);
        break;
    case riRight:
        if (FOnRulerRightIdentChange)
            FOnRulerRightIdentChange(this, next);
        break;
    case riBothLeft:
        FImgLeftIndent->SetLeft(next);
        FImgFirstIndent->SetLeft(next - d);
        break;
    }
    if (FRichEdit)
        MoveGuideLine(oldHot, next + 4, 1, FEditRect.bottom);
    // The outline at the starting place appears once the marker has left it.
    if (leftStart || next == marker->Tag())
        update(QRect(marker->Tag(), marker->y(), TIndentImage::kWidth, TIndentImage::kHeight));
}

void TTovraRTFRuler::IndentMouseUp(TRulerPaintBox* Sender, QMouseEvent* e) {
    auto* marker = static_cast<TIndentImage*>(Sender);
    if (!FDragging || !marker->Dragging())
        return;
    // A release with Shift, Ctrl or Alt held does not end the drag.
    if (e->button() != Qt::LeftButton || modifierHeld(e))
        return;
    FDragging = false;
    marker->SetDragging(false);
    releaseGuideLines();
    if (marker->Left() != marker->Tag())
        writeIndents(marker);
    update();
}

void TTovraRTFRuler::writeIndents(TIndentImage* marker) {
    if (!FRichEdit)
        return;
    const int editLeft = FEditRect.left;
    auto P = [&](int x) { return PixelsToUnits(x - editLeft, FMeasurement); };
    {
        TEditCollection step(FRichEdit); // the writes of one drag: one undo step
        if (marker->IndentID() == riRight) {
            // The distance from the marker to the text column's right edge.
            FRichEdit->Paragraph().SetRightIndent(
                PixelsToUnits(FEditRect.right - (FImgRightIndent->Left() + 4), FMeasurement));
        } else {
            const int32_t left = P(FImgLeftIndent->Left() + 4);
            FRichEdit->Paragraph().SetParagraphIndent(left, P(FImgFirstIndent->Left() + 4) - left);
        }
    }
    settleIndents();
}

void TTovraRTFRuler::settleIndents() {
    // The markers go where the paragraph's values are now, also when the paragraph kept the
    // values it had (the write changed nothing or was limited).
    for (TIndentImage* m : {FImgFirstIndent, FImgLeftIndent, FImgRightIndent, FImgBothLeftIndent})
        m->SetValue(std::numeric_limits<int32_t>::min());
    if (FRichEdit)
        FRichEdit->UpdateRulerIndents();
}

// ---- Tab stops ----

TRulerTabImage* TTovraRTFRuler::newTabMarker() {
    auto* tab = new TRulerTabImage(this); // the ruler owns its markers
    tab->setToolTip(tabToolTip(0));
    tab->SetOnMouseDown([this](TRulerPaintBox* s, QMouseEvent* e) { TabMouseDown(s, e); });
    tab->SetOnMouseMove([this](TRulerPaintBox* s, QMouseEvent* e) { TabMouseMove(s, e); });
    tab->SetOnMouseUp([this](TRulerPaintBox* s, QMouseEvent* e) { TabMouseUp(s, e); });
    tab->SetOnPaint([this](TRulerPaintBox* s, QPainter& c) { TabPaint(s, c); });
    FTabs.push_back(tab);
    return tab;
}

bool TTovraRTFRuler::AddTab(int x) {
    TRulerTabImage* taken = nullptr;
    bool result = false;
    for (TRulerTabImage* tab : FTabs)
        if (tab->Left() == x) {
            taken = tab;
            result = !tab->TabStop();
            break;
        }
    if (!taken) {
        for (TRulerTabImage* tab : FTabs)
            if (!tab->TabStop() && tab != FDragTab) {
                taken = tab;
                break;
            }
        if (!taken && int(FTabs.size()) < kMaxTabs)
            taken = newTabMarker();
        if (!taken)
            return false;
        result = true;
        taken->SetLeft(x);
        std::stable_sort(
            FTabs.begin(), FTabs.end(),
            [](const TRulerTabImage* a, const TRulerTabImage* b) { return a->Left() < b->Left(); });
    }
    if (!taken->TabStop()) {
        // A free slot forgets the stop it held before.
        taken->SetEntry(TRulerTabImage::kNoEntry, x);
        taken->setToolTip(tabToolTip(0));
    }
    taken->SetTabStop(true);
    update();
    if (FOnRulerTabCreate)
        FOnRulerTabCreate(this, taken->Left());
    return result;
}

void TTovraRTFRuler::CreateTabs() {
    if (!FRichEdit || !FRichEdit->HandleAllocated() || FDragTab)
        return;
    uint32_t mask = 0;
    const PARAFORMAT2 pf = paragraphFormat(*FRichEdit, mask);
    const int count = std::clamp<int>(pf.cTabCount, 0, kMaxTabs);
    if (count == 0 && FTabs.empty())
        return;
    const int left = editRect().left;
    // Loading is not creating: no OnRulerTabCreate for the paragraph's own stops.
    for (int i = 0; i < count; ++i) {
        TRulerTabImage* tab = i < int(FTabs.size()) ? FTabs[size_t(i)] : newTabMarker();
        const int x = TwipsToPixels(tabPosition(pf.rgxTabs[i])) + left;
        tab->SetLeft(x);
        tab->SetEntry(pf.rgxTabs[i], x);
        tab->setToolTip(tabToolTip(tab->Alignment()));
        tab->SetTabStop(true);
    }
    for (size_t i = size_t(count); i < FTabs.size(); ++i) {
        FTabs[i]->SetTabStop(false);
        FTabs[i]->SetEntry(TRulerTabImage::kNoEntry, FTabs[i]->Left());
    }
    update();
}

int32_t TTovraRTFRuler::tabEntryFor(const TRulerTabImage* tab, int editLeft) const {
    // A stop still where the paragraph had it keeps its exact position, alignment and leader.
    if (tab->Entry() != TRulerTabImage::kNoEntry && tab->Left() == tab->PlacedLeft())
        return tab->Entry();
    const int offset = tab->Left() - editLeft;
    int32_t twips = 0;
    const int n = FRulerTab > 0 ? RoundHalfEven(offset / FRulerTab) : 0;
    if (n >= 0 && FRulerTab > 0 && RoundHalfEven(n * FRulerTab) == offset) {
        // On a tick: the tick's exact length (6 pt, 1/8 inch or 2.5 mm steps).
        const double labelTwips = FMeasurement == unInches        ? 1440.0
                                  : FMeasurement == unMillimeters ? 1440.0 * 10 / 25.4
                                                                  : 720.0;
        twips = RoundHalfEven(n * labelTwips / FFact / 2);
    } else if (FMeasurement == unAuto) {
        twips = PixelsToTwips(offset);
    } else {
        // Elsewhere: the nearest whole unit.
        twips = UnitsToTwips(FMeasurement, PixelsToUnits(offset, FMeasurement));
    }
    const int32_t flags = tab->Entry() != TRulerTabImage::kNoEntry
                              ? int32_t(uint32_t(tab->Entry()) & 0xFF000000u)
                              : 0;
    return std::clamp(twips, 0, 0x00FFFFFF) | flags;
}

void TTovraRTFRuler::ApplyTabs() {
    if (!FRichEdit || !FRichEdit->HandleAllocated())
        return;
    const int editLeft = editRect().left;
    std::vector<int32_t> entries;
    for (const TRulerTabImage* tab : FTabs)
        if (tab->TabStop())
            entries.push_back(tabEntryFor(tab, editLeft));
    // The paragraph holds its stops ascending, one per position.
    std::stable_sort(entries.begin(), entries.end(),
                     [](int32_t a, int32_t b) { return tabPosition(a) < tabPosition(b); });
    entries.erase(
        std::unique(entries.begin(), entries.end(),
                    [](int32_t a, int32_t b) { return tabPosition(a) == tabPosition(b); }),
        entries.end());
    uint32_t mask = 0;
    PARAFORMAT2 pf = paragraphFormat(*FRichEdit, mask);
    const bool same = (mask & PFM_TABSTOPS) && pf.cTabCount == int(entries.size()) &&
                      std::equal(entries.begin(), entries.end(), pf.rgxTabs);
    if (same)
        return;
    pf.dwMask = PFM_TABSTOPS;
    pf.cTabCount = int16_t(entries.size());
    std::copy(entries.begin(), entries.end(), pf.rgxTabs);
    {
        TEditCollection step(FRichEdit); // the writes of one drag: one undo step
        FRichEdit->Engine()->EM_SETPARAFORMAT(pf);
    }
    // Every listener, the ruler among them, reads the paragraph again.
    FRichEdit->DoSelectionChange();
}

void TTovraRTFRuler::TabMouseDown(TRulerPaintBox* Sender, QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || FDragging || FDraggingLeft || FDraggingRight)
        return;
    auto* tab = static_cast<TRulerTabImage*>(Sender);
    FDragging = true;
    FDragTab = tab;
    FDragOfs = pointerX(e);
    tab->SetHeld(true);
    if (FRichEdit && FRichEdit->HandleAllocated()) {
        FEditRect = editRect();
        const int bottom = FRichEdit->EngineWindow()->viewport()->height();
        DrawGuideLine(tab->Left(), 1, tab->Left(), bottom);
    }
}

void TTovraRTFRuler::TabMouseMove(TRulerPaintBox* Sender, QMouseEvent* e) {
    auto* tab = static_cast<TRulerTabImage*>(Sender);
    if (!FDragging || tab != FDragTab)
        return;
    const int oldLeft = tab->Left();
    const bool wasStop = tab->TabStop();
    const int next = ClampPosition(SnapToTick(oldLeft, pointerX(e) - FDragOfs, 0), FEditRect.left,
                                   FEditRect.right);
    tab->SetLeft(next);
    if (FRichEdit && FRichEdit->HandleAllocated()) {
        // Below the marker the stop is off the ruler; back up, it is a stop again.
        const bool stop = pointerY(e) <= tab->height();
        const int bottom = FRichEdit->EngineWindow()->viewport()->height();
        if (stop != wasStop || next != oldLeft) {
            if (wasStop)
                DrawGuideLine(oldLeft, 1, oldLeft, bottom);
            if (stop)
                DrawGuideLine(next, 1, next, bottom);
        }
        tab->SetTabStop(stop);
    }
    // The default stops after the last stop follow it.
    update(QRect(0, height() - 5, width(), 5));
    if (tab->TabStop()) {
        if (FOnRulerTabChange)
            FOnRulerTabChange(this, tab->Left());
    } else if (FOnRulerTabDestroy) {
        FOnRulerTabDestroy(this, tab->Left());
    }
}

void TTovraRTFRuler::TabMouseUp(TRulerPaintBox* Sender, QMouseEvent* e) {
    auto* tab = static_cast<TRulerTabImage*>(Sender);
    if (FDragging && tab == FDragTab && e->button() == Qt::LeftButton) {
        releaseGuideLines();
        FDragging = false;
        FDragTab = nullptr;
        tab->SetHeld(false);
        update();
    }
    // A drag still under way writes once, when it ends.
    if (!FDragging)
        ApplyTabs();
}

// ---- The ruler surface: tab stops by the right button, margin boundaries ----

int TTovraRTFRuler::marginZoneAt(int x) const {
    if (FMode != rmWithMargins || !FRichEdit || FRichEdit->Mode() != edModePrinterSupport)
        return 0;
    if (x > FMarginLeft + 2 && x < FMarginLeft + 8)
        return -1;
    // The right boundary's zone lies around its painted line.
    const int line = GetRulerRight() - FMarginRight;
    if (x > line - 3 && x < line + 3)
        return 1;
    return 0;
}

int TTovraRTFRuler::marginGuideX() const {
    return FDraggingLeft ? 5 + FMarginLeft : GetRulerRight() - FMarginRight;
}

void TTovraRTFRuler::beginMarginDrag(bool left, int x) {
    FDraggingLeft = left;
    FDraggingRight = !left;
    FMarginAtPress = left ? FMarginLeft : FMarginRight;
    FTextWidthChange = 0;
    FMarginGrab = x - marginGuideX();
    if (FRichEdit && FRichEdit->HandleAllocated()) {
        const int gx = marginGuideX();
        DrawGuideLine(gx, 1, gx, FRichEdit->EngineWindow()->viewport()->height());
    }
    QToolTip::hideText();
}

void TTovraRTFRuler::followMarginDrag(int x) {
    // The boundary follows the pointer; the page's right end stays, so the text column narrows
    // or widens by what the margin gains or loses. At least kMinTextWidth pixels of text stay.
    const int oldGuide = marginGuideX();
    const int boundary = x - FMarginGrab;
    const int rightEnd = GetRulerRight();
    int change = 0;
    if (FDraggingLeft) {
        const int margin =
            std::clamp(boundary - 5, 0, std::max(0, rightEnd - FMarginRight - 5 - kMinTextWidth));
        change = margin - FMarginLeft;
        FMarginLeft = margin;
        // The markers and stops keep their places in the text column.
        for (TIndentImage* m : {FImgFirstIndent, FImgLeftIndent, FImgBothLeftIndent})
            m->SetLeft(m->Left() + change);
        for (TRulerTabImage* tab : FTabs) {
            tab->SetEntry(tab->Entry(), tab->PlacedLeft() + change);
            tab->SetLeft(tab->Left() + change);
        }
    } else {
        const int margin = std::clamp(rightEnd - boundary, 0,
                                      std::max(0, rightEnd - 5 - FMarginLeft - kMinTextWidth));
        change = margin - FMarginRight;
        FMarginRight = margin;
    }
    if (change == 0)
        return;
    FTextWidthChange += change;
    placeRightIndent();
    if (FRichEdit && FRichEdit->HandleAllocated())
        MoveGuideLine(oldGuide, marginGuideX(), 1, FRichEdit->EngineWindow()->viewport()->height());
    update();
}

void TTovraRTFRuler::endMarginDrag() {
    const bool left = FDraggingLeft;
    const int32_t pixels = left ? FMarginLeft : FMarginRight;
    releaseGuideLines();
    FDraggingLeft = false;
    FDraggingRight = false;
    // The ruler shows the editor's margins again until the editor passes the new ones.
    (left ? FMarginLeft : FMarginRight) = FMarginAtPress;
    FTextWidthChange = 0;
    placeAllIndents();
    CreateTabs();
    update();
    if (!FRichEdit || pixels == FMarginAtPress || FRichEdit->Measurement() == unAuto)
        return;
    // Whole points, then the nearest whole unit of the editor.
    const double points = PixelsToUnits(pixels, unPoints);
    const double value = RoundHalfEven(ConvertUnits(unPoints, FRichEdit->Measurement(), points));
    TTovraRichPageMargins& margins = FRichEdit->PageMargins();
    // The margins' change notice has the editor lay the text out anew and pass the ruler its
    // new margins and format rectangle.
    if (left)
        margins.SetLeft(value);
    else
        margins.SetRight(value);
}

void TTovraRTFRuler::mousePressEvent(QMouseEvent* e) {
    if (!FRichEdit || FDragging || FDraggingLeft || FDraggingRight)
        return;
    const int x = pointerX(e);
    if (FRichEdit->Mode() == edModePrinterSupport) {
        if (FRichEdit->HandleAllocated())
            FEditRect = editRect();
        // A margin boundary is dragged with either button.
        if (const int zone = marginZoneAt(x);
            zone != 0 && (e->button() == Qt::RightButton || e->button() == Qt::LeftButton)) {
            beginMarginDrag(zone < 0, x);
            return;
        }
    }
    if (e->button() != Qt::RightButton)
        return;
    // Tab stops go inside the text column only.
    const RECT column = editRect();
    if (x < column.left || x > column.right)
        return;
    if (AddTab(x))
        ApplyTabs();
}

void TTovraRTFRuler::mouseMoveEvent(QMouseEvent* e) {
    const int x = pointerX(e);
    if (FDraggingLeft || FDraggingRight) {
        followMarginDrag(x);
        return;
    }
    if (e->buttons() == Qt::NoButton) {
        if (marginZoneAt(x) != 0)
            setCursor(Qt::SplitHCursor);
        else
            unsetCursor();
    }
}

void TTovraRTFRuler::mouseReleaseEvent(QMouseEvent* e) {
    if ((FDraggingLeft || FDraggingRight) && e->buttons() == Qt::NoButton)
        endMarginDrag();
}

bool TTovraRTFRuler::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const int zone = FDraggingLeft || FDraggingRight ? 0 : marginZoneAt(help->pos().x());
        if (zone != 0)
            QToolTip::showText(
                help->globalPos(),
                zone < 0 ? QStringLiteral("Left margin") : QStringLiteral("Right margin"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return TTovraCustomRTFRuler::event(e);
}
