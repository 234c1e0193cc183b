// The engine's text object model: moves by characters and paragraphs, expansions, the selection
// as a range, and the font and paragraph reads.

#include "engine/tom/TextObjectModel.h"
#include "engine/surface/RichEditEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace richedit;
using namespace richedit::tom;

namespace {

// The fixture text has three paragraphs: a0 b1 \r2, c3 d4 e5 \r6, f7, with the story's final mark
// at 8. doc is fetched only after the text is set.
class TextObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.WM_SETTEXT(QStringLiteral("ab\rcde\rf"));
        doc = engine.TextDocument();
    }
    RichEditEngine engine;
    std::shared_ptr<ITextDocument> doc;
};

TEST_F(TextObjectModelTest, CharacterMovesCollapseAndStopAtTheStoryEnds) {
    auto r = doc->Range(0, 0);
    EXPECT_EQ(r->Move(tomCharacter, 2), 2);
    EXPECT_EQ(r->GetStart(), 2);
    // A non-empty range first collapses in the direction of the move, and that collapse counts as
    // one unit, so from 3..5 a move of 1 ends at 5.
    r->SetRange(3, 5);
    EXPECT_EQ(r->Move(tomCharacter, 1), 1) << "collapsing to the end counts as the move";
    EXPECT_EQ(r->GetStart(), 5);
    r->SetRange(3, 5);
    // Here the collapse to 3 counts as -1, and one more step reaches 2.
    EXPECT_EQ(r->Move(tomCharacter, -2), -2);
    EXPECT_EQ(r->GetStart(), 2);
    // From 2 only two characters lie before the start of the story, so -10 returns -2 and a
    // further move returns 0.
    EXPECT_EQ(r->Move(tomCharacter, -10), -2);
    EXPECT_EQ(r->Move(tomCharacter, -1), 0);
    r->SetRange(8, 8);
    EXPECT_EQ(r->Move(tomCharacter, 1), 0) << "no insertion point after the final mark";
}

TEST_F(TextObjectModelTest, ParagraphMovesAndExpansions) {
    auto r = doc->Range(1, 1);
    EXPECT_EQ(r->Move(tomParagraph, 1), 1);
    EXPECT_EQ(r->GetStart(), 3);
    // From 3 the only paragraph left ahead is the one starting at 7.
    EXPECT_EQ(r->Move(tomParagraph, 5), 1) << "only one more paragraph";
    EXPECT_EQ(r->GetStart(), 7);
    EXPECT_EQ(r->Move(tomParagraph, 1), 0);
    r->SetRange(5, 5);
    EXPECT_EQ(r->Move(tomParagraph, -1), -1);
    EXPECT_EQ(r->GetStart(), 3) << "back to the start of its own paragraph first";
    EXPECT_EQ(r->Move(tomParagraph, -1), -1);
    EXPECT_EQ(r->GetStart(), 0);

    // From 4 the paragraph 3..7 is taken, and Expand returns the 4 characters it added.
    r->SetRange(4, 4);
    EXPECT_EQ(r->Expand(tomParagraph), 4);
    EXPECT_EQ(r->GetText(), QStringLiteral("cde\r"));
    r->SetRange(8, 8);
    // At 8 the one character added is the final mark.
    EXPECT_EQ(r->Expand(tomCharacter), 1);
    EXPECT_EQ(r->GetText(), QStringLiteral("\r")) << "the final mark belongs to the story";
    // Collapsing toward the end still leaves the start at 8, since no insertion point exists past
    // the final mark.
    r->Collapse(false);
    EXPECT_EQ(r->GetStart(), 8);
}

TEST_F(TextObjectModelTest, TheSelectionIsTheEnginesSelection) {
    auto sel = doc->GetSelection();
    engine.EM_EXSETSEL({5, 5});
    // The move acts on the engine's own selection: from 5, one paragraph up lands at 3, and
    // EM_EXGETSEL reads it back.
    EXPECT_EQ(sel->MoveUp(tomParagraph, 1, false), 1);
    CHARRANGE range{};
    engine.EM_EXGETSEL(range);
    EXPECT_EQ(range.cpMin, 3);
    sel->Expand(tomParagraph);
    engine.EM_EXGETSEL(range);
    EXPECT_EQ(range.cpMax, 7);
    // Select copies a plain range into the engine's selection.
    auto r = doc->Range(0, 2);
    r->Select();
    engine.EM_EXGETSEL(range);
    EXPECT_EQ(range.cpMin, 0);
    EXPECT_EQ(range.cpMax, 2);
    // Over the final mark the selection still reads as covering it.
    sel->SetRange(8, 9);
    EXPECT_EQ(sel->GetText(), QStringLiteral("\r"));
}

TEST_F(TextObjectModelTest, FontAndParagraphReads) {
    engine.EM_EXSETSEL({3, 5});
    CHARFORMAT2W cf;
    // Only the masked fields are applied; yHeight is in twips, so 28 * 20 is 28 points.
    cf.dwMask = CFM_BOLD | CFM_COLOR | CFM_SIZE | CFM_FACE;
    cf.dwEffects = CFE_BOLD;
    cf.crTextColor = 0x0000FF;
    cf.yHeight = 28 * 20;
    const QString face = QStringLiteral("Liberation Serif");
    std::copy(face.utf16(), face.utf16() + face.size(), cf.szFaceName);
    engine.EM_SETCHARFORMAT(SCF_SELECTION, cf);
    PARAFORMAT2 pf;
    // 360 twips is 18 points. The left indent reads as start indent plus offset, (360 + 360) / 20
    // = 36, and the first-line indent reads as minus the offset, -18.
    pf.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTYLE | PFM_STARTINDENT | PFM_OFFSET;
    pf.wNumbering = PFN_ARABIC;
    pf.wNumberingStyle = PFNS_PERIOD;
    pf.dxStartIndent = 360;
    pf.dxOffset = 360;
    engine.EM_SETPARAFORMAT(pf);

    auto bold = doc->Range(3, 4)->GetFont();
    EXPECT_EQ(bold->GetBold(), tomTrue);
    EXPECT_EQ(bold->GetForeColor(), 0x0000FF);
    EXPECT_FLOAT_EQ(bold->GetSize(), 28.0f);
    EXPECT_EQ(bold->GetName(), QStringLiteral("Liberation Serif"));
    // The range 4..6 covers d, which is bold, and e, which is not, so the read is tomUndefined.
    auto mixed = doc->Range(4, 6)->GetFont();
    EXPECT_EQ(mixed->GetBold(), tomUndefined);
    // Text that was never given a colour reads as tomAutoColor.
    EXPECT_EQ(doc->Range(0, 1)->GetFont()->GetForeColor(), tomAutoColor);
    // An insertion point reads the character before it, or at a paragraph's start the one after.
    EXPECT_EQ(doc->Range(3, 3)->GetFont()->GetBold(), tomTrue);
    // Position 6 sits after e, which is not bold.
    EXPECT_EQ(doc->Range(6, 6)->GetFont()->GetBold(), tomFalse);

    auto para = doc->Range(4, 4)->GetPara();
    EXPECT_EQ(para->GetListType(), tomListNumberAsArabic | tomListPeriod);
    EXPECT_FLOAT_EQ(para->GetLeftIndent(), 36.0f);
    EXPECT_FLOAT_EQ(para->GetFirstLineIndent(), -18.0f);
    // Only the paragraph holding the selection 3..5 got the numbering, so the first paragraph has
    // none.
    EXPECT_EQ(doc->Range(0, 0)->GetPara()->GetListType(), tomListNone);
}

} // namespace
