/*
 * Drives the paragraph dialog through withDialog. Each test sets attributes on the first paragraph
 * of a two-paragraph RTF document, and ParagraphDialog opens TTovraRichfrmParagraph modally. The
 * act callback reads and edits the form's controls, then closes it with OK or Cancel, and the test
 * reads the result back through TTovraParaAttributes. Measuring in points makes field values equal
 * attribute values, so each number set before the run appears unchanged in its field.
 */
#include "DialogTestSupport.h"

#include "dialogs/TTovraRichfrmParagraph.h"
#include "dialogs/TTovraRichfrmTabs.h"
#include "dialogs/TUpDownEdit.h"
#include "editor/TTovraParaAttributes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ParagraphDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterParagraphDialogs();
        edit()->SetMeasurement(unPoints);
        edit()->SetRTFText(u"{\\rtf1\\ansi First paragraph\\par Second paragraph\\par}"_qs);
        // The caret at 0 makes Paragraph() refer to the first paragraph, so that is the one every
        // test reads and writes.
        edit()->SetSelStart(0);
    }
    TTovraRichEdit* edit() { return w.edit; }
    TTovraParaAttributes& para() { return edit()->Paragraph(); }
    // Answers what ParagraphDialog answered; withDialog also fails the test if the form never
    // opened.
    bool run(const std::function<void(TTovraRichfrmParagraph&)>& act) {
        return w.withDialog<TTovraRichfrmParagraph>([this] { return para().ParagraphDialog(); },
                                                    act);
    }
    DialogTestWindow w;
};

} // namespace

TEST_F(ParagraphDialogTest, OpensOnTheParagraphAndWritesEveryValueAsOneUndoStep) {
    // Left 20 with first -10 shows in the form as left 20, kind unindent and at 10, the size of
    // the hang without its sign.
    para().SetParagraphIndent(20, -10); // hanging by 10
    para().SetRightIndent(5);
    para().SetSpaceBefore(3);
    para().SetAlignment(paCenter);
    const bool written = run([](TTovraRichfrmParagraph& d) {
        EXPECT_EQ(d.windowTitle(), u"Paragraph  (Points)"_qs);
        // Index 1 is centred. Further down, index 2 is written back as paRightJustify.
        EXPECT_EQ(d.cbxJustify->currentIndex(), 1);
        EXPECT_EQ(d.edtLeftMargin->value(), 20);
        EXPECT_EQ(d.edtRightMargin->value(), 5);
        EXPECT_EQ(d.cbxIndent->currentText(), u"unindent"_qs);
        EXPECT_EQ(d.edtIndentAt->value(), 10);
        EXPECT_TRUE(d.edtIndentAt->isEnabled());
        EXPECT_EQ(d.edtBeforeInterval->value(), 3);
        EXPECT_FALSE(d.edtLineSpacingValue->isEnabled()) << "single spacing has no value";
        d.cbxJustify->setCurrentIndex(2);
        d.edtLeftMargin->setValue(30);
        d.edtAfterInterval->setValue(12);
        // Index 4 is the exact rule, written as lsSpecified with the value 14 from the field that
        // this choice enables.
        d.cbxLineSpacing->setCurrentIndex(4); // exactly
        EXPECT_TRUE(d.edtLineSpacingValue->isEnabled());
        d.edtLineSpacingValue->setValue(14);
        d.btnOK->click();
    });
    EXPECT_TRUE(written);
    EXPECT_EQ(para().Alignment(), paRightJustify);
    EXPECT_EQ(para().LeftIndent(), 30);
    // Only the left indent moved, from 20 to 30; the first-line value -10 is written back as it
    // was shown.
    EXPECT_EQ(para().FirstIndent(), -10) << "the hanging indent written back";
    EXPECT_EQ(para().RightIndent(), 5);
    EXPECT_EQ(para().SpaceBefore(), 3);
    EXPECT_EQ(para().SpaceAfter(), 12);
    EXPECT_EQ(para().LineSpacingRule(), lsSpecified);
    EXPECT_EQ(para().LineSpacing(), 14);

    // A single Undo restores alignment, left indent and space after together.
    edit()->Undo();
    EXPECT_EQ(para().Alignment(), paCenter) << "one undo step takes back the whole dialog";
    EXPECT_EQ(para().LeftIndent(), 20);
    EXPECT_EQ(para().SpaceAfter(), 0);
}

TEST_F(ParagraphDialogTest, FirstLineKindsAndTheRulesOfTheirFields) {
    struct Case {
        const char* name;
        int kind; // (none), indent, unindent
        int at;
        int32_t first; // written
    };
    // Each kind is the combo index: 0 none, 1 indent, 2 unindent. With at 7 they write first-line
    // values 0, 7 and -7.
    const Case cases[] = {
        {"(none) writes 0 whatever at holds", 0, 7, 0},
        {"indent", 1, 7, 7},
        {"unindent", 2, 7, -7},
    };
    for (const Case& c : cases) {
        // Reset before each run, because each OK writes the previous case's first indent.
        para().SetParagraphIndent(20, 0);
        run([&](TTovraRichfrmParagraph& d) {
            d.cbxIndent->setCurrentIndex(c.kind);
            EXPECT_EQ(d.edtIndentAt->isEnabled(), c.kind != 0) << c.name;
            d.edtIndentAt->setValue(c.at);
            d.btnOK->click();
        });
        EXPECT_EQ(para().FirstIndent(), c.first) << c.name;
    }
}

TEST_F(ParagraphDialogTest, TheLeftIndentsArrowsKeepAHangingIndentOnThePage) {
    // A hang of 20 under a left indent of 20 puts the first line at the margin. The at field's
    // maximum is the left indent, so the line can never start left of it.
    para().SetParagraphIndent(20, -20);
    run([](TTovraRichfrmParagraph& d) {
        ASSERT_EQ(d.cbxIndent->currentIndex(), 2);
        EXPECT_EQ(d.edtIndentAt->value(), 20);
        EXPECT_EQ(d.edtIndentAt->maximum(), 20);
        // Five steps take the left indent from 20 to 15. The at field is clamped to the new
        // maximum of 15 and written back as -15.
        for (int i = 0; i < 5; ++i)
            d.edtLeftMargin->stepDown();
        EXPECT_EQ(d.edtLeftMargin->value(), 15);
        EXPECT_EQ(d.edtIndentAt->value(), 15) << "at follows the left indent down";
        EXPECT_EQ(d.edtIndentAt->maximum(), 15);
        d.btnOK->click();
    });
    EXPECT_EQ(para().LeftIndent(), 15);
    EXPECT_EQ(para().FirstIndent(), -15);
}

TEST_F(ParagraphDialogTest, AGreyedSpacingValueIsNotWritten) {
    para().SetLineSpacingRule(lsSpecified);
    para().SetLineSpacing(20);
    run([](TTovraRichfrmParagraph& d) {
        // Index 2 is double spacing, which takes no value. The 5 put into the greyed field is
        // ignored on OK.
        d.cbxLineSpacing->setCurrentIndex(2); // double
        EXPECT_FALSE(d.edtLineSpacingValue->isEnabled());
        d.edtLineSpacingValue->setValue(5);
        d.btnOK->click();
    });
    EXPECT_EQ(para().LineSpacingRule(), lsDouble);
    EXPECT_NE(para().LineSpacing(), 5);
}

TEST_F(ParagraphDialogTest, CancelWritesNothingAndOnlyDigitsCanBeTyped) {
    para().SetParagraphIndent(10, 0);
    const bool written = run([](TTovraRichfrmParagraph& d) {
        // Index 3 enables the spacing value, so all five fields are checked as live inputs.
        d.cbxLineSpacing->setCurrentIndex(3); // a rule with a value: its field takes input
        for (TUpDownEdit* e : {d.edtLeftMargin, d.edtRightMargin, d.edtBeforeInterval,
                               d.edtAfterInterval, d.edtLineSpacingValue}) {
            auto* text = e->findChild<QLineEdit*>();
            ASSERT_NE(text, nullptr);
            text->selectAll();
            // Only digits get through: the minus, letter, comma and dot are dropped, leaving 4 and
            // 5, read as 45.
            QTest::keyClicks(text, u"-4a,5."_qs);
            EXPECT_EQ(e->value(), 45) << e->objectName().toStdString();
        }
        d.btnCancel->click();
    });
    // Cancel answers false and leaves the left indent at 10.
    EXPECT_FALSE(written);
    EXPECT_EQ(para().LeftIndent(), 10);
}

TEST_F(ParagraphDialogTest, TabstopsLeavesForTheTabStopsDialogAndDropsThisOnesEdits) {
    para().SetParagraphIndent(10, 0);
    const bool written = run([](TTovraRichfrmParagraph& d) {
        d.edtLeftMargin->setValue(40);
        // Registered inside act, so it catches the tab stops dialog that opens over the paragraph
        // form when Tabstops is clicked.
        whenModal<TTovraRichfrmTabs>([](TTovraRichfrmTabs& tabs) {
            tabs.MaskEdit->setText(u"50"_qs);
            tabs.btnSet->click();
            tabs.btnOK->click();
        });
        d.btnTabstops->click();
    });
    // The run answers for the tab stops dialog. The left indent typed as 40 is dropped and stays
    // 10, while the tab stop at 50 is kept.
    EXPECT_TRUE(written) << "the tab stops dialog's answer";
    EXPECT_EQ(para().LeftIndent(), 10);
    ASSERT_EQ(para().TabCount(), 1);
    EXPECT_EQ(para().Tab(0), 50);
}
