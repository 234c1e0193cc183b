/*
 * Keeps automatically updated OLE links in step with their files on disk. DocumentChanged restarts
 * a single-shot timer, and its Rescan collects the links and keeps a stamp (modification time and
 * size) for each linked file. It also watches each file and its folder, and updates links to newly
 * seen files at once. Watcher signals restart a second timer whose UpdateChanged compares stamps,
 * updates the links of changed files, then rescans. FStamps is shared by all three paths, and
 * UpdateAll rebuilds it while forcing every link.
 */
#include "editor/TTovraLinkUpdater.h"

#include "editor/TTovraCustomRichEdit.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/RichEditOle.h"

#include <QFileInfo>
#include <QSet>

using namespace richedit;

TTovraLinkUpdater::TTovraLinkUpdater(TTovraCustomRichEdit* editor)
    : QObject(editor), FEditor(editor) {
    setObjectName(QStringLiteral("LinkUpdater"));
    FRescan.setSingleShot(true);
    FRescan.setInterval(kSettleMs); // once typing pauses, not on every key
    FSettle.setSingleShot(true);
    FSettle.setInterval(kSettleMs);
    connect(&FRescan, &QTimer::timeout, this, &TTovraLinkUpdater::Rescan);
    connect(&FSettle, &QTimer::timeout, this, &TTovraLinkUpdater::UpdateChanged);
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, [this] { FSettle.start(); });
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { FSettle.start(); });
}

// A path that is not an existing file gives an empty stamp, which UpdateChanged treats as a
// missing file.
TTovraLinkUpdater::Stamp TTovraLinkUpdater::StampOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return {info.lastModified(), info.size()};
}

QList<QPair<int32_t, QString>> TTovraLinkUpdater::AutomaticLinks() const {
    QList<QPair<int32_t, QString>> links;
    objects::RichEditOle* ole = FEditor->RichEditOle();
    // The list is empty when there is no OLE interface or no engine window.
    if (!ole || !FEditor->HandleAllocated())
        return links;
    ole->ForEachObject([&links](int32_t cp, const model::ObjectRef& object) {
        const auto* link = dynamic_cast<const model::OleObjectData*>(object.get());
        if (link && objects::linkUpdatesAutomatically(*link))
            links.append({cp, *objects::linkedPath(*link)});
    });
    return links;
}

void TTovraLinkUpdater::DocumentChanged() {
    FRescan.start();
}

void TTovraLinkUpdater::Rescan() {
    const QList<QPair<int32_t, QString>> links = AutomaticLinks();
    QSet<QString> files;
    for (const auto& link : links)
        files.insert(QFileInfo(link.second).absoluteFilePath());
    QSet<QString> folders;
    for (const QString& file : files)
        folders.insert(QFileInfo(file).absolutePath());
    // Files that left the document are no longer watched; a new one is read once at once (it
    // may have changed since its link was made) and then watched.
    for (auto it = FStamps.begin(); it != FStamps.end();)
        it = files.contains(it.key()) ? std::next(it) : FStamps.erase(it);
    QSet<QString> fresh;
    for (const QString& file : files)
        if (!FStamps.contains(file)) {
            FStamps.insert(file, StampOf(file));
            fresh.insert(file);
        }
    // Snapshots taken before any change, so that the additions below compare against what was
    // watched at the start.
    const QStringList watchedFiles = FWatcher.files();
    const QStringList watchedFolders = FWatcher.directories();
    for (const QString& path : watchedFiles)
        if (!files.contains(path))
            FWatcher.removePath(path);
    for (const QString& path : watchedFolders)
        if (!folders.contains(path))
            FWatcher.removePath(path);
    // Only existing paths are added. A file that is missing now is picked up through its folder's
    // signal once it appears.
    for (const QString& file : files)
        if (!watchedFiles.contains(file) && QFileInfo(file).isFile())
            FWatcher.addPath(file);
    for (const QString& folder : folders)
        if (!watchedFolders.contains(folder) && QFileInfo(folder).isDir())
            FWatcher.addPath(folder);
    for (const auto& link : links)
        if (fresh.contains(QFileInfo(link.second).absoluteFilePath()))
            FEditor->UpdateLinkAt(link.first, link.second, true);
}

void TTovraLinkUpdater::UpdateChanged() {
    // Each changed file once, into every automatic link that names it.
    QSet<QString> changed;
    for (auto it = FStamps.begin(); it != FStamps.end(); ++it) {
        const Stamp now = StampOf(it.key());
        if (now.size < 0 || now == it.value())
            continue; // missing (the links keep what they show) or unchanged
        changed.insert(it.key());
        // The stamp is updated in place, so the same change is not applied again on the next
        // signal.
        it.value() = now;
    }
    if (changed.isEmpty())
        return;
    for (const auto& link : AutomaticLinks())
        if (changed.contains(QFileInfo(link.second).absoluteFilePath()))
            FEditor->UpdateLinkAt(link.first, link.second, true);
    // A file saved by renaming is a new file: watched again.
    Rescan();
}

// Answers how many links got a different object at their position after being updated.
int TTovraLinkUpdater::UpdateAll() {
    int updated = 0;
    objects::RichEditOle* ole = FEditor->RichEditOle();
    const auto objectAt = [ole](int32_t cp) {
        objects::REOBJECT object;
        object.cp = cp;
        ole->GetObject(REO_IOB_USE_CP, object, REO_GETOBJ_POLEOBJ);
        return object.poleobj;
    };
    // Each file is stamped as it is read here, so the Rescan at the end finds none of them fresh
    // and updates nothing twice.
    FStamps.clear();
    for (const auto& link : AutomaticLinks()) {
        const model::ObjectRef before = objectAt(link.first);
        FStamps.insert(QFileInfo(link.second).absoluteFilePath(), StampOf(link.second));
        FEditor->UpdateLinkAt(link.first, link.second, true);
        if (objectAt(link.first) != before)
            ++updated;
    }
    Rescan(); // watched from now on, each file as it was just read
    return updated;
}
