#pragma once

#include "ruler/TRulerPaintBox.h"

#include <cstdint>

// The four indent markers of the ruler, in creation order: the first line's indent, the
// following lines' (left) indent, the right indent, and the box under the left marker that
// moves first line and left indent together.
enum TIndentID : uint8_t { riFirst, riLeft, riRight, riBothLeft };

// An indent marker: 9 x 8 pixels. Value is the indent last placed, in the ruler's unit.
class TIndentImage : public TRulerPaintBox {
    Q_OBJECT
public:
    static constexpr int kWidth = 9;
    static constexpr int kHeight = 8;
    // Value before the first placement, so that the first placement always happens.
    static constexpr int32_t kUnplaced = -10;

    TIndentImage(QWidget* parent, TIndentID id);

    TIndentID IndentID() const { return FIndentID; }
    void SetIndentID(TIndentID value);
    int32_t Value() const { return FValue; }
    void SetValue(int32_t value) { FValue = value; }
    bool Dragging() const { return FDragging; }
    void SetDragging(bool value) { FDragging = value; }

private:
    TIndentID FIndentID;
    bool FDragging = false;
    int32_t FValue = kUnplaced;
};

// A tab stop marker: 6 x 6 pixels. A shown marker is a tab stop, a hidden one a free slot.
// While a marker is dragged off the ruler it stays a live widget (it holds the pointer) but is
// a tab stop no more and draws nothing; TabStop tells which it is.
class TRulerTabImage : public TRulerPaintBox {
    Q_OBJECT
public:
    static constexpr int kSize = 6;
    static constexpr int kTop = 15;
    // Entry when the marker's position came from the pointer rather than from the paragraph.
    static constexpr int32_t kNoEntry = -1;

    explicit TRulerTabImage(QWidget* parent);

    bool TabStop() const { return FTabStop; }
    // Makes the marker a tab stop or a free slot; a marker held by the pointer stays shown.
    void SetTabStop(bool value);
    // The pointer let go: the widget is shown exactly when the marker is a tab stop.
    void SetHeld(bool value);

    // The paragraph's tab entry (twips with alignment and leader bits) the marker was placed
    // from, and the Left it was placed at; a marker still at that Left writes the entry back
    // unchanged.
    int32_t Entry() const { return FEntry; }
    int PlacedLeft() const { return FPlacedLeft; }
    void SetEntry(int32_t entry, int placedLeft);
    // The alignment part of Entry (0 left, 1 centre, 2 right, 3 decimal, 4 bar).
    int Alignment() const;

private:
    bool FTabStop = false;
    bool FHeld = false;
    int32_t FEntry = kNoEntry;
    int FPlacedLeft = 0;
};
