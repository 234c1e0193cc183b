#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace richedit::layout {

// Draws an enhanced metafile (EMF) into an image of at most the given size, keeping its aspect,
// through the EMF-to-SVG converter of the Debian archive (libemf2svg) and Qt's SVG renderer.
// A null image when the data is no well-formed EMF or the converter is not built in; callers
// then draw a labelled placeholder.
QImage renderEmf(const QByteArray& data, QSize maxPixels);

// Whether the data begins like an enhanced metafile: the header record, its signature and a
// size that fits the data. Only such data reaches the converter.
bool looksLikeEmf(const QByteArray& data);

} // namespace richedit::layout
