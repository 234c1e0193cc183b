#include "engine/layout/MetafilePicture.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

#if defined(QUILLEX_HAVE_EMF2SVG) || defined(QUILLEX_HAVE_LIBWMF)
#include <QPainter>
#include <QSvgRenderer>
#endif
#ifdef QUILLEX_HAVE_EMF2SVG
#include <cstdlib>
#include <emf2svg.h>
#endif
#ifdef QUILLEX_HAVE_LIBWMF
#include <libwmf/api.h>
#include <libwmf/svg.h>
#endif

namespace richedit::layout {

bool looksLikeEmf(const QByteArray& data) {
    constexpr qsizetype kHeaderSize = 88;
    if (data.size() < kHeaderSize)
        return false;
    const auto* d = reinterpret_cast<const uchar*>(data.constData());
    const quint32 type = qFromLittleEndian<quint32>(d);
    const quint32 recordSize = qFromLittleEndian<quint32>(d + 4);
    const quint32 signature = qFromLittleEndian<quint32>(d + 40);
    const quint32 bytes = qFromLittleEndian<quint32>(d + 48);
    return type == 1 && signature == 0x464D4520 && recordSize >= kHeaderSize &&
           recordSize <= quint32(data.size()) && bytes <= quint32(data.size());
}

namespace {

#if defined(QUILLEX_HAVE_EMF2SVG) || defined(QUILLEX_HAVE_LIBWMF)
// An SVG document drawn into a transparent image of at most the given size, keeping its aspect.
QImage renderSvg(const QByteArray& document, QSize maxPixels) {
    if (document.isEmpty())
        return {};
    QSvgRenderer renderer(document);
    if (!renderer.isValid())
        return {};
    QSize size = renderer.defaultSize();
    size = size.isEmpty() ? maxPixels : size.scaled(maxPixels, Qt::KeepAspectRatio);
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
#endif

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableSize = 22;
constexpr qsizetype kWmfHeaderSize = 18;
// Larger metafiles are not drawn: they would hold the window for too long.
constexpr qsizetype kMaxWmfBytes = 64 * 1024 * 1024;
constexpr int kMaxWmfRecords = 2000000;

quint16 word16(const uchar* d, qsizetype at) {
    return qFromLittleEndian<quint16>(d + at);
}

// Whether the counted contents of one drawing record fit in its parameter bytes.
bool recordContentsFit(quint16 function, const uchar* params, qsizetype bytes) {
    auto count = [&](qsizetype at) -> qsizetype {
        return at + 2 <= bytes ? qsizetype(qint16(word16(params, at))) : -1;
    };
    switch (function) {
    case 0x0324: // polygon
    case 0x0325: // polyline
    {
        const qsizetype n = count(0);
        return n >= 0 && 2 + 4 * n <= bytes;
    }
    case 0x0538: // several polygons
    {
        const qsizetype polygons = count(0);
        if (polygons < 0 || 2 + 2 * polygons > bytes)
            return false;
        qsizetype points = 0;
        for (qsizetype i = 0; i < polygons; ++i) {
            const qsizetype n = count(2 + 2 * i);
            if (n < 0)
                return false;
            points += n;
        }
        return 2 + 2 * polygons + 4 * points <= bytes;
    }
    case 0x0521: // text
    {
        const qsizetype n = count(0);
        return n >= 0 && 2 + ((n + 1) & ~1) + 4 <= bytes;
    }
    case 0x0A32: // text with options
    {
        const qsizetype n = count(4);
        if (n < 0 || bytes < 8)
            return false;
        const quint16 options = word16(params, 6);
        const qsizetype rect = (options & 0x0006) ? 8 : 0;
        return 8 + rect + n <= bytes;
    }
    default:
        return true;
    }
}

#ifdef QUILLEX_HAVE_LIBWMF
bool drawsSomething(quint16 function) {
    switch (function) {
    case 0x0213:
    case 0x0324:
    case 0x0325:
    case 0x0538:
    case 0x041B:
    case 0x061C:
    case 0x0418:
    case 0x0817:
    case 0x081A:
    case 0x0830:
    case 0x0521:
    case 0x0A32:
    case 0x0419:
    case 0x0548:
    case 0x041F:
    case 0x061D:
    case 0x0922:
    case 0x0B23:
    case 0x0940:
    case 0x0B41:
    case 0x0F43:
    case 0x0D33:
    case 0x0228:
    case 0x0429:
    case 0x012A:
    case 0x012B:
        return true;
    default:
        return false;
    }
}

void appendRecord(QByteArray& out, quint16 function, std::initializer_list<qint16> params) {
    char b[4];
    qToLittleEndian<quint32>(quint32(3 + params.size()), b);
    out.append(b, 4);
    qToLittleEndian<quint16>(function, b);
    out.append(b, 2);
    for (const qint16 p : params) {
        qToLittleEndian<qint16>(p, b);
        out.append(b, 2);
    }
}

// libwmf fits its picture to what is drawn, while a metafile's picture is its whole window (a
// formula drawn in the middle of a white window must not be stretched to the frame). So an
// invisible rectangle over the window goes in before the first drawing: saved state, a null pen
// and a null brush, the rectangle, the state restored and both objects deleted again, so that the
// object numbers of the rest stay as they were. Data without a window is returned unchanged.
// The data has passed looksLikeWmf.
QByteArray withWindowFrame(const QByteArray& data) {
    const auto* d = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype header =
        data.size() >= 4 && qFromLittleEndian<quint32>(d) == kPlaceableKey ? kPlaceableSize : 0;
    qint16 orgX = 0, orgY = 0, extX = 0, extY = 0;
    std::vector<bool> taken; // the object table so far: new objects take the lowest free number
    const auto lowestFree = [&taken] {
        const auto it = std::find(taken.begin(), taken.end(), false);
        return qsizetype(it - taken.begin());
    };
    qsizetype at = header + kWmfHeaderSize;
    while (at + 6 <= data.size()) {
        const qsizetype bytes = qsizetype(qFromLittleEndian<quint32>(d + at)) * 2;
        const quint16 function = word16(d, at + 4);
        if (function == 0 || drawsSomething(function))
            break;
        if (function == 0x02FA || function == 0x02FC || function == 0x02FB || function == 0x00F7 ||
            function == 0x0142 || function == 0x01F9 || function == 0x06FF) {
            const qsizetype slot = lowestFree();
            if (slot == qsizetype(taken.size()))
                taken.push_back(true);
            else
                taken[size_t(slot)] = true;
        } else if (function == 0x01F0 && bytes >= 8) {
            const quint16 slot = word16(d, at + 6);
            if (slot < taken.size())
                taken[slot] = false;
        }
        if ((function == 0x020B || function == 0x020C) && bytes >= 10) {
            const qint16 y = qint16(word16(d, at + 6));
            const qint16 x = qint16(word16(d, at + 8));
            (function == 0x020B ? orgX : extX) = x;
            (function == 0x020B ? orgY : extY) = y;
        }
        at += bytes;
    }
    if (extX == 0 || extY == 0 || at + 6 > data.size() || word16(d, at + 4) == 0)
        return data;
    const qsizetype penSlot = lowestFree();
    if (penSlot == qsizetype(taken.size()))
        taken.push_back(true);
    else
        taken[size_t(penSlot)] = true;
    const qsizetype brushSlot = lowestFree();
    if (brushSlot > 0x7FFF)
        return data;
    const auto pen = qint16(penSlot);
    const auto brush = qint16(brushSlot);
    QByteArray frame;
    appendRecord(frame, 0x001E, {});              // save the state
    appendRecord(frame, 0x02FA, {5, 0, 0, 0, 0}); // a null pen
    appendRecord(frame, 0x02FC, {1, 0, 0, 0});    // a null brush
    appendRecord(frame, 0x012D, {pen});           // both selected
    appendRecord(frame, 0x012D, {brush});
    const auto corner = [](int a, int b) { return qint16(std::clamp(a + b, -32768, 32767)); };
    appendRecord(frame, 0x041B, {corner(orgY, extY), corner(orgX, extX), orgY, orgX});
    appendRecord(frame, 0x0127, {-1}); // the state restored
    appendRecord(frame, 0x01F0, {pen});
    appendRecord(frame, 0x01F0, {brush});
    // Both are gone again before the rest creates its objects, so these get the numbers they
    // had; the header only needs room for two more objects.
    QByteArray out = data.left(at) + frame + data.mid(at);
    auto* h = reinterpret_cast<uchar*>(out.data()) + header;
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(h + 6) + quint32(frame.size() / 2), h + 6);
    qToLittleEndian<quint16>(quint16(std::min(0xFFFF, word16(h, 10) + 2)), h + 10);
    qToLittleEndian<quint32>(std::max<quint32>(qFromLittleEndian<quint32>(h + 12), 8), h + 12);
    return out;
}

// The header's sizes as the records are: libwmf takes the largest record's size from the
// header to size its buffer and the object count to size its table, so a header that claims
// gigabytes would make it ask for them. The data has passed looksLikeWmf.
QByteArray withTrueHeader(QByteArray data) {
    auto* d = reinterpret_cast<uchar*>(data.data());
    const qsizetype header = qFromLittleEndian<quint32>(d) == kPlaceableKey ? kPlaceableSize : 0;
    quint32 largest = 3;
    quint32 created = 0;
    qsizetype at = header + kWmfHeaderSize;
    while (at + 6 <= data.size()) {
        const quint32 words = qFromLittleEndian<quint32>(d + at);
        const quint16 function = word16(d, at + 4);
        largest = std::max(largest, words);
        if (function == 0x02FA || function == 0x02FC || function == 0x02FB || function == 0x00F7 ||
            function == 0x0142 || function == 0x01F9 || function == 0x06FF)
            ++created;
        at += qsizetype(words) * 2;
        if (function == 0)
            break;
    }
    uchar* h = d + header;
    qToLittleEndian<quint32>(quint32(std::min(at, data.size()) - header) / 2, h + 6);
    const quint32 objects = std::max<quint32>(word16(h, 10), created);
    qToLittleEndian<quint16>(quint16(std::min<quint32>(objects, 0xFFFF)), h + 10);
    qToLittleEndian<quint32>(largest, h + 12);
    return data;
}

#endif

} // namespace

bool looksLikeWmf(const QByteArray& data) {
    if (data.size() > kMaxWmfBytes)
        return false;
    const auto* d = reinterpret_cast<const uchar*>(data.constData());
    qsizetype at = 0;
    if (data.size() >= 4 && qFromLittleEndian<quint32>(d) == kPlaceableKey)
        at = kPlaceableSize;
    if (data.size() < at + kWmfHeaderSize)
        return false;
    const quint16 type = word16(d, at);
    const quint16 headerWords = word16(d, at + 2);
    const quint16 version = word16(d, at + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return false;
    at += kWmfHeaderSize;
    int records = 0;
    while (at + 6 <= data.size()) {
        const quint32 words = qFromLittleEndian<quint32>(d + at);
        const quint16 function = word16(d, at + 4);
        if (words < 3 || words > quint32((data.size() - at) / 2) || ++records > kMaxWmfRecords)
            return false;
        const qsizetype bytes = qsizetype(words) * 2;
        if (function == 0)
            return true; // the end record
        if (!recordContentsFit(function, d + at + 6, bytes - 6))
            return false;
        at += bytes;
    }
    return at == data.size() && records > 0;
}

QByteArray wmfFileOf(const QByteArray& picture, int widthHundredthsMm, int heightHundredthsMm) {
    const auto* d = reinterpret_cast<const uchar*>(picture.constData());
    if (picture.size() < kWmfHeaderSize || qFromLittleEndian<quint32>(d) == kPlaceableKey)
        return picture;
    // The first window the metafile sets is the picture's.
    qint16 orgX = 0, orgY = 0, extX = 0, extY = 0;
    for (qsizetype at = kWmfHeaderSize; at + 6 <= picture.size();) {
        const qsizetype bytes = qsizetype(qFromLittleEndian<quint32>(d + at)) * 2;
        const quint16 function = word16(d, at + 4);
        if (bytes < 6 || function == 0 || (extX != 0 && extY != 0))
            break;
        if ((function == 0x020B || function == 0x020C) && bytes >= 10 &&
            at + 10 <= picture.size()) {
            (function == 0x020B ? orgY : extY) = qint16(word16(d, at + 6));
            (function == 0x020B ? orgX : extX) = qint16(word16(d, at + 8));
        }
        at += bytes;
    }
    if (extX == 0 || extY == 0 || widthHundredthsMm <= 0)
        return picture;
    // Units per inch so that the window is as wide as the picture.
    const int inch = std::clamp(int(qAbs(int(extX)) * 2540LL / widthHundredthsMm), 1, 0xFFFF);
    (void)heightHundredthsMm; // the window's proportions give the height
    QByteArray header(kPlaceableSize, '\0');
    auto* h = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<quint32>(kPlaceableKey, h);
    qToLittleEndian<qint16>(orgX, h + 6);
    qToLittleEndian<qint16>(orgY, h + 8);
    qToLittleEndian<qint16>(qint16(std::clamp(orgX + extX, -32768, 32767)), h + 10);
    qToLittleEndian<qint16>(qint16(std::clamp(orgY + extY, -32768, 32767)), h + 12);
    qToLittleEndian<quint16>(quint16(inch), h + 14);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= word16(h, i);
    qToLittleEndian<quint16>(sum, h + 20);
    return header + picture;
}

std::optional<WmfPicture> wmfPictureOf(const QByteArray& file) {
    if (!looksLikeWmf(file))
        return std::nullopt;
    const auto* d = reinterpret_cast<const uchar*>(file.constData());
    if (qFromLittleEndian<quint32>(d) != kPlaceableKey)
        return WmfPicture{file, 0, 0};
    const int width = qAbs(qint16(word16(d, 10)) - qint16(word16(d, 6)));
    const int height = qAbs(qint16(word16(d, 12)) - qint16(word16(d, 8)));
    const int inch = word16(d, 14);
    WmfPicture picture{file.mid(kPlaceableSize), 0, 0};
    if (inch > 0) {
        picture.widthHundredthsMm = int(width * 2540LL / inch);
        picture.heightHundredthsMm = int(height * 2540LL / inch);
    }
    return picture;
}

bool drawsWmf() {
#ifdef QUILLEX_HAVE_LIBWMF
    return true;
#else
    return false;
#endif
}

QImage renderWmf(const QByteArray& data, QSize maxPixels) {
#ifdef QUILLEX_HAVE_LIBWMF
    if (!looksLikeWmf(data) || maxPixels.isEmpty())
        return {};
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    // Errors are results here, never messages on the terminal.
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI* api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    struct Destroy {
        wmfAPI* api;
        ~Destroy() { wmf_api_destroy(api); }
    } destroy{api};
    // The library reads from a writable buffer: a copy, framed, with a header it can trust.
    QByteArray copy = withTrueHeader(withWindowFrame(data));
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()), long(copy.size())) !=
        wmf_E_None)
        return {};
    wmfD_Rect bounds{};
    if (wmf_scan(api, 0, &bounds) != wmf_E_None)
        return {};
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_display_size(api, &width, &height, 72, 72) != wmf_E_None || width == 0 || height == 0)
        return {};
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    if (!device->out)
        return {};
    device->Description = nullptr;
    device->bbox = bounds;
    device->width = width;
    device->height = height;
    device->flags |= WMF_SVG_INLINE_IMAGES;
    const wmf_error_t played = wmf_play(api, 0, &bounds);
    char* svg = nullptr;
    unsigned long svgLength = 0;
    wmf_stream_destroy(api, device->out, &svg, &svgLength);
    // The stream's memory belongs to the library and goes with it.
    const QByteArray document =
        played == wmf_E_None && svg ? QByteArray(svg, qsizetype(svgLength)) : QByteArray();
    return renderSvg(document, maxPixels);
#else
    (void)data;
    (void)maxPixels;
    return {};
#endif
}

#ifdef QUILLEX_HAVE_EMF2SVG
namespace {

// The header's description and pixel format as the converter may read them: a part that does
// not lie inside the header record (or a description without a length, which it would read up
// to the next zero wherever that is) is dropped. The data has passed looksLikeEmf.
QByteArray withSafeEmfHeader(QByteArray data) {
    auto* d = reinterpret_cast<uchar*>(data.data());
    const quint64 recordSize = qFromLittleEndian<quint32>(d + 4);
    const quint64 characters = qFromLittleEndian<quint32>(d + 60);
    const quint64 description = qFromLittleEndian<quint32>(d + 64);
    if (characters == 0 || description < 88 || description + 2 * characters > recordSize) {
        qToLittleEndian<quint32>(0, d + 60);
        qToLittleEndian<quint32>(0, d + 64);
    }
    if (recordSize >= 100) {
        const quint64 formatSize = qFromLittleEndian<quint32>(d + 88);
        const quint64 format = qFromLittleEndian<quint32>(d + 92);
        if (formatSize == 0 || format < 88 || format + formatSize > recordSize) {
            qToLittleEndian<quint32>(0, d + 88);
            qToLittleEndian<quint32>(0, d + 92);
        }
    }
    return data;
}

} // namespace
#endif

QImage renderEmf(const QByteArray& data, QSize maxPixels) {
#ifdef QUILLEX_HAVE_EMF2SVG
    if (!looksLikeEmf(data) || maxPixels.isEmpty())
        return {};
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    // The converter takes a writable buffer: a copy whose header points only inside itself.
    QByteArray copy = withSafeEmfHeader(data);
    char* svg = nullptr;
    size_t svgLength = 0;
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &svg, &svgLength, &options);
    const QByteArray document = ok && svg ? QByteArray(svg, qsizetype(svgLength)) : QByteArray();
    std::free(svg);
    return renderSvg(document, maxPixels);
#else
    (void)data;
    (void)maxPixels;
    return {};
#endif
}

} // namespace richedit::layout
