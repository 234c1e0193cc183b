/*
 * Builds the ruler's indent markers and tab stop markers and keeps their state in step. An indent
 * marker repaints when its kind changes. A tab marker is shown while it is a tab stop or held by
 * the pointer, and it keeps the paragraph entry it was placed from.
 */
#include "ruler/TIndentImage.h"

#include "engine/api/RichEditRecords.h"

TIndentImage::TIndentImage(QWidget* parent, TIndentID id) : TRulerPaintBox(parent), FIndentID(id) {
    resize(kWidth, kHeight);
    // After a release that did not end a drag, the marker still follows the pointer over it.
    setMouseTracking(true);
}

void TIndentImage::SetIndentID(TIndentID value) {
    if (value == FIndentID)
        return;
    FIndentID = value;
    update();
}

TRulerTabImage::TRulerTabImage(QWidget* parent) : TRulerPaintBox(parent) {
    setGeometry(0, kTop, kSize, kSize);
    hide();
}

void TRulerTabImage::SetTabStop(bool value) {
    FTabStop = value;
    // A marker the pointer still holds stays shown even after it stops being a tab stop.
    setVisible(value || FHeld);
    update();
}

void TRulerTabImage::SetHeld(bool value) {
    FHeld = value;
    setVisible(FTabStop || FHeld);
}

void TRulerTabImage::SetEntry(int32_t entry, int placedLeft) {
    FEntry = entry;
    FPlacedLeft = placedLeft;
}

int TRulerTabImage::Alignment() const {
    // A marker placed by the pointer has no entry and counts as left aligned (0).
    return FEntry == kNoEntry ? 0 : richedit::tabAlignment(FEntry);
}
