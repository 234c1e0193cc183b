/*
 * These tests check that embedded file packages, linked files and pictures handed to the desktop
 * come back into the document once an application saves them. An embedded object is written to a
 * private temporary file and opened through the shell-open hook, an application picked in the Open
 * With dialog, or an application the private desktop registers for its type. A saved change then
 * replaces the object's bytes as one undo step and marks the document modified, and a failure
 * leaves the data alone. Each test starts from the fixture's document: "a", a text-file package
 * holding "first" at position 1, then "b", with the object selected and the document unmodified.
 * Saves made by scripts are waited for with qWaitFor for up to 15 seconds; saves made by the test
 * itself are picked up at once by calling CheckFiles.
 */
#include "dialogs/DialogTestSupport.h"

#include "engine/layout/MetafilePicture.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/MessageBoxes.h"
#include "framework/ShellOpener.h"
#include "framework/TovraException.h"
#include "framework/dialogs/TInsertObjectDlg.h"
#include "framework/dialogs/TOpenWithDlg.h"
#include "objects/TTovraObjectOpener.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace richedit;

namespace {

// Asks the editor's OLE interface for the object at character position cp; this returns null when
// no object is found there or when it is not an OleObjectData, for example a picture object.
std::shared_ptr<model::OleObjectData> objectAt(TTovraRichEdit* edit, int32_t cp) {
    objects::REOBJECT record;
    record.cp = cp;
    if (edit->RichEditOle()->GetObject(REO_IOB_USE_CP, record, REO_GETOBJ_POLEOBJ) != S_OK)
        return nullptr;
    return std::dynamic_pointer_cast<model::OleObjectData>(record.poleobj);
}

// Returns the package's stored bytes, or an empty array when there is no object at cp.
QByteArray fileOf(TTovraRichEdit* edit, int32_t cp) {
    const auto o = objectAt(edit, cp);
    return o ? objects::packageContents(*o)->data : QByteArray();
}

} // namespace

class ObjectOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The verbs are registered before any VerbClick so that Open, Open With and Edit exist.
        RegisterObjectVerbs();
        w.edit->SetText(u"ab"_qs);
        w.edit->Engine()->InsertObject(1,
                                       objects::makePackage({u"notes.txt"_qs, {}, "first"}, true));
        // Cleared so that each test can tell whether an open or save marked the document as
        // changed.
        w.edit->SetModified(false);
        // Selects the one-character object at position 1; VerbClick acts on the selected object.
        w.edit->SetSelRange(1, 1);
    }
    DialogTestWindow w;
};

TEST_F(ObjectOpenerTest, ASavedChangeComesBackAsOneUndoStepAndFailuresKeepTheData) {
    QString opened;
    {
        // The hook records the target it was given instead of opening anything, and its scope ends
        // with this first open.
        ScopedShellOpenHook hook([&](const QString& target) {
            opened = QUrl(target).toLocalFile();
            return true;
        });
        w.edit->VerbClick(objects::kVerbOpen);
    }
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_FALSE(opened.startsWith(QDir::currentPath())) << "a private temporary file";
    EXPECT_TRUE(opened.endsWith(u"/notes.txt"_qs));
    // The mask tests that both the others-read bit and the owner-execute bit are clear.
    EXPECT_EQ(QFile::permissions(opened) & (QFileDevice::ReadOther | QFileDevice::ExeOwner), 0)
        << "readable by its owner only and never runnable";
    QFile f(opened);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "first");
    f.close();

    // The application saves: the document takes the new bytes, once, as one undo step.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("second version");
    f.close();
    // CheckFiles is called directly, so the test sees the save at once without waiting for a file
    // watcher.
    TTovraObjectOpener::Of(w.edit)->CheckFiles();
    EXPECT_EQ(fileOf(w.edit, 1), "second version");
    EXPECT_TRUE(w.edit->Modified());
    EXPECT_TRUE(objects::packageShowsIcon(*objectAt(w.edit, 1))) << "still an icon";
    // One undo restores "first"; the redo brings back "second version" for the steps that follow.
    w.edit->Undo();
    EXPECT_EQ(fileOf(w.edit, 1), "first");
    w.edit->Redo();

    // The file vanishes (the application crashed and cleaned up): the document keeps its data.
    QFile::remove(opened);
    TTovraObjectOpener::Of(w.edit)->CheckFiles();
    EXPECT_EQ(fileOf(w.edit, 1), "second version");

    // The desktop has no application: an error, the data stays.
    w.edit->SetSelRange(1, 1);
    // A hook that returns false stands for a desktop that could not open the file; VerbClick then
    // throws EOleError.
    ScopedShellOpenHook refuse([](const QString&) { return false; });
    EXPECT_THROW(w.edit->VerbClick(objects::kVerbOpen), EOleError);
    EXPECT_EQ(fileOf(w.edit, 1), "second version");
}

TEST_F(ObjectOpenerTest, ProgramsAndScriptsOpenOnlyWhenThePersonSaysYes) {
    // Runnable packages are told apart by name or by content: a shell script, a file with no
    // extension judged by its leading bytes, a desktop entry and a Python script.
    const objects::PackageContents runnable[] = {
        {u"run.sh"_qs, {}, "#!/bin/sh\necho hi\n"},
        {u"tool"_qs,
         {},
         QByteArray("\x7f"
                    "ELF\x02\x01\x01",
                    7) +
             QByteArray(60, '\0')},
        {u"app.desktop"_qs, {}, "[Desktop Entry]\nExec=xterm\n"},
        {u"script.py"_qs, {}, "print(1)\n"},
    };
    for (const auto& c : runnable)
        EXPECT_TRUE(TTovraObjectOpener::IsRunnable(c)) << c.label.toStdString();
    EXPECT_FALSE(TTovraObjectOpener::IsRunnable({u"notes.txt"_qs, {}, "text"}));
    EXPECT_FALSE(TTovraObjectOpener::IsRunnable({u"report.pdf"_qs, {}, "%PDF-1.4\n"}));

    w.edit->SetText(u"x"_qs);
    w.edit->Engine()->InsertObject(0, objects::makePackage(runnable[0], true));
    w.edit->SetSelRange(0, 1);
    int opens = 0;
    ScopedShellOpenHook hook([&](const QString&) {
        ++opens;
        return true;
    });
    int asked = 0;
    // The previous hook is kept so that it can be put back at the end; the first answer is No, so
    // the person is asked once and nothing opens.
    const TMessageDlgHook previous =
        SetMessageDlgHook([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
            ++asked;
            return int(mrNo);
        });
    w.edit->VerbClick(objects::kVerbOpen);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(opens, 0) << "refused";
    // With Yes as the answer, the same verb goes on to the shell-open hook.
    SetMessageDlgHook([&](const QString&, TMsgDlgType, TMsgDlgButtons) { return int(mrYes); });
    w.edit->VerbClick(objects::kVerbOpen);
    EXPECT_EQ(opens, 1) << "opened once the person agreed";
    SetMessageDlgHook(previous);
}

// The desktop's own way: xdg-open finds a stand-in application registered for plain text in a
// private data folder; the stand-in changes the file and saves it.
TEST_F(ObjectOpenerTest, TheDesktopsApplicationChangesTheFile) {
    // Without xdg-open on the path there is nothing to drive, so the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable(u"xdg-open"_qs).isEmpty())
        GTEST_SKIP() << "no xdg-open";
    QTemporaryDir home;
    const QString apps = home.filePath(u"data/applications"_qs);
    QDir().mkpath(apps);
    QDir().mkpath(home.filePath(u"config"_qs));
    const QString script = home.filePath(u"stand-in.sh"_qs);
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // The script overwrites the file passed as $1 with a fixed text; the desktop entry runs it
    // with %f for text/plain.
    s.write("#!/bin/sh\nprintf 'changed by the stand-in' > \"$1\"\n");
    s.close();
    QFile::setPermissions(script,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile d(apps + u"/quillex-stand-in.desktop"_qs);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(("[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + script.toUtf8() +
             " %f\nMimeType=text/plain;\n"));
    d.close();
    QFile m(home.filePath(u"config/mimeapps.list"_qs));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("[Default Applications]\ntext/plain=quillex-stand-in.desktop\n");
    m.close();
    // These variables point the XDG lookups at the temporary folder, so its mimeapps.list and
    // desktop entry are the ones found; they stay set after the test.
    qputenv("XDG_DATA_HOME", home.filePath(u"data"_qs).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_qs).toUtf8());
    // The private folder first; the system folders keep the shared MIME database in reach.
    qputenv("XDG_DATA_DIRS", home.filePath(u"data"_qs).toUtf8() + ":/usr/local/share:/usr/share");
    // A generic desktop name, with DE and BROWSER unset, keeps xdg-open on its generic path, which
    // reads mimeapps.list.
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    qunsetenv("DE");
    qunsetenv("BROWSER");

    // Without the stand-in as the default, xdg-open would try a web browser: not here.
    QProcess query;
    // The test confirms, with a 10-second limit, that the private default is the one seen before
    // relying on it; otherwise it skips.
    query.start(u"xdg-mime"_qs, {u"query"_qs, u"default"_qs, u"text/plain"_qs});
    query.waitForFinished(10000);
    if (query.readAllStandardOutput().trimmed() != "quillex-stand-in.desktop")
        GTEST_SKIP() << "xdg-mime does not see the stand-in";

    // This hook sends the target to a detached xdg-open, with its output discarded, and reports
    // only whether the process started.
    ScopedShellOpenHook viaXdgOpen([](const QString& target) {
        // xdg-open asks the desktop's default applications only where it sees a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (env.value(u"DISPLAY"_qs).isEmpty())
            env.insert(u"DISPLAY"_qs, u":0"_qs);
        QProcess process;
        process.setProgram(u"xdg-open"_qs);
        process.setArguments({target});
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    });
    w.edit->VerbClick(objects::kVerbOpen);
    // The watcher tells of the save; nothing here reads the file early.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fileOf(w.edit, 1) == "changed by the stand-in"; }, 15000));
    EXPECT_TRUE(w.edit->Modified());
    w.edit->Undo();
    EXPECT_EQ(fileOf(w.edit, 1), "first") << "Ctrl+Z restores the old";
}

namespace {

// A private desktop: XDG folders of the test's own with application entries whose programs are
// small scripts.
class PrivateDesktop {
public:
    // Only XDG_DATA_HOME and XDG_CONFIG_HOME are redirected, so the system's application folders
    // and MIME data remain visible; QTemporaryDir removes the folder when the object is destroyed.
    PrivateDesktop() {
        QDir().mkpath(home.filePath(u"data/applications"_qs));
        QDir().mkpath(home.filePath(u"config"_qs));
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_qs).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_qs).toUtf8());
    }
    // An application entry for the types whose program runs the shell script body with the
    // file as $1.
    void application(const QString& id, const QString& name, const QByteArray& mimeTypes,
                     const QByteArray& categories, const QByteArray& body) {
        // The script goes in the temporary folder root, named after the id, with permissions for
        // its owner only; a failed ASSERT here returns from this function alone.
        const QString script = home.filePath(id + u".sh"_qs);
        QFile s(script);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\n" + body + "\n");
        s.close();
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QFile d(home.filePath(u"data/applications/"_qs + id + u".desktop"_qs));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        // Exec quotes the script path, so a temporary path that contains blanks still runs.
        d.write("[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=\"" +
                script.toUtf8() + "\" %f\nMimeType=" + mimeTypes + "\nCategories=" + categories +
                "\n");
    }
    QTemporaryDir home;
};

// Encodes a solid red image of the given size as PNG; tests compare these bytes with a second call
// at the same size.
QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(ObjectOpenerTest, OpenWithTheChosenApplicationReadsItsSaveBack) {
    PrivateDesktop desktop;
    desktop.application(u"quillex-test-changer"_qs, u"Quillex Test Changer"_qs, "text/plain;", "",
                        "printf 'changed by the chosen one' > \"$1\"");
    desktop.application(u"quillex-test-broken"_qs, u"Quillex Test Broken"_qs, "text/plain;", "",
                        "exit 1");
    // With its script deleted, the broken entry still appears in the list but its program cannot
    // run.
    QFile::remove(desktop.home.filePath(u"quillex-test-broken.sh"_qs)); // its program is gone

    // Cancelled: nothing starts, nothing changes.
    QStringList offered;
    // The dialog's names are recorded and the dialog is then cancelled, so nothing starts and the
    // package keeps "first".
    whenModal<TOpenWithDlg>([&](TOpenWithDlg& d) {
        auto* list = d.findChild<QListWidget*>(u"lbApplications"_qs);
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        d.reject();
    });
    w.edit->VerbClick(objects::kVerbOpenWith);
    EXPECT_TRUE(offered.contains(u"Quillex Test Changer"_qs))
        << offered.join(u", "_qs).toStdString();
    EXPECT_EQ(fileOf(w.edit, 1), "first");

    // Registers a one-time handler for the next Open With dialog that picks the exact name and
    // accepts; an ASSERT inside it returns from the handler only.
    auto choose = [](const QString& name) {
        whenModal<TOpenWithDlg>([name](TOpenWithDlg& d) {
            auto* list = d.findChild<QListWidget*>(u"lbApplications"_qs);
            const auto items = list->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            list->setCurrentItem(items.first());
            d.accept();
        });
    };
    // An application whose program is missing: a clear error, the data stays.
    choose(u"Quillex Test Broken"_qs);
    // Run directly, the failure comes out as an EOleError naming the application, with the data
    // and the modified flag unchanged.
    try {
        w.edit->VerbClick(objects::kVerbOpenWith);
        ADD_FAILURE() << "no error";
    } catch (const EOleError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"Quillex Test Broken"_qs)) << e.what();
    }
    EXPECT_EQ(fileOf(w.edit, 1), "first");
    EXPECT_FALSE(w.edit->Modified());
    // The same from the context menu: the error is shown, nothing unwinds through the menu.
    QStringList shown;
    // Run from the context menu, the same failure goes to the message dialog hook instead of being
    // thrown.
    const TMessageDlgHook previous =
        SetMessageDlgHook([&](const QString& text, TMsgDlgType, TMsgDlgButtons) {
            shown << text;
            return int(mrOk);
        });
    ASSERT_NE(w.edit->GetPopupMenu(), nullptr);
    QAction* openWith = nullptr;
    // The action is found by its visible text, which includes the & accelerator.
    for (QAction* a : w.edit->PopupVerbMenu()->actions())
        if (a->text() == u"Open &With..."_qs)
            openWith = a;
    ASSERT_NE(openWith, nullptr);
    choose(u"Quillex Test Broken"_qs);
    openWith->trigger();
    SetMessageDlgHook(previous);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(u"Quillex Test Broken"_qs)) << shown.first().toStdString();
    EXPECT_EQ(fileOf(w.edit, 1), "first");

    choose(u"Quillex Test Changer"_qs);
    w.edit->VerbClick(objects::kVerbOpenWith);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return fileOf(w.edit, 1) == "changed by the chosen one"; }, 15000));
    EXPECT_TRUE(w.edit->Modified());
    w.edit->Undo();
    EXPECT_EQ(fileOf(w.edit, 1), "first") << "one step to undo";
}

TEST_F(ObjectOpenerTest, EditOpensAPictureInThePictureEditor) {
    PrivateDesktop desktop;
    const QString drawn = desktop.home.filePath(u"drawn.png"_qs);
    QFile out(drawn);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(png(30, 20));
    out.close();
    // A viewer that changes nothing and an editor that draws a new picture over the file.
    desktop.application(u"quillex-test-viewer"_qs, u"Quillex Test Viewer"_qs, "image/png;",
                        "Graphics;Viewer;", "exit 0");
    desktop.application(u"quillex-test-painter"_qs, u"Quillex Test Painter"_qs, "image/png;",
                        "Graphics;RasterGraphics;", "cp '" + drawn.toUtf8() + "' \"$1\"");

    // The viewer is the default, the painter comes next (before anything the system has).
    QFile list(desktop.home.filePath(u"config/mimeapps.list"_qs));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\nimage/png=quillex-test-viewer.desktop\n"
               "[Added Associations]\nimage/png=quillex-test-painter.desktop\n");
    list.close();

    w.edit->SetText(u"x"_qs);
    w.edit->Engine()->InsertObject(0,
                                   objects::makePackage({u"red.png"_qs, {}, png(10, 10)}, false));
    w.edit->SetSelRange(0, 1);
    // A picture package offers three verbs, with Edit in third place; Edit goes to the painter,
    // not to the default viewer.
    const auto verbs = objects::EnumVerbs(objectAt(w.edit, 0).get());
    ASSERT_EQ(verbs.size(), 3u);
    EXPECT_EQ(verbs[2].lVerb, objects::kVerbEdit);
    w.edit->VerbClick(objects::kVerbEdit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileOf(w.edit, 0) == png(30, 20); }, 15000));
    const auto edited = objectAt(w.edit, 0);
    ASSERT_NE(edited, nullptr);
    // Once the new bytes are a picture, the object shows them instead of an icon, and its result
    // is 30 wide.
    EXPECT_FALSE(objects::packageShowsIcon(*edited)) << "still shown as the picture it now is";
    ASSERT_NE(edited->result, nullptr);
    EXPECT_EQ(edited->result->width, 30);

    // A picture of the document itself: edited the same way, one undo step.
    auto pictureAt = [&](int32_t cp) {
        objects::REOBJECT record;
        record.cp = cp;
        w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, record, REO_GETOBJ_POLEOBJ);
        return std::dynamic_pointer_cast<model::PictureObject>(record.poleobj);
    };
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::blue);
    // The bitmap goes in at position 1, after the package at 0 and before "x".
    w.edit->SetSelRange(1, 0);
    w.edit->InsertBitmap(&small);
    ASSERT_NE(pictureAt(1), nullptr);
    const QByteArray before = pictureAt(1)->data;
    w.edit->SetSelRange(1, 1);
    w.edit->VerbClick(objects::kVerbEdit);
    // A document picture saved back takes on the new PNG bytes, width and format, and one undo
    // restores its old data.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pictureAt(1)->data == png(30, 20); }, 15000));
    EXPECT_EQ(pictureAt(1)->width, 30);
    EXPECT_EQ(pictureAt(1)->format, model::PictureFormat::Png);
    w.edit->Undo();
    EXPECT_EQ(pictureAt(1)->data, before);
}

TEST_F(ObjectOpenerTest, EditOpensAMetafileInADrawingProgramAndKeepsItAMetafile) {
    const QString seeds = QStringLiteral(QUILLEX_SOURCE_DIR "/fuzz/corpus/metafile/");
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray plain = read(seeds + u"plain.wmf"_qs); // as documents hold them
    ASSERT_FALSE(plain.isEmpty());
    PrivateDesktop desktop;
    // Another drawing, as programs save it: with a placeable header (10 cm by 5 cm).
    const QByteArray drawn = layout::wmfFileOf(read(seeds + u"text.wmf"_qs), 10000, 5000);
    ASSERT_TRUE(drawn.startsWith(QByteArray::fromHex("d7cdc69a")));
    const QString drawnFile = desktop.home.filePath(u"drawn.wmf"_qs);
    QFile out(drawnFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(drawn);
    out.close();
    const QString seen = desktop.home.filePath(u"seen.wmf"_qs);
    // A drawing program that keeps what it was given and saves its own drawing over it.
    desktop.application(u"quillex-test-draw"_qs, u"Quillex Test Draw"_qs, "image/wmf;image/emf;",
                        "Graphics;VectorGraphics;",
                        "cp \"$1\" '" + seen.toUtf8() + "'; cp '" + drawnFile.toUtf8() +
                            "' \"$1\"");
    QFile list(desktop.home.filePath(u"config/mimeapps.list"_qs));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\nimage/wmf=quillex-test-draw.desktop\n");
    list.close();

    auto metafile = std::make_shared<model::PictureObject>();
    metafile->format = model::PictureFormat::Wmf;
    metafile->data = plain;
    metafile->width = 5000; // 5 cm by 2.5 cm
    metafile->height = 2500;
    metafile->goalWidth = 2835;
    metafile->goalHeight = 1417;
    w.edit->SetText(u"x"_qs);
    w.edit->Engine()->InsertObject(0, metafile);
    auto pictureAt = [&] {
        objects::REOBJECT record;
        record.cp = 0;
        w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, record, REO_GETOBJ_POLEOBJ);
        return std::dynamic_pointer_cast<model::PictureObject>(record.poleobj);
    };
    // A metafile picture offers only the Edit verb.
    const auto verbs = objects::EnumVerbs(pictureAt().get());
    ASSERT_EQ(verbs.size(), 1u);
    EXPECT_EQ(verbs[0].lVerb, objects::kVerbEdit);
    w.edit->SetSelRange(0, 1);
    w.edit->VerbClick(objects::kVerbEdit);
    // The file's first 22 bytes are dropped as the placeable header, so the stored data is the
    // drawing's metafile body.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pictureAt()->data == drawn.mid(22); }, 15000))
        << "the saved drawing, without its file's placeable header";
    EXPECT_EQ(pictureAt()->format, model::PictureFormat::Wmf) << "still a metafile";
    EXPECT_EQ(pictureAt()->width, 10000) << "the size its header gives";
    EXPECT_EQ(pictureAt()->height, 5000);
    // The goal size stays 2835, so the picture keeps its shown size even though its extents
    // doubled.
    EXPECT_EQ(pictureAt()->goalWidth, 2835) << "shown at the size it had";
    // The program got the whole picture as a .wmf file, header first.
    const QByteArray given = read(seen);
    // The program received a header followed by the original bytes, unchanged.
    ASSERT_GE(given.size(), 22);
    EXPECT_EQ(given.left(4), QByteArray::fromHex("d7cdc69a"));
    EXPECT_EQ(given.mid(22), plain) << "the original, unchanged";
    w.edit->Undo();
    EXPECT_EQ(pictureAt()->data, plain) << "one undo step brings the original back";
}

TEST_F(ObjectOpenerTest, CreateNewEmbedsAnEmptyDocumentAndOpensIt) {
    PrivateDesktop desktop;
    // Registering an application for text/csv is what makes Create New available and lists the CSV
    // type.
    desktop.application(u"quillex-test-sheets"_qs, u"Quillex Test Sheets"_qs, "text/csv;", "",
                        "exit 0");
    // The list shows the MIME type's comment with its first letter made uppercase, so the test
    // builds the same text to find it.
    QString csv = QMimeDatabase().mimeTypeForName(u"text/csv"_qs).comment();
    csv[0] = csv[0].toUpper();
    QString opened;
    ScopedShellOpenHook hook([&](const QString& target) {
        opened = QUrl(target).toLocalFile();
        return true;
    });
    w.edit->SetSelRange(0, 0);
    const bool inserted = w.withDialog<TInsertObjectDlg>(
        [&] { return w.edit->InsertObjectDialog(); },
        [&](TInsertObjectDlg& d) {
            auto* createNew = d.findChild<QRadioButton*>(u"rbCreateNew"_qs);
            ASSERT_TRUE(createNew->isEnabled()) << "the desktop opens some kind";
            createNew->setChecked(true);
            auto* types = d.findChild<QListWidget*>(u"lbObjectType"_qs);
            EXPECT_TRUE(types->isVisible());
            const auto items = types->findItems(csv, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << "the kind the stand-in opens";
            types->setCurrentItem(items.first());
            EXPECT_TRUE(d.findChild<QPushButton*>(u"btnOk"_qs)->isEnabled());
            d.accept();
        });
    ASSERT_TRUE(inserted);
    // The new object goes in at position 0, before "a", so there are now two object characters.
    EXPECT_EQ(w.edit->Text(), u"\uFFFCa\uFFFCb"_qs);
    const auto object = objectAt(w.edit, 0);
    ASSERT_NE(object, nullptr);
    const auto contents = objects::packageContents(*object);
    ASSERT_TRUE(contents.has_value());
    // The new package is named "New " plus the type's comment plus ".csv", holds no bytes, and is
    // opened at once.
    EXPECT_EQ(contents->label, u"New "_qs + csv + u".csv"_qs);
    EXPECT_TRUE(contents->data.isEmpty());
    EXPECT_TRUE(opened.endsWith(u"/New "_qs + csv + u".csv"_qs)) << "opened at once";

    // What the application saves comes back into the new object.
    QFile f(opened);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,b\n1,2\n");
    f.close();
    TTovraObjectOpener::Of(w.edit)->CheckFiles();
    EXPECT_EQ(fileOf(w.edit, 0), "a,b\n1,2\n");
}

TEST_F(ObjectOpenerTest, OpenOnALinkOpensTheFileWhereItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"plan.txt"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the plan");
    f.close();
    w.edit->SetSelRange(1, 0);
    // A linked object refers to the file where it lies, so Open passes that path itself rather
    // than a temporary copy.
    ASSERT_TRUE(w.edit->InsertObjectLink(path, true));
    QString opened;
    ScopedShellOpenHook hook([&](const QString& target) {
        opened = QUrl(target).toLocalFile();
        return true;
    });
    w.edit->SetSelRange(1, 1);
    w.edit->VerbClick(objects::kVerbOpen);
    EXPECT_EQ(opened, path) << "no copy: the file itself";
    QFile::remove(path);
    // Once the linked file is gone, Open throws EOleError instead of opening nothing.
    EXPECT_THROW(w.edit->VerbClick(objects::kVerbOpen), EOleError) << "gone: said so";
}
