/*
 * Checks the file actions Load, New, Save and Save As against real files in a temporary directory.
 * The fixture's hook replaces every file dialog. It records the dialog's kind and the proposed
 * file name, then answers with choose, or cancels when choose is empty, and can tick the read-only
 * box. Error texts are read from the messages that the ActionTest hook records.
 */
#include "ActionTestSupport.h"

#include "actions/TTovraRichEditFileActions.h"
#include "editor/TRichEditStrings.h"
#include "framework/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

class FileActionTest : public ActionTest {
protected:
    QTemporaryDir dir;
    // The dialogs the actions showed, and what the next one answers.
    QList<TFileDialogKind> dialogs;
    QStringList proposed;
    QString choose; // empty: cancel
    bool tickReadOnly = false;
    // Returning false acts as Cancel. Otherwise the chosen name is written back into the dialog,
    // as a user's choice would be.
    ScopedFileDialogHook fileHook{[this](TOpenDialog& d) {
        dialogs << d.Kind();
        proposed << d.FileName;
        if (choose.isEmpty())
            return false;
        d.FileName = choose;
        if (tickReadOnly)
            d.Options += ofReadOnly;
        return true;
    }};
};

} // namespace

TEST_F(FileActionTest, OpenLoadsAndSetsTitleAndReadOnly) {
    auto* load = add<TTovraRichEditLoad>();
    int after = 0;
    load->SetOnAfterExecute([&](QObject*) { ++after; });
    const QString path = dir.filePath(u"letter.rtf"_qs);
    writeAll(path, "{\\rtf1\\ansi Dear {\\b reader}.}");
    setText(u"old"_qs);
    // Modified is set so the test can show that loading clears it.
    edit->SetModified(true);

    // Cancelled: nothing changes, no after event.
    click(load);
    EXPECT_EQ(edit->Text(), u"old"_qs);
    EXPECT_EQ(after, 0);

    choose = path;
    tickReadOnly = true;
    click(load);
    EXPECT_EQ(edit->Text(), u"Dear reader."_qs);
    EXPECT_EQ(edit->Title(), path);
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(after, 1);

    tickReadOnly = false;
    // The same file again with the box unticked, so the read-only state comes from each dialog and
    // is not kept.
    click(load);
    EXPECT_FALSE(edit->ReadOnly()) << "opened again without the box ticked";

    // OnAllowExecute answering False stops it before any dialog.
    dialogs.clear();
    load->SetOnAllowExecute([](QObject*, bool& allow) { allow = false; });
    click(load);
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(FileActionTest, AFileThatCannotBeOpenedLeavesTheDocumentAndSaysWhy) {
    auto* load = add<TTovraRichEditLoad>();
    setText(u"keep me"_qs);
    // The temporary directory is empty, so this name cannot be opened.
    choose = dir.filePath(u"gone.rtf"_qs);
    click(load);
    EXPECT_EQ(edit->Text(), u"keep me"_qs);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"Cannot open file"_qs)) << messages[0].toStdString();
}

TEST_F(FileActionTest, NewEmptiesEvenAReadOnlyEditorAndForgetsTheName) {
    auto* newAction = add<TTovraRichEditNew>();
    setText(u"text"_qs);
    edit->SetTitle(u"/tmp/x.rtf"_qs);
    edit->SetReadOnly(true);
    EXPECT_TRUE(enabled(newAction));
    click(newAction);
    EXPECT_EQ(edit->Text(), QString());
    EXPECT_EQ(edit->Title(), QString());
    EXPECT_TRUE(edit->ReadOnly());
    EXPECT_FALSE(edit->Modified());
}

TEST_F(FileActionTest, SaveWritesToTheTitleInTheEditorsFormat) {
    auto* save = add<TTovraRichEditSave>();
    int after = 0, changes = 0;
    save->SetOnAfterExecute([&](QObject*) { ++after; });
    edit->SetOnChange([&](QObject*) { ++changes; });
    const QString path = dir.filePath(u"notes.txt"_qs);
    setText(u"{\\rtf1\\ansi {\\b bold} words}"_qs);
    edit->SetModified(true);
    edit->SetTitle(path);
    // The counter is reset after setup, so only changes made by the save are counted.
    changes = 0;

    click(save);
    EXPECT_TRUE(save->Saved());
    EXPECT_TRUE(readAll(path).startsWith("{\\rtf1")) << "RTF, whatever the extension";
    EXPECT_FALSE(edit->Modified());
    EXPECT_TRUE(dialogs.isEmpty());
    // Saving to a known title shows no dialog, and in this case OnAfterExecute does not fire.
    EXPECT_EQ(after, 0);
    EXPECT_GE(changes, 1) << "listeners see the cleared modified flag";
}

TEST_F(FileActionTest, SaveOfAnUnnamedDocumentAsksForANameOrTheHandler) {
    auto* save = add<TTovraRichEditSave>();
    setText(u"text"_qs);
    click(save);
    EXPECT_FALSE(save->Saved()) << "cancelled";
    EXPECT_EQ(dialogs, QList<TFileDialogKind>{TFileDialogKind::Save});

    // A name with no extension; the save adds ".rtf".
    choose = dir.filePath(u"named"_qs);
    click(save);
    EXPECT_TRUE(save->Saved());
    EXPECT_EQ(edit->Title(), dir.filePath(u"named.rtf"_qs)) << "the default extension";
    EXPECT_TRUE(QFile::exists(dir.filePath(u"named.rtf"_qs)));

    // The title is cleared again so the save has no name and must go to OnUnknownFilename. The
    // handler sees the editor as target and reports it as not saved.
    edit->SetTitle(QString());
    bool handled = false;
    save->SetOnUnknownFilename([&](QObject*, QObject* target, bool& saved) {
        EXPECT_EQ(target, edit);
        handled = true;
        saved = false;
    });
    click(save);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(save->Saved());
}

TEST_F(FileActionTest, SaveAsProposesDocumentRtfAndAFailedWriteChangesNothing) {
    auto* saveAs = add<TTovraRichEditSaveAs>();
    int after = 0;
    saveAs->SetOnAfterExecute([&](QObject*) { ++after; });
    setText(u"content"_qs);
    edit->SetModified(true);

    choose = dir.filePath(u"first.rtf"_qs);
    click(saveAs);
    // An unnamed document is offered "document.rtf".
    EXPECT_EQ(proposed.last(), u"document.rtf"_qs);
    EXPECT_TRUE(saveAs->Saved());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(edit->Title(), choose);

    // A folder that does not exist: the error is shown, the name and the flag stay.
    edit->SetModified(true);
    // The chosen path is inside folders that do not exist, so the file cannot be created.
    choose = dir.filePath(u"no/such/folder/second.rtf"_qs);
    click(saveAs);
    EXPECT_EQ(proposed.last(), dir.filePath(u"first.rtf"_qs)) << "the current name is offered";
    EXPECT_FALSE(saveAs->Saved());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(edit->Title(), dir.filePath(u"first.rtf"_qs));
    EXPECT_TRUE(edit->Modified());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(u"Cannot create file"_qs)) << messages[0].toStdString();
}
