/*
 * Checks the context menu that GetPopupMenu builds and the object properties dialog. SetUp puts
 * three embedded objects between two letters, and each test selects one position to pick either
 * text or an object. For an object, the menu gets a separator, a "<type> Properties" entry and,
 * when the object has verbs, an entry titled with the type whose submenu is PopupVerbMenu. These
 * entries last for one request only. OnContextPopup, SetShowDefaultPopup and SetAutoVerbMenu
 * change what is built. The properties tests open TObjectPropertiesDlg through
 * DialogTestWindow::withDialog and switch an object between its content and its icon.
 */
#include "dialogs/DialogTestSupport.h"

#include "actions/TTovraRichEditPopupActions.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/dialogs/TObjectPropertiesDlg.h"

#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

using namespace richedit;

namespace {

// Encodes a 40 by 30 red image as PNG in memory. The test builds the package from it and later
// compares the dialog's size label with a second call, so both calls must give the same length.
QByteArray pngBytes() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QByteArray kPdf("%PDF-1.4\n%%EOF\n");

// Flattens a menu into its entry texts, with "-" for each separator, so one EXPECT_EQ compares a
// whole menu including its order.
QStringList texts(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? u"-"_qs : a->text());
    return out;
}

} // namespace

class ContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEditorPopupActions();
        // "x", a PDF shown as an icon, a picture file shown as itself, a static picture, "y".
        w.edit->SetText(u"xy"_qs);
        // Inserting at 1 and then at 2 keeps "x" at 0 and pushes "y" right. The later caret at 3
        // therefore puts the picture just before "y", which gives 0 x, 1 PDF, 2 PNG, 3 picture, 4
        // y.
        Engine().InsertObject(1, objects::makePackage({u"report.pdf"_qs, {}, kPdf}, true));
        Engine().InsertObject(2, objects::makePackage({u"dot.png"_qs, {}, pngBytes()}, false));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        w.edit->SetSelRange(3, 0);
        w.edit->InsertBitmap(&image);
    }
    RichEditEngine& Engine() { return *w.edit->Engine(); }
    DialogTestWindow w;
};

TEST_F(ContextMenuTest, TheBuiltInMenuAndTheSelectedObjectsEntries) {
    const QStringList builtIn{u"Cut"_qs,     u"Copy"_qs,      u"Paste"_qs,       u"-"_qs,
                              u"Font..."_qs, u"Numbering"_qs, u"Paragraph..."_qs};
    // Length 1 at 0 selects the letter "x", so no object is selected and no verb menu is expected.
    w.edit->SetSelRange(0, 1);
    QMenu* menu = w.edit->GetPopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), builtIn) << "text selected: the seven entries alone";
    EXPECT_EQ(w.edit->PopupVerbMenu(), nullptr);

    struct Case {
        int32_t cp;
        QString type;
        QStringList verbs; // empty: no verb submenu
    };
    // The PDF and the PNG file carry Open verbs, while the static picture has only Edit. The type
    // string is used both in the Properties entry and as the title of the submenu entry.
    const Case cases[] = {
        {1, u"PDF document"_qs, {u"&Open"_qs, u"Open &With..."_qs}},
        {2, u"PNG image"_qs, {u"&Open"_qs, u"Open &With..."_qs, u"&Edit"_qs}},
        {3, u"Picture"_qs, {u"&Edit"_qs}},
    };
    for (const Case& c : cases) {
        w.edit->SetSelRange(c.cp, 1);
        menu = w.edit->GetPopupMenu();
        ASSERT_NE(menu, nullptr);
        QStringList expected = builtIn;
        expected << u"-"_qs << c.type + u" Properties"_qs;
        if (!c.verbs.isEmpty())
            expected << c.type;
        EXPECT_EQ(texts(menu), expected) << c.cp;
        QMenu* verbs = w.edit->PopupVerbMenu();
        ASSERT_NE(verbs, nullptr);
        if (!c.verbs.isEmpty()) {
            EXPECT_EQ(menu->actions().last()->menu(), verbs);
            EXPECT_EQ(texts(verbs), c.verbs);
            // The default action is checked only for objects whose first verb is Open.
            if (c.verbs.first() == u"&Open"_qs) {
                ASSERT_NE(verbs->defaultAction(), nullptr);
                EXPECT_EQ(verbs->defaultAction()->text(), u"&Open"_qs) << "verb 0 is the default";
            }
        }
    }
    // Going back to text must drop the object entries that the previous requests appended.
    w.edit->SetSelRange(0, 1);
    EXPECT_EQ(texts(w.edit->GetPopupMenu()), builtIn) << "the object entries were for one showing";
}

TEST_F(ContextMenuTest, TheApplicationsMenuAndNoDefaultMenu) {
    // The application's menu is passed as a pointer and reused. Object entries are appended to it
    // and must be taken away on the next request.
    QMenu own;
    own.addAction(u"Mine"_qs);
    w.edit->SetPopupMenu(&own);
    w.edit->SetSelRange(1, 1);
    EXPECT_EQ(w.edit->GetPopupMenu(), &own);
    EXPECT_EQ(texts(&own), (QStringList{u"Mine"_qs, u"-"_qs, u"PDF document Properties"_qs,
                                        u"PDF document"_qs}));
    w.edit->SetSelRange(0, 1);
    EXPECT_EQ(w.edit->GetPopupMenu(), &own);
    EXPECT_EQ(texts(&own), QStringList{u"Mine"_qs}) << "the next request elsewhere: none added";

    // With neither an application menu nor the default menu, text gives no menu at all. An object
    // still gets the verb menu itself, with the Properties entry placed first.
    w.edit->SetPopupMenu(nullptr);
    w.edit->SetShowDefaultPopup(false);
    EXPECT_EQ(w.edit->GetPopupMenu(), nullptr);
    EXPECT_FALSE(w.edit->ContextPopup(QPoint(5, 5))) << "nothing to show";
    w.edit->SetSelRange(1, 1);
    QMenu* verbs = w.edit->GetPopupMenu();
    ASSERT_NE(verbs, nullptr);
    EXPECT_EQ(texts(verbs),
              (QStringList{u"PDF document Properties"_qs, u"&Open"_qs, u"Open &With..."_qs}))
        << "the properties entry above the verbs";
    w.edit->SetSelRange(3, 1);
    EXPECT_EQ(texts(w.edit->GetPopupMenu()), (QStringList{u"Picture Properties"_qs, u"&Edit"_qs}))
        << "a picture of the document edits in the picture editor";

    w.edit->SetAutoVerbMenu(false);
    w.edit->SetShowDefaultPopup(true);
    w.edit->SetSelRange(1, 1);
    // Seven is the size of the built-in list, separator included.
    EXPECT_EQ(texts(w.edit->GetPopupMenu()).size(), 7) << "no object entries without AutoVerbMenu";
}

TEST_F(ContextMenuTest, HandlingTheContextPopupEventSuppressesEveryMenu) {
    QPoint seen(-5, -5);
    // Setting handled to true makes ContextPopup return false and show nothing, so the handler
    // alone decides.
    w.edit->SetOnContextPopup([&](QObject*, QPoint p, bool& handled) {
        seen = p;
        handled = true;
    });
    EXPECT_FALSE(w.edit->ContextPopup(QPoint(7, 9)));
    EXPECT_EQ(seen, QPoint(7, 9));
    w.edit->SetOnContextPopup(nullptr);
    ASSERT_TRUE(w.edit->ContextPopup(QPoint(-1, -1))) << "the menu key: at the caret";
    // ContextPopup returns while the menu is still open, so the test finds it as the active popup
    // and closes it.
    QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    shown->close();
}

TEST_F(ContextMenuTest, PropertiesShowTheObjectAndSwitchItToAnIconAsOneUndoStep) {
    w.edit->SetSelRange(0, 1);
    EXPECT_FALSE(w.edit->ObjectPropertiesDialog()) << "text is no object";

    // The title becomes the start of the location label, as in "letter.rtf - ".
    w.edit->SetTitle(u"letter.rtf"_qs);
    w.edit->SetSelRange(2, 1);
    // The first lambda opens the dialog and the second inspects it while it is shown; here it
    // switches to the icon view and accepts.
    const bool ok = w.withDialog<TObjectPropertiesDlg>(
        [&] { return w.edit->ObjectPropertiesDialog(); },
        [&](TObjectPropertiesDlg& d) {
            EXPECT_EQ(d.windowTitle(), u"PNG image Properties"_qs);
            EXPECT_EQ(d.findChild<QLabel*>(u"lblType"_qs)->text(), u"PNG image"_qs);
            EXPECT_TRUE(d.findChild<QLabel*>(u"lblSize"_qs)
                            ->text()
                            .contains(u"%1 bytes"_qs.arg(pngBytes().size())));
            EXPECT_TRUE(
                d.findChild<QLabel*>(u"lblLocation"_qs)->text().startsWith(u"letter.rtf - "_qs));
            EXPECT_TRUE(d.findChild<QRadioButton*>(u"rbContent"_qs)->isChecked());
            d.findChild<QRadioButton*>(u"rbIcon"_qs)->setChecked(true);
            d.accept();
        });
    EXPECT_TRUE(ok);
    objects::REOBJECT object;
    ASSERT_EQ(w.edit->RichEditOle()->GetObject(REO_IOB_SELECTION, object, REO_GETOBJ_POLEOBJ), S_OK)
        << "the object stays selected";
    EXPECT_EQ(object.dvaspect, DVASPECT_ICON);
    w.edit->Undo();
    // The struct is reset so nothing from the earlier lookup carries over. The object is then
    // looked up by cp 2 rather than by the selection, which Undo may have moved.
    object = {};
    object.cp = 2;
    ASSERT_EQ(w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, object, 0), S_OK);
    EXPECT_EQ(object.dvaspect, DVASPECT_CONTENT) << "undo shows the picture again";

    w.edit->SetSelRange(1, 1);
    w.withDialog<TObjectPropertiesDlg>(
        [&] { return w.edit->ObjectPropertiesDialog(); },
        [&](TObjectPropertiesDlg& d) {
            EXPECT_EQ(d.findChild<QLabel*>(u"lblSize"_qs)->text(), u"15 bytes"_qs);
            EXPECT_FALSE(d.findChild<QRadioButton*>(u"rbContent"_qs)->isEnabled())
                << "a PDF has no picture to show";
            d.reject();
        });

    w.edit->SetSelRange(3, 1);
    w.withDialog<TObjectPropertiesDlg>(
        [&] { return w.edit->ObjectPropertiesDialog(); },
        [&](TObjectPropertiesDlg& d) {
            EXPECT_EQ(d.windowTitle(), u"Picture Properties"_qs);
            // The picture from InsertBitmap is a static picture and not a package, so it has no
            // icon view.
            EXPECT_FALSE(d.findChild<QRadioButton*>(u"rbIcon"_qs)->isEnabled())
                << "a static picture has no icon";
            d.reject();
        });
}
