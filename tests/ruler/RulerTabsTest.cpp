/*
 * Checks the ruler's tab-stop markers against the tab array the engine stores for the caret's
 * paragraph. It covers loading stops, adding one with a right click on the scale, dragging a stop
 * along or off the ruler, and refusing a thirty-third stop. Each test drives the ruler with mouse
 * input through the fixture, then reads back the engine's entries, the marker images and the
 * editor's callbacks. It also checks that each gesture leaves exactly one undo step.
 */
#include "RulerTestSupport.h"

#include "engine/api/RichEditRecords.h"

using richedit::tabPosition;

namespace {

// Strips each stored entry down to its position with tabPosition, so comparisons ignore the
// alignment that tabAlignment reads from the same entry.
std::vector<int32_t> positions(const std::vector<int32_t>& entries) {
    std::vector<int32_t> out;
    for (int32_t entry : entries)
        out.push_back(tabPosition(entry));
    return out;
}

} // namespace

class RulerTabsTest : public RulerTest {
protected:
    // The tab stop marker standing at twips from the column's left edge.
    TRulerTabImage* tabAt(int32_t twips) {
        // Matches the exact pixel that TwipsToPixels gives, offset by the text column's left edge,
        // and returns the first such marker.
        for (TRulerTabImage* tab : ruler->Tabs())
            if (tab->TabStop() && tab->Left() == hostLeft() + TwipsToPixels(twips))
                return tab;
        return nullptr;
    }
    // Only images whose TabStop() is true count, so a marker pulled below the ruler mid-drag drops
    // out of this list.
    std::vector<TRulerTabImage*> stops() {
        std::vector<TRulerTabImage*> out;
        for (TRulerTabImage* tab : ruler->Tabs())
            if (tab->TabStop())
                out.push_back(tab);
        return out;
    }
    // A point on the scale above the tab markers' row.
    QPoint onScale(int x) { return {x, 8}; }
};

TEST_F(RulerTabsTest, TabStopsAreLoadedFromTheCaretsParagraph) {
    ASSERT_EQ(stops().size(), 2u);
    // The second stop, 2880 twips, is likewise 192 pixels.
    EXPECT_EQ(stops()[0]->Left(), hostLeft() + 96) << "1440 twips are 96 pixels at 96 dpi";
    EXPECT_EQ(stops()[1]->Left(), hostLeft() + 192);
    EXPECT_EQ(stops()[0]->toolTip(), QStringLiteral("Left tab stop"));
    caretInto(QStringLiteral("Plain"));
    EXPECT_TRUE(stops().empty());
    load("{\\rtf1\\ansi\\pard\\tqr\\tx720 Right tab.\\par}");
    caretInto(QStringLiteral("Right"));
    ASSERT_EQ(stops().size(), 1u);
    // 720 twips are half an inch, 48 pixels.
    EXPECT_EQ(stops()[0]->Left(), hostLeft() + 48);
    EXPECT_EQ(stops()[0]->toolTip(), QStringLiteral("Right tab stop"));
}

TEST_F(RulerTabsTest, ARightClickAddsATabStopThereInOneUndoStep) {
    // Typing first: the click's undo step is its own, not part of the typing.
    edit->setFocus();
    QTest::keyClicks(edit->EngineWindow(), QStringLiteral("xy"));
    const QString typed = edit->Text();
    std::vector<int32_t> created;
    edit->SetOnRulerTabCreate([&](QObject*, int32_t aPos) { created.push_back(aPos); });
    // 100 pixels are 1500 twips, which falls between the stops at 1440 and 2880, so the new entry
    // is sorted into the middle.
    const int x = hostLeft() + 100; // 75 pt
    press(onScale(x), Qt::RightButton);
    release(onScale(x), Qt::RightButton);
    EXPECT_EQ(positions(tabEntries()), (std::vector<int32_t>{1440, 1500, 2880}));
    // The callback reports the click's pixel x, not twips.
    EXPECT_EQ(created, std::vector<int32_t>{x});
    ASSERT_NE(tabAt(1500), nullptr) << "the new stop's marker";
    edit->Undo();
    EXPECT_EQ(positions(tabEntries()), (std::vector<int32_t>{1440, 2880}));
    EXPECT_EQ(edit->Text(), typed);
    // The second undo removes the typing, and then nothing is left, so the click made exactly one
    // step.
    edit->Undo();
    EXPECT_FALSE(engine().EM_CANUNDO());

    // On a stop's own place nothing is added, but the creation is still told.
    created.clear();
    // 96 pixels are 1440 twips, where a stop already stands.
    press(onScale(hostLeft() + 96), Qt::RightButton);
    release(onScale(hostLeft() + 96), Qt::RightButton);
    EXPECT_EQ(positions(tabEntries()), (std::vector<int32_t>{1440, 2880}));
    EXPECT_EQ(created, std::vector<int32_t>{hostLeft() + 96});
    EXPECT_FALSE(engine().EM_CANUNDO());

    // Left of the text column, or with the left button, nothing happens.
    created.clear();
    press(onScale(hostLeft() - 20), Qt::RightButton);
    release(onScale(hostLeft() - 20), Qt::RightButton);
    press(onScale(x), Qt::LeftButton);
    release(onScale(x), Qt::LeftButton);
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(positions(tabEntries()), (std::vector<int32_t>{1440, 2880}));
}

TEST_F(RulerTabsTest, DraggingAStopMovesOnlyThatStop) {
    // Stops off the pixel grid and with an alignment keep exactly what they were.
    load("{\\rtf1\\ansi\\pard\\tx100\\tx1440\\tqr\\tx4001 Tabs.\\par}");
    caretInto(QStringLiteral("Tabs"));
    const std::vector<int32_t> before = tabEntries();
    ASSERT_EQ(positions(before), (std::vector<int32_t>{100, 1440, 4001}));
    std::vector<int32_t> changes;
    edit->SetOnRulerTabChange([&](QObject*, int32_t aPos) { changes.push_back(aPos); });
    TRulerTabImage* tab = tabAt(1440);
    ASSERT_NE(tab, nullptr);
    // One pixel inside the marker and two below its top row, so the press grips the marker rather
    // than the scale.
    const QPoint grip(tab->Left() + 1, TRulerTabImage::kTop + 2);
    // 16 pixels are 240 twips, so the stop goes from 1440 to 1680 and its marker to 112 pixels.
    // The entries 100 and 4001 lie off the 15-twip pixel grid and must come back unchanged.
    drag(grip, grip + QPoint(16, 0)); // two ticks of 6 pt
    EXPECT_EQ(tabEntries(), (std::vector<int32_t>{before[0], 1680, before[2]}));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), hostLeft() + 112);
    edit->Undo();
    EXPECT_EQ(tabEntries(), before);
    EXPECT_FALSE(engine().EM_CANUNDO());

    // A stop dragged past another is written in order; the moved right tab stays a right tab.
    TRulerTabImage* right = tabAt(4001);
    ASSERT_NE(right, nullptr);
    const QPoint rightGrip(right->Left() + 1, TRulerTabImage::kTop + 2);
    // The drop at 48 pixels is 720 twips, which now sorts between 100 and 1440.
    drag(rightGrip, {hostLeft() + 48 + 1, rightGrip.y()});
    const std::vector<int32_t> after = tabEntries();
    ASSERT_EQ(positions(after), (std::vector<int32_t>{100, 720, 1440}));
    EXPECT_EQ(richedit::tabAlignment(after[1]), 2);
}

TEST_F(RulerTabsTest, DraggingAStopOffTheRulerRemovesIt) {
    std::vector<int32_t> destroyed;
    edit->SetOnRulerTabDestroy([&](QObject*, int32_t aPos) { destroyed.push_back(aPos); });
    TRulerTabImage* tab = tabAt(1440);
    ASSERT_NE(tab, nullptr);
    const QPoint grip(tab->Left() + 1, TRulerTabImage::kTop + 2);

    // Down and back up before the release: the stop stays.
    press(grip);
    // 20 pixels down takes the marker off the ruler, but it is not removed until the release.
    moveTo(grip + QPoint(0, 20));
    EXPECT_FALSE(tab->TabStop());
    moveTo(grip);
    release(grip);
    EXPECT_EQ(positions(tabEntries()), (std::vector<int32_t>{1440, 2880}));
    EXPECT_FALSE(engine().EM_CANUNDO()) << "nothing changed, nothing to undo";

    // Released 30 pixels down, the stop at 96 pixels is removed.
    drag(grip, grip + QPoint(0, 30));
    EXPECT_EQ(positions(tabEntries()), std::vector<int32_t>{2880});
    ASSERT_FALSE(destroyed.empty());
    EXPECT_EQ(destroyed.back(), hostLeft() + 96);
    EXPECT_EQ(stops().size(), 1u);
    edit->Undo();
    EXPECT_EQ(positions(tabEntries()), (std::vector<int32_t>{1440, 2880}));
    EXPECT_EQ(stops().size(), 2u);
    EXPECT_FALSE(engine().EM_CANUNDO());
}

TEST_F(RulerTabsTest, AThirtyThirdStopIsRefused) {
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\pard");
    // 32 stops every 120 twips, from 120 to 3840.
    for (int i = 1; i <= 32; ++i)
        rtf += QStringLiteral("\\tx%1").arg(i * 120);
    rtf += QStringLiteral(" Full.\\par}");
    load(rtf.toLatin1().constData());
    caretInto(QStringLiteral("Full"));
    ASSERT_EQ(stops().size(), 32u);
    int created = 0;
    edit->SetOnRulerTabCreate([&](QObject*, int32_t) { ++created; });
    // 300 pixels are 4500 twips, past every stop, yet the click is refused: there is no callback,
    // no entry and no undo step.
    const int x = hostLeft() + 300;
    press(onScale(x), Qt::RightButton);
    release(onScale(x), Qt::RightButton);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(tabEntries().size(), 32u);
    EXPECT_FALSE(engine().EM_CANUNDO());
}
