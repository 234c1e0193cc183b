#include "editor/EditorTestSupport.h"
#include "editor/TTovraRTFFontDialog.h"
#include "framework/MessageBoxes.h"
#include "framework/ScreenMetrics.h"
#include "framework/TovraException.h"
#include "framework/dialogs/TFontDlg.h"
#include "framework/dialogs/TFontDlgParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <functional>
#include <vector>

using namespace richedit;

namespace {

// What the person does in the dialog before pressing OK (or Cancel when it answers false).
using Person = std::function<bool(TFontDialogWindow&)>;

QComboBox* list(TFontDialogWindow& w, int id) {
    return qobject_cast<QComboBox*>(w.DlgItem(id));
}
QCheckBox* check(TFontDialogWindow& w, int id) {
    return qobject_cast<QCheckBox*>(w.DlgItem(id));
}
TFontList* simple(TFontDialogWindow& w, int id) {
    return qobject_cast<TFontList*>(w.DlgItem(id));
}

// Picks a list entry as the person does: the list changes and tells the dialog.
void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// Ticks or clears a check box as a click does.
void tick(QCheckBox* box) {
    box->click();
}

} // namespace

class FontDialogTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // A fixed resolution keeps the point sizes and pixel heights exact.
        metrics.emplace(96);
    }

    // Runs the selection's font dialog with the real dialog window answered by person.
    bool run(const Person& person, TTovraAttributeType type = atSelected) {
        ScopedChooseFontHook hook([&](TChooseFont& data) {
            const std::unique_ptr<TFontDialogWindow> window = CreateFontDialog(data);
            if (!person(*window))
                return false;
            window->accept();
            return window->result() == QDialog::Accepted;
        });
        TTovraRTFFontDialog dialog(edit.get());
        dialog.SetRichEdit(edit.get());
        dialog.SetAttributeType(type);
        return dialog.Execute();
    }

    CHARFORMAT2W formatAt(int32_t cp) {
        CHARRANGE keep;
        engine().EM_EXGETSEL(keep);
        engine().EM_EXSETSEL({cp, cp + 1});
        CHARFORMAT2W cf;
        engine().EM_GETCHARFORMAT(SCF_SELECTION, cf);
        engine().EM_EXSETSEL(keep);
        return cf;
    }
    void format(int32_t from, int32_t to, uint32_t mask,
                const std::function<void(CHARFORMAT2W&)>& f) {
        engine().EM_EXSETSEL({from, to});
        CHARFORMAT2W cf;
        cf.dwMask = mask;
        f(cf);
        engine().EM_SETCHARFORMAT(SCF_SELECTION, cf);
    }
    // The format of every character, to compare before and after.
    std::vector<CHARFORMAT2W> formats() {
        std::vector<CHARFORMAT2W> all;
        const int32_t n = int32_t(edit->Text().size());
        for (int32_t i = 0; i < n; ++i)
            all.push_back(formatAt(i));
        return all;
    }
    static bool same(const CHARFORMAT2W& a, const CHARFORMAT2W& b) {
        return a.dwMask == b.dwMask && a.dwEffects == b.dwEffects && a.yHeight == b.yHeight &&
               a.yOffset == b.yOffset && a.crTextColor == b.crTextColor &&
               a.bCharSet == b.bCharSet && faceNameOf(a.szFaceName) == faceNameOf(b.szFaceName) &&
               a.wWeight == b.wWeight && a.crBackColor == b.crBackColor &&
               a.bUnderlineType == b.bUnderlineType;
    }
    void expectUnchanged(const std::vector<CHARFORMAT2W>& before) {
        const std::vector<CHARFORMAT2W> after = formats();
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(same(before[i], after[i])) << "character " << i;
    }

    // "aaaa bbbb": the first word Liberation Sans 12 bold red underlined dotted on yellow,
    // hidden; the second DejaVu Serif 14 plain blue with a double underline, linked.
    void mixedText() {
        edit->SetText(u"aaaa bbbb"_qs);
        format(0, 4,
               CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_COLOR | CFM_UNDERLINETYPE | CFM_UNDERLINE |
                   CFM_BACKCOLOR | CFM_HIDDEN | CFM_STRIKEOUT,
               [](CHARFORMAT2W& cf) {
                   setFaceName(cf.szFaceName, u"Liberation Sans"_qs);
                   cf.yHeight = 240;
                   cf.dwEffects = CFE_BOLD | CFE_UNDERLINE | CFE_HIDDEN | CFE_STRIKEOUT;
                   cf.crTextColor = 0x0000FF;
                   cf.bUnderlineType = CFU_UNDERLINEDOTTED;
                   cf.crBackColor = 0x00FFFF;
               });
        format(4, 9,
               CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_COLOR | CFM_UNDERLINETYPE | CFM_UNDERLINE |
                   CFM_LINK,
               [](CHARFORMAT2W& cf) {
                   setFaceName(cf.szFaceName, u"DejaVu Serif"_qs);
                   cf.yHeight = 280;
                   cf.dwEffects = CFE_UNDERLINE | CFE_LINK;
                   cf.crTextColor = 0xFF0000;
                   cf.bUnderlineType = CFU_UNDERLINEDOUBLE;
               });
        engine().EM_EXSETSEL({0, 9});
    }

    std::optional<ScopedScreenMetricsHook> metrics;
};

// A selection mixing two fonts, sizes, bold and not bold, colours and effects opens with every
// mixed field unset, and OK without touching anything leaves each run as it was.
TEST_F(FontDialogTest, MixedSelectionOpensUnsetAndOkWithoutChangesKeepsEveryRun) {
    mixedText();
    const std::vector<CHARFORMAT2W> before = formats();
    const bool ok = run([](TFontDialogWindow& w) {
        EXPECT_TRUE(simple(w, kFontDlgFaceList)->Text().isEmpty());
        EXPECT_TRUE(simple(w, kFontDlgStyleList)->Text().isEmpty());
        EXPECT_TRUE(simple(w, kFontDlgSizeList)->Text().isEmpty());
        EXPECT_EQ(check(w, kFontDlgStrikeOut)->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(list(w, kFontDlgColorList)->currentIndex(), -1);
        EXPECT_EQ(list(w, kFontEditorUnderlineList)->currentIndex(), -1);
        EXPECT_EQ(list(w, kFontEditorBkColorList)->currentIndex(), -1);
        EXPECT_EQ(check(w, kFontEditorHidden)->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(check(w, kFontEditorLink)->checkState(), Qt::PartiallyChecked);
        // Attributes the two words share show their value.
        EXPECT_EQ(check(w, kFontEditorDisabled)->checkState(), Qt::Unchecked);
        EXPECT_EQ(list(w, kFontEditorSubscriptList)->currentText(), u"None"_qs);
        return true;
    });
    EXPECT_TRUE(ok);
    expectUnchanged(before);
}

// Changing a few fields of a mixed selection writes exactly those over all of it, as one undo
// step; the fields left alone keep each run's value.
TEST_F(FontDialogTest, ChangedFieldsApplyToTheWholeSelectionAsOneUndoStep) {
    mixedText();
    const std::vector<CHARFORMAT2W> before = formats();
    const bool ok = run([](TFontDialogWindow& w) {
        simple(w, kFontDlgSizeList)->SetText(u"20"_qs);
        tick(check(w, kFontEditorRevised));
        choose(list(w, kFontEditorSubscriptList), u"Superscript"_qs);
        return true;
    });
    ASSERT_TRUE(ok);
    for (int32_t cp : {0, 3, 5, 8}) {
        SCOPED_TRACE(cp);
        const CHARFORMAT2W cf = formatAt(cp);
        EXPECT_EQ(cf.yHeight, 400);
        EXPECT_TRUE(cf.dwEffects & CFE_REVISED);
        EXPECT_TRUE(cf.dwEffects & CFE_SUPERSCRIPT);
        // Untouched: face, bold, colour, underline kind, hidden and link per run.
        EXPECT_EQ(faceNameOf(cf.szFaceName), cp < 4 ? u"Liberation Sans"_qs : u"DejaVu Serif"_qs);
        EXPECT_EQ(bool(cf.dwEffects & CFE_BOLD), cp < 4);
        EXPECT_EQ(cf.crTextColor, cp < 4 ? 0x0000FFu : 0xFF0000u);
        EXPECT_EQ(cf.bUnderlineType, cp < 4 ? CFU_UNDERLINEDOTTED : CFU_UNDERLINEDOUBLE);
        EXPECT_EQ(bool(cf.dwEffects & CFE_HIDDEN), cp < 4);
        EXPECT_EQ(bool(cf.dwEffects & CFE_LINK), cp >= 4);
    }
    ASSERT_TRUE(engine().WM_UNDO());
    expectUnchanged(before);
}

// A uniform selection opens with its values; the values the person changes are written.
TEST_F(FontDialogTest, UniformSelectionOpensWithItsValuesAndWritesTheChangedOnes) {
    edit->SetText(u"word"_qs);
    format(0, 4,
           CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_COLOR | CFM_UNDERLINETYPE |
               CFM_UNDERLINE | CFM_BACKCOLOR | CFM_DISABLED | CFM_SUBSCRIPT,
           [](CHARFORMAT2W& cf) {
               setFaceName(cf.szFaceName, u"Liberation Serif"_qs);
               cf.yHeight = 360;
               cf.dwEffects = CFE_BOLD | CFE_UNDERLINE | CFE_DISABLED | CFE_SUBSCRIPT;
               cf.crTextColor = 0x008000;
               cf.bUnderlineType = CFU_UNDERLINEDASH;
               cf.crBackColor = 0xC0C0C0;
           });
    engine().EM_EXSETSEL({0, 4});
    const bool ok = run([](TFontDialogWindow& w) {
        EXPECT_EQ(simple(w, kFontDlgFaceList)->Text(), u"Liberation Serif"_qs);
        EXPECT_EQ(simple(w, kFontDlgStyleList)->Text(), u"Bold"_qs);
        EXPECT_EQ(simple(w, kFontDlgSizeList)->Text(), u"18"_qs);
        EXPECT_EQ(check(w, kFontDlgStrikeOut)->checkState(), Qt::Unchecked);
        EXPECT_EQ(list(w, kFontDlgColorList)->currentText(), u"Green"_qs);
        EXPECT_EQ(list(w, kFontEditorUnderlineList)->currentText(), u"Dash"_qs);
        EXPECT_EQ(list(w, kFontEditorSubscriptList)->currentText(), u"Subscript"_qs);
        EXPECT_EQ(list(w, kFontEditorBkColorList)->currentText(), u"Silver"_qs);
        EXPECT_EQ(check(w, kFontEditorDisabled)->checkState(), Qt::Checked);
        EXPECT_EQ(check(w, kFontEditorHidden)->checkState(), Qt::Unchecked);
        EXPECT_EQ(w.SampleDecoration().Underline, int(utDash));
        EXPECT_EQ(w.SampleDecoration().Position, -1);
        // The person picks another face and style, strikes out and takes the dotted line.
        simple(w, kFontDlgFaceList)->SetText(u"DejaVu Sans"_qs);
        emit simple(w, kFontDlgFaceList)->Changed();
        auto* style = simple(w, kFontDlgStyleList);
        for (int i = 0; i < style->List()->count(); ++i)
            if (style->List()->item(i)->text() == u"Oblique"_qs)
                style->SetCurrentRow(i);
        tick(check(w, kFontDlgStrikeOut));
        choose(list(w, kFontEditorUnderlineList), u"Dotted"_qs);
        return true;
    });
    ASSERT_TRUE(ok);
    TTovraTextAttributes& a = edit->SelAttributes();
    EXPECT_EQ(a.Name(), u"DejaVu Sans"_qs);
    EXPECT_EQ(a.Style(), (TFontStyles{fsItalic, fsStrikeOut, fsUnderline}));
    EXPECT_EQ(a.UnderlineType(), utDotted);
    EXPECT_EQ(a.Size(), 18);
    EXPECT_EQ(a.Color(), clGreen);
    EXPECT_EQ(a.BackColor(), clSilver);
    EXPECT_TRUE(a.Disabled());
    EXPECT_EQ(a.SubscriptStyle(), TTovraRichSubscriptStyle::ssSubscript);
}

// Values the lists cannot show open without a choice and survive OK; choosing an entry
// replaces them.
TEST_F(FontDialogTest, ValuesTheListsLackSurviveOkUntilAnEntryIsChosen) {
    struct Case {
        const char* name;
        uint8_t underline;
        COLORREF back;
        std::function<void(TFontDialogWindow&)> person;
        TTovraUnderlineType underlineAfter;
        TColor backAfter;
    };
    const Case cases[] = {
        {"double underline, unlisted colour: untouched", CFU_UNDERLINEDOUBLE, 0x123456,
         [](TFontDialogWindow& w) {
             EXPECT_EQ(list(w, kFontEditorUnderlineList)->currentIndex(), -1);
             EXPECT_EQ(list(w, kFontEditorBkColorList)->currentText(), u"None"_qs);
         },
         utDouble, TColor(0x123456)},
        {"wave replaced by Solid, colour set to None", CFU_UNDERLINEWAVE, 0x123456,
         [](TFontDialogWindow& w) {
             choose(list(w, kFontEditorUnderlineList), u"Solid"_qs);
             choose(list(w, kFontEditorBkColorList), u"None"_qs);
         },
         utSolid, clWindow},
        {"None removes the underline", CFU_UNDERLINEDOUBLE, 0xFFFF00,
         [](TFontDialogWindow& w) {
             EXPECT_EQ(list(w, kFontEditorBkColorList)->currentText(), u"Aqua"_qs);
             choose(list(w, kFontEditorUnderlineList), u"None"_qs);
         },
         utNone, clAqua},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->SetText(u"text"_qs);
        format(0, 4, CFM_UNDERLINETYPE | CFM_UNDERLINE | CFM_BACKCOLOR, [&](CHARFORMAT2W& cf) {
            cf.dwEffects = CFE_UNDERLINE;
            cf.bUnderlineType = c.underline;
            cf.crBackColor = c.back;
        });
        engine().EM_EXSETSEL({0, 4});
        ASSERT_TRUE(run([&](TFontDialogWindow& w) {
            c.person(w);
            return true;
        }));
        EXPECT_EQ(edit->SelAttributes().UnderlineType(), c.underlineAfter);
        EXPECT_EQ(edit->SelAttributes().BackColor(), c.backAfter);
    }
}

// The dialog's answer maps onto the attributes: a weight above 400 is bold, the height comes
// back as the size in points; Cancel writes nothing.
TEST_F(FontDialogTest, AnswerOfTheDialogMapsOntoTheAttributes) {
    edit->SetText(u"text"_qs);
    engine().EM_EXSETSEL({0, 4});
    struct Case {
        int weight;
        int height;
        bool confirm;
        bool bold;
        int32_t size;
    };
    const Case cases[] = {
        {500, -16, true, true, 12}, {400, -32, true, false, 24}, {700, -64, false, false, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        edit->SelAttributes().SetStyle({});
        edit->SelAttributes().SetSize(10);
        ScopedChooseFontHook hook([&](TChooseFont& data) {
            EXPECT_EQ(data.LogFont.lfHeight, -13); // 10 points at 96 pixels per inch
            EXPECT_EQ(data.LogFont.lfWeight, 400);
            data.LogFont.lfWeight = c.weight;
            data.LogFont.lfHeight = c.height;
            return c.confirm;
        });
        TTovraRTFFontDialog dialog(edit.get());
        dialog.SetRichEdit(edit.get());
        dialog.SetAttributeType(atSelected);
        EXPECT_EQ(dialog.Execute(), c.confirm);
        EXPECT_EQ(edit->SelAttributes().Style().contains(fsBold), c.bold);
        EXPECT_EQ(edit->SelAttributes().Size(), c.size);
    }
}

TEST_F(FontDialogTest, WithoutAnEditorExecuteRaisesBeforeAnyDialog) {
    bool shown = false;
    ScopedChooseFontHook hook([&](TChooseFont&) { return shown = true; });
    TTovraRTFFontDialog dialog;
    try {
        dialog.Execute();
        ADD_FAILURE() << "no error";
    } catch (const ETovraError& e) {
        EXPECT_EQ(e.Message(), u"You must specify 'RichEdit' property!"_qs);
    }
    EXPECT_FALSE(shown);
}

// TextAttributesDialog edits the attribute object it is called on: the default format here.
TEST_F(FontDialogTest, TextAttributesDialogEditsItsOwnAttributes) {
    edit->SetText(u"text"_qs);
    ScopedChooseFontHook hook([&](TChooseFont& data) {
        EXPECT_FALSE(data.Flags & CF_NOFACESEL);
        EXPECT_EQ(data.lpTemplateName, kFontEditorTemplate);
        data.LogFont.lfFaceName = u"Liberation Mono"_qs;
        return true;
    });
    EXPECT_TRUE(edit->DefAttributes().TextAttributesDialog());
    EXPECT_EQ(edit->DefAttributes().Name(), u"Liberation Mono"_qs);
}

// The font lists come from the installed fonts, the sizes of a scalable face are the standard
// ones, and a size that is no number keeps the dialog open.
TEST_F(FontDialogTest, ListsComeFromTheInstalledFontsAndBadSizesAreRefused) {
    TChooseFont data;
    data.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    data.LogFont.lfFaceName = u"DejaVu Sans"_qs;
    data.LogFont.lfHeight = -16;
    const std::unique_ptr<TFontDialogWindow> w = CreateFontDialog(data);
    QListWidget* faces = simple(*w, kFontDlgFaceList)->List();
    EXPECT_FALSE(faces->findItems(u"Liberation Sans"_qs, Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(faces->findItems(u"DejaVu Sans"_qs, Qt::MatchExactly).isEmpty());
    EXPECT_EQ(faces->currentItem()->text(), u"DejaVu Sans"_qs);
    QListWidget* sizes = simple(*w, kFontDlgSizeList)->List();
    ASSERT_EQ(sizes->count(), 16);
    EXPECT_EQ(sizes->item(0)->text(), u"8"_qs);
    EXPECT_EQ(sizes->item(15)->text(), u"72"_qs);
    EXPECT_EQ(simple(*w, kFontDlgSizeList)->Text(), u"12"_qs);
    // Without the template: an underline check box and none of the template's controls.
    EXPECT_NE(w->DlgItem(kFontDlgUnderline), nullptr);
    EXPECT_EQ(w->DlgItem(kFontEditorUnderlineList), nullptr);

    int messages = 0;
    const TMessageDlgHook previous =
        SetMessageDlgHook([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
            ++messages;
            return int(mrOk);
        });
    simple(*w, kFontDlgSizeList)->SetText(u"big"_qs);
    w->accept();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(messages, 1);
    simple(*w, kFontDlgSizeList)->SetText(u"10.5"_qs);
    w->accept();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(data.iPointSize, 105);
    SetMessageDlgHook(previous);
}
