/*
 * Exercises the character-map dialog end to end: TTovraRichCharmapDialog is bound to an editor in
 * a shown window, and Execute opens the TfrmTovraRTFCharmapDialog form modally. whenModal then
 * drives that form, and the test reads back the editor's text, caret, fonts and undo. Picks build
 * up in the form's InsertText through double clicks and the Space key on TCharTable, so the
 * table's Codes order and CellRect geometry decide where each event lands. Tests that need
 * particular fonts skip when the font database lacks them.
 */
#include "DialogTestSupport.h"

#include "dialogs/TCharTable.h"
#include "dialogs/TTovraRichCharmapDialog.h"
#include "dialogs/TTovraRichFontComboBox.h"
#include "dialogs/TfrmTovraRTFCharmapDialog.h"
#include "editor/TTovraTextAttributes.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The match ignores case, so a family listed under a differently cased name still counts as
// installed.
bool installed(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// Turns a code point into the centre of its cell so mouse events hit it. If the code is absent,
// find returns end and the index is Codes().size(), one past the last cell, so callers must pass a
// code the table holds.
QPoint cellCentre(const TCharTable& table, char32_t code) {
    const auto& codes = table.Codes();
    const auto it = std::find(codes.begin(), codes.end(), code);
    return table.CellRect(int(it - codes.begin())).center();
}

} // namespace

TEST(CharmapDialog, AMissingFontOpensOnTheCaretsFontAndPickedCharactersAreInsertedInTheirs) {
    if (!installed(u"DejaVu Sans"_qs))
        GTEST_SKIP() << "needs the DejaVu fonts";
    DialogTestWindow w;
    w.window.resize(600, 300);
    w.edit->SetText(u"ab"_qs);
    w.edit->SelectAll();
    // The whole text takes the serif font, then the caret collapses to 1, between a and b, so the
    // font at the caret is the serif one and the component's default font is not.
    w.edit->SelAttributes().SetName(u"DejaVu Serif"_qs);
    w.edit->SetSelStart(1);
    TTovraRichCharmapDialog dialog;
    dialog.SetRichEditControl(w.edit);
    EXPECT_EQ(dialog.FontName(), u"WingDings"_qs);
    EXPECT_EQ(dialog.OpeningFont(), u"DejaVu Serif"_qs) << "this machine has no WingDings";

    whenModal<TfrmTovraRTFCharmapDialog>([](TfrmTovraRTFCharmapDialog& form) {
        EXPECT_EQ(form.FontName(), u"DejaVu Serif"_qs);
        form.cbFont->SetFontName(u"DejaVu Sans"_qs);
        TCharTable& table = *form.CharTable;
        const auto& codes = table.Codes();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), U' ');
        EXPECT_TRUE(std::find(codes.begin(), codes.end(), U'\x1F600') != codes.end())
            << "characters beyond the basic plane are offered";
        // Excludes the C0 controls below 0x20 and the range 0x7F to 0x9F, which holds DEL and the
        // C1 controls.
        EXPECT_TRUE(std::none_of(codes.begin(), codes.end(), [](char32_t c) {
            return c < 0x20 || (c >= 0x7F && c < 0xA0);
        })) << "no control characters";
        // A double click picks a cell; the keys move the selection and Space picks it.
        table.SetSelOffset(0);
        QTest::mouseDClick(&table, Qt::LeftButton, {}, cellCentre(table, U'A'));
        EXPECT_EQ(table.Selected(), U'A');
        // Codes run on from the space in order, so Right moves from A to B and Space adds B after
        // A.
        QTest::keyClick(&table, Qt::Key_Right);
        QTest::keyClick(&table, Qt::Key_Space);
        // The selection index is set straight to the position of U+1F600 in Codes, so the next
        // Space picks a code above 0xFFFF.
        table.SetSelOffset(int(std::find(codes.begin(), codes.end(), U'\x1F600') - codes.begin()));
        QTest::keyClick(&table, Qt::Key_Space);
        EXPECT_EQ(form.InsertText(), u"AB\U0001F600"_qs);
        form.btnOk->click();
    });
    ASSERT_TRUE(dialog.Execute(nullptr, -1, -1));
    EXPECT_EQ(dialog.FontName(), u"DejaVu Sans"_qs) << "the next run opens on it";
    EXPECT_EQ(w.edit->Text(), u"aAB\U0001F600b"_qs) << "a surrogate pair is one character";
    // The caret counts UTF-16 units: 1 for a, plus 2 for A and B, plus 2 for the surrogate pair,
    // gives 5.
    EXPECT_EQ(w.edit->SelStart(), 5);
    EXPECT_EQ(w.edit->SelAttributes().Name(), u"DejaVu Serif"_qs)
        << "typing goes on in the caret's font";
    // Offsets 2 to 4 lie inside the inserted run, so they report the font picked in the dialog.
    w.edit->SetSelStart(2);
    w.edit->SetSelLength(2);
    EXPECT_EQ(w.edit->SelAttributes().Name(), u"DejaVu Sans"_qs);
    // A single Undo restores "ab", so the insertion and its font were one step.
    w.edit->Undo();
    EXPECT_EQ(w.edit->Text(), u"ab"_qs) << "one undo step";
}

TEST(CharmapDialog, AnInstalledSymbolFontShowsItsSymbols) {
    if (!installed(u"OpenSymbol"_qs))
        GTEST_SKIP() << "needs OpenSymbol";
    TfrmTovraRTFCharmapDialog form;
    form.cbFont->SetFontName(u"OpenSymbol"_qs);
    // The change handler is called directly so the table is rebuilt for the new font before Codes
    // is read.
    form.cbFontChange();
    const auto& codes = form.CharTable->Codes();
    EXPECT_GT(codes.size(), 100u);
    EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](char32_t c) { return c >= 0x2000; }));
    EXPECT_TRUE(form.ScrollBar->isEnabled());
}

TEST(CharmapDialog, CancelInsertsNothing) {
    DialogTestWindow w;
    w.edit->SetText(u"ab"_qs);
    TTovraRichCharmapDialog dialog;
    dialog.SetRichEditControl(w.edit);
    whenModal<TfrmTovraRTFCharmapDialog>([](TfrmTovraRTFCharmapDialog& form) {
        // Text typed into the selection field must not reach the editor on Cancel: Execute answers
        // false and InsertText stays empty.
        form.edSelChar->setText(u"xyz"_qs);
        form.btnCancel->click();
    });
    EXPECT_FALSE(dialog.Execute(nullptr, -1, -1));
    EXPECT_EQ(w.edit->Text(), u"ab"_qs);
    EXPECT_TRUE(dialog.InsertText().isEmpty());
}
