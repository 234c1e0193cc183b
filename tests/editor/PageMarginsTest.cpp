/*
 * Tests page margins and the page setup dialog. It covers change notices, unit conversion and the
 * integer rectangle form, and it shows how the dialog raises margins to a minimum, chooses its
 * unit and leaves margins alone on cancel. A hook stands in for the system dialog: it records or
 * replaces what the dialog would show and decides whether it is confirmed.
 */
#include "editor/TTovraRichPageMargins.h"
#include "editor/TTovraRichPageSetupDialog.h"
#include "framework/TovraException.h"
#include "framework/dialogs/TPageSetupDlg.h"

#include <gtest/gtest.h>

TEST(PageMargins, ValuesUnitsAndRectangles) {
    TTovraRichPageMargins m;
    int changes = 0;
    // Setting a value the margin already has sends no change notice.
    m.SetOnChange([&](QObject*) { ++changes; });
    EXPECT_EQ(m.Units(), unMillimeters);
    EXPECT_EQ(m.UnitFactor(), 100);
    m.SetLeft(0);
    EXPECT_EQ(changes, 0) << "the value it already has";
    m.SetLeft(25.4);
    EXPECT_EQ(changes, 1);
    // In millimetres the rectangle is in hundredths: 25.4 gives 2540.
    EXPECT_EQ(m.AsRect().left(), 2540);
    // Changing the unit converts the value: 25.4 mm reads 100 in inches, 1000 thousandths in the
    // rectangle, and 72 in points. The two unit changes add one notice each, for three in all.
    m.SetUnits(unInches);
    EXPECT_DOUBLE_EQ(m.Left(), 100);
    EXPECT_EQ(m.AsRect().left(), 1000) << "thousandths of an inch";
    m.SetUnits(unPoints);
    EXPECT_NEAR(m.Left(), 72, 1e-9);
    EXPECT_EQ(m.AsRect().left(), 72);
    EXPECT_EQ(changes, 3);

    TTovraRichPageMargins inches;
    inches.SetUnits(unInches);
    changes = 0;
    inches.SetOnChange([&](QObject*) { ++changes; });
    // Setting all four sides from a rectangle sends one notice.
    inches.SetAsRect(1000, 500, 1000, 500);
    EXPECT_DOUBLE_EQ(inches.Left(), 100);
    EXPECT_DOUBLE_EQ(inches.Top(), 50);
    EXPECT_DOUBLE_EQ(inches.Right(), 100);
    EXPECT_DOUBLE_EQ(inches.Bottom(), 50);
    EXPECT_EQ(changes, 1);

    // Assign copies the unit as it is, without converting.
    TTovraRichPageMargins copy;
    copy.Assign(&m);
    EXPECT_EQ(copy.Units(), unPoints);
    EXPECT_NEAR(copy.Left(), 72, 1e-9);
    EXPECT_THROW(copy.Assign(nullptr), ETovraError);
}

// Margins below the minimum go to the dialog raised to it: a left of 5 mm becomes 635 hundredths,
// while a top of 20 mm stays 2000. With psoIgnoreMinMargins, 5 mm goes as 500 and no minimum is
// sent.
TEST(PageSetupDialog, MarginsAreRaisedToTheMinimumUnlessIgnored) {
    TPageSetupDlg seen;
    bool confirm = true;
    ScopedPageSetupDlgHook hook([&](TPageSetupDlg& data) {
        seen = data;
        return confirm;
    });
    TTovraRichPageSetupDialog dialog;
    dialog.SetOptions({}); // the printer's own minimum is not read
    TTovraRichPageMargins min;
    min.SetLeft(6.35);
    dialog.SetMinMargin(min);
    dialog.Margin().SetLeft(5);
    dialog.Margin().SetTop(20);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_FALSE(seen.InThousandthsOfInches) << "the dialog's unit is millimetres";
    EXPECT_EQ(seen.Margin.Left, 635) << "raised to the minimum";
    EXPECT_EQ(seen.Margin.Top, 2000);
    EXPECT_EQ(seen.MinMargin.Left, 635);

    dialog.Margin().SetLeft(5);
    dialog.SetOptions({psoIgnoreMinMargins});
    dialog.Execute();
    EXPECT_EQ(seen.Margin.Left, 500);
    EXPECT_EQ(seen.MinMargin, TPageMarginValues{}) << "no minimum at all";

    // Inches force thousandths of an inch; cancelling leaves the margins as they were.
    dialog.SetUnits(unInches);
    dialog.Margin().SetLeft(100);
    confirm = false;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(seen.InThousandthsOfInches);
    EXPECT_EQ(seen.Margin.Left, 1000);
    EXPECT_EQ(dialog.Margin().Units(), unInches);
    EXPECT_DOUBLE_EQ(dialog.Margin().Left(), 100);
}

TEST(PageSetupDialog, TheChosenMarginsAndPaperComeBackInTheDialogsUnit) {
    ScopedPageSetupDlgHook hook([](TPageSetupDlg& data) {
        // The hook returns hundredths of a millimetre, which come back divided by 100: 2000 reads
        // 20 and 21000 reads 210.
        data.Margin = {2000, 1500, 2000, 1500}; // hundredths of a millimetre
        data.PaperWidth = 21000;
        data.PaperHeight = 29700;
        return true;
    });
    TTovraRichPageSetupDialog dialog;
    dialog.SetOptions({});
    dialog.SetUnits(unMillimeters);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_DOUBLE_EQ(dialog.Margin().Left(), 20);
    EXPECT_DOUBLE_EQ(dialog.Margin().Top(), 15);
    EXPECT_DOUBLE_EQ(dialog.PageWidth(), 210);
    EXPECT_DOUBLE_EQ(dialog.PageHeight(), 297);
}
