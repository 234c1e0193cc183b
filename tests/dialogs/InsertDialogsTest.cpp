#include "DialogTestSupport.h"

#include "dialogs/TDateTimePattern.h"
#include "dialogs/TTovraRTFStatisticsDlg.h"
#include "dialogs/TTovraRichInsertDateTimeDialog.h"
#include "dialogs/TfrmTovraRichInsertDateTimeDlg.h"
#include "engine/surface/RichEditEngine.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(DateTimePattern, ThePatternLanguage) {
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"dd. mmm yyyy", "05. Mar 2024"},
        {"yyyy-m-d", "2024-3-5"},
        {"dddd, mmmm d, yyyy", "Tuesday, March 5, 2024"},
        {"h:nn:ss", "14:07:09"},
        {"h:nn am/pm", "2:07 pm"},
        {"hh:nn AM/PM", "02:07 PM"},
        {"dd/mm/yy", "05/03/24"},
        {"ddd d", "Tue 5"},
        {"x [q]", "x [q]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTimePattern(QString::fromLatin1(c.pattern), at, english),
                  QString::fromUtf8(c.text))
            << c.pattern;
    // Midnight on the 12-hour clock is 12 am; the separators are the locale's.
    EXPECT_EQ(
        FormatDateTimePattern(u"h:nn am/pm"_qs, QDateTime(QDate(2024, 1, 1), QTime(0, 5)), english),
        u"12:05 am"_qs);
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatDateTimePattern(u"dd/mm/yyyy"_qs, at, german), u"05.03.2024"_qs);
}

TEST(DateTimeDialog, BuiltInLinesAreListedOnceAndTheChosenOneIsInsertedAtTheCaret) {
    DialogTestWindow w;
    w.edit->SetText(u"Date: ."_qs);
    w.edit->SetSelStart(6);
    TTovraRichInsertDateTimeDialog dialog;
    dialog.SetRichEditControl(w.edit);
    QString chosen;
    whenModal<TfrmTovraRichInsertDateTimeDlg>([&](TfrmTovraRichInsertDateTimeDlg& form) {
        QStringList lines;
        for (int i = 0; i < form.ListBox->count(); ++i)
            lines << form.ListBox->item(i)->text();
        EXPECT_LE(lines.size(), 14) << "the repeated pattern is listed once";
        EXPECT_EQ(lines.removeDuplicates(), 0);
        EXPECT_EQ(form.ListBox->currentRow(), 0);
        EXPECT_TRUE(form.btnOK->isEnabled());
        // A double click inserts the line at once.
        QListWidgetItem* third = form.ListBox->item(2);
        form.ListBox->doItemsLayout();
        chosen = third->text();
        const QRect r = form.ListBox->visualItemRect(third);
        QTest::mouseClick(form.ListBox->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(form.ListBox->viewport(), Qt::LeftButton, {}, r.center());
    });
    EXPECT_TRUE(dialog.Execute(nullptr, -1, -1));
    EXPECT_EQ(dialog.SelectedValue(), chosen);
    EXPECT_EQ(w.edit->Text(), u"Date: "_qs + chosen + u"."_qs);
    EXPECT_EQ(w.edit->SelStart(), 6 + chosen.size()) << "the caret after the inserted text";

    // The same component starts on the line chosen last; its own formats replace the built-in
    // ones, equal texts once.
    dialog.SetDateTimeFormats({u"yyyy"_qs, u"yyyy"_qs, u"[mm]"_qs});
    whenModal<TfrmTovraRichInsertDateTimeDlg>([](TfrmTovraRichInsertDateTimeDlg& form) {
        EXPECT_EQ(form.ListBox->count(), 2);
        form.ListBox->clearSelection();
        form.ListBoxClick();
        EXPECT_FALSE(form.btnOK->isEnabled()) << "no line, no OK";
        form.btnCancel->click();
    });
    EXPECT_FALSE(dialog.Execute(nullptr, -1, -1));
}

TEST(Statistics, CountsOfTheText) {
    struct Case {
        const char* text;
        int64_t words, chars, withSpaces, paragraphs;
    };
    const Case cases[] = {
        {"", 0, 0, 0, 1},
        {"hello  world", 2, 10, 12, 1},
        {"a\tb   c", 3, 3, 7, 1},
        {"one\n\ntwo", 2, 6, 6, 2},  // an empty paragraph adds one, not two
        {"one\f\ntwo", 2, 6, 6, 2},  // a line feed after a form feed adds none
        {"\nx", 1, 1, 1, 2},         // the first character has nothing before it
        {"ab\r\ncd", 2, 4, 4, 2},    // a carriage return and line feed end one paragraph
        {"ab\rcd\r\rx", 3, 5, 5, 3}, // the editor's own paragraph ends
        {"end\vnext", 2, 7, 8, 1},   // a soft line break separates words, as a space
        {"a\xa0"
         "b",
         2, 2, 3, 1}, // so does a no-break space
    };
    for (const Case& c : cases) {
        const auto n = TTovraRTFStatisticsDlg::CountText(QString::fromLatin1(c.text));
        EXPECT_EQ(n.words, c.words) << c.text;
        EXPECT_EQ(n.characters, c.chars) << c.text;
        EXPECT_EQ(n.characters + n.blanks, c.withSpaces) << c.text;
        EXPECT_EQ(n.paragraphs, c.paragraphs) << c.text;
    }
    // A character beyond the basic plane is one character; a long paragraph is one paragraph.
    const auto emoji = TTovraRTFStatisticsDlg::CountText(u"x\U0001F600 y"_qs);
    EXPECT_EQ(emoji.characters, 3);
    EXPECT_EQ(emoji.words, 2);
    const auto longOne = TTovraRTFStatisticsDlg::CountText(u"word "_qs.repeated(5000));
    EXPECT_EQ(longOne.words, 5000);
    EXPECT_EQ(longOne.paragraphs, 1);
}

TEST(Statistics, TheWindowCountsTheEditorsDocumentAndLeavesTheCaretWhereItWas) {
    DialogTestWindow w;
    w.window.resize(600, 400);
    RegisterInsertDialogs();
    w.edit->SetText(u"First line of text\rSecond\rThird"_qs);
    w.edit->SetSelStart(3);
    w.edit->SetSelLength(4);
    whenModal<TTovraRTFStatisticsDlg>([](TTovraRTFStatisticsDlg& d) {
        EXPECT_EQ(d.windowTitle(), u"Text statistics"_qs);
        EXPECT_EQ(d.lbPages->text(), u"1"_qs);
        EXPECT_EQ(d.lbWords->text(), u"6"_qs);
        EXPECT_EQ(d.lbPara->text(), u"3"_qs);
        EXPECT_EQ(d.lbLines->text(), u"3"_qs);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    w.edit->StatisticsDialog();
    EXPECT_EQ(w.edit->SelStart(), 3);
    EXPECT_EQ(w.edit->SelLength(), 0) << "the selection collapses to its start";

    // A long document, looked at from the top with the caret there: the text stays in view.
    w.edit->SetText(u"line\r"_qs.repeated(300));
    w.edit->SetSelStart(0);
    const richedit::POINT before = w.edit->Engine()->EM_GETSCROLLPOS();
    whenModal<TTovraRTFStatisticsDlg>([](TTovraRTFStatisticsDlg& d) {
        EXPECT_EQ(d.lbPara->text(), u"301"_qs);
        d.btnClose->click();
    });
    w.edit->StatisticsDialog();
    EXPECT_EQ(w.edit->Engine()->EM_GETSCROLLPOS().y, before.y);
}

TEST(Statistics, AnEmptyDocument) {
    DialogTestWindow w;
    TTovraRTFStatisticsDlg d;
    d.ProcessEditor(w.edit);
    for (const auto& [label, value] :
         {std::pair{d.lbPages, "1"}, std::pair{d.lbWords, "0"}, std::pair{d.lbChars1, "0"},
          std::pair{d.lbChars2, "0"}, std::pair{d.lbPara, "1"}, std::pair{d.lbLines, "1"}})
        EXPECT_EQ(label->text(), QString::fromLatin1(value)) << label->objectName().toStdString();
}
