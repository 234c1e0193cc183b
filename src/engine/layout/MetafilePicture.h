#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace richedit::layout {

// Draws an enhanced metafile (EMF) into an image of at most the given size, keeping its aspect,
// through the EMF-to-SVG converter of the Debian archive (libemf2svg) and Qt's SVG renderer.
// A null image when the data is no well-formed EMF or the converter is not built in; callers
// then draw a labelled placeholder.
QImage renderEmf(const QByteArray& data, QSize maxPixels);

// Whether the data begins like an enhanced metafile: the header record, its signature and a
// size that fits the data. Only such data reaches the converter.
bool looksLikeEmf(const QByteArray& data);

// Draws a Windows metafile (WMF, with or without its placeable header) into an image of at most
// the given size, keeping its aspect, through libwmf's SVG output and Qt's SVG renderer. A null
// image when the data is no well-formed WMF or libwmf is not built in.
QImage renderWmf(const QByteArray& data, QSize maxPixels);

// Whether the data is a Windows metafile whose records all lie within it: the header, then
// records of sane sizes up to the end record (or the end of the data), with the point and
// character counts of the drawing records inside their records. Only such data reaches libwmf.
bool looksLikeWmf(const QByteArray& data);

// A Windows metafile picture as a .wmf file of its own, for other programs: with the placeable
// header such files carry, sized from the picture's size in hundredths of a millimetre and the
// metafile's window. Data that has the header already, or has no window, stays as it is. The
// data has passed looksLikeWmf.
QByteArray wmfFileOf(const QByteArray& picture, int widthHundredthsMm, int heightHundredthsMm);

// A .wmf file as a picture: the metafile without its placeable header, and its size in
// hundredths of a millimetre from that header (0 when it has none). None when the file is no
// well-formed Windows metafile.
struct WmfPicture {
    QByteArray data;
    int widthHundredthsMm = 0;
    int heightHundredthsMm = 0;
};
std::optional<WmfPicture> wmfPictureOf(const QByteArray& file);

// Whether this build draws Windows metafiles (libwmf was found when it was configured).
bool drawsWmf();

} // namespace richedit::layout
