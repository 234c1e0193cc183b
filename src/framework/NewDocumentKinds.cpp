/*
 * Lists the kinds of empty document this program can create and builds their bytes. All turns each
 * row of kTemplates into a kind named from the shared MIME database, and Creatable keeps only the
 * kinds that DesktopApplications reports a default for. EmptyDocument finds a row by MIME type and
 * builds its bytes. OpenDocument rows go through openDocument, which writes the manifest and
 * content.xml and packs them with storedZip. storedZip uses crc32 and the little-endian put16 and
 * put32 helpers.
 */
#include "framework/NewDocumentKinds.h"

#include "framework/DesktopApplications.h"

#include <QBuffer>
#include <QImage>
#include <QMimeDatabase>

#include <algorithm>
#include <array>

namespace {

// One row per kind. A non-null office sends EmptyDocument down the OpenDocument path and names the
// element that wraps the body in content.xml.
struct Template {
    const char* mimeType;
    const char* suffix;
    const char* office; // the OpenDocument body element, or nullptr for other kinds
};

// All returns kinds in this row order, and EmptyDocument uses the first row whose MIME type
// matches.
constexpr Template kTemplates[] = {
    {"application/vnd.oasis.opendocument.text", "odt", "text"},
    {"application/vnd.oasis.opendocument.spreadsheet", "ods", "spreadsheet"},
    {"application/vnd.oasis.opendocument.graphics", "odg", "drawing"},
    {"application/vnd.oasis.opendocument.presentation", "odp", "presentation"},
    {"image/svg+xml", "svg", nullptr},
    {"image/png", "png", nullptr},
    {"text/plain", "txt", nullptr},
    {"text/csv", "csv", nullptr},
    {"text/markdown", "md", nullptr},
};

// Computes the table-driven CRC-32 that ZIP headers carry, building the 256-entry table once on
// the first call. Empty data gives 0, because the starting value and the final XOR cancel.
uint32_t crc32(const QByteArray& data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char byte : data)
        c = table[(c ^ uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Appends the low byte first, as ZIP fields require, and drops any bits above 16, so 0x1234
// becomes the bytes 34 12.
void put16(QByteArray& out, uint32_t v) {
    out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
// Appends the low half before the high half, so 0x12345678 becomes the bytes 78 56 34 12.
void put32(QByteArray& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A ZIP archive whose entries are stored as they are: enough for an OpenDocument package, whose
// first entry must be the uncompressed "mimetype".
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
    QByteArray out;
    QByteArray directory;
    constexpr uint32_t kDosDate = (45u << 9) | (1u << 5) | 1u; // 2025-01-01, 00:00
    for (const auto& [name, data] : entries) {
        // This is taken before the local header is written, so the central record points at where
        // that header starts.
        const uint32_t offset = uint32_t(out.size());
        const uint32_t crc = crc32(data);
        // Writes the fields the local and central records share. The central record adds "made by"
        // in front and disk, attribute and offset fields after them. The compressed and
        // uncompressed sizes are equal because nothing is compressed.
        auto header = [&](QByteArray& to, bool central) {
            put32(to, central ? 0x02014B50u : 0x04034B50u);
            if (central)
                put16(to, 20); // made by
            put16(to, 20);     // version needed
            put16(to, 0);      // flags
            put16(to, 0);      // stored
            put16(to, 0);      // time
            put16(to, kDosDate);
            put32(to, crc);
            put32(to, uint32_t(data.size()));
            put32(to, uint32_t(data.size()));
            put16(to, uint32_t(name.size()));
            put16(to, 0); // extra
            if (central) {
                put16(to, 0); // comment
                put16(to, 0); // disk
                put16(to, 0); // internal attributes
                put32(to, 0); // external attributes
                put32(to, offset);
            }
            to.append(name);
        };
        // Each entry's local header and data go straight into out, while its central record
        // collects in directory, which is appended only after all data.
        header(out, false);
        out.append(data);
        header(directory, true);
    }
    // The end record holds two zero disk numbers, the entry count twice (on this disk and in
    // total), the directory's size and offset, and a zero comment length.
    const uint32_t directoryOffset = uint32_t(out.size());
    out.append(directory);
    put32(out, 0x06054B50u);
    put16(out, 0);
    put16(out, 0);
    put16(out, uint32_t(entries.size()));
    put16(out, uint32_t(entries.size()));
    put32(out, uint32_t(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

QByteArray openDocument(const QByteArray& mimeType, const QByteArray& office) {
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"" +
        mimeType +
        "\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" "
        "manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    // Text gets one empty paragraph and spreadsheet gets a table of one cell; every other office
    // value, here drawing and presentation, gets one empty page.
    QByteArray body;
    if (office == "text")
        body = "<text:p/>";
    else if (office == "spreadsheet")
        body = "<table:table table:name=\"Sheet1\"><table:table-column/>"
               "<table:table-row><table:table-cell/></table:table-row></table:table>";
    else
        body = "<draw:page draw:name=\"page1\"/>";
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<office:document-content "
                               "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                               "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                               "office:version=\"1.2\"><office:body><office:" +
                               office + ">" + body + "</office:" + office +
                               "></office:body></office:document-content>\n";
    // Entries appear in the archive, and in its central directory, in the order of this list.
    return storedZip(
        {{"mimetype", mimeType}, {"META-INF/manifest.xml", manifest}, {"content.xml", content}});
}

} // namespace

std::vector<TNewDocumentKind> NewDocumentKinds::All() {
    static const QMimeDatabase db;
    std::vector<TNewDocumentKind> kinds;
    for (const Template& t : kTemplates) {
        const QMimeType type = db.mimeTypeForName(QString::fromLatin1(t.mimeType));
        // Uses the database's description when the type is known and has one; otherwise it falls
        // back to the upper-case suffix, so an unknown "text/markdown" would be named "MD".
        QString name = type.isValid() && !type.comment().isEmpty()
                           ? type.comment()
                           : QString::fromLatin1(t.suffix).toUpper();
        name[0] = name[0].toUpper(); // "plain text document" heads a list entry
        kinds.push_back({QString::fromLatin1(t.mimeType), QString::fromLatin1(t.suffix), name});
    }
    return kinds;
}

std::vector<TNewDocumentKind> NewDocumentKinds::Creatable() {
    std::vector<TNewDocumentKind> kinds;
    // All returns a temporary vector, so moving its kinds out does no harm. Only kinds for which
    // DefaultFor gives a true result are kept.
    for (TNewDocumentKind& kind : All())
        if (DesktopApplications::DefaultFor(kind.MimeType))
            kinds.push_back(std::move(kind));
    // Sorting follows the user's locale rather than code-point order.
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.Name, b.Name) < 0;
    });
    return kinds;
}

QByteArray NewDocumentKinds::EmptyDocument(const QString& mimeType) {
    for (const Template& t : kTemplates) {
        if (mimeType != QLatin1String(t.mimeType))
            continue;
        // Every row with an office value goes here, whatever its MIME type.
        if (t.office)
            return openDocument(t.mimeType, t.office);
        if (mimeType == u"image/svg+xml"_qs)
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\" "
                   "viewBox=\"0 0 640 480\">\n"
                   "  <rect width=\"640\" height=\"480\" fill=\"white\"/>\n"
                   "</svg>\n";
        // Encodes a white 640 by 480 image as PNG into memory through a QBuffer.
        if (mimeType == u"image/png"_qs) {
            QImage image(640, 480, QImage::Format_RGB32);
            image.fill(Qt::white);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            return bytes;
        }
        return QByteArray(""); // the text kinds: an empty file, not a null one
    }
    // A MIME type that matches no row gives a null array, which callers can tell apart from the
    // text kinds' empty one.
    return {};
}
