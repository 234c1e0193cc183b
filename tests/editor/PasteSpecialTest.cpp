/*
 * Drives the paste-special dialog end to end. The fixture puts a two-character text in the editor,
 * with a PDF package object between the two characters. Each step copies part of that text to the
 * clipboard, opens the dialog through the editor, and reads or picks entries in its format list
 * before accepting or cancelling. The helpers find the list by the object name lbFormats, so they
 * depend on the dialog using that name. A second test builds the dialog directly from a request
 * and checks that the list's height matches the entries it shows.
 */
#include "dialogs/DialogTestSupport.h"

#include "engine/objects/FilePackage.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/dialogs/TPasteSpecialDlg.h"

#include <QCheckBox>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>

using namespace richedit;

namespace {

// Reads the format names in list order; the tests compare whole lists, so the order of the entries
// matters as much as their names.
QStringList offered(TPasteSpecialDlg& d) {
    QStringList out;
    auto* list = d.findChild<QListWidget*>(u"lbFormats"_qs);
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Needs exactly one entry with this exact name; if the ASSERT fails it returns from this helper
// only, and the calling test goes on.
void choose(TPasteSpecialDlg& d, const QString& name) {
    auto* list = d.findChild<QListWidget*>(u"lbFormats"_qs);
    const auto items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    list->setCurrentItem(items.first());
}

} // namespace

class PasteSpecialTest : public ::testing::Test {
protected:
    // Clearing the clipboard makes the first PasteSpecialDialog call find nothing. Inserting the
    // package at position 1 gives the document 'a', object, 'b', where the object counts as one
    // character (U+FFFC).
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        w.edit->SetText(u"ab"_qs);
        w.edit->Engine()->InsertObject(
            1, objects::makePackage({u"report.pdf"_qs, {}, "%PDF-1.4\n%%EOF\n"}, false));
    }
    DialogTestWindow w;
};

TEST_F(PasteSpecialTest, OffersExactlyWhatTheClipboardHolds) {
    EXPECT_FALSE(w.edit->PasteSpecialDialog()) << "an empty clipboard: nothing to paste";

    // Text with an object in it.
    w.edit->SetSelRange(0, 3);
    w.edit->CopyToClipboard();
    // Start 3 with length 0 puts the caret after the last character, so the paste appends to the
    // three copied characters.
    w.edit->SetSelRange(3, 0);
    bool ok = w.withDialog<TPasteSpecialDlg>(
        [&] { return w.edit->PasteSpecialDialog(); },
        [&](TPasteSpecialDlg& d) {
            EXPECT_EQ(offered(d),
                      (QStringList{u"Rich Text Format"_qs, u"Rich Text Format Without Objects"_qs,
                                   u"Unformatted text"_qs}));
            EXPECT_FALSE(d.findChild<QRadioButton*>(u"rbPasteLink"_qs)->isEnabled());
            choose(d, u"Rich Text Format Without Objects"_qs);
            d.accept();
        });
    EXPECT_TRUE(ok);
    // Pasting the format without objects appends only 'ab', so the text is the original three
    // characters followed by 'a' and 'b'.
    EXPECT_EQ(w.edit->Text(), u"a\uFFFCbab"_qs) << "the text without its object";

    // The object alone: as an object of its kind, rich text, and its picture.
    w.edit->SetSelRange(1, 1);
    w.edit->CopyToClipboard();
    // Pasting at 0 puts the new object at cp 0, where GetObject looks for it below.
    w.edit->SetSelRange(0, 0);
    ok = w.withDialog<TPasteSpecialDlg>(
        [&] { return w.edit->PasteSpecialDialog(); },
        [&](TPasteSpecialDlg& d) {
            EXPECT_EQ(offered(d),
                      (QStringList{u"PDF document"_qs, u"Rich Text Format"_qs,
                                   u"Rich Text Format Without Objects"_qs, u"Windows Bitmap"_qs}));
            choose(d, u"PDF document"_qs);
            auto* icon = d.findChild<QCheckBox*>(u"cbDisplayAsIcon"_qs);
            EXPECT_TRUE(icon->isEnabled());
            icon->setChecked(true);
            d.accept();
        });
    EXPECT_TRUE(ok);
    objects::REOBJECT object;
    object.cp = 0;
    // REO_GETOBJ_POLEOBJ asks for the object itself, so that its package contents and icon flag
    // can be read.
    ASSERT_EQ(w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, object, REO_GETOBJ_POLEOBJ), S_OK);
    EXPECT_EQ(object.dvaspect, DVASPECT_ICON) << "pasted as an icon";
    const auto* pasted = dynamic_cast<const model::OleObjectData*>(object.poleobj.get());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(objects::packageContents(*pasted)->data, "%PDF-1.4\n%%EOF\n");
    EXPECT_TRUE(objects::packageShowsIcon(*pasted));
    // A single Undo removes the whole pasted object, leaving the text as it was after the first
    // paste.
    w.edit->Undo();
    EXPECT_EQ(w.edit->Text(), u"a\uFFFCbab"_qs) << "pasting as an icon is one step to undo";

    // Plain text from elsewhere: unformatted text only.
    QGuiApplication::clipboard()->setText(u"plain"_qs);
    w.edit->SetSelRange(0, 0);
    ok = w.withDialog<TPasteSpecialDlg>([&] { return w.edit->PasteSpecialDialog(); },
                                        [&](TPasteSpecialDlg& d) {
                                            EXPECT_EQ(offered(d),
                                                      QStringList{u"Unformatted text"_qs});
                                            d.reject();
                                        });
    EXPECT_FALSE(ok) << "cancelled";
}

// The list is as high as its entries: all of them show, with no empty block under them.
TEST(PasteSpecialDialog, TheListIsAsHighAsItsEntries) {
    // For each of 1, 3 and 4, only the first `available` of the four entries are marked as
    // available, and the list must hold exactly those.
    for (const int available : {1, 3, 4}) {
        SCOPED_TRACE(available);
        OLEUIPASTESPECIAL request;
        // The first entry's name is the placeholder %s, and the object type is given separately in
        // the request.
        request.lpszObjectType = u"PDF document"_qs;
        const QString names[] = {u"%s"_qs, u"Rich Text Format"_qs, u"Unformatted text"_qs,
                                 u"Windows Bitmap"_qs};
        for (int i = 0; i < 4; ++i)
            request.arrPasteEntries.push_back(
                {names[i], names[i], OLEUIPASTE_PASTE, i < available});
        TPasteSpecialDlg d(request);
        d.show();
        // Processes events so that the layout has given the list its final height before it is
        // measured.
        QApplication::processEvents();
        auto* list = d.findChild<QListWidget*>(u"lbFormats"_qs);
        ASSERT_EQ(list->count(), available);
        const int row = list->sizeHintForRow(0);
        const QRect last = list->visualItemRect(list->item(available - 1));
        EXPECT_LE(last.bottom(), list->viewport()->height()) << "every entry shows";
        // The bound allows at least two rows, so a list with one entry may be two rows high. It
        // also allows the frame on both sides and two pixels. For example, with 20-pixel rows, a
        // 1-pixel frame and one entry, the limit is 20*2 + 2 + 2 = 44.
        EXPECT_LE(list->height(), row * std::max(available, 2) + 2 * list->frameWidth() + 2)
            << "no empty block under the entries";
    }
}
