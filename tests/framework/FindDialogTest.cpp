/*
 * Drives the find and replace dialogs through their forms with QTest, finding widgets by object
 * name. The OnFind and OnReplace callbacks record the text and options at the moment each request
 * fires. Execute shows a form that is not modal, and its state survives being hidden.
 */
#include "framework/dialogs/TFindDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Children are found by object name, so renaming a widget in the form breaks these tests.
template <typename W> W* child(QDialog* form, const char* name) {
    return form->findChild<W*>(QString::fromLatin1(name));
}

} // namespace

TEST(FindDialogTest, EnterFindsNextAndTheChoicesReachTheRequest) {
    TFindDialog dialog;
    QStringList requests;
    TFindOptions seen;
    dialog.SetOnFind([&](QObject* sender) {
        EXPECT_EQ(sender, &dialog);
        requests << dialog.FindText();
        // Options are read inside the callback, so they reflect the choices as they stood when
        // Return was pressed.
        seen = dialog.Options();
    });
    dialog.Execute();
    QDialog* form = dialog.Form();
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal()) << "the dialog leaves the document usable";
    auto* findNext = child<QPushButton>(form, "btnFindNext");
    EXPECT_FALSE(findNext->isEnabled()) << "nothing to find yet";

    auto* edit = child<QLineEdit>(form, "editFindWhat");
    QTest::keyClicks(edit, u"word"_qs);
    EXPECT_TRUE(findNext->isEnabled());
    child<QCheckBox>(form, "chkMatchCase")->setChecked(true);
    child<QRadioButton>(form, "rbUp")->setChecked(true);
    // Return in the find box acts as Find Next; with rbUp checked, the request carries no frDown.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(requests, QStringList{u"word"_qs});
    EXPECT_TRUE(seen.contains(frFindNext));
    EXPECT_TRUE(seen.contains(frMatchCase));
    EXPECT_FALSE(seen.contains(frWholeWord));
    EXPECT_FALSE(seen.contains(frDown));
    EXPECT_TRUE(form->isVisible()) << "Find Next keeps the dialog open";

    // Escape hides it; the next Execute shows the same texts and choices.
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape only hides the form. The next Execute shows the same widgets with their text and
    // choices kept.
    EXPECT_FALSE(form->isVisible());
    dialog.Execute();
    EXPECT_EQ(edit->text(), u"word"_qs);
    EXPECT_TRUE(child<QRadioButton>(form, "rbUp")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "chkMatchCase")->isChecked());
}

TEST(FindDialogTest, ReplaceButtonsTellWhichWasPressed) {
    TReplaceDialog dialog;
    dialog.SetFindText(u"cat"_qs);
    dialog.SetReplaceText(u"dog"_qs);
    QList<TFindOptions> replaces;
    int finds = 0;
    dialog.SetOnFind([&](QObject*) { ++finds; });
    dialog.SetOnReplace([&](QObject*) { replaces << dialog.Options(); });
    dialog.Execute();
    QDialog* form = dialog.Form();
    EXPECT_EQ(child<QLineEdit>(form, "editReplaceWith")->text(), u"dog"_qs);
    EXPECT_TRUE(child<QRadioButton>(form, "rbDown")->isChecked()) << "down to begin with";
    // Each button fires OnReplace with its own flag, while Return in the replace box fires OnFind.
    // That gives two replaces and one find.
    QTest::mouseClick(child<QPushButton>(form, "btnReplace"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(form, "btnReplaceAll"), Qt::LeftButton);
    // Enter in the replace box still means Find Next.
    QTest::keyClick(child<QLineEdit>(form, "editReplaceWith"), Qt::Key_Return);
    ASSERT_EQ(replaces.size(), 2);
    EXPECT_TRUE(replaces[0].contains(frReplace));
    EXPECT_FALSE(replaces[0].contains(frReplaceAll));
    EXPECT_TRUE(replaces[1].contains(frReplaceAll));
    EXPECT_FALSE(replaces[1].contains(frFindNext));
    EXPECT_EQ(finds, 1);
    QTest::mouseClick(child<QPushButton>(form, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}
