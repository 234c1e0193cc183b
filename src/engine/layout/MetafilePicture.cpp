#include "engine/layout/MetafilePicture.h"

#include <QtEndian>

#ifdef QUILLEX_HAVE_EMF2SVG
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <emf2svg.h>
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

QImage renderEmf(const QByteArray& data, QSize maxPixels) {
#ifdef QUILLEX_HAVE_EMF2SVG
    if (!looksLikeEmf(data) || maxPixels.isEmpty())
        return {};
    generatorOptions options{};
    options.nameSpace = nullptr;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    QByteArray copy = data; // the converter takes a writable buffer
    char* svg = nullptr;
    size_t svgLength = 0;
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &svg, &svgLength, &options);
    const QByteArray document = ok && svg ? QByteArray(svg, qsizetype(svgLength)) : QByteArray();
    std::free(svg);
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
#else
    (void)data;
    (void)maxPixels;
    return {};
#endif
}

} // namespace richedit::layout
