/*
 * Names an embedded object's kind and lists what can be done with it. Static pictures, linked
 * files, embedded packages and other objects are told apart first by their type, then by what
 * their data parses as.
 */
#include "engine/objects/ObjectVerbs.h"

#include "engine/objects/FilePackage.h"

#include <QMimeDatabase>

namespace richedit::objects {

QString GetUserType(const model::EmbeddedObject* object, USERCLASSTYPE form) {
    if (dynamic_cast<const model::PictureObject*>(object))
        return QStringLiteral("Picture");
    const auto* ole = dynamic_cast<const model::OleObjectData*>(object);
    if (!ole)
        return QStringLiteral("Object");
    // A package is named from the MIME type of its label and bytes. The short form is the
    // preferred suffix in capitals ("pdf" gives "PDF"); every other form is the type's
    // description. "File" is used when the needed one is empty.
    if (const std::optional<PackageContents> contents = packageContents(*ole)) {
        const QMimeType type = packageMimeType(*contents);
        if (form == USERCLASSTYPE_SHORT)
            return type.preferredSuffix().isEmpty() ? QStringLiteral("File")
                                                    : type.preferredSuffix().toUpper();
        return type.comment().isEmpty() ? QStringLiteral("File") : type.comment();
    }
    if (const std::optional<QString> path = linkedPath(*ole)) {
        static const QMimeDatabase db;
        const QMimeType type = db.mimeTypeForFile(*path, QMimeDatabase::MatchExtension);
        return QStringLiteral("Linked %1")
            .arg(type.comment().isEmpty() ? QStringLiteral("file") : type.comment());
    }
    // Any other object falls back to its class name, or "Object" when it has none.
    return ole->className.isEmpty() ? QStringLiteral("Object")
                                    : QString::fromLatin1(ole->className);
}

std::vector<OLEVERB> EnumVerbs(const model::EmbeddedObject* object) {
    if (const auto* picture = dynamic_cast<const model::PictureObject*>(object)) {
        // Pictures in formats picture and drawing programs read and write edit there; device
        // bitmaps do not.
        if (picture->format == model::PictureFormat::Png ||
            picture->format == model::PictureFormat::Jpeg ||
            picture->format == model::PictureFormat::Emf ||
            picture->format == model::PictureFormat::Wmf)
            return {{kVerbEdit, QStringLiteral("&Edit")}};
        return {};
    }
    const auto* ole = dynamic_cast<const model::OleObjectData*>(object);
    if (!ole)
        return {};
    // A link offers Open alone, whatever kind of file it names.
    if (linkedPath(*ole))
        return {{kVerbOpen, QStringLiteral("&Open")}}; // the linked file itself
    const std::optional<PackageContents> contents = packageContents(*ole);
    if (!contents)
        return {};
    std::vector<OLEVERB> verbs{{kVerbOpen, QStringLiteral("&Open")},
                               {kVerbOpenWith, QStringLiteral("Open &With...")}};
    // Edit is added, after Open and Open With, only for package files whose MIME type is an image
    // type.
    if (packageMimeType(*contents).name().startsWith(u"image/"))
        verbs.push_back({kVerbEdit, QStringLiteral("&Edit")});
    return verbs;
}

} // namespace richedit::objects
