#pragma once

#include "engine/model/EmbeddedObject.h"
#include "engine/objects/OlePackage.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <memory>

class TTovraCustomRichEdit;

// Opens an editor's embedded files with the desktop's application for their kind. Each file is
// written to a private temporary folder (never beside the document); when the application saves
// it, the object in the document takes the saved bytes as one undoable change and the document
// becomes modified. An executable, a script or a desktop entry is only opened when the person
// says yes to a question that defaults to no. Whatever the application does (fails to start,
// crashes, never saves), the object's data in the document stays as it was.
class TTovraObjectOpener : public QObject {
    Q_OBJECT
public:
    explicit TTovraObjectOpener(TTovraCustomRichEdit* editor);
    ~TTovraObjectOpener() override;

    // The opener of an editor, made on first use; it lives as long as the editor.
    static TTovraObjectOpener* Of(TTovraCustomRichEdit* editor);
    // Runs a verb on the editor's selected object (Open with the desktop's application, Open
    // With one the person chooses, Edit a picture in the desktop's picture editor); false when
    // it is no embedded file or the desktop did not take it, EOleError when the application or
    // the temporary copy failed with a message to show.
    bool DoVerb(int32_t verb);
    // Reads every opened file again now (the watcher tells of changes; tests may not wait).
    void CheckFiles();
    // Whether a file of this kind could start a program.
    static bool IsRunnable(const richedit::objects::PackageContents& contents);

private:
    struct Opened {
        std::weak_ptr<richedit::model::EmbeddedObject> object; // as it now stands in the document
        richedit::objects::PackageContents contents;           // as last written or read
    };
    // A change notice starts a short wait: an application may write its file in several
    // steps (truncate, then write), and only the file at rest is taken.
    void FileChanged(const QString& path);
    void ReadBack(const QString& path);
    // Opens the file a link names where it is (the person is asked first about programs and
    // scripts); EOleError when it is gone or unreadable.
    bool OpenLinkedFile(const QString& path);
    // Writes the file to a folder of its own in the private temporary folder; throws EOleError
    // when it cannot.
    QString WriteCopy(const richedit::objects::PackageContents& contents);

    TTovraCustomRichEdit* FEditor;
    QTemporaryDir FFolder;
    QFileSystemWatcher FWatcher;
    std::map<QString, Opened> FOpened;
    int FCount = 0;
    QTimer FSettle;
    QStringList FPending;
};

// Makes embedded files open from their verbs in every editor.
void RegisterObjectVerbs();
