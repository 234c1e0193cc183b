/*
 * Checks desktop-entry lookup, Exec command-line building, entry reading and the empty documents
 * offered for Create New, all against a private XDG tree. Before each test the fixture writes
 * application entries and a mimeapps.list into a temporary directory. It then points
 * XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CONFIG_DIRS at that directory, so defaults and removed
 * associations come only from the written file. Applications installed on the machine can still be
 * found through the system data directories, so results pass through ours before exact lists are
 * compared.
 */
#include "framework/DesktopApplications.h"
#include "framework/NewDocumentKinds.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates missing parent directories first. ASSERT_TRUE inside this void helper returns only from
// the helper, so a failed open is reported but the calling test goes on.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The ids of this test's own entries, in the order given.
QStringList ours(const std::vector<TDesktopApplication>& applications) {
    // Keeping only the quillex-test- prefix makes the expected lists independent of installed
    // applications, while keeping their relative order.
    QStringList ids;
    for (const TDesktopApplication& a : applications)
        if (a.Id.startsWith(u"quillex-test-"_qs))
            ids << a.Id;
    return ids;
}

class DesktopApplicationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        const QString apps = home.filePath(u"data/applications/"_qs);
        // Every entry shares a header with Exec=sh %f, so each can be launched wherever sh is on
        // the PATH; the body adds what each case varies.
        auto entry = [&](const char* id, const QByteArray& body) {
            write(apps + QString::fromLatin1(id),
                  "[Desktop Entry]\nType=Application\nExec=sh %f\n" + body);
        };
        entry("quillex-test-alpha.desktop", "Name=Alpha\nMimeType=text/plain;\n");
        // Beta handles text/plain and image/png and carries drawing categories. It is the expected
        // text/plain leader and the expected image editor.
        entry("quillex-test-beta.desktop", "Name=Beta\nName[de]=Beta (deutsch)\n"
                                           "MimeType=text/plain;image/png;\n"
                                           "Categories=Graphics;2DGraphics;RasterGraphics;\n");
        // Viewer is the image/png default, but its categories include Viewer, and the test expects
        // ImageEditorFor to pass it over.
        entry("quillex-test-viewer.desktop",
              "Name=Viewer\nMimeType=image/png;\nCategories=Graphics;RasterGraphics;Viewer;\n");
        // Hidden, Missing (its TryExec names no program) and Removed all list text/plain, yet each
        // is expected to be left out.
        entry("quillex-test-hidden.desktop", "Name=Hidden\nHidden=true\nMimeType=text/plain;\n");
        entry("quillex-test-missing.desktop",
              "Name=Missing\nTryExec=quillex-no-such-program\nMimeType=text/plain;\n");
        entry("quillex-test-csource.desktop", "Name=C Only\nMimeType=text/x-csrc;\n");
        entry("quillex-test-removed.desktop", "Name=Removed\nMimeType=text/plain;\n");
        // The type is Link, not Application, so it must be skipped even though it lists
        // text/plain.
        write(apps + u"quillex-test-link.desktop"_qs,
              "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.org\n"
              "MimeType=text/plain;\n");
        // The text/plain default names a nonexistent entry first, so the first installed default,
        // Beta, must lead; Removed is listed under Removed Associations.
        write(home.filePath(u"config/mimeapps.list"_qs),
              "[Default Applications]\n"
              "text/plain=quillex-test-gone.desktop;quillex-test-beta.desktop;\n"
              "image/png=quillex-test-viewer.desktop\n"
              "[Removed Associations]\n"
              "text/plain=quillex-test-removed.desktop;\n");
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_qs).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_qs).toUtf8());
        // This directory does not exist, so no system-wide mimeapps.list can add defaults or
        // removals.
        qputenv("XDG_CONFIG_DIRS", home.filePath(u"no-config"_qs).toUtf8());
    }
    QTemporaryDir home;
};

} // namespace

TEST_F(DesktopApplicationsTest, FindsTheApplicationsOfAKindDefaultFirst) {
    EXPECT_EQ(ours(DesktopApplications::ForMimeType(u"text/plain"_qs)),
              (QStringList{u"quillex-test-beta.desktop"_qs, u"quillex-test-alpha.desktop"_qs}))
        << "the first installed default, then by name; hidden, removed, uninstalled and "
           "non-application entries left out";
    // The expected list relies on the shared MIME database treating text/x-csrc as a subclass of
    // text/plain.
    EXPECT_EQ(ours(DesktopApplications::ForMimeType(u"text/x-csrc"_qs)),
              (QStringList{u"quillex-test-csource.desktop"_qs, u"quillex-test-beta.desktop"_qs,
                           u"quillex-test-alpha.desktop"_qs}))
        << "the kind's own applications, then those of plain text it is a case of";
    const auto png = DesktopApplications::ForMimeType(u"image/png"_qs);
    // Only the first entry is checked, because Beta also lists image/png and may follow the
    // default.
    EXPECT_EQ(ours(png).value(0), u"quillex-test-viewer.desktop"_qs);
    const auto editor = DesktopApplications::ImageEditorFor(u"image/png"_qs);
    ASSERT_TRUE(editor.has_value());
    EXPECT_EQ(editor->Id, u"quillex-test-beta.desktop"_qs) << "a drawing program, not the viewer";
    EXPECT_EQ(editor->Name, u"Beta"_qs);
    EXPECT_TRUE(ours(DesktopApplications::ForMimeType(u"application/x-quillex-none"_qs)).isEmpty());
}

TEST_F(DesktopApplicationsTest, SplitsCommandLinesAndFillsTheirFieldCodes) {
    // CommandLine resolves the program through the PATH, so the first argument is compared with
    // this absolute path.
    const QString sh = QStandardPaths::findExecutable(u"sh"_qs);
    ASSERT_FALSE(sh.isEmpty());
    // The space checks two things: %f must yield a single argument, and %U must percent-encode the
    // path into a file URL.
    const QString file = u"/tmp/a b/notes.txt"_qs;
    const QString url = u"file:///tmp/a%20b/notes.txt"_qs;
    struct Case {
        QString exec;
        QStringList args; // after the program; empty: an error
    };
    // In the escaping case, \" and \$ inside double quotes give " and $, %i becomes --icon plus
    // Icon, %c becomes Name and %% becomes %. With no file code, the file is still appended. %d,
    // %D, %n and %m vanish. Tabs and runs of spaces separate words, and %k gives FilePath.
    const Case cases[] = {
        {u"sh %f"_qs, {file}},
        {u"sh --new-window %U"_qs, {u"--new-window"_qs, url}},
        {u"sh \"say \\\"hi\\\" \\$x\" %i %c %%"_qs,
         {u"say \"hi\" $x"_qs, u"--icon"_qs, u"ic"_qs, u"App"_qs, u"%"_qs, file}},
        {u"sh --open=%f \"\" -x"_qs, {u"--open="_qs + file, QString(), u"-x"_qs}},
        {u"sh %d %D %n %m"_qs, {file}},
        {u"  sh\t%k  "_qs, {u"/apps/app.desktop"_qs}},
        {u"sh \"unclosed %f"_qs, {}},
        {u"quillex-no-such-program %f"_qs, {}},
        {u""_qs, {}},
    };
    for (const Case& c : cases) {
        TDesktopApplication app;
        app.Name = u"App"_qs;
        app.Icon = u"ic"_qs;
        app.FilePath = u"/apps/app.desktop"_qs;
        app.Exec = c.exec;
        QString error;
        const QStringList args = DesktopApplications::CommandLine(app, file, &error);
        if (c.args.isEmpty()) {
            EXPECT_TRUE(args.isEmpty()) << c.exec.toStdString();
            EXPECT_FALSE(error.isEmpty()) << c.exec.toStdString();
            continue;
        }
        ASSERT_FALSE(args.isEmpty()) << c.exec.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(args.first(), sh);
        QStringList expected = c.args;
        if (c.exec.contains(u"%k"_qs))
            expected.append(file); // %k is no file: the file is appended
        EXPECT_EQ(args.mid(1), expected) << c.exec.toStdString();
    }
}

TEST_F(DesktopApplicationsTest, ReadsEscapesAndTheLanguageOfTheName) {
    const QString path = home.filePath(u"entry.desktop"_qs);
    write(path, "[Desktop Entry]\nType=Application\nName=Plain\nName[de]=Deutsch\n"
                "Exec=sh -c \"printf \\\\\"%%s\\\\\" x\"\\stail %f\nTerminal=false\n"
                "[Desktop Action other]\nExec=other\n");
    const auto entry = DesktopApplications::ReadEntry(path, u"entry.desktop"_qs);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->Exec, u"sh -c \"printf \\\"%%s\\\" x\" tail %f"_qs)
        << "\\\\ and \\s undone at the value level, the command line's own quoting kept";
    EXPECT_EQ(entry->Name,
              QLocale::system().name().startsWith(u"de"_qs) ? u"Deutsch"_qs : u"Plain"_qs);
    const QStringList args = DesktopApplications::CommandLine(*entry, u"/f"_qs);
    EXPECT_EQ(args.mid(1), (QStringList{u"-c"_qs, u"printf \"%s\" x"_qs, u"tail"_qs, u"/f"_qs}));
}

TEST_F(DesktopApplicationsTest, EmptyDocumentsAreOfTheirKind) {
    const QMimeDatabase db;
    // A text kind must give an empty but non-null array; only an unknown type gets a null one.
    for (const TNewDocumentKind& kind : NewDocumentKinds::All()) {
        const QByteArray bytes = NewDocumentKinds::EmptyDocument(kind.MimeType);
        EXPECT_FALSE(bytes.isNull()) << kind.MimeType.toStdString();
        EXPECT_FALSE(kind.Name.isEmpty());
        if (kind.MimeType.startsWith(u"text/"_qs)) {
            EXPECT_TRUE(bytes.isEmpty()) << kind.MimeType.toStdString();
            continue;
        }
        // The shared MIME database knows the kind from the bytes alone (for OpenDocument: the
        // uncompressed mimetype entry first in the package).
        EXPECT_EQ(db.mimeTypeForData(bytes).name(), kind.MimeType);
        if (kind.Suffix.startsWith(u"od"_qs)) {
            EXPECT_TRUE(bytes.startsWith("PK\x03\x04"));
            EXPECT_TRUE(bytes.contains("content.xml") && bytes.contains("META-INF/manifest.xml"));
            // The package starts with a ZIP local header. Its end-of-central-directory record is
            // 22 bytes when it carries no comment, so it must fill the last 22 bytes.
            const qsizetype end = bytes.lastIndexOf("PK\x05\x06");
            ASSERT_GE(end, 0);
            EXPECT_EQ(bytes.size() - end, 22) << "the package ends with its directory's end";
        }
    }
    EXPECT_TRUE(NewDocumentKinds::EmptyDocument(u"application/x-quillex-none"_qs).isNull());

    // Offered for Create New: only kinds the desktop opens.
    write(home.filePath(u"data/applications/quillex-test-sheets.desktop"_qs),
          "[Desktop Entry]\nType=Application\nName=Sheets\nExec=sh %f\nMimeType=text/csv;\n");
    // The Sheets entry is written after SetUp, and mimeapps.list names no text/csv default. The
    // test still expects text/csv to be creatable and DefaultFor to answer for it.
    QStringList creatable;
    for (const TNewDocumentKind& kind : NewDocumentKinds::Creatable())
        creatable << kind.MimeType;
    EXPECT_TRUE(creatable.contains(u"text/csv"_qs));
    for (const QString& type : creatable)
        EXPECT_TRUE(DesktopApplications::DefaultFor(type).has_value()) << type.toStdString();
}
