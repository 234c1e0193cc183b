// The link and bookmark dialogs, driven as a person would through their controls.

#include "hypertext/HyperTextTestSupport.h"

#include "dialogs/DialogTestSupport.h"
#include "hypertext/TTovraRichfrmBookMarks.h"
#include "hypertext/TTovraRichfrmLinkDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class LinkDialogTest : public HyperTextTest {
protected:
    // Runs the link dialog; act sees it open.
    bool linkDialog(const std::function<void(TTovraRichfrmLinkDialog&)>& act) {
        // The flag records that the callback ran; without it, a dialog that never opened would
        // skip every expectation inside act and the test would still pass.
        auto seen = std::make_shared<bool>(false);
        whenModal<TTovraRichfrmLinkDialog>([seen, act](TTovraRichfrmLinkDialog& d) {
            *seen = true;
            act(d);
        });
        // The dialog's answer is passed back so callers can expect true after OK and false after
        // Cancel or when no dialog was shown.
        const bool answer = TTovraRichfrmLinkDialog::Execute(&hyper);
        EXPECT_TRUE(*seen) << "the link dialog opened";
        return answer;
    }
    void bookMarks(const std::function<void(TTovraRichfrmBookMarks&)>& act) {
        auto seen = std::make_shared<bool>(false);
        whenModal<TTovraRichfrmBookMarks>([seen, act](TTovraRichfrmBookMarks& d) {
            *seen = true;
            act(d);
        });
        // The bookmark dialog is opened through the hypertext engine and returns nothing, so only
        // the opened flag is checked here.
        hyper.ShowBookMarksDialog();
        EXPECT_TRUE(*seen) << "the bookmark dialog opened";
    }
    void type(QWidget* w, const QString& text) {
        w->setFocus();
        QTest::keyClicks(w, text);
    }
};

// With no selection and no link under the caret at 2, Execute returns false without opening a
// dialog, so no modal widget is left behind.
TEST_F(LinkDialogTest, NotShownWithoutSelectionOrLink) {
    setText(QStringLiteral("plain"));
    edit->SetSelRange(2, 0);
    EXPECT_FALSE(TTovraRichfrmLinkDialog::Execute(&hyper));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Positions 3 to 7 select "Home", which starts with no link markup.
TEST_F(LinkDialogTest, APlainSelectionBecomesAWebLink) {
    setText(QStringLiteral("go Home now"));
    edit->SetSelRange(3, 4);
    EXPECT_TRUE(linkDialog([&](TTovraRichfrmLinkDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Link"));
        EXPECT_EQ(d.pcLinkType->currentWidget(), d.tabURL);
        EXPECT_EQ(d.pcLinkType->tabText(0), QStringLiteral("URL"));
        EXPECT_TRUE(d.URLAddress->text().isEmpty());
        EXPECT_FALSE(d.btnDelete->isEnabled());
        EXPECT_FALSE(d.btnOK->isEnabled());
        type(d.URLAddress, QStringLiteral("   "));
        EXPECT_FALSE(d.btnOK->isEnabled()) << "blanks are no address";
        type(d.URLAddress, QStringLiteral("www.example.org"));
        EXPECT_TRUE(d.btnOK->isEnabled());
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    // The three blanks typed before the address are gone from the URL= part, so the stored address
    // is trimmed; the markup wraps the text as ^AHR^B before and ^A/HR:…^B after.
    EXPECT_EQ(shown(), QStringLiteral("go ^AHR^BHome^A/HR:URL=www.example.org^B now"));
}

TEST_F(LinkDialogTest, TheLinkUnderTheCaretIsEditedOrRemoved) {
    // The bookmark "spot" gives the link tab one entry to list in its combo box.
    setText(QStringLiteral("go Home now ^ABM^Bspot^A/BM^B"));
    edit->SetSelRange(3, 4);
    ASSERT_TRUE(hyper.InsertLink(false, QStringLiteral("a.org")));
    // After the insert the text reads "go ^AHR^BHome…", with each ^A or ^B one character: ^A sits
    // at 3, "HR" at 4 and 5, ^B at 6, "H" at 7, so the caret at 8 lies inside "Home".
    edit->SetSelRange(8, 0);
    EXPECT_TRUE(linkDialog([&](TTovraRichfrmLinkDialog& d) {
        EXPECT_EQ(d.pcLinkType->currentWidget(), d.tabURL);
        EXPECT_EQ(d.URLAddress->text(), QStringLiteral("a.org"));
        EXPECT_TRUE(d.btnDelete->isEnabled());
        EXPECT_FALSE(d.btnOK->isEnabled()) << "nothing changed yet";
        EXPECT_EQ(d.LINKAddress->count(), 1);
        EXPECT_EQ(d.LINKAddress->itemText(0), QStringLiteral("spot"));
        // Switching to the link tab leaves its combo empty, and OK stays disabled until an entry
        // is picked.
        d.pcLinkType->setCurrentWidget(d.tabLink);
        EXPECT_TRUE(d.LINKAddress->currentText().isEmpty());
        d.LINKAddress->setCurrentIndex(0);
        EXPECT_TRUE(d.btnOK->isEnabled());
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    }));
    // The target part changes from URL= to LNK=spot while the text stays linked.
    EXPECT_TRUE(shown().contains(u"^A/HR:LNK=spot^B"));

    edit->SetSelRange(8, 0);
    EXPECT_TRUE(linkDialog([&](TTovraRichfrmLinkDialog& d) {
        EXPECT_EQ(d.pcLinkType->currentWidget(), d.tabLink);
        EXPECT_EQ(d.LINKAddress->currentText(), QStringLiteral("spot"));
        // Delete takes away only the link markup; the text and the bookmark stay as they were
        // before the link.
        QTest::mouseClick(d.btnDelete, Qt::LeftButton);
    }));
    EXPECT_EQ(shown(), QStringLiteral("go Home now ^ABM^Bspot^A/BM^B"));
}

// OK is enabled only while the typed target differs from the link's current one; Cancel makes the
// dialog return false.
TEST_F(LinkDialogTest, TypingTheOldTargetAgainDisablesOK) {
    setText(QStringLiteral("go Home now"));
    edit->SetSelRange(3, 4);
    ASSERT_TRUE(hyper.InsertLink(false, QStringLiteral("a.org")));
    edit->SetSelRange(8, 0);
    EXPECT_FALSE(linkDialog([&](TTovraRichfrmLinkDialog& d) {
        d.URLAddress->setText(QStringLiteral("b.org"));
        EXPECT_TRUE(d.btnOK->isEnabled());
        d.URLAddress->setText(QStringLiteral("a.org"));
        EXPECT_FALSE(d.btnOK->isEnabled());
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    }));
}

TEST_F(LinkDialogTest, BookmarksAreAddedListedJumpedToAndRemoved) {
    setText(QStringLiteral("one two three"));
    // The caret at 4 sits just before "two", so the new bookmark goes there.
    edit->SetSelRange(4, 0);
    bookMarks([&](TTovraRichfrmBookMarks& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("BookMarks"));
        EXPECT_EQ(d.FBookMarkList->count(), 0);
        EXPECT_FALSE(d.btnNew->isEnabled());
        type(d.FNameEditor, QStringLiteral(" Two"));
        EXPECT_TRUE(d.btnNew->isEnabled());
        QTest::mouseClick(d.btnNew, Qt::LeftButton);
    });
    // The leading blank in " Two" is kept in the name, even though blanks alone are refused.
    EXPECT_EQ(shown(), QStringLiteral("one ^ABM^B Two^A/BM^Btwo three")) << "kept with its blank";

    edit->SetSelRange(edit->GetTextLen(), 0);
    // A second bookmark is added directly at the end of the text, so the dialog lists two.
    hyper.InsertBookMark(QStringLiteral("Alpha"));
    edit->SetSelRange(0, 0);
    bookMarks([&](TTovraRichfrmBookMarks& d) {
        ASSERT_EQ(d.FBookMarkList->count(), 2);
        EXPECT_EQ(d.FBookMarkList->item(1)->text(), QStringLiteral("Alpha"));
        type(d.FNameEditor, QStringLiteral(" aLPHA "));
        EXPECT_FALSE(d.btnNew->isEnabled()) << "listed already, in another letter case";
        d.FNameEditor->clear();
        type(d.FNameEditor, QStringLiteral("   "));
        EXPECT_FALSE(d.btnNew->isEnabled()) << "blanks are no name";
        // Picking a row copies its name into the editor; since that name is already listed, New
        // stays disabled while Select and Delete become enabled.
        d.FBookMarkList->setCurrentRow(0);
        EXPECT_EQ(d.FNameEditor->text(), QStringLiteral(" Two"));
        EXPECT_FALSE(d.btnNew->isEnabled());
        EXPECT_TRUE(d.btnSelect->isEnabled());
        EXPECT_TRUE(d.btnDelete->isEnabled());
        QTest::mouseClick(d.btnSelect, Qt::LeftButton);
    });
    // Select moves the caret to 4, where the " Two" bookmark starts.
    EXPECT_EQ(edit->SelStart(), 4);

    bookMarks([&](TTovraRichfrmBookMarks& d) {
        // A double-click on an empty part of the list does nothing.
        QTest::mouseDClick(d.FBookMarkList->viewport(), Qt::LeftButton, {},
                           QPoint(5, d.FBookMarkList->viewport()->height() - 5));
        EXPECT_TRUE(d.isVisible());
        // Row 1 is "Alpha", so deleting it brings the text back to holding only the first
        // bookmark.
        d.FBookMarkList->setCurrentRow(1);
        QTest::mouseClick(d.btnDelete, Qt::LeftButton);
    });
    EXPECT_EQ(shown(), QStringLiteral("one ^ABM^B Two^A/BM^Btwo three"));
}

} // namespace
