#include "RulerTestSupport.h"

#include "ruler/TRulerGuideLine.h"

namespace {

const char* unitName(TTovraUnits unit) {
    return unit == unPoints ? "points" : unit == unInches ? "inches" : "millimetres";
}

const char* markerName(TIndentID id) {
    const char* names[] = {"first line", "left", "right", "both left"};
    return names[id];
}

} // namespace

TEST_F(RulerTest, EachMarkerMovesItsIndentsByTheDraggedDistanceInOneUndoStep) {
    // A whole number of ticks in each unit: 3 x 6 pt, 8 x 1/8 inch, 4 x 2.5 mm.
    struct UnitCase {
        TTovraUnits unit;
        int ticks;
        int32_t change;
    };
    const UnitCase units[] = {{unPoints, 3, 18}, {unInches, 8, 100}, {unMillimeters, 4, 10}};
    for (const UnitCase& u : units) {
        edit->SetMeasurement(u.unit);
        const int pixels = RoundHalfEven(u.ticks * ruler->RulerTab());
        const int32_t c = u.change;
        struct DragCase {
            TIndentID id;
            int dx;
            Indents expected;
        };
        const DragCase drags[] = {
            {riFirst, pixels, {0, c, 0}},
            {riLeft, pixels, {c, -c, 0}}, // the first line stays where it was
            {riBothLeft, pixels, {c, 0, 0}},
            {riRight, -pixels, {0, 0, c}},
        };
        for (const DragCase& d : drags) {
            SCOPED_TRACE(std::string(unitName(u.unit)) + ", " + markerName(d.id));
            caretInto(QStringLiteral("Plain"));
            ASSERT_EQ(indents(), Indents{});
            const int before = hotSpot(d.id);
            dragMarker(d.id, d.dx);
            EXPECT_EQ(indents(), d.expected);
            EXPECT_EQ(hotSpot(d.id), before + d.dx) << "the marker settles where it was dropped";

            edit->Undo();
            EXPECT_EQ(indents(), Indents{});
            EXPECT_EQ(hotSpot(d.id), before) << "the marker follows the undo";
            EXPECT_FALSE(engine().EM_CANUNDO()) << "the drag was one undo step";
        }
    }
}

TEST_F(RulerTest, AMarkerWaitsForHalfATickThenJumpsToTheNextTick) {
    caretInto(QStringLiteral("Plain"));
    std::vector<int32_t> events;
    edit->SetOnRulerFirstIdentChange([&](QObject* sender, int32_t aPos) {
        EXPECT_EQ(sender, ruler);
        events.push_back(aPos);
    });
    const int y = marker(riFirst)->y() + 4;
    const int start = hotSpot(riFirst);
    press({start, y});
    moveTo({start + 4, y});
    EXPECT_EQ(hotSpot(riFirst), start) << "4 pixels is within half a tick of 8";
    moveTo({start + 5, y});
    EXPECT_EQ(hotSpot(riFirst), start + 8);
    EXPECT_EQ(events, std::vector<int32_t>{start + 8 - 4}) << "the marker's new Left";
    // A guide line follows the marker over the text.
    const auto* guide = edit->EngineWindow()->viewport()->findChild<TRulerGuideLine*>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->Lines(),
              std::vector<QLine>{QLine(start + 8, 1, start + 8, edit->GetEditRect().bottom)});
    moveTo({start + 3, y});
    EXPECT_EQ(hotSpot(riFirst), start) << "back to the tick at or before the pointer";
    moveTo({start + 16, y});
    release({start + 16, y});
    EXPECT_EQ(indents().first, 12);
    EXPECT_EQ(edit->EngineWindow()->viewport()->findChild<TRulerGuideLine*>(), nullptr)
        << "the guide line is gone with the drag";
}

TEST_F(RulerTest, DragsStopAtTheNearestAllowedPlace) {
    // The indented paragraph: left 36 pt, first line at 54 pt, right 36 pt; the text column is
    // 624 pixels, so the right marker points at 624 - 48 pixels from the column's left edge.
    const int HL = hostLeft();
    const int rightHot = HL + 624 - 48;
    struct ClampCase {
        const char* paragraph;
        TIndentID id;
        int dx;
        Indents expected;
    };
    const ClampCase cases[] = {
        // The first line stops at the column's left edge.
        {"Indented", riFirst, -400, {36, -36, 36}},
        // The left indent stops 92 pixels before the right marker.
        {"Indented", riLeft, 2000, {PixelsToUnits(rightHot - 92 - HL, unPoints), -309, 36}},
        // The right marker stops 92 pixels after the rightmost left marker (the first line).
        {"Indented", riRight, -2000, {36, 18, PixelsToUnits(624 - 72 - 92, unPoints)}},
        // The box keeps a hanging first line on the page.
        {"Hanging", riBothLeft, -400, {36, -36, 0}},
        // ... and a first line further in than the left indent 92 pixels from the right marker.
        {"Indented", riBothLeft, 2000, {345, 18, 36}},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(std::string(c.paragraph) + ", " + markerName(c.id));
        caretInto(QString::fromLatin1(c.paragraph));
        const Indents before = indents();
        dragMarker(c.id, c.dx);
        EXPECT_EQ(indents(), c.expected);
        EXPECT_GE(marker(riFirst)->Left(), HL - 4);
        EXPECT_GE(marker(riLeft)->Left(), HL - 4);
        edit->Undo();
        EXPECT_EQ(indents(), before);
    }
}

TEST_F(RulerTest, OnAPageTooNarrowForTheParagraphNoDragMakesItWorse) {
    // A 156-pixel column and a paragraph hanging 72 pt (96 pixels): the box cannot move left
    // without the first line leaving the page, nor right without the left indent coming within
    // 92 pixels of the right marker.
    setMargins(247.5, 247.5);
    ASSERT_EQ(edit->PrinterPageWidth(), 156);
    load("{\\rtf1\\ansi\\pard\\li1440\\fi-1440 Hanging all the way.\\par}");
    caretInto(QStringLiteral("Hanging"));
    const Indents before = indents();
    ASSERT_EQ(before, (Indents{72, -72, 0}));
    for (int dx : {-40, 40}) {
        dragMarker(riBothLeft, dx);
        EXPECT_EQ(indents(), before) << dx;
        EXPECT_FALSE(engine().EM_CANUNDO());
    }
    // The left marker lies beyond its range; it moves only back into it.
    dragMarker(riLeft, 16);
    EXPECT_EQ(indents(), before);
    dragMarker(riLeft, -24);
    EXPECT_EQ(indents().left, PixelsToUnits(156 - 4 - 92 + 4, unPoints))
        << "held 92 pixels before the right marker";
    EXPECT_EQ(indents().left + indents().first, 0) << "the first line stays at the left edge";
}

TEST_F(RulerTest, AReleaseWithAModifierKeyDoesNotEndTheDrag) {
    caretInto(QStringLiteral("Plain"));
    const int y = marker(riFirst)->y() + 4;
    const int start = hotSpot(riFirst);
    press({start, y});
    moveTo({start + 8, y});
    release({start + 8, y}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(indents(), Indents{}) << "nothing is written";
    EXPECT_EQ(hotSpot(riFirst), start + 8) << "the marker is still held";
    press({start + 8, y});
    release({start + 8, y});
    EXPECT_EQ(indents(), (Indents{0, 6, 0}));
}

TEST_F(RulerTest, ARightIndentMovesInWholeTicksFromTheColumnsRightEdge) {
    // A column of 620 pixels is no whole number of 8-pixel ticks; the right indent still moves
    // by the ticks dragged.
    setMargins(72, 75);
    ASSERT_EQ(edit->PrinterPageWidth(), 620);
    caretInto(QStringLiteral("Plain"));
    ASSERT_EQ(hotSpot(riRight), edit->GetEditRect().right);
    dragMarker(riRight, -24);
    EXPECT_EQ(indents(), (Indents{0, 0, 18}));
    dragMarker(riRight, 16);
    EXPECT_EQ(indents(), (Indents{0, 0, 6}));
}
