#include "dialogs/TTovraRichFontComboBox.h"
#include "dialogs/TTovraRichFontSizeComboBox.h"
#include "editor/TTovraRichEdit.h"
#include "framework/InstalledFonts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FontComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        edit = new TTovraRichEdit(window.get());
        edit->setGeometry(0, 40, 400, 200);
        names = new TTovraRichFontComboBox(window.get());
        names->setGeometry(0, 0, 150, 30);
        sizes = new TTovraRichFontSizeComboBox(window.get());
        sizes->setGeometry(160, 0, 60, 30);
        window->resize(420, 260);
        window->show();
        QApplication::processEvents();
        edit->SetText(QStringLiteral("one two"));
        edit->SetSelRange(0, 3);
        edit->SelAttributes().SetName(QStringLiteral("Liberation Serif"));
        edit->SelAttributes().SetSize(14);
        edit->SetSelRange(4, 7);
        edit->SelAttributes().SetName(QStringLiteral("DejaVu Sans"));
        edit->SelAttributes().SetSize(9);
        names->SetRichEditControl(edit);
        sizes->SetRichEditControl(edit);
    }

    std::unique_ptr<QWidget> window;
    TTovraRichEdit* edit = nullptr;
    TTovraRichFontComboBox* names = nullptr;
    TTovraRichFontSizeComboBox* sizes = nullptr;
};

} // namespace

// The list holds the installed fonts once each, sorted, each tagged with its font type and
// character set.
TEST_F(FontComboBoxTest, ListsTheInstalledFontsSortedWithTheirTags) {
    ASSERT_GT(names->count(), 3);
    for (int i = 1; i < names->count(); ++i)
        EXPECT_LT(names->itemText(i - 1).compare(names->itemText(i), Qt::CaseInsensitive), 0)
            << names->itemText(i).toStdString();
    const int liberation = names->findText(QStringLiteral("Liberation Sans"));
    ASSERT_GE(liberation, 0);
    EXPECT_EQ(names->itemData(liberation, Qt::UserRole).toUInt(),
              TTovraRichFontComboBox::ItemTag(TRUETYPE_FONTTYPE, ANSI_CHARSET));
    // fontconfig's foundry suffixes do not reach the list.
    for (int i = 0; i < names->count(); ++i)
        EXPECT_FALSE(names->itemText(i).contains(u'[')) << names->itemText(i).toStdString();
}

// The boxes follow the selection: its font and size, nothing where the selection mixes them.
TEST_F(FontComboBoxTest, BoxesFollowTheSelection) {
    struct Case {
        int start, length;
        const char* name;
        const char* size;
    };
    const Case cases[] = {{0, 0, "Liberation Serif", "14"},
                          {1, 2, "Liberation Serif", "14"},
                          {5, 5, "DejaVu Sans", "9"},
                          {0, 7, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        edit->SetSelRange(c.start, c.length);
        EXPECT_EQ(names->FontName(), QString::fromLatin1(c.name));
        EXPECT_EQ(sizes->currentText(), QString::fromLatin1(c.size));
    }
}

// Arrow keys on the closed box apply the name at once; moving through the open list applies
// nothing until the list closes on a choice.
TEST_F(FontComboBoxTest, ClosedBoxAppliesAtOnceOpenListOnlyOnAChoice) {
    edit->SetSelRange(0, 3);
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    const QString next = names->FontName();
    EXPECT_NE(next, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(edit->SelAttributes().Name(), next);

    edit->SetSelRange(4, 7);
    names->showPopup();
    ASSERT_TRUE(names->DroppedDown());
    QTest::keyClick(names->view(), Qt::Key_Down);
    QTest::keyClick(names->view(), Qt::Key_Down);
    EXPECT_EQ(edit->SelAttributes().Name(), QStringLiteral("DejaVu Sans"));
    QTest::keyClick(names->view(), Qt::Key_Return);
    EXPECT_FALSE(names->DroppedDown());
    EXPECT_NE(edit->SelAttributes().Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(edit->SelAttributes().Name(), names->FontName());
}

// FontSize keeps the text between 4 and 1000 and reads only the leading whole number.
TEST_F(FontComboBoxTest, SizeTextIsKeptInRangeAndReadAsAWholeNumber) {
    sizes->SetRichEditControl(nullptr);
    const std::pair<int, const char*> writes[] = {{2, "10"}, {4, "4"}, {1500, "1000"}, {72, "72"}};
    for (const auto& [value, shown] : writes) {
        sizes->SetFontSize(value);
        EXPECT_EQ(sizes->currentText(), QString::fromLatin1(shown)) << value;
    }
    const std::pair<const char*, int> reads[] = {{" 14", 14}, {"+12pt", 12}, {"-3", -3},
                                                 {"pt", 0},   {"", 0},       {"10.5", 10}};
    for (const auto& [text, value] : reads) {
        sizes->setEditText(QString::fromLatin1(text));
        EXPECT_EQ(sizes->FontSize(), value) << text;
    }
    // A scalable font lists the sixteen standard sizes.
    sizes->SetFontName(QStringLiteral("Liberation Mono"));
    ASSERT_EQ(sizes->count(), 16);
    EXPECT_EQ(sizes->itemText(0), QStringLiteral("8"));
    EXPECT_EQ(sizes->itemText(15), QStringLiteral("72"));
}

// Binding the editor already bound keeps the binding; an editor that goes away unbinds the box;
// a read-only editor is never written to.
TEST_F(FontComboBoxTest, BindingSurvivesRebindingAndEndsWithTheEditor) {
    names->SetRichEditControl(edit);
    edit->SetSelRange(0, 0);
    EXPECT_EQ(names->FontName(), QStringLiteral("Liberation Serif"));
    edit->SetSelRange(5, 5);
    EXPECT_EQ(names->FontName(), QStringLiteral("DejaVu Sans")) << "still follows the editor";

    edit->SetReadOnly(true);
    edit->SetSelRange(0, 3);
    names->SetFontName(QStringLiteral("Liberation Mono"));
    EXPECT_EQ(edit->SelAttributes().Name(), QStringLiteral("Liberation Serif"));
    edit->SetReadOnly(false);

    delete edit;
    edit = nullptr;
    EXPECT_EQ(names->RichEditControl(), nullptr);
    names->SetFontName(QStringLiteral("DejaVu Serif")); // nothing to write to
    EXPECT_EQ(names->FontName(), QStringLiteral("DejaVu Serif"));
}

// A document's font this machine lacks keeps its name in the box; the text is measured with
// the metric-compatible face fontconfig substitutes.
TEST_F(FontComboBoxTest, AMissingFontShowsItsOwnNameAndDrawsWithItsSubstitute) {
    if (SubstituteFontFamily(QStringLiteral("Calibri")) != QStringLiteral("Carlito"))
        GTEST_SKIP() << "Carlito is not installed";
    edit->SetSelRange(0, 3);
    edit->SelAttributes().SetName(QStringLiteral("Calibri"));
    edit->SetSelRange(1, 1);
    EXPECT_EQ(names->FontName(), QStringLiteral("Calibri"));
    EXPECT_EQ(names->currentIndex(), -1);
    EXPECT_EQ(sizes->count(), 16) << "the substitute is scalable";
    EXPECT_EQ(SubstituteFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(SubstituteFontFamily(QStringLiteral("Times New Roman")),
              QStringLiteral("Liberation Serif"));
    EXPECT_EQ(SubstituteFontFamily(QStringLiteral("Courier New")),
              QStringLiteral("Liberation Mono"));
    EXPECT_EQ(SubstituteFontFamily(QStringLiteral("Cambria")), QStringLiteral("Caladea"));
    // Outline fonts stay listed, and chosen, when only they are listed.
    names->SetTrueTypeOnly(true);
    names->SetFontName(QStringLiteral("Liberation Sans"));
    EXPECT_EQ(names->FontName(), QStringLiteral("Liberation Sans"));
}
