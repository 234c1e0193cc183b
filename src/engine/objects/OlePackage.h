#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace richedit::objects {

// A file carried inside a document as an object of the class "Package": its name as shown,
// the path it came from and its bytes.
struct PackageContents {
    QString label;      // the file's name, shown under its icon
    QString sourcePath; // where it was embedded from
    QByteArray data;    // the file's bytes
};

// The object data of an embedded package as Rich Text Format carries it in \objdata: the
// version 1 object stream (class name "Package", the native data, no presentation) whose
// native data holds the label, the paths and the bytes, with the names also in UTF-16.
QByteArray ole1PackageData(const PackageContents& contents);

// Reads object data written by ole1PackageData or by another word processor. None when the
// data is not a version 1 stream of a package or is cut short; never reads beyond the data.
std::optional<PackageContents> readOle1Package(const QByteArray& objdata);

// The object data of a link to a file as Rich Text Format carries it in \objdata with
// \objlink: the version 1 stream of a linked object of the class "Package" whose topic is the
// file's path (in UTF-8, so that any path comes back as it was), updated when the person asks
// or, automatic, whenever the file changes, with no presentation of its own.
QByteArray ole1LinkData(const QString& path, bool automatic = false);

// The path of a link written by ole1LinkData or another program's link to a file; none when
// the data is not a version 1 link stream or is cut short; never reads beyond the data.
std::optional<QString> readOle1Link(const QByteArray& objdata);

// The class name a version 1 object stream names, or an empty string when the data is not one.
QByteArray ole1ClassName(const QByteArray& objdata);

} // namespace richedit::objects
