#include "objects/TTovraObjectOpener.h"

#include "editor/TTovraCustomRichEdit.h"
#include "engine/layout/MetafilePicture.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/OleData.h"
#include "engine/objects/RichEditOle.h"
#include "engine/objects/StaticPicture.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/DesktopApplications.h"
#include "framework/MessageBoxes.h"
#include "framework/ShellOpener.h"
#include "framework/TovraException.h"
#include "framework/dialogs/TOpenWithDlg.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QSaveFile>

#include <utility>

using namespace richedit;

namespace {

// A file name that stays inside its folder: no separators, no leading dots.
QString safeName(const QString& label) {
    QString name = QFileInfo(label).fileName();
    name.replace(u'/', u'_').replace(u'\\', u'_');
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("object") : name;
}

// A picture with the bytes an editor saved: PNG and JPEG kept as they are, anything else Qt
// reads stored as PNG. A picture of the same pixel size keeps the size it is shown at; one of
// another size is shown at its own, no wider than the text. None while the bytes are no picture
// (a file half written).
std::shared_ptr<model::PictureObject> editedPicture(const model::PictureObject& before,
                                                    const QByteArray& data, int32_t wrapTwips) {
    // A metafile saved as a metafile stays one (in the format it is now), shown at the size it
    // had; a WMF loses the placeable header of its file and takes the size that header gives.
    if (before.format == model::PictureFormat::Emf || before.format == model::PictureFormat::Wmf) {
        auto after = std::make_shared<model::PictureObject>(before);
        if (layout::looksLikeEmf(data)) {
            after->format = model::PictureFormat::Emf;
            after->data = data;
            return after;
        }
        if (const std::optional<layout::WmfPicture> wmf = layout::wmfPictureOf(data)) {
            after->format = model::PictureFormat::Wmf;
            after->data = wmf->data;
            if (wmf->widthHundredthsMm > 0 && wmf->heightHundredthsMm > 0) {
                after->width = wmf->widthHundredthsMm;
                after->height = wmf->heightHundredthsMm;
            }
            return after;
        }
        // Saved as a picture of another kind: taken as such below.
    }
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    const std::shared_ptr<model::PictureObject> fresh = objects::staticPictureFromImage(image);
    if (!fresh)
        return nullptr;
    auto after = std::make_shared<model::PictureObject>(before);
    if (format == "png" || format == "jpeg") {
        after->data = data;
        after->format = format == "png" ? model::PictureFormat::Png : model::PictureFormat::Jpeg;
    } else {
        after->data = fresh->data;
        after->format = fresh->format;
    }
    if (image.size() != QSize(before.width, before.height)) {
        after->width = fresh->width;
        after->height = fresh->height;
        after->goalWidth = fresh->goalWidth;
        after->goalHeight = fresh->goalHeight;
        after->scaleX = after->scaleY = 100;
        objects::fitPictureToWidth(*after, wrapTwips);
    }
    return after;
}

bool runnerVerb(TTovraCustomRichEdit* editor, int32_t verb) {
    return TTovraObjectOpener::Of(editor)->DoVerb(verb);
}

} // namespace

TTovraObjectOpener::TTovraObjectOpener(TTovraCustomRichEdit* editor)
    : QObject(editor), FEditor(editor),
      FFolder(QDir::tempPath() + QStringLiteral("/quillex-objects-XXXXXX")) {
    setObjectName(QStringLiteral("ObjectOpener"));
    connect(&FWatcher, &QFileSystemWatcher::fileChanged, this, &TTovraObjectOpener::FileChanged);
    // Programs that save by writing a new file and renaming it end the file's watch; the
    // folder's watch sees the new file.
    connect(&FWatcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString&) {
        for (const auto& [path, opened] : FOpened)
            FileChanged(path);
    });
    FSettle.setSingleShot(true);
    FSettle.setInterval(300);
    connect(&FSettle, &QTimer::timeout, this, [this] {
        const QStringList pending = std::exchange(FPending, {});
        for (const QString& path : pending)
            ReadBack(path);
    });
}

TTovraObjectOpener::~TTovraObjectOpener() = default;

TTovraObjectOpener* TTovraObjectOpener::Of(TTovraCustomRichEdit* editor) {
    if (auto* opener =
            editor->findChild<TTovraObjectOpener*>(QString(), Qt::FindDirectChildrenOnly))
        return opener;
    return new TTovraObjectOpener(editor);
}

bool TTovraObjectOpener::IsRunnable(const objects::PackageContents& contents) {
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFileNameAndData(contents.label, contents.data);
    static const char* const kRunnable[] = {
        "application/x-executable",
        "application/x-sharedlib",
        "application/x-shellscript",
        "application/x-desktop",
        "application/x-ms-dos-executable",
        "application/x-msdownload",
        "application/vnd.microsoft.portable-executable",
        "application/x-msi",
        "application/x-perl",
        "text/x-python",
        "text/x-python3",
        "application/x-ruby",
        "application/javascript",
        "application/x-java-archive",
        "application/x-appimage",
        "application/x-deb",
        "application/vnd.debian.binary-package",
        "application/x-rpm",
        "application/x-bat",
        "text/x-makefile",
    };
    for (const char* name : kRunnable)
        if (type.inherits(QString::fromLatin1(name)))
            return true;
    // A first line naming an interpreter makes any file a script.
    return contents.data.startsWith("#!") ||
           contents.label.endsWith(u".desktop", Qt::CaseInsensitive);
}

bool TTovraObjectOpener::DoVerb(int32_t verb) {
    objects::RichEditOle* ole = FEditor->RichEditOle();
    if (!ole || (verb != objects::kVerbOpen && verb != objects::kVerbOpenWith &&
                 verb != objects::kVerbEdit))
        return false;
    objects::REOBJECT record;
    if (ole->GetObject(REO_IOB_SELECTION, record, REO_GETOBJ_POLEOBJ) != S_OK)
        return false;
    const auto* package = dynamic_cast<const model::OleObjectData*>(record.poleobj.get());
    if (const std::optional<QString> linked =
            package ? objects::linkedPath(*package) : std::nullopt)
        return verb == objects::kVerbOpen && OpenLinkedFile(*linked);
    std::optional<objects::PackageContents> contents =
        package ? objects::packageContents(*package) : std::nullopt;
    // A picture of the document itself edits as a file of its own format.
    if (const auto* picture = dynamic_cast<const model::PictureObject*>(record.poleobj.get());
        picture && verb == objects::kVerbEdit) {
        if (picture->format == model::PictureFormat::Png)
            contents = objects::PackageContents{u"Picture.png"_qs, {}, picture->data};
        else if (picture->format == model::PictureFormat::Jpeg)
            contents = objects::PackageContents{u"Picture.jpg"_qs, {}, picture->data};
        else if (picture->format == model::PictureFormat::Emf)
            contents = objects::PackageContents{u"Picture.emf"_qs, {}, picture->data};
        else if (picture->format == model::PictureFormat::Wmf &&
                 layout::looksLikeWmf(picture->data))
            contents = objects::PackageContents{
                u"Picture.wmf"_qs,
                {},
                layout::wmfFileOf(picture->data, picture->width, picture->height)};
    }
    if (!contents || !FFolder.isValid())
        return false;
    const QMimeType type = objects::packageMimeType(*contents);

    // Who opens it: the desktop's default, one the person chooses, or the picture editor.
    std::optional<TDesktopApplication> application;
    if (verb == objects::kVerbOpenWith) {
        application = ChooseApplication(contents->label, type.comment(), type.name(), FEditor);
        if (!application)
            return true; // cancelled: nothing to do, and nothing went wrong
    } else if (verb == objects::kVerbEdit) {
        if (!type.name().startsWith(u"image/"))
            return false;
        // Without a picture editor the desktop's application for pictures takes it.
        application = DesktopApplications::ImageEditorFor(type.name());
    }

    if (IsRunnable(*contents) &&
        MessageDlg(tr("\"%1\" is a program or a script, which could do anything to your "
                      "computer. Open it anyway?")
                       .arg(contents->label),
                   mtWarning, mbYesNo, FEditor) != mrYes)
        return true; // refused: nothing to do, and nothing went wrong

    const QString path = WriteCopy(*contents);
    if (path.isEmpty())
        return false;
    FOpened[path] = {record.poleobj, *contents};
    FWatcher.addPath(path);
    FWatcher.addPath(QFileInfo(path).absolutePath());
    QString error;
    const bool started = application ? DesktopApplications::Launch(*application, path, &error)
                                     : ShellOpener::OpenDocument(path);
    if (!started) {
        FOpened.erase(path);
        FWatcher.removePath(path);
        FWatcher.removePath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        if (!error.isEmpty())
            throw EOleError(error, objects::E_FAIL);
        return false;
    }
    return true;
}

bool TTovraObjectOpener::OpenLinkedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EOleError(tr("The linked file %1 cannot be opened: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()),
                        objects::E_FAIL);
    // Its first bytes tell whether it is a program or a script.
    const objects::PackageContents head{QFileInfo(path).fileName(), path, file.read(4096)};
    if ((IsRunnable(head) || QFileInfo(path).isExecutable()) &&
        MessageDlg(tr("\"%1\" is a program or a script, which could do anything to your "
                      "computer. Open it anyway?")
                       .arg(head.label),
                   mtWarning, mbYesNo, FEditor) != mrYes)
        return true; // refused: nothing to do, and nothing went wrong
    return ShellOpener::OpenDocument(path);
}

QString TTovraObjectOpener::WriteCopy(const objects::PackageContents& contents) {
    // Each opening gets a folder of its own, so that two files of one name do not meet.
    const QString folder = FFolder.filePath(QString::number(++FCount));
    if (!QDir().mkpath(folder))
        throw EOleError(tr("Cannot make a temporary folder for \"%1\" in %2.")
                            .arg(contents.label, QDir::toNativeSeparators(FFolder.path())),
                        objects::E_FAIL);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString path = folder + u'/' + safeName(contents.label);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents.data) != contents.data.size() ||
        !file.commit())
        throw EOleError(tr("Cannot write a temporary copy of \"%1\": %2")
                            .arg(contents.label, file.errorString()),
                        objects::E_FAIL);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

void TTovraObjectOpener::CheckFiles() {
    std::vector<QString> paths;
    for (const auto& [path, opened] : FOpened)
        paths.push_back(path);
    for (const QString& path : paths)
        ReadBack(path);
}

void TTovraObjectOpener::FileChanged(const QString& path) {
    if (!FPending.contains(path))
        FPending.append(path);
    FSettle.start(); // restarted by every further notice
}

void TTovraObjectOpener::ReadBack(const QString& path) {
    auto it = FOpened.find(path);
    if (it == FOpened.end())
        return;
    if (!FWatcher.files().contains(path) && QFileInfo::exists(path))
        FWatcher.addPath(path); // saved by rename: watch the new file
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return; // gone or half written: the document keeps what it has
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError || data == it->second.contents.data)
        return;
    const std::shared_ptr<model::EmbeddedObject> current = it->second.object.lock();
    objects::RichEditOle* ole = FEditor->RichEditOle();
    if (!current || !ole || FEditor->ReadOnly())
        return;
    // Where the object stands now: the text may have changed since it was opened.
    for (int32_t i = 0, n = ole->GetObjectCount(); i < n; ++i) {
        objects::REOBJECT record;
        if (ole->GetObject(i, record, REO_GETOBJ_POLEOBJ) != S_OK || record.poleobj != current)
            continue;
        objects::PackageContents changed = it->second.contents;
        changed.data = data;
        std::shared_ptr<model::EmbeddedObject> after;
        if (const auto* picture = dynamic_cast<const model::PictureObject*>(current.get())) {
            after = editedPicture(*picture, data, FEditor->Engine()->WrapWidthTwips());
        } else if (const auto* before = dynamic_cast<const model::OleObjectData*>(current.get())) {
            const bool asIcon = objects::packageShowsIcon(*before);
            auto package = objects::makePackage(changed, asIcon);
            if (!asIcon)
                objects::fitObjectToWidth(*package, FEditor->Engine()->WrapWidthTwips());
            after = std::move(package);
        }
        if (!after)
            return; // not a picture (yet): the document keeps what it has
        if (FEditor->Engine()->ReplaceObject(record.cp, after)) {
            it->second.object = after;
            it->second.contents = changed;
        }
        return;
    }
}

void RegisterObjectVerbs() {
    TTovraCustomRichEdit::RegisterVerbRunner(runnerVerb);
}
