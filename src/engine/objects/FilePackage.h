#pragma once

#include "engine/model/PictureObject.h"
#include "engine/objects/OlePackage.h"

#include <QImage>
#include <QMimeType>

#include <memory>

namespace richedit::objects {

inline constexpr char kPackageClass[] = "Package";

// An embedded file: an object of the class "Package" whose data carries the file and whose
// picture shows it, either as its content (pictures) or as the icon of its kind with its name.
std::shared_ptr<model::OleObjectData> makePackage(const PackageContents& contents, bool asIcon);

// The same file shown the other way (as an icon, or as its content where it has one): a new
// object, so that the change is one step an undo can take back.
std::shared_ptr<model::OleObjectData> withPackageAspect(const model::OleObjectData& package,
                                                        bool asIcon);

// A link to a file: an object of the class "Package" kept as \objlink whose data names the
// file's path, shown as the file's picture or its icon from the bytes given (the file as it is
// now); the file itself stays where it is.
// An automatic link (\objautlink) is read again whenever the file changes; another only when
// the person asks.
std::shared_ptr<model::OleObjectData> makeLink(const QString& path, const QByteArray& bytes,
                                               bool asIcon, bool automatic = false);
// Whether a link follows its file by itself.
bool linkUpdatesAutomatically(const model::OleObjectData& object);
// The same link updated automatically or on request: a new object, for one undo step; none
// when the object is no link to a file.
std::shared_ptr<model::OleObjectData> withLinkUpdate(const model::OleObjectData& link,
                                                     bool automatic);
// The path a link object names, or none when it is no link to a file.
std::optional<QString> linkedPath(const model::OleObjectData& object);

// Shrinks the object's picture, keeping its aspect, to at most widthTwips wide (0: as it is),
// and makes the object's size that of its picture.
void fitObjectToWidth(model::OleObjectData& object, int32_t widthTwips);

// Whether the object is an embedded file whose data this program reads.
bool isPackage(const model::OleObjectData& object);
// The file inside a package object, or none when its data is not a readable package.
std::optional<PackageContents> packageContents(const model::OleObjectData& object);
// Whether a package is shown as an icon: it is unless its picture is the file's own image.
// A link to a picture file shows its content unless its picture has the icon's resolution.
bool packageShowsIcon(const model::OleObjectData& object);

// The kind of a file by its name and its first bytes, from the shared MIME database.
QMimeType packageMimeType(const PackageContents& contents);

// The icon of a kind of file with a label under it, drawn at twice its size for sharp printing
// (its resolution says 192 dots per inch, so it is shown at its normal size).
QImage iconWithLabel(const QMimeType& type, const QString& label);

} // namespace richedit::objects
