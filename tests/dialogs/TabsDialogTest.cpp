/*
 * Drives the paragraph tab-stop dialog the way a person would, through its edit field, Set,
 * Delete, Delete All, OK and Cancel buttons and its list, then reads the positions back from the
 * paragraph attributes. SetUp gives every test a two-paragraph text in point units with both
 * paragraphs selected, so what OK writes can be checked on each paragraph. run opens the dialog
 * through TabsDialog inside the shared test window, hands it to the test's actions and returns
 * what withDialog reports. lines and typeAndSet read the list and imitate typing followed by
 * Enter.
 */
#include "DialogTestSupport.h"

#include "dialogs/TTovraRichfrmParagraph.h"
#include "dialogs/TTovraRichfrmTabs.h"
#include "editor/TTovraParaAttributes.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TabsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterParagraphDialogs();
        // Points make the label read "(Points)" and keep each typed number unconverted, so typing
        // 72 lists 72 and writes 72.
        edit()->SetMeasurement(unPoints);
        edit()->SetRTFText(u"{\\rtf1\\ansi One\\par Two\\par}"_qs);
        // With both paragraphs selected, OK must write the tabs to each of them, which the first
        // test checks by moving into the second paragraph.
        edit()->SelectAll(); // both paragraphs
    }
    TTovraRichEdit* edit() { return w.edit; }
    TTovraParaAttributes& para() { return edit()->Paragraph(); }
    // The result is true only when the dialog wrote its positions; the first test expects true
    // after OK, and Cancel leaves the tabs as they were.
    bool run(const std::function<void(TTovraRichfrmTabs&)>& act) {
        return w.withDialog<TTovraRichfrmTabs>([this] { return para().TabsDialog(); }, act);
    }
    static QStringList lines(const TTovraRichfrmTabs& d) {
        QStringList all;
        for (int i = 0; i < d.ListBox->count(); ++i)
            all << d.ListBox->item(i)->text();
        return all;
    }
    // Selecting all first makes the typed text replace whatever the edit holds. Enter acts as Set
    // while the text is not yet listed, and the list keeps its own order: typing 72, 36 and 144
    // lists 36, 72, 144.
    static void typeAndSet(TTovraRichfrmTabs& d, const QString& text) {
        d.MaskEdit->setFocus();
        d.MaskEdit->selectAll();
        QTest::keyClicks(d.MaskEdit, text);
        QTest::keyClick(d.MaskEdit, Qt::Key_Return);
    }
    DialogTestWindow w;
};

// Reads the paragraph at the current selection, in index order; a paragraph without tabs gives an
// empty vector.
std::vector<int32_t> tabsOf(TTovraParaAttributes& p) {
    std::vector<int32_t> tabs;
    for (int i = 0; i < p.TabCount(); ++i)
        tabs.push_back(p.Tab(uint8_t(i)));
    return tabs;
}

} // namespace

TEST_F(TabsDialogTest, PositionsAreListedInOrderAndOkWritesThemToEveryParagraph) {
    const bool written = run([](TTovraRichfrmTabs& d) {
        EXPECT_EQ(d.labTabPosition->text(), u"Tab positions: (Points)"_qs);
        EXPECT_EQ(d.focusWidget(), d.MaskEdit) << "an empty list gives the edit the focus";
        for (const char* p : {"72", "36", "144"})
            typeAndSet(d, QString::fromLatin1(p));
        EXPECT_EQ(lines(d), (QStringList{u"36"_qs, u"72"_qs, u"144"_qs}));
        // 144 is still in the edit and listed: Set is greyed, and Enter means OK.
        EXPECT_FALSE(d.btnSet->isEnabled());
        // Set is disabled here, so this second Enter presses OK.
        QTest::keyClick(d.MaskEdit, Qt::Key_Return);
    });
    EXPECT_TRUE(written);
    EXPECT_EQ(tabsOf(para()), (std::vector<int32_t>{36, 72, 144}));
    // A caret at the end of the text makes para() describe the second paragraph.
    edit()->SetSelStart(edit()->GetTextLen());
    EXPECT_EQ(tabsOf(para()), (std::vector<int32_t>{36, 72, 144})) << "the second paragraph too";
}

TEST_F(TabsDialogTest, SetAndDeleteFollowTheEditsText) {
    para().SetTabs({36, 72});
    run([](TTovraRichfrmTabs& d) {
        EXPECT_EQ(d.MaskEdit->text(), u"36"_qs) << "the first line is selected and shown";
        struct Case {
            const char* text;
            bool set;
        };
        // An empty edit and 0 leave Set disabled. 36 matches a listed line, and so does x, which
        // setText puts in without the typing filter. 036 and 50 are new text, so Set is enabled.
        const Case cases[] = {{"", false},   {"0", false}, {"36", false},
                              {"036", true}, {"50", true}, {"x", false}};
        for (const Case& c : cases) {
            d.MaskEdit->setText(QString::fromLatin1(c.text));
            EXPECT_EQ(d.btnSet->isEnabled(), c.set) << c.text;
        }
        // "036" differs from "36" as text: a second line 36.
        d.MaskEdit->setText(u"036"_qs);
        d.btnSet->click();
        EXPECT_EQ(lines(d), (QStringList{u"36"_qs, u"36"_qs, u"72"_qs}));
        // Delete removes the line with the edit's text, whichever line is selected.
        d.ListBox->setCurrentRow(0);
        d.MaskEdit->setText(u"72"_qs);
        d.btnDelete->click();
        EXPECT_EQ(lines(d), (QStringList{u"36"_qs, u"36"_qs}));
        d.MaskEdit->setText(u"99"_qs);
        d.btnDelete->click();
        EXPECT_EQ(lines(d).size(), 2) << "no matching line: nothing removed";
        // Letters and signs cannot be typed.
        d.MaskEdit->clear();
        d.MaskEdit->setFocus();
        // Only the digits of "1a-2.,3" are taken, so 1, 2 and 3 remain.
        QTest::keyClicks(d.MaskEdit, u"1a-2.,3"_qs);
        EXPECT_EQ(d.MaskEdit->text(), u"123"_qs);
        d.btnCancel->click();
    });
    EXPECT_EQ(tabsOf(para()), (std::vector<int32_t>{36, 72})) << "Cancel writes nothing";
}

TEST_F(TabsDialogTest, ThirtyTwoPositionsAtMostAndDeleteAllClearsTheParagraph) {
    std::vector<int32_t> many;
    // 10, 20 … 320: exactly 32 positions, which fills the list.
    for (int i = 1; i <= 32; ++i)
        many.push_back(10 * i);
    para().SetTabs(many);
    run([](TTovraRichfrmTabs& d) {
        EXPECT_EQ(d.ListBox->count(), 32);
        d.MaskEdit->setText(u"5"_qs);
        EXPECT_FALSE(d.btnSet->isEnabled()) << "no 33rd position";
        d.btnDeleteAll->click();
        EXPECT_EQ(d.ListBox->count(), 0);
        EXPECT_FALSE(d.btnDeleteAll->isEnabled());
        d.btnOK->click();
    });
    EXPECT_EQ(para().TabCount(), 0);
    // OK cleared all 32 positions, and a single Undo restores every one of them.
    edit()->Undo();
    EXPECT_EQ(para().TabCount(), 32) << "one undo step brings them back";
}
