/*
 * Writes and reads the version 1 object streams that carry an embedded file or a link to a file.
 * The writers build each stream from little-endian integers, length-prefixed zero-terminated names
 * and counted UTF-16 names. The readers walk the same layout with Reader, which checks every
 * length against the bytes left and stops at the first field that does not fit. readOle1Package
 * parses the package's native data with a second Reader over those bytes alone.
 */
#include "engine/objects/OlePackage.h"

#include <QtEndian>

#include <cstdint>

namespace richedit::objects {

namespace {

constexpr uint32_t kOle1Version = 0x00000501;
constexpr uint32_t kFormatLinked = 1;
constexpr uint32_t kFormatEmbedded = 2;
constexpr uint32_t kUpdateAlways = 1; // a link updated whenever its source changes
constexpr uint32_t kUpdateOnCall = 3; // a link updated when the person asks
constexpr uint32_t kFormatNone = 0;
constexpr uint16_t kPackageSignature = 0x0002;
constexpr uint16_t kPackageEmbeddedFile = 0x0003;
// Larger names than this are no names: a guard against corrupt lengths.
constexpr uint32_t kMaxName = 0x10000;

void put32(QByteArray& out, uint32_t v) {
    char b[4];
    qToLittleEndian<uint32_t>(v, b);
    out.append(b, 4);
}

void put16(QByteArray& out, uint16_t v) {
    char b[2];
    qToLittleEndian<uint16_t>(v, b);
    out.append(b, 2);
}

// Names travel in the ANSI code page in the old fields; characters it lacks become '?'.
QByteArray ansi(const QString& s) {
    // toLatin1 gives one byte per UTF-16 unit, so index i of the result matches character i of the
    // string.
    QByteArray out = s.toLatin1();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s[i].unicode() > 0xFF)
            out[i] = '?';
    return out;
}

void putLengthPrefixed(QByteArray& out, const QByteArray& s) {
    // The length counts the closing zero: "Package" is written as 8, then its seven letters and a
    // zero.
    put32(out, uint32_t(s.size() + 1));
    out.append(s);
    out.append('\0');
}

void putUnicode(QByteArray& out, const QString& s) {
    // The count is of UTF-16 units, not bytes; each unit follows as two little-endian bytes.
    put32(out, uint32_t(s.size()));
    for (QChar c : s)
        put16(out, c.unicode());
}

// A bounds-checked reader over the object data.
class Reader {
public:
    explicit Reader(const QByteArray& data) : data_(data) {}
    bool u32(uint32_t& v) {
        if (left() < 4)
            return false;
        v = qFromLittleEndian<uint32_t>(data_.constData() + pos_);
        pos_ += 4;
        return true;
    }
    bool u16(uint16_t& v) {
        if (left() < 2)
            return false;
        v = qFromLittleEndian<uint16_t>(data_.constData() + pos_);
        pos_ += 2;
        return true;
    }
    bool bytes(qsizetype n, QByteArray& out) {
        if (n < 0 || left() < n)
            return false;
        out = data_.mid(pos_, n);
        pos_ += n;
        return true;
    }
    bool zeroTerminated(QByteArray& out) {
        // This fails, leaving the position where it was, when no zero follows. On success the zero
        // is consumed but not returned.
        const qsizetype end = data_.indexOf('\0', pos_);
        if (end < 0)
            return false;
        out = data_.mid(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    bool lengthPrefixed(QByteArray& out) {
        uint32_t n = 0;
        if (!u32(n) || n > kMaxName || !bytes(qsizetype(n), out))
            return false;
        // Lengths count the closing zero, so it is dropped here. A zero length, as written for the
        // package's topic and item, reads as an empty name.
        if (out.endsWith('\0'))
            out.chop(1);
        return true;
    }
    bool unicode(QString& out) {
        uint32_t n = 0;
        // All 2n bytes are checked up front, so the u16 reads in the loop cannot fail.
        if (!u32(n) || n > kMaxName || left() < qsizetype(n) * 2)
            return false;
        out.resize(qsizetype(n));
        for (uint32_t i = 0; i < n; ++i) {
            uint16_t c = 0;
            u16(c);
            out[qsizetype(i)] = QChar(c);
        }
        return true;
    }
    qsizetype left() const { return data_.size() - pos_; }

private:
    const QByteArray& data_;
    qsizetype pos_ = 0;
};

} // namespace

QByteArray ole1PackageData(const PackageContents& contents) {
    // An empty source path is written as the label, so both path fields always hold a name.
    const QString path = contents.sourcePath.isEmpty() ? contents.label : contents.sourcePath;
    QByteArray native;
    put16(native, kPackageSignature);
    native.append(ansi(contents.label));
    native.append('\0');
    native.append(ansi(path));
    native.append('\0');
    put16(native, 0);
    put16(native, kPackageEmbeddedFile);
    putLengthPrefixed(native, ansi(path));
    put32(native, uint32_t(contents.data.size()));
    native.append(contents.data);
    // The three UTF-16 names follow the old fields in the order the reader takes them: the
    // temporary path, the label and the source path. Here the path fills both path slots.
    putUnicode(native, path);
    putUnicode(native, contents.label);
    putUnicode(native, path);

    QByteArray out;
    put32(out, kOle1Version);
    put32(out, kFormatEmbedded);
    putLengthPrefixed(out, "Package");
    // Topic and item are written as zero lengths, which the reader's lengthPrefixed takes as empty
    // names.
    put32(out, 0); // topic
    put32(out, 0); // item
    put32(out, uint32_t(native.size()));
    out.append(native);
    put32(out, kOle1Version); // no presentation of its own: the document shows its picture
    put32(out, kFormatNone);
    return out;
}

QByteArray ole1LinkData(const QString& path, bool automatic) {
    QByteArray out;
    put32(out, kOle1Version);
    put32(out, kFormatLinked);
    putLengthPrefixed(out, "Package");
    putLengthPrefixed(out, path.toUtf8()); // topic: the file
    // An empty name is written with length 1: just its closing zero.
    putLengthPrefixed(out, {});            // item: the whole file
    putLengthPrefixed(out, {});            // network name
    put32(out, 0);                         // reserved
    put32(out, automatic ? kUpdateAlways : kUpdateOnCall);
    put32(out, kOle1Version); // no presentation of its own: the document shows its picture
    put32(out, kFormatNone);
    return out;
}

std::optional<QString> readOle1Link(const QByteArray& objdata) {
    Reader r(objdata);
    uint32_t version = 0;
    uint32_t format = 0;
    QByteArray className;
    QByteArray topic;
    // The path is the topic decoded as UTF-8; an empty topic gives none.
    if (!r.u32(version) || !r.u32(format) || format != kFormatLinked ||
        !r.lengthPrefixed(className) || !r.lengthPrefixed(topic) || topic.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(topic);
}

QByteArray ole1ClassName(const QByteArray& objdata) {
    Reader r(objdata);
    uint32_t version = 0;
    uint32_t format = 0;
    QByteArray name;
    if (!r.u32(version) || !r.u32(format) || format != kFormatEmbedded || !r.lengthPrefixed(name))
        return {};
    return name;
}

std::optional<PackageContents> readOle1Package(const QByteArray& objdata) {
    Reader r(objdata);
    uint32_t version = 0;
    uint32_t format = 0;
    QByteArray className;
    QByteArray topic;
    QByteArray item;
    uint32_t nativeSize = 0;
    // The outer stream must be embedded and of class "Package", with topic, item and the native
    // size all within the data.
    if (!r.u32(version) || !r.u32(format) || format != kFormatEmbedded ||
        !r.lengthPrefixed(className) || className != "Package" || !r.lengthPrefixed(topic) ||
        !r.lengthPrefixed(item) || !r.u32(nativeSize))
        return std::nullopt;
    QByteArray native;
    // The native size is checked against the bytes left, so a corrupt size fails instead of
    // reading past the end.
    if (!r.bytes(qsizetype(nativeSize), native))
        return std::nullopt;

    Reader n(native);
    uint16_t signature = 0;
    QByteArray label;
    QByteArray path;
    uint16_t reserved = 0;
    uint16_t type = 0;
    QByteArray tempPath;
    uint32_t size = 0;
    PackageContents contents;
    if (!n.u16(signature) || signature != kPackageSignature || !n.zeroTerminated(label) ||
        !n.zeroTerminated(path) || !n.u16(reserved) || !n.u16(type) ||
        type != kPackageEmbeddedFile || !n.lengthPrefixed(tempPath) || !n.u32(size) ||
        !n.bytes(qsizetype(size), contents.data))
        return std::nullopt;
    // The old fields are taken as Latin-1 first, the one byte per character that ansi writes.
    contents.label = QString::fromLatin1(label);
    contents.sourcePath = QString::fromLatin1(path);
    // The UTF-16 names, when present, say what the old fields could not.
    QString uTemp;
    QString uLabel;
    QString uPath;
    // The UTF-16 names replace the old ones only when all three parse, and then each only when it
    // is non-empty. Data without them keeps the Latin-1 names.
    if (n.unicode(uTemp) && n.unicode(uLabel) && n.unicode(uPath)) {
        if (!uLabel.isEmpty())
            contents.label = uLabel;
        if (!uPath.isEmpty())
            contents.sourcePath = uPath;
    }
    return contents;
}

} // namespace richedit::objects
