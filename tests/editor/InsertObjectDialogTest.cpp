/*
 * Tests the editor's Insert Object and Object Properties dialogs, and the linked objects they
 * create, against real files in a temporary folder. A test writes PNG or other bytes to disk and
 * drives the modal dialog through the window's withDialog helper. That helper's first lambda opens
 * the dialog; its second acts on the open dialog's named children. The test then reads the object
 * back by character position through the engine's OLE interface. Linked pictures are told apart by
 * their width, since each version of a file is written at a different size. Every change is also
 * undone to show it is one step.
 */
#include "dialogs/DialogTestSupport.h"

#include "editor/TTovraLinkUpdater.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/FileDialogs.h"
#include "framework/TovraException.h"
#include "framework/dialogs/TInsertObjectDlg.h"
#include "framework/dialogs/TObjectPropertiesDlg.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace richedit;

namespace {

// Overwrites any file of that name, because QFile's WriteOnly mode truncates; the link tests rely
// on this to change a linked file in place. A failed open is only reported, and the path is still
// returned. The file is closed when f is destroyed, before the caller reads it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// A red PNG of the given size. The tests compare stored data with a second call, so the same size
// must give the same bytes. Different sizes mark different versions of one file.
QByteArray pngBytes(int width = 40, int height = 30) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns null both when nothing sits at cp and when the object there is not OleObjectData. Many
// callers dereference the result directly, so a failed lookup ends the test there.
std::shared_ptr<model::OleObjectData> objectAt(TTovraRichEdit* edit, int32_t cp) {
    objects::REOBJECT record;
    record.cp = cp;
    if (edit->RichEditOle()->GetObject(REO_IOB_USE_CP, record, REO_GETOBJ_POLEOBJ) != S_OK)
        return nullptr;
    return std::dynamic_pointer_cast<model::OleObjectData>(record.poleobj);
}

} // namespace

// Each test gets a new window and an empty temporary folder, and the folder is removed afterwards.
class InsertObjectDialogTest : public ::testing::Test {
protected:
    DialogTestWindow w;
    QTemporaryDir dir;
};

// If the dialog did open, its modal loop would run this timer, which records the dialog and
// rejects it, so the test fails instead of blocking. The last processEvents gives the timer one
// more chance to fire.
TEST_F(InsertObjectDialogTest, AReadOnlyEditorShowsNoDialog) {
    w.edit->SetReadOnly(true);
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<TInsertObjectDlg*>(QApplication::activeModalWidget())) {
            shown = true;
            d->reject();
        }
    });
    poll.start(5);
    EXPECT_FALSE(w.edit->InsertObjectDialog());
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(InsertObjectDialogTest, CancelInsertsNothing) {
    const QString path = writeFile(dir, u"a.png"_qs, pngBytes());
    w.edit->SetText(u"text"_qs);
    const bool result =
        w.withDialog<TInsertObjectDlg>([&] { return w.edit->InsertObjectDialog(); },
                                       [&](TInsertObjectDlg& d) {
                                           // A valid file is chosen before cancelling, so only the
                                           // cancel keeps the text unchanged.
                                           d.findChild<QLineEdit*>(u"edFile"_qs)->setText(path);
                                           d.reject();
                                       });
    EXPECT_FALSE(result);
    EXPECT_EQ(w.edit->Text(), u"text"_qs);
}

TEST_F(InsertObjectDialogTest, CreateFromFileEmbedsPicturesAsThemselvesAndOtherFilesAsIcons) {
    const QByteArray pdf("%PDF-1.4\n%%EOF\n");
    const QString png = writeFile(dir, u"photo.png"_qs, pngBytes());
    const QString doc = writeFile(dir, u"report.pdf"_qs, pdf);
    w.edit->SetText(u"ab"_qs);
    // An empty selection between "a" and "b"; the new object takes position 1.
    w.edit->SetSelRange(1, 0);

    const bool first = w.withDialog<TInsertObjectDlg>(
        [&] { return w.edit->InsertObjectDialog(); },
        [&](TInsertObjectDlg& d) {
            // Create from file is the default choice, and the link box is available but off.
            EXPECT_TRUE(d.findChild<QRadioButton*>(u"rbCreateFromFile"_qs)->isChecked());
            EXPECT_TRUE(d.findChild<QCheckBox*>(u"cbLink"_qs)->isEnabled());
            EXPECT_FALSE(d.findChild<QCheckBox*>(u"cbLink"_qs)->isChecked());
            auto* ok = d.findChild<QPushButton*>(u"btnOk"_qs);
            auto* file = d.findChild<QLineEdit*>(u"edFile"_qs);
            // With a file name that does not exist, OK stays disabled; it is enabled only for a
            // readable file.
            file->setText(dir.filePath(u"missing.png"_qs));
            EXPECT_FALSE(ok->isEnabled()) << "no file, no object";
            file->setText(png);
            EXPECT_TRUE(ok->isEnabled());
            ok->click();
        });
    EXPECT_TRUE(first);
    CHARRANGE sel;
    w.edit->Engine()->EM_EXGETSEL(sel);
    // After inserting, the selection covers the one object character, from 1 to 2.
    EXPECT_EQ(sel, (CHARRANGE{1, 2})) << "the new object is selected";
    const auto picture = objectAt(w.edit, 1);
    ASSERT_NE(picture, nullptr);
    // A picture file is shown as its picture, keeps its exact bytes, and is labelled with its file
    // name.
    EXPECT_FALSE(objects::packageShowsIcon(*picture));
    EXPECT_EQ(objects::packageContents(*picture)->data, pngBytes());
    EXPECT_EQ(objects::packageContents(*picture)->label, u"photo.png"_qs);

    // Inserting after the first object puts the PDF at position 2. With Display as icon checked,
    // it is stored with the icon aspect.
    w.edit->SetSelRange(2, 0);
    const bool second = w.withDialog<TInsertObjectDlg>(
        [&] { return w.edit->InsertObjectDialog(); },
        [&](TInsertObjectDlg& d) {
            d.findChild<QLineEdit*>(u"edFile"_qs)->setText(doc);
            d.findChild<QCheckBox*>(u"cbDisplayAsIcon"_qs)->setChecked(true);
            d.findChild<QPushButton*>(u"btnOk"_qs)->click();
        });
    EXPECT_TRUE(second);
    const auto icon = objectAt(w.edit, 2);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(objects::packageShowsIcon(*icon));
    EXPECT_EQ(objects::packageContents(*icon)->data, pdf);
    objects::REOBJECT described;
    described.cp = 2;
    ASSERT_EQ(w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, described, 0), S_OK);
    EXPECT_EQ(described.dvaspect, DVASPECT_ICON);
    // Each object is one U+FFFC character, so "ab" becomes a, two objects, b.
    EXPECT_EQ(w.edit->Text(), u"a\uFFFC\uFFFCb"_qs);

    // Saved and read back: both files unchanged.
    const QString rtf = w.edit->RTFText();
    w.edit->SetRTFText(rtf);
    ASSERT_NE(objectAt(w.edit, 1), nullptr);
    ASSERT_NE(objectAt(w.edit, 2), nullptr);
    EXPECT_EQ(objectAt(w.edit, 1)->data, picture->data);
    EXPECT_EQ(objectAt(w.edit, 2)->data, icon->data);
}

TEST_F(InsertObjectDialogTest, AFileThatCannotBeReadRaisesAndChangesNothing) {
    w.edit->SetText(u"keep"_qs);
    EXPECT_THROW(w.edit->InsertObjectFromFile(dir.filePath(u"none.bin"_qs), false), EOleError);
    // A folder is refused like a missing file, with the same exception and no change to the text.
    EXPECT_THROW(w.edit->InsertObjectFromFile(dir.path(), false), EOleError) << "a folder";
    EXPECT_EQ(w.edit->Text(), u"keep"_qs);
}

TEST_F(InsertObjectDialogTest, ALinkShowsItsFileAndUpdatesFromItWhenAsked) {
    const QString path = writeFile(dir, u"linked.png"_qs, pngBytes(40, 30));
    w.edit->SetText(u"ab"_qs);
    w.edit->SetSelRange(1, 0);
    const bool inserted = w.withDialog<TInsertObjectDlg>(
        [&] { return w.edit->InsertObjectDialog(); },
        [&](TInsertObjectDlg& d) {
            d.findChild<QLineEdit*>(u"edFile"_qs)->setText(path);
            d.findChild<QCheckBox*>(u"cbLink"_qs)->setChecked(true);
            // Checking the link box changes the result text to say the object is linked.
            EXPECT_TRUE(d.findChild<QLabel*>(u"lblResult"_qs)->text().contains(u"linked"_qs));
            d.findChild<QPushButton*>(u"btnOk"_qs)->click();
        });
    ASSERT_TRUE(inserted);
    EXPECT_EQ(w.edit->Text(), u"a\uFFFCb"_qs);
    objects::REOBJECT record;
    record.cp = 1;
    ASSERT_EQ(w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, record, REO_GETOBJ_POLEOBJ), S_OK);
    EXPECT_TRUE(record.dwFlags & REO_LINK);
    // The object is looked up again on each call, so the lambda sees whichever object sits at 1
    // after an update or undo.
    auto width = [&] { return objectAt(w.edit, 1)->result->width; };
    EXPECT_EQ(objects::linkedPath(*objectAt(w.edit, 1)), path);
    EXPECT_EQ(width(), 40) << "the file's picture";

    // The file changes; Update Now shows it, one undoable change.
    writeFile(dir, u"linked.png"_qs, pngBytes(20, 10));
    // Selects the object, opens its Properties, checks that the source is shown with native
    // separators, and presses Update Now on the Link page. Accepting afterwards makes withDialog
    // return true.
    auto updateNow = [&](QString& status) {
        w.edit->SetSelRange(1, 1);
        return w.withDialog<TObjectPropertiesDlg>(
            [&] { return w.edit->ObjectPropertiesDialog(); },
            [&](TObjectPropertiesDlg& d) {
                EXPECT_EQ(d.findChild<QLabel*>(u"lblSource"_qs)->text(),
                          QDir::toNativeSeparators(path));
                auto* tabs = d.findChild<QTabWidget*>(u"pcPages"_qs);
                tabs->setCurrentWidget(d.findChild<QWidget*>(u"tsLink"_qs));
                d.findChild<QPushButton*>(u"btnUpdateNow"_qs)->click();
                status = d.findChild<QLabel*>(u"lblLinkStatus"_qs)->text();
                d.accept();
            });
    };
    QString status;
    EXPECT_TRUE(updateNow(status));
    EXPECT_EQ(width(), 20) << status.toStdString();
    EXPECT_EQ(objects::linkedPath(*objectAt(w.edit, 1)), path);
    // One undo goes back to the 40-pixel picture, so the update was one undoable change.
    w.edit->Undo();
    EXPECT_EQ(width(), 40);

    // The file is gone: said so, the object stays as it was.
    QFile::remove(path);
    EXPECT_TRUE(updateNow(status));
    // With the file deleted, Update Now reports it on the page and leaves the picture at 40.
    EXPECT_TRUE(status.contains(u"Cannot read"_qs)) << status.toStdString();
    EXPECT_EQ(width(), 40);
    // A new link to a missing file throws, just as an embed does, and the text is unchanged.
    EXPECT_THROW(w.edit->InsertObjectLink(path, false), EOleError);
    EXPECT_EQ(w.edit->Text(), u"a\uFFFCb"_qs);
}

namespace {

// Runs the object's Properties with act on the Link page.
bool onLinkPage(DialogTestWindow& w, const std::function<void(TObjectPropertiesDlg&)>& act) {
    // Selects the object at 1, which every caller inserted between "a" and "b".
    w.edit->SetSelRange(1, 1);
    return w.withDialog<TObjectPropertiesDlg>(
        [&] { return w.edit->ObjectPropertiesDialog(); },
        [&](TObjectPropertiesDlg& d) {
            auto* tabs = d.findChild<QTabWidget*>(u"pcPages"_qs);
            tabs->setCurrentWidget(d.findChild<QWidget*>(u"tsLink"_qs));
            act(d);
            // Accepts only if act left the dialog open, so withDialog returns true either way.
            if (d.isVisible())
                d.accept();
        });
}

} // namespace

TEST_F(InsertObjectDialogTest, ChangeSourceLinksToAnotherFileAsOneStep) {
    const QString first = writeFile(dir, u"first.png"_qs, pngBytes(40, 30));
    const QString second = writeFile(dir, u"second.png"_qs, pngBytes(20, 10));
    w.edit->SetText(u"ab"_qs);
    w.edit->SetSelRange(1, 0);
    ASSERT_TRUE(w.edit->InsertObjectLink(first, false));
    auto width = [&] { return objectAt(w.edit, 1)->result->width; };

    QString chosen = second;
    // Stands in for the file chooser: it picks whatever chosen holds at that moment and confirms.
    // chosen is captured by reference, so the second half can point it at a missing file.
    ScopedFileDialogHook hook([&](TOpenDialog& dialog) {
        dialog.FileName = chosen;
        return true;
    });
    QString status, source;
    EXPECT_TRUE(onLinkPage(w, [&](TObjectPropertiesDlg& d) {
        d.findChild<QPushButton*>(u"btnChangeSource"_qs)->click();
        status = d.findChild<QLabel*>(u"lblLinkStatus"_qs)->text();
        source = d.findChild<QLabel*>(u"lblSource"_qs)->text();
    }));
    EXPECT_EQ(source, QDir::toNativeSeparators(second)) << status.toStdString();
    EXPECT_EQ(objects::linkedPath(*objectAt(w.edit, 1)), second);
    EXPECT_EQ(width(), 20) << "the new file's picture";
    EXPECT_TRUE(w.edit->Modified());
    // A single undo restores both the old path and the old picture, so Change Source is one step.
    w.edit->Undo();
    EXPECT_EQ(objects::linkedPath(*objectAt(w.edit, 1)), first) << "one undo step";
    EXPECT_EQ(width(), 40);

    // A file that cannot be read: said so, the link stays as it was.
    chosen = dir.filePath(u"missing.png"_qs);
    EXPECT_TRUE(onLinkPage(w, [&](TObjectPropertiesDlg& d) {
        d.findChild<QPushButton*>(u"btnChangeSource"_qs)->click();
        status = d.findChild<QLabel*>(u"lblLinkStatus"_qs)->text();
        source = d.findChild<QLabel*>(u"lblSource"_qs)->text();
    }));
    EXPECT_TRUE(status.contains(u"Cannot read"_qs)) << status.toStdString();
    // A failed change leaves the source label, the stored path and the picture on the first file.
    EXPECT_EQ(source, QDir::toNativeSeparators(first));
    EXPECT_EQ(objects::linkedPath(*objectAt(w.edit, 1)), first);
    EXPECT_EQ(width(), 40);
}

TEST_F(InsertObjectDialogTest, AnAutomaticLinkFollowsItsFileWhileTheDocumentIsOpen) {
    const QString path = writeFile(dir, u"linked.png"_qs, pngBytes(40, 30));
    w.edit->SetText(u"ab"_qs);
    w.edit->SetSelRange(1, 0);
    ASSERT_TRUE(w.edit->InsertObjectLink(path, false));
    auto width = [&] { return objectAt(w.edit, 1)->result->width; };
    EXPECT_FALSE(objects::linkUpdatesAutomatically(*objectAt(w.edit, 1))) << "manual at first";

    // A manual link stays as it was when its file changes.
    writeFile(dir, u"linked.png"_qs, pngBytes(30, 30));
    // Three settle periods give the updater time to react. A manual link must still show 40
    // afterwards.
    QTest::qWait(3 * TTovraLinkUpdater::kSettleMs);
    EXPECT_EQ(width(), 40);

    // Made automatic on the Link page (one undo step).
    EXPECT_TRUE(onLinkPage(w, [&](TObjectPropertiesDlg& d) {
        auto* automatic = d.findChild<QRadioButton*>(u"rbAutomatic"_qs);
        ASSERT_TRUE(automatic);
        EXPECT_FALSE(automatic->isChecked());
        automatic->setChecked(true);
    }));
    EXPECT_TRUE(objects::linkUpdatesAutomatically(*objectAt(w.edit, 1)));
    // From now on it follows its file, first as the file is now.
    EXPECT_TRUE(QTest::qWaitFor([&] { return width() == 30; }, 5000));

    // Its file changes: the document follows, one undoable change.
    writeFile(dir, u"linked.png"_qs, pngBytes(20, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return width() == 20; }, 5000));
    // Undo and redo move between the 30- and 20-pixel versions, so each automatic update is one
    // undoable change.
    w.edit->Undo();
    EXPECT_EQ(width(), 30);
    w.edit->Redo();
    EXPECT_EQ(width(), 20);

    // Its file goes: the document keeps what it shows.
    QFile::remove(path);
    // After the file is deleted, the object keeps both the last picture and the path.
    QTest::qWait(3 * TTovraLinkUpdater::kSettleMs);
    EXPECT_EQ(width(), 20);
    EXPECT_EQ(objects::linkedPath(*objectAt(w.edit, 1)), path);

    // Saved by renaming a new file into place (as many programs save): followed as well.
    const QString fresh = writeFile(dir, u"linked.png.new"_qs, pngBytes(12, 12));
    // Replacing the file by rename, after it was deleted, is still followed within five seconds.
    ASSERT_TRUE(QFile::rename(fresh, path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return width() == 12; }, 5000));
}

TEST_F(InsertObjectDialogTest, AutomaticLinksShowTheirFilesAsTheyAreWhenTheDocumentIsOpened) {
    const QString automatic = writeFile(dir, u"auto.png"_qs, pngBytes(40, 30));
    const QString manual = writeFile(dir, u"manual.png"_qs, pngBytes(40, 30));
    w.edit->SetText(u"ab"_qs);
    w.edit->SetSelRange(1, 0);
    ASSERT_TRUE(w.edit->InsertObjectLink(automatic, false));
    // Makes the first link automatic directly through the engine instead of the Link page.
    w.edit->Engine()->ReplaceObject(1, objects::withLinkUpdate(*objectAt(w.edit, 1), true));
    // After the first link the text is "a", object, "b", so 3 is the end; the manual link goes
    // there.
    w.edit->SetSelRange(3, 0);
    ASSERT_TRUE(w.edit->InsertObjectLink(manual, false));
    const QString document = dir.filePath(u"doc.rtf"_qs);
    w.edit->Lines()->SaveToFile(document);

    // Both files change while the document is closed; the automatic one's is read on opening.
    writeFile(dir, u"auto.png"_qs, pngBytes(20, 10));
    writeFile(dir, u"manual.png"_qs, pngBytes(20, 10));
    // Each reopen uses a new editor on the same window, so only the saved file carries the links
    // over.
    TTovraRichEdit reopened(&w.window);
    reopened.Lines()->LoadFromFile(document);
    ASSERT_TRUE(objectAt(&reopened, 1) && objectAt(&reopened, 3));
    EXPECT_TRUE(objects::linkUpdatesAutomatically(*objectAt(&reopened, 1)));
    EXPECT_EQ(objectAt(&reopened, 1)->result->width, 20) << "the automatic link, read again";
    EXPECT_EQ(objectAt(&reopened, 3)->result->width, 40) << "the manual link, as saved";
    // Reading an automatic link while loading leaves the document unmodified and with nothing to
    // undo.
    EXPECT_FALSE(reopened.Modified()) << "opening is no edit";
    EXPECT_FALSE(reopened.Engine()->EM_CANUNDO());

    // The file is missing on opening: the link keeps the picture it was saved with.
    QFile::remove(automatic);
    TTovraRichEdit again(&w.window);
    again.Lines()->LoadFromFile(document);
    ASSERT_TRUE(objectAt(&again, 1));
    // With the file gone, the automatic link keeps the 40-pixel picture saved in the document.
    EXPECT_EQ(objectAt(&again, 1)->result->width, 40);
    EXPECT_EQ(objects::linkedPath(*objectAt(&again, 1)), automatic);
}
