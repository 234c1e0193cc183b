/*
 * Tests the engine's OLE interface and its static-picture helpers. Pasted images become embedded
 * objects that can be counted and looked up by index, by character position or by the current
 * selection. InsertObject and ReplaceObject change the text as undoable steps and respect
 * read-only mode. fitPictureToWidth scales a picture to fit a text width, and
 * staticPictureFromImage builds a picture from a QImage. Each test builds its own engine from
 * fresh text.
 */
#include "engine/objects/RichEditOle.h"
#include "engine/objects/StaticPicture.h"
#include "engine/surface/RichEditEngine.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace richedit;

TEST(RichEditOle, CountsAndDescribesTheDocumentsObjects) {
    RichEditEngine engine;
    engine.WM_SETTEXT(u"ab\rcd"_qs);
    QImage image(96, 48, QImage::Format_RGB32); // one inch by half an inch at 96 dpi
    image.fill(Qt::blue);
    // In "ab\rcd" position 1 lies between a and b; that paste makes the text one character longer,
    // so position 5 falls between c and d, putting the objects at 1 and 5.
    engine.EM_EXSETSEL({1, 1});
    ASSERT_TRUE(engine.PasteImage(image));
    engine.EM_EXSETSEL({5, 5});
    ASSERT_TRUE(engine.PasteImage(image));

    objects::RichEditOle& ole = engine.EM_GETOLEINTERFACE();
    EXPECT_EQ(&ole, &engine.EM_GETOLEINTERFACE()) << "one interface per engine";
    EXPECT_EQ(ole.GetObjectCount(), 2);

    objects::REOBJECT first;
    ASSERT_EQ(ole.GetObject(0, first, REO_GETOBJ_NO_INTERFACES), S_OK);
    EXPECT_EQ(first.cp, 1);
    EXPECT_EQ(first.poleobj, nullptr) << "no interfaces asked for";
    EXPECT_TRUE(first.dwFlags & REO_STATIC);
    EXPECT_FALSE(first.dwFlags & REO_INPLACEACTIVE);
    // Sizes are in hundredths of a millimetre: 96 px at 96 dpi is one inch, 2540, and 48 px is
    // half an inch, 1270.
    EXPECT_EQ(first.sizelWidth, 2540);
    EXPECT_EQ(first.sizelHeight, 1270);

    objects::REOBJECT second;
    ASSERT_EQ(ole.GetObject(1, second, REO_GETOBJ_POLEOBJ), S_OK);
    EXPECT_EQ(second.cp, 5);
    EXPECT_NE(second.poleobj, nullptr);

    objects::REOBJECT byCp;
    // With REO_IOB_USE_CP the record's cp is the input that finds the object, so it has to be set
    // before the call.
    byCp.cp = 5;
    ASSERT_EQ(ole.GetObject(REO_IOB_USE_CP, byCp, REO_GETOBJ_POLEOBJ), S_OK);
    EXPECT_EQ(byCp.poleobj, second.poleobj);

    objects::REOBJECT selected;
    // The range 1 to 2 covers exactly the first object; widening it to 0 to 2 takes in the letter
    // a, and the selection lookup then fails.
    engine.EM_EXSETSEL({1, 2});
    ASSERT_EQ(ole.GetObject(REO_IOB_SELECTION, selected, REO_GETOBJ_NO_INTERFACES), S_OK);
    EXPECT_EQ(selected.cp, 1);
    engine.EM_EXSETSEL({0, 2});
    EXPECT_EQ(ole.GetObject(REO_IOB_SELECTION, selected, 0), E_INVALIDARG);
    // With two objects, index 2 is one past the end and -5 is none of the special REO_IOB values,
    // so both are rejected.
    EXPECT_EQ(ole.GetObject(2, selected, 0), E_INVALIDARG);
    EXPECT_EQ(ole.GetObject(-5, selected, 0), E_INVALIDARG);

    EXPECT_EQ(ole.SetHostNames(u"Writer"_qs, u"letter.rtf"_qs), S_OK);
    EXPECT_EQ(ole.HostApplication(), u"Writer"_qs);
    EXPECT_EQ(ole.HostDocument(), u"letter.rtf"_qs);
    EXPECT_EQ(ole.InPlaceDeactivate(), S_OK);
}

TEST(RichEditOle, InsertsAndReplacesObjectsAsUndoableEdits) {
    RichEditEngine engine;
    engine.WM_SETTEXT(u"abcd"_qs);
    objects::RichEditOle& ole = engine.EM_GETOLEINTERFACE();

    objects::REOBJECT none;
    // A default record has no poleobj, and that is what makes it invalid.
    EXPECT_EQ(ole.InsertObject(none), E_INVALIDARG) << "no object to insert";

    auto first = std::make_shared<model::PictureObject>();
    first->format = model::PictureFormat::Png;
    objects::REOBJECT record;
    record.poleobj = first;
    record.cp = REO_CP_SELECTION;
    // The range 1 to 3 covers b and c, and the single U+FFFC character replaces both.
    engine.EM_EXSETSEL({1, 3});
    ASSERT_EQ(ole.InsertObject(record), S_OK);
    EXPECT_EQ(engine.WM_GETTEXT(), u"a\uFFFCd"_qs) << "the object takes the selection's place";
    EXPECT_EQ(engine.selection().min().v, 2) << "the caret follows the object";

    // An explicit cp ignores the selection; inserting at 0 moves the earlier object from 1 to 2,
    // the position the replacement below uses.
    record.cp = 0;
    ASSERT_EQ(ole.InsertObject(record), S_OK);
    EXPECT_EQ(engine.WM_GETTEXT(), u"\uFFFCa\uFFFCd"_qs);
    EXPECT_EQ(ole.GetObjectCount(), 2);

    // A changed object replaces the old one in one step and Undo brings the old one back.
    auto changed = std::make_shared<model::PictureObject>();
    engine.EM_EXSETSEL({3, 3});
    ASSERT_TRUE(engine.ReplaceObject(2, changed));
    EXPECT_EQ(engine.selection().min().v, 3) << "the selection stays";
    objects::REOBJECT at;
    at.cp = 2;
    ASSERT_EQ(ole.GetObject(REO_IOB_USE_CP, at, REO_GETOBJ_POLEOBJ), S_OK);
    EXPECT_EQ(at.poleobj, changed);
    // Position 1 now holds the letter a and 99 is past the text, so neither holds an object and
    // nothing changes.
    EXPECT_FALSE(engine.ReplaceObject(1, changed)) << "no object at a letter";
    EXPECT_FALSE(engine.ReplaceObject(99, changed));
    ASSERT_TRUE(engine.WM_UNDO());
    ASSERT_EQ(ole.GetObject(REO_IOB_USE_CP, at, REO_GETOBJ_POLEOBJ), S_OK);
    EXPECT_EQ(at.poleobj, first);

    // Two more undos remove the two insertions, one step each.
    ASSERT_TRUE(engine.WM_UNDO());
    ASSERT_TRUE(engine.WM_UNDO());
    EXPECT_EQ(engine.WM_GETTEXT(), u"abcd"_qs) << "each insertion is one undo step";

    engine.EM_SETREADONLY(true);
    record.cp = REO_CP_SELECTION;
    // In read-only mode the refusal is reported as S_FALSE, not as an error code.
    EXPECT_EQ(ole.InsertObject(record), S_FALSE) << "a read-only engine refuses";
    EXPECT_EQ(engine.WM_GETTEXT(), u"abcd"_qs);
}

// The expected scale is width * 100 / goalWidth on both axes, floored at 1: 9000 * 100 / 20000
// gives 45, and 100 * 100 / 1000000 falls below 1 and becomes 1. Pictures that already fit, or
// with width 0, stay at 100.
TEST(StaticPicture, ShrinksToTheTextWidthKeepingTheAspect) {
    struct Case {
        int32_t goalWidth, goalHeight, width; // twips
        int32_t scaleX, scaleY;
    };
    const Case cases[] = {
        {1440, 720, 9000, 100, 100}, // fits: unchanged
        {1440, 720, 0, 100, 100},    // no width known: unchanged
        {14400, 7200, 7200, 50, 50}, // twice too wide: half size both ways
        {20000, 1000, 9000, 45, 45}, // a wide strip keeps its proportions
        {1000000, 10, 100, 1, 1},    // never shrinks to nothing
    };
    for (const Case& c : cases) {
        model::PictureObject p;
        p.goalWidth = c.goalWidth;
        p.goalHeight = c.goalHeight;
        objects::fitPictureToWidth(p, c.width);
        EXPECT_EQ(p.scaleX, c.scaleX) << c.goalWidth << " into " << c.width;
        EXPECT_EQ(p.scaleY, c.scaleY) << c.goalWidth << " into " << c.width;
        // The fit check is skipped when the floor of 1 applies, because the picture can still
        // overflow then: 1000000 at 1 percent is 10000 twips against a width of 100.
        if (c.width > 0 && p.scaleX > 1) {
            EXPECT_LE(int64_t(p.goalWidth) * p.scaleX / 100, c.width) << c.goalWidth;
        }
    }
    // A null image yields no picture at all.
    EXPECT_EQ(objects::staticPictureFromImage(QImage()), nullptr);
    QImage image(192, 96, QImage::Format_RGB32);
    image.fill(Qt::green);
    // 7559 dots per metre is about 192 dpi, so 192 px is one inch, 1440 twips, and 96 px is 720.
    image.setDotsPerMeterX(7559); // 192 dpi
    image.setDotsPerMeterY(7559);
    const auto picture = objects::staticPictureFromImage(image);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->format, model::PictureFormat::Png);
    // width keeps the pixel count, while goalWidth carries the physical size.
    EXPECT_EQ(picture->width, 192);
    EXPECT_EQ(picture->goalWidth, 1440) << "its resolution gives its size";
    EXPECT_EQ(picture->goalHeight, 720);
}
