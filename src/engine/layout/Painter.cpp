/*
 * Draws the laid-out document with QPainter, mapping layout twips to device units as origin +
 * (value − from) × scale. paint walks paragraphs from the clip's top or a page's first character
 * down to the clip's bottom or endChar. For each paragraph it draws a table's grid once, a
 * paragraph frame beside the lines shown, and then each line through paintLine. paintLine cuts a
 * line into pieces, paints every background first and then each piece's text, tab leader, object
 * and lines. Text glyphs go at the layout's own x positions, and words the plain font cannot show
 * are shaped by QTextLayout and cached by shapedWord.
 */
#include "engine/layout/Painter.h"

#include "engine/layout/Bidi.h"
#include "engine/layout/ScriptFonts.h"
#include "engine/layout/TablePainter.h"

#include "engine/layout/MetafilePicture.h"
#include "engine/layout/QtTextMeasurer.h"

#include "engine/model/PictureObject.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace richedit::layout {

namespace {

using model::CharFormat;
using model::CharPos;
using model::ParaIndex;

// The font text of a format is drawn with: as it is measured (same family, weight and slant),
// without hinting, at a size in device pixels.
QFont drawingFont(const CharFormat& format, qreal pixels) {
    // The pixel size is rounded to a whole number and kept at 1 or more, so a tiny or zero request
    // still gives a usable font.
    return layoutFont(format, std::max(1, int(std::lround(pixels))));
}

// Shaped words kept per font and size, and the fonts and sizes they are kept for (each zoom
// of a window brings new sizes); past these all are forgotten and shaped anew.
constexpr qsizetype kShapedWordLimit = 4096;
constexpr qsizetype kShapedFontLimit = 64;

// Control and format characters draw nothing, so a font without a glyph for them does not send
// their word to shaping, and they get no empty box.
bool needsGlyph(QChar c) {
    const QChar::Category cat = c.category();
    return cat != QChar::Other_Control && cat != QChar::Other_Format;
}

// Only the object extents are asked of this measurer.
class ExtentMeasurer final : public TextMeasurer {
public:
    // Extents come back empty and advances appends one zero per UTF-16 unit, so out still grows by
    // text.size() and stays in step with the text.
    FontExtents extents(const CharFormat&) override { return {}; }
    void advances(const CharFormat&, QStringView text, std::vector<qreal>& out) override {
        out.resize(out.size() + size_t(text.size()), 0.0);
    }
};

// A device-independent bitmap lacks the file header that QImage's BMP reader wants.
QByteArray withBitmapFileHeader(const QByteArray& dib) {
    // Fewer than 40 bytes cannot hold the header fields read below, the last of which ends at byte
    // 36, so an empty array is returned and the BMP reader then fails.
    if (dib.size() < 40)
        return {};
    const auto* d = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(d);
    const quint16 bits = qFromLittleEndian<quint16>(d + 14);
    const quint32 compression = qFromLittleEndian<quint32>(d + 16);
    quint32 colours = qFromLittleEndian<quint32>(d + 32);
    // A palette count of 0 with 8 or fewer bits per pixel means a full palette, so 8 bits gives 1
    // << 8 = 256 entries of 4 bytes.
    if (colours == 0 && bits <= 8)
        colours = 1u << bits;
    // With a 40-byte header and compression 3, three 4-byte masks sit before the pixels. A 24-bit
    // bitmap with no palette gives an offset of 14 + 40 = 54, and an 8-bit one with a full palette
    // gives 14 + 40 + 1024 = 1078.
    quint32 masks = (headerSize == 40 && compression == 3) ? 12 : 0;
    const quint32 offset = 14 + headerSize + masks + colours * 4;
    QByteArray file(14, '\0');
    auto* h = reinterpret_cast<uchar*>(file.data());
    // The 14-byte file header holds two signature bytes, the whole file's size at byte 2 and the
    // pixels' offset at byte 10, with the bytes between left zero.
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), h + 2);
    qToLittleEndian<quint32>(offset, h + 10);
    return file + dib;
}

QImage decodePicture(const model::PictureObject& p) {
    QImage image;
    // Raster formats go to QImage's reader by name; the bitmap case first gets the file header
    // that the reader needs.
    switch (p.format) {
    case model::PictureFormat::Png:
        image.loadFromData(p.data, "PNG");
        break;
    case model::PictureFormat::Jpeg:
        image.loadFromData(p.data, "JPEG");
        break;
    case model::PictureFormat::Dib:
        image.loadFromData(withBitmapFileHeader(p.data), "BMP");
        break;
    default:
        break;
    }
    if (p.format == model::PictureFormat::Emf || p.format == model::PictureFormat::Wmf) {
        // Its own size is in hundredths of a millimetre: drawn at 192 dots per inch, within
        // bounds that keep a corrupt size from asking for a huge image.
        const QSize pixels(std::clamp(int(p.width * 192 / 2540), 16, 4096),
                           std::clamp(int(p.height * 192 / 2540), 16, 4096));
        // A picture 2540 by 1270 hundredths of a millimetre (one inch by half an inch) becomes 192
        // by 96 pixels, and a zero size becomes 16 by 16.
        return p.format == model::PictureFormat::Emf ? renderEmf(p.data, pixels)
                                                     : renderWmf(p.data, pixels);
    }
    // When the named reader fails, QImage guesses the format from the data itself. A null image
    // that comes out of this makes the caller draw a placeholder.
    if (image.isNull() && p.format != model::PictureFormat::Wmf)
        image.loadFromData(p.data);
    return image;
}

// An OLE object is drawn through its result picture, which may be null; any other object has no
// picture and gets a placeholder.
const model::PictureObject* pictureOf(const model::EmbeddedObject* object) {
    if (const auto* picture = dynamic_cast<const model::PictureObject*>(object))
        return picture;
    if (const auto* ole = dynamic_cast<const model::OleObjectData*>(object))
        return ole->result.get();
    return nullptr;
}

// An object whose picture cannot be drawn: a grey box of its size naming what it is, so that
// it is never mistaken for nothing.
void drawPlaceholder(QPainter& painter, const QRectF& box, const model::EmbeddedObject* object) {
    painter.fillRect(box, QColor(0xD8, 0xD8, 0xD8));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    QString label;
    // The label prefers the OLE class name. A picture without one is named by its format, and
    // anything else is called an object.
    const model::PictureObject* picture = dynamic_cast<const model::PictureObject*>(object);
    if (const auto* ole = dynamic_cast<const model::OleObjectData*>(object)) {
        picture = ole->result.get();
        label = QString::fromLatin1(ole->className);
    }
    if (picture && label.isEmpty())
        label = picture->format == model::PictureFormat::Emf   ? QStringLiteral("EMF picture")
                : picture->format == model::PictureFormat::Wmf ? QStringLiteral("WMF picture")
                                                               : QStringLiteral("Picture");
    if (label.isEmpty())
        label = QStringLiteral("Object");
    // The text is 60% of the box's height, but no more than an eighth of its width and at least 6.
    // A box 80 by 30 gives min(18, max(6, 10)) = 10 pixels; below 4 pixels, or in a box under 12
    // wide, only the grey box is drawn.
    const qreal pixels = std::min(box.height() * 0.6, std::max(6.0, box.width() / 8.0));
    if (pixels < 4 || box.width() < 12)
        return;
    QFont font;
    font.setPixelSize(std::max(1, int(pixels)));
    painter.setFont(font);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    const QRectF inner = box.adjusted(2, 1, -2, -1);
    painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(label, Qt::ElideRight, inner.width()));
}

// The selection of an object selected alone: a frame around it in the selection colour and
// eight square handles at its corners and edge middles, drawn inside the object's box so that
// they never reach past the line that is repainted. Seen on any picture, a white one too.
void drawObjectSelection(QPainter& painter, const QRectF& box, const QColor& colour) {
    painter.save();
    // Crisp on the device's pixels: a frame one pixel wide (more on a fine device).
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The frame's thickness is the device's logical DPI over 96, rounded: 192 DPI gives 2, and 96
    // DPI, or no device at all, gives 1.
    const int unit = std::max(
        1, int(std::lround(painter.device() ? painter.device()->logicalDpiX() / 96.0 : 1.0)));
    const QRect r = box.toRect();
    // Each pass draws a one-pixel rectangle one pixel further in, so unit passes make a frame unit
    // pixels thick; a box too small for another ring ends the loop early.
    for (int i = 0; i < unit; ++i) {
        const QRect edge = r.adjusted(i, i, -i, -i);
        if (edge.width() < 2 || edge.height() < 2)
            break;
        painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), colour);
        painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), colour);
        painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), colour);
        painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), colour);
    }
    // A white line inside the frame keeps it seen on a picture of the selection's colour.
    const QRect inner = r.adjusted(unit, unit, -unit, -unit);
    if (inner.width() > 2 * unit && inner.height() > 2 * unit)
        for (int i = 0; i < unit; ++i) {
            const QRect edge = inner.adjusted(i, i, -i, -i);
            painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), Qt::white);
            painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), Qt::white);
            painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), Qt::white);
            painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), Qt::white);
        }
    // Handles are 7 pixels per unit but no more than a third of the box's width or height, so that
    // they do not overlap; below 3 pixels none are drawn.
    const int handle = std::min({7 * unit, r.width() / 3, r.height() / 3});
    if (handle >= 3) {
        const int midX = r.center().x() - handle / 2;
        const int midY = r.center().y() - handle / 2;
        // QRect's right() and bottom() are the last pixels inside, so adding 1 and taking off the
        // handle size puts the right and bottom handles flush inside the box.
        const int right = r.right() + 1 - handle;
        const int bottom = r.bottom() + 1 - handle;
        for (const QPoint& at :
             {QPoint(r.left(), r.top()), QPoint(midX, r.top()), QPoint(right, r.top()),
              QPoint(r.left(), midY), QPoint(right, midY), QPoint(r.left(), bottom),
              QPoint(midX, bottom), QPoint(right, bottom)}) {
            // White-edged, so that they show on dark and light pictures alike.
            painter.fillRect(QRect(at, QSize(handle, handle)), Qt::white);
            // The coloured square sits inside its white one and leaves a white rim unit pixels
            // wide.
            painter.fillRect(QRect(at, QSize(handle, handle)).adjusted(unit, unit, -unit, -unit),
                             colour);
        }
    }
    painter.restore();
}

// One stretch of a line drawn alike: one format, all selected or not, one kind of content.
struct Piece {
    int32_t start;
    int32_t end;
    const CharFormat* format;
    bool selected;
};

} // namespace

// A QRawFont for a format at a device pixel size. Sizes are keyed in thousandths of a pixel, so
// sizes closer together than that share one entry.
QRawFont Painter::rawFont(const CharFormat& format, qreal pixels) {
    SizedFont key{fontKey(format), qint64(std::llround(pixels * 1000))};
    auto it = fonts_.constFind(key);
    if (it != fonts_.constEnd())
        return it.value();
    // The font is made once at 100 pixels and then rescaled. An invalid result is remembered too,
    // and drawChars then shapes all of that font's text instead.
    QRawFont raw = QRawFont::fromFont(drawingFont(format, 100));
    if (raw.isValid())
        raw.setPixelSize(pixels);
    fonts_.insert(std::move(key), raw);
    return raw;
}

// Shapes one word with QTextLayout in the format at a device pixel size, and keeps its glyph runs,
// its ascent and the x of each glyph the font lacks.
const Painter::ShapedWord& Painter::shapedWord(QPainter& painter, const CharFormat& format,
                                               const QString& word, qreal pixels,
                                               bool rightToLeft) {
    SizedFont key{fontKey(format), qint64(std::llround(pixels * 1000))};
    // When the cache already holds kShapedFontLimit sizes and a new one arrives, every size is
    // forgotten at once. The words of one size are likewise all dropped when they reach
    // kShapedWordLimit.
    if (shaped_.size() >= kShapedFontLimit && !shaped_.contains(key))
        shaped_.clear();
    QHash<QString, ShapedWord>& words = shaped_[std::move(key)];
    // Right-to-left words are remembered apart, behind a mark no word holds.
    const QString wordKey = rightToLeft ? QChar(0xFFFF) + word : word;
    auto it = words.constFind(wordKey);
    if (it != words.constEnd())
        return it.value();
    if (words.size() >= kShapedWordLimit)
        words.clear();
    ShapedWord shaped;
    // The point size is set from the pixels and the device's vertical DPI, so that on that device
    // the layout comes out at the asked pixel size: 16 pixels at 96 DPI is 12 points.
    QFont font = drawingFont(format, pixels);
    QPaintDevice* device = painter.device();
    const qreal dpi = device ? device->logicalDpiY() : 96;
    font.setPointSizeF(std::max<qreal>(0.1, pixels * 72.0 / dpi));
    // One unwrapped line holding only the word, in design metrics and aligned left, so glyph
    // positions are offsets from the word's left end and from its line's top.
    QTextLayout layout(word, font, device);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); // glyphs from the word's left end
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        shaped.ascent = line.ascent();
        // Glyph 0 is the font's missing glyph. It is dropped from the run and its x is kept in
        // boxes, where drawChars draws an empty box, and a run left with no glyphs is not kept.
        for (QGlyphRun run : layout.glyphRuns()) {
            const QList<quint32> ids = run.glyphIndexes();
            const QList<QPointF> pos = run.positions();
            QList<quint32> keep;
            QList<QPointF> keepPos;
            for (qsizetype g = 0; g < ids.size() && g < pos.size(); ++g) {
                if (ids[g] != 0) {
                    keep.push_back(ids[g]);
                    keepPos.push_back(pos[g]);
                } else {
                    shaped.boxes.push_back(pos[g].x());
                }
            }
            if (keep.isEmpty())
                continue;
            run.setGlyphIndexes(keep);
            run.setPositions(keepPos);
            shaped.runs.push_back(run);
        }
    }
    // The returned reference points into the cache. It holds only until the next call, which may
    // clear or grow the hashes, so callers use it before they ask for another word.
    return words.insert(wordKey, std::move(shaped)).value();
}

// Draws the paragraphs whose lines meet the clip and start in [firstChar, endChar); an endChar
// below 0 means no end.
void Painter::paint(QPainter& painter, const PaintOptions& o) {
    const int32_t paragraphs = doc_.paragraphCount();
    // Nothing is drawn for an empty document, or for a scale of zero or less, by which the clip
    // arithmetic below would divide.
    if (paragraphs == 0 || o.scale <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    // The vertical stretch of the layout inside the clip.
    qreal yTop = o.from.y.v;
    qreal yBottom = std::numeric_limits<qreal>::max();
    if (!o.clip.isEmpty()) {
        // Device rows map back to twips by the inverse of the drawing mapping. With scale 0.05,
        // origin.y 10 and a clip top at 110, yTop is from.y plus 100 / 0.05 = 2000 twips.
        yTop = o.from.y.v + (o.clip.top() - o.origin.y()) / o.scale;
        yBottom = o.from.y.v + (o.clip.bottom() - o.origin.y()) / o.scale;
        painter.setClipRect(o.clip, Qt::IntersectClip);
    }
    // The value is clamped into [0, 2e9] so that the int cast cannot overflow for a clip far above
    // or below the layout.
    const int32_t yStart = int32_t(std::clamp<qreal>(std::floor(yTop), 0, 2e9));
    // Drawing starts at the paragraph of the character under the clip's top edge, so paragraphs
    // wholly above it are never visited.
    ParaIndex p = doc_.paragraphAt(layout_.charFromPoint({Twips(0), Twips(yStart)}));
    if (const TableLayout* t = layout_.tableOf(p))
        p = ParaIndex(t->first()); // a row is drawn from its first cell
    // On a page, paragraphs before its first character belong to earlier pages. Taking the min
    // with doc_.end() keeps a firstChar past the text on the last paragraph.
    if (o.firstChar > CharPos(0))
        p = std::max(p, doc_.paragraphAt(std::min(o.firstChar, doc_.end())));
    // The table whose grid has been drawn, so a table that spans many paragraphs gets its grid
    // once, from its first paragraph inside the drawn range of characters.
    const TableLayout* gridDrawn = nullptr;
    for (; p.v < paragraphs; ++p) {
        const qreal paraTop = layout_.paragraphTop(p).v;
        // Paragraph tops rise through the layout, so the first one below the clip ends the walk.
        if (paraTop > yBottom)
            break;
        const ParagraphLayout& pl = layout_.paragraphLayout(p);
        const CharPos paraStart = doc_.paragraphStart(p);
        const TableLayout* table = layout_.tableOf(p);
        if (table && table != gridDrawn && paraStart >= o.firstChar &&
            (o.endChar < CharPos(0) || paraStart < o.endChar)) {
            gridDrawn = table;
            // The grid's origin is the paragraph's top in device units, with the layout's
            // horizontal offset from.x taken off.
            const QPointF rowOrigin(o.origin.x() - o.from.x.v * o.scale,
                                    o.origin.y() + (paraTop - o.from.y.v) * o.scale);
            paintTableGrid(painter, *table, rowOrigin, o.scale, o.textColor);
        }
        // Automatic text on a dark cell is drawn light, as word processors do.
        const PaintOptions* look = &o;
        PaintOptions onDark;
        if (table) {
            const TableLayout::Cell* cell = table->outerCell(table->cellOf(p.v));
            // Only text of automatic colour changes, because colourOf uses textColor for that case
            // alone; a fill lightness under 0.4 counts as dark.
            if (cell && cell->filled && colorOf(cell->fill).lightnessF() < 0.4) {
                onDark = o;
                onDark.textColor = Qt::white;
                look = &onDark;
            }
        }
        // A cell of a row of exact height cuts the text that overflows it.
        const TableLayout::Clip* cut = table ? table->clipOf(p.v) : nullptr;
        if (cut) {
            painter.save();
            // Maps a point given in twips from the paragraph's top to device units, for the cell's
            // clip rectangle.
            const auto device = [&](int32_t x, int32_t y) {
                return QPointF(o.origin.x() + (x - o.from.x.v) * o.scale,
                               o.origin.y() + (paraTop + y - o.from.y.v) * o.scale);
            };
            painter.setClipRect(
                QRectF(device(cut->left, cut->top), device(cut->right, cut->bottom)),
                Qt::IntersectClip);
        }
        // The first loop only finds the range of lines to draw, so that the frame beside them can
        // be painted before any of their text. The done flag stops the walk over paragraphs.
        bool done = false;
        int32_t firstLine = -1, lastLine = -1; // the lines drawn
        for (int32_t li = 0; li < pl.lineCount(); ++li) {
            const LineBox& line = pl.line(li);
            const qreal top = paraTop + line.top.v;
            if (top > yBottom) {
                // In a row the next cell's lines start above again.
                done = table == nullptr;
                break;
            }
            // Lines wholly above the clip, lines that start before firstChar and lines that
            // showLine refuses are passed over without ending the search.
            if (top + line.height.v < yTop)
                continue;
            const CharPos at = paraStart + line.start;
            if (at < o.firstChar)
                continue;
            if (o.endChar >= CharPos(0) && at >= o.endChar) {
                done = true;
                break;
            }
            // When set, showLine filters lines by their top and bottom in layout twips, and it is
            // asked again in the drawing loop below.
            if (o.showLine && !o.showLine(top, top + line.height.v))
                continue;
            if (firstLine < 0)
                firstLine = li;
            lastLine = li;
        }
        // The frame is painted first so that the lines' text lies over it.
        if (firstLine >= 0 && pl.frame())
            paintParagraphFrame(painter, o, pl, paraStart, paraTop, firstLine, lastLine);
        // When no line qualified, firstLine and lastLine are both -1 and this loop runs zero
        // times.
        for (int32_t li = std::max(firstLine, 0); li <= lastLine; ++li) {
            const LineBox& line = pl.line(li);
            const qreal top = paraTop + line.top.v;
            if (o.showLine && !o.showLine(top, top + line.height.v))
                continue;
            paintLine(painter, *look, p, pl, line, paraTop);
        }
        if (cut)
            painter.restore();
        if (done)
            break;
    }
    painter.restore();
}

// Paints the part of a paragraph's frame that lies beside lines firstLine to lastLine, in device
// units.
void Painter::paintParagraphFrame(QPainter& painter, const PaintOptions& o,
                                  const ParagraphLayout& pl, CharPos paraStart, qreal paraTop,
                                  int32_t firstLine, int32_t lastLine) {
    const FrameBox& box = *pl.frame();
    const auto dx = [&](qreal x) { return o.origin.x() + (x - o.from.x.v) * o.scale; };
    const auto dy = [&](qreal y) { return o.origin.y() + (y - o.from.y.v) * o.scale; };
    const QRectF r(QPointF(dx(box.left), dy(paraTop + box.top)),
                   QPointF(dx(box.right), dy(paraTop + box.bottom)));
    // Only the part beside the lines drawn: a paragraph split over pages shows its frame's top
    // on the first page and its bottom on the last.
    const LineBox& first = pl.line(firstLine);
    const LineBox& last = pl.line(lastLine);
    // The frame's own top is used only when the paragraph's first line is drawn; otherwise the
    // frame starts at the top of the first line drawn, and its bottom is found the same way.
    const qreal top = firstLine == 0 ? r.top() : dy(paraTop + first.top.v);
    const qreal bottom =
        lastLine == pl.lineCount() - 1 ? r.bottom() : dy(paraTop + last.top.v + last.height.v);
    // Where a page starts or ends inside the frame, it is closed there.
    const bool pageTop = o.firstChar > CharPos(0) && paraStart + first.start == o.firstChar &&
                         (firstLine > 0 || box.openTop);
    const bool pageBottom = o.endChar >= CharPos(0) && paraStart + last.end() == o.endChar &&
                            (lastLine < pl.lineCount() - 1 || box.openBottom);
    // pageTop closes the frame at the top when the page starts exactly at the first drawn line,
    // inside the paragraph or in a frame left open above. pageBottom closes it in the same way at
    // the page's end.
    paintFrame(painter, box, r, top, bottom, o.scale, o.textColor, pageTop, pageBottom);
}

// Draws one line: the number label, then the backgrounds of all its pieces, then each piece's ink.
// Every position comes from the layout, so nothing is measured here.
void Painter::paintLine(QPainter& painter, const PaintOptions& o, ParaIndex p,
                        const ParagraphLayout& pl, const LineBox& line, qreal paraTop) {
    const model::Paragraph& para = doc_.paragraph(p);
    const auto& formats = doc_.charFormats();
    const QString& text = para.text;
    const int32_t paraStart = doc_.paragraphStart(p).v;
    const qreal s = o.scale;
    auto dx = [&](qreal x) { return o.origin.x() + (x - o.from.x.v) * s; };
    auto dy = [&](qreal y) { return o.origin.y() + (y - o.from.y.v) * s; };
    const qreal lineTop = paraTop + line.top.v;
    const qreal baseline = lineTop + line.baseline.v;
    // In a bidirectional paragraph, characters are placed by their visual boxes. Otherwise they
    // are placed at their offset's x, with penEnd standing for the line's end, since xOfOffset is
    // only asked for offsets inside the line.
    const bool bidi = pl.bidirectional();
    auto xAt = [&](int32_t i) -> qreal {
        if (bidi)
            return pl.visualLeft(std::min(i, line.end() - 1)).v;
        return i < line.end() ? pl.xOfOffset(i).v : qreal(line.penEnd.v);
    };
    auto endX = [&](int32_t i) -> qreal {
        if (bidi)
            return pl.visualRight(std::min(i, line.end() - 1)).v;
        return i + 1 < line.end() ? qreal(pl.xOfOffset(i + 1).v) : qreal(line.penEnd.v);
    };
    // The left and right ends of the characters [from, to) as seen: in mixed-direction lines a
    // piece of one direction is still one stretch of the line.
    auto spanLeft = [&](int32_t from, int32_t to) {
        // In mixed-direction text the characters of a range need not be in order on screen, so the
        // leftmost of their left edges is taken; in text of one direction the first character's
        // edge is used.
        qreal x = xAt(from);
        if (bidi)
            for (int32_t i = from + 1; i < to; ++i)
                x = std::min(x, xAt(i));
        return x;
    };
    auto spanRight = [&](int32_t from, int32_t to) {
        // Likewise the rightmost right edge; without bidi it is the last character's end.
        qreal x = endX(to - 1);
        if (bidi)
            for (int32_t i = from; i + 1 < to; ++i)
                x = std::max(x, endX(i));
        return x;
    };

    // The format of every character of the line.
    std::vector<const CharFormat*> fmt(size_t(line.length), nullptr);
    std::deque<CharFormat> scriptFormats; // the formats made for other scripts' characters
    {
        // Each character of the line gets a pointer to its format, split further by script.
        // std::deque leaves its elements in place when more are added at its ends, which keeps the
        // pointers in fmt usable while it fills.
        int32_t at = 0;
        for (const model::Run& r : para.runs) {
            const int32_t from = std::max(at, line.start);
            const int32_t to = std::min(at + r.length, line.end());
            if (from < to)
                forEachScriptStretch(text, from, to, formats[r.format], scriptFormats,
                                     [&](int32_t a, int32_t b, const CharFormat& f) {
                                         for (int32_t i = a; i < b; ++i)
                                             fmt[size_t(i - line.start)] = &f;
                                     });
            at += r.length;
            // Runs after the line's end are not looked at.
            if (at >= line.end())
                break;
        }
    }
    static const CharFormat kPlain;
    // A character that no run covers is drawn with a default format, never through a null pointer.
    auto formatAt = [&](int32_t i) -> const CharFormat& {
        const CharFormat* f = fmt[size_t(i - line.start)];
        return f ? *f : kPlain;
    };
    // The selection in paragraph offsets. A selection that spans the whole paragraph gives selFrom
    // below 0 and selTo past its end, so every character counts as selected.
    const int32_t selFrom = o.selectionStart.v - paraStart;
    const int32_t selTo = o.selectionEnd.v - paraStart;
    auto selected = [&](int32_t i) { return i >= selFrom && i < selTo; };
    // An object selected alone shows a frame with handles, as word processors show it; inside a
    // longer selection it is tinted like the text around it.
    auto selectedAlone = [&](int32_t i) {
        // Exactly one character is selected, and it is the object mark.
        return selTo - selFrom == 1 && i == selFrom && text[i] == QChar(model::kObjectChar);
    };

    // Selected text takes the selection colour first; then come disabled grey, an explicit colour,
    // blue for a link of automatic colour, and last the default text colour.
    auto colourOf = [&](const CharFormat& f, bool sel) {
        if (sel)
            return o.selectionText;
        if (f.effects & CFE_DISABLED)
            return QColor(Qt::gray);
        if (!(f.effects & CFE_AUTOCOLOR))
            return colorOf(f.textColor);
        if (f.effects & CFE_LINK)
            return QColor(0, 0, 0xFF);
        return o.textColor;
    };

    // Draws characters at given device x positions. Words the font lacks a glyph for are
    // shaped by Qt with its fallback fonts and drawn from their first character's position;
    // characters no font has show as empty boxes.
    // A run of glyphs with the character's effects: an outline draws the glyphs' edges only, a
    // shadow puts a grey copy behind them down and to the right, embossed text stands out of
    // the page (light, with a shade below) and engraved text is pressed into it (light, with
    // a shade above).
    auto showRun = [&](const CharFormat& f, const QGlyphRun& run, QPointF at, qreal pixels,
                       const QColor& colour) {
        const uint32_t e = f.effects;
        // The offset of the shadow and the relief is 1/18 of the font size and at least 0.6 pixel,
        // so 18 pixels gives 1.
        const qreal d = std::max<qreal>(pixels / 18, 0.6);
        const QColor shade(0x80, 0x80, 0x80);
        if (e & (CFE_EMBOSS | CFE_IMPRINT)) {
            // Text darker than lightness 100 is drawn light grey in relief so that the shade
            // reads. The shade sits at +d for emboss and at −d for engrave, and relief returns
            // before any shadow or outline.
            const QColor light = colour.lightness() < 100 ? QColor(0xC8, 0xC8, 0xC8) : colour;
            painter.setPen(shade);
            painter.drawGlyphRun(at + ((e & CFE_EMBOSS) ? QPointF(d, d) : QPointF(-d, -d)), run);
            painter.setPen(light);
            painter.drawGlyphRun(at, run);
            painter.setPen(colour);
            return;
        }
        if (e & CFE_SHADOW) {
            painter.setPen(shade);
            painter.drawGlyphRun(at + QPointF(d, d), run);
            painter.setPen(colour);
        }
        if (!(e & CFE_OUTLINE)) {
            painter.drawGlyphRun(at, run);
            return;
        }
        // Each glyph's path is placed at the run's offset plus its own position and stroked as one
        // path. With a shadow the inside is filled white, which hides the grey copy behind the
        // letters.
        QPainterPath outline;
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype k = 0; k < glyphs.size() && k < positions.size(); ++k)
            outline.addPath(raw.pathForGlyph(glyphs[k]).translated(at + positions[k]));
        // Saving and restoring keeps this brush and pen from reaching the next run.
        painter.save();
        painter.setBrush((e & CFE_SHADOW) ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        painter.setPen(QPen(colour, std::max<qreal>(pixels / 30, 0.4)));
        painter.drawPath(outline);
        painter.restore();
    };

    auto drawChars = [&](const CharFormat& f, const QString& chars, const std::vector<qreal>& xs,
                         qreal y, qreal pixels, const QColor& colour, bool rightToLeft = false) {
        // Empty text and sizes of 0.2 pixel or less are not drawn.
        if (chars.isEmpty() || pixels <= 0.2)
            return;
        const QRawFont raw = rawFont(f, pixels);
        QList<quint32> glyphs;
        if (raw.isValid())
            glyphs = raw.glyphIndexesForString(chars);
        // Without one glyph per unit the characters cannot be matched with glyphs: all of
        // the text is then shaped.
        const bool matched = raw.isValid() && glyphs.size() == chars.size();
        QList<quint32> shown;
        QList<QPointF> positions;
        shown.reserve(chars.size());
        positions.reserve(chars.size());
        std::vector<std::pair<qsizetype, qsizetype>> lacking; // words to shape
        qsizetype i = 0;
        // The text is walked word by word. Spaces are skipped, since the layout has already placed
        // them and they need no glyph.
        while (i < chars.size()) {
            if (chars[i] == u' ') {
                ++i;
                continue;
            }
            qsizetype j = i;
            // A word is shaped when the font could not map the text, when it is right to left,
            // when a visible character lacks a glyph, or when needsShaping asks for it. The order
            // matters: glyphs is only indexed once matched holds.
            bool lacks = !matched || rightToLeft;
            while (j < chars.size() && chars[j] != u' ') {
                lacks = lacks || (glyphs[j] == 0 && needsGlyph(chars[j])) || needsShaping(chars[j]);
                ++j;
            }
            if (lacks) {
                lacking.push_back({i, j});
            } else {
                // A matched word is drawn glyph by glyph at the layout's x positions, so it lines
                // up exactly with the caret and the selection.
                for (qsizetype k = i; k < j; ++k) {
                    if (!needsGlyph(chars[k]))
                        continue;
                    shown.push_back(glyphs[k]);
                    positions.push_back(QPointF(xs[size_t(k)], y));
                }
            }
            i = j;
        }
        // All matched glyphs of the piece go into one run. Their positions are already device
        // coordinates, hence the zero offset.
        painter.setPen(colour);
        if (!shown.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(shown);
            run.setPositions(positions);
            showRun(f, run, QPointF(0, 0), pixels, colour);
        }
        for (const auto& [from, to] : lacking) {
            const ShapedWord& word =
                shapedWord(painter, f, chars.mid(from, to - from), pixels, rightToLeft);
            // A shaped word is drawn from its left end: the first character's place, or the
            // last one's in right-to-left text.
            const qreal left = *std::min_element(xs.begin() + from, xs.begin() + to);
            // Shaped glyph positions are measured from the word's line top, so lifting the origin
            // by the ascent puts their baseline on y.
            const QPointF at(left, y - word.ascent);
            for (const QGlyphRun& run : word.runs)
                showRun(f, run, at, pixels, colour);
            if (word.boxes.isEmpty())
                continue;
            // The box for a character no font has is 0.55 of the font size wide, inset by a tenth
            // on each side, and 0.7 of the size tall above the baseline.
            const qreal w = pixels * 0.55;
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour, std::max<qreal>(pixels / 20, 0.5)));
            for (const qreal x : word.boxes)
                painter.drawRect(
                    QRectF(at.x() + x + w * 0.1, y - pixels * 0.7, w * 0.8, pixels * 0.7));
            painter.setPen(colour);
        }
    };

    // Bullet or number in the hanging indent.
    if (line.start == 0 && !pl.numberText().isEmpty() && line.length > 0) {
        // The label takes the first character's format, without the effects that would move, hide
        // or decorate it, and at offset 0 so that it sits on the baseline.
        CharFormat nf = formatAt(0);
        nf.effects &= ~uint32_t(CFE_HIDDEN | CFE_SUBSCRIPT | CFE_SUPERSCRIPT | CFE_UNDERLINE |
                                CFE_STRIKEOUT | CFE_LINK);
        nf.offset = 0;
        // Positions come from design-metric advances, and a character without an advance moves the
        // pen by half the size. Without a valid font all characters sit at one x, and drawChars
        // shapes them anyway.
        const qreal px = measuredHeight(nf) * s;
        QRawFont raw = rawFont(nf, px);
        const QString& number = pl.numberText();
        std::vector<qreal> xs;
        qreal x = dx(pl.numberX().v);
        if (raw.isValid()) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(number);
            const QList<QPointF> adv = raw.advancesForGlyphIndexes(
                glyphs, QRawFont::LayoutFlags(QRawFont::UseDesignMetrics));
            for (qsizetype i = 0; i < number.size(); ++i) {
                xs.push_back(x);
                x += i < adv.size() ? adv[i].x() : px / 2;
            }
        } else {
            xs.assign(size_t(number.size()), x);
        }
        // In a right-to-left paragraph the label reads right to left too ("1." shows as ".1").
        drawChars(nf, number, xs, dy(baseline), px, colourOf(nf, false), pl.rightToLeft());
    }

    // Split the line into pieces.
    std::vector<Piece> pieces;
    // A paragraph mark, line break or column break becomes a one-character piece only when it is
    // selected, so that its selection box can be drawn; unselected, it draws nothing.
    for (int32_t i = line.start; i < line.end();) {
        const QChar c = text[i];
        if (c == QChar(model::kParagraphMark) || c == QChar(model::kLineBreak) ||
            c == QChar(model::kColumnBreak)) {
            if (selected(i))
                pieces.push_back({i, i + 1, &formatAt(i), true});
            ++i;
            continue;
        }
        const CharFormat* f = &formatAt(i);
        const bool sel = selected(i);
        int32_t j = i + 1;
        // Tabs and objects are one-character pieces. Other text grows while the format pointer,
        // the selection and the direction stay the same and no tab, object or break comes.
        if (c != u'\t' && c != QChar(model::kObjectChar))
            while (j < line.end() && &formatAt(j) == f && selected(j) == sel && text[j] != u'\t' &&
                   pl.rightToLeftAt(j) == pl.rightToLeftAt(i) &&
                   text[j] != QChar(model::kObjectChar) &&
                   text[j] != QChar(model::kParagraphMark) && text[j] != QChar(model::kLineBreak) &&
                   text[j] != QChar(model::kColumnBreak))
                ++j;
        pieces.push_back({i, j, f, sel});
        i = j;
    }

    const qreal lineTopDev = dy(lineTop);
    const qreal lineBottomDev = dy(lineTop + line.height.v);
    // Backgrounds and selection first, so that no piece paints over its neighbour's text.
    for (const Piece& pc : pieces) {
        const CharFormat& f = *pc.format;
        // Hidden text gets no background unless it is selected, so the selection still shows where
        // that text is.
        if ((f.effects & CFE_HIDDEN) && !pc.selected)
            continue;
        qreal x0 = dx(spanLeft(pc.start, pc.end));
        qreal x1 = dx(spanRight(pc.start, pc.end));
        const QChar c = text[pc.start];
        // A selected mark is drawn as a box a third of its font height wide, whatever its width in
        // the layout: 240 twips at 0.05 pixel per twip gives 4 pixels.
        if (c == QChar(model::kParagraphMark) || c == QChar(model::kLineBreak) ||
            c == QChar(model::kColumnBreak))
            x1 = x0 + f.height * s / 3; // a selected mark shows as a narrow box
        // An object selected alone gets its frame and handles later, not a tint; unselected text
        // with a background colour of its own fills its stretch.
        if (pc.selected && !selectedAlone(pc.start))
            painter.fillRect(QRectF(x0, lineTopDev, x1 - x0, lineBottomDev - lineTopDev),
                             o.selectionBack);
        else if (!(f.effects & CFE_AUTOBACKCOLOR))
            painter.fillRect(QRectF(x0, lineTopDev, x1 - x0, lineBottomDev - lineTopDev),
                             colorOf(f.backColor));
    }

    // This measurer is used only for objectExtent; its text metrics are never asked for here.
    ExtentMeasurer extents;
    for (const Piece& pc : pieces) {
        const CharFormat& f = *pc.format;
        const QChar first = text[pc.start];
        // Hidden text, marks and breaks draw no ink; their selection was painted above.
        if ((f.effects & CFE_HIDDEN) || first == QChar(model::kParagraphMark) ||
            first == QChar(model::kLineBreak) || first == QChar(model::kColumnBreak))
            continue;
        const QColor colour = colourOf(f, pc.selected);
        // The size is the format's height scaled to the device, and the baseline moves by
        // baselineRaise for raised or lowered text.
        const qreal px = measuredHeight(f) * s;
        const qreal base = dy(baseline - baselineRaise(f));
        const qreal x0 = dx(spanLeft(pc.start, pc.end));
        const qreal x1 = dx(spanRight(pc.start, pc.end));

        if (first == u'\t') {
            // The leader of the stop the layout sent the tab to, across the tab as placed.
            const TabLeader leader = pl.tabLeader(pc.start);
            // The leader stops 15% of the font height short of each end of the tab's span, so a
            // tab narrower than twice that shows none.
            const qreal pad = f.height * s * 0.15;
            const qreal a = x0 + pad;
            const qreal b = x1 - pad;
            if (leader == LeaderNone || b <= a)
                continue;
            const qreal t = std::max<qreal>(px / 16, 0.6);
            QPen pen(colour, t);
            pen.setCapStyle(Qt::FlatCap);
            switch (leader) {
            case LeaderDots: {
                const qreal step = px * 0.3;
                const qreal r = std::max<qreal>(px * 0.045, 0.5);
                // One path for the leader: a PDF gets one fill instead of one per dot.
                QPainterPath dots;
                // Dots start at the first multiple of the step, so leaders at the same size have
                // their dots in line down the page instead of starting at each tab's edge.
                for (qreal x = std::ceil(a / step) * step; x < b; x += step)
                    dots.addEllipse(QPointF(x, base - r), r, r);
                painter.fillPath(dots, colour);
                break;
            }
            case LeaderDashes:
                pen.setDashPattern({3, 2});
                painter.setPen(pen);
                painter.drawLine(QPointF(a, base - px * 0.25), QPointF(b, base - px * 0.25));
                break;
            case LeaderLine:
                painter.setPen(pen);
                painter.drawLine(QPointF(a, base + px * 0.1), QPointF(b, base + px * 0.1));
                break;
            case LeaderThick:
                pen.setWidthF(t * 2.5);
                painter.setPen(pen);
                painter.drawLine(QPointF(a, base + px * 0.1), QPointF(b, base + px * 0.1));
                break;
            default: // equals
                painter.setPen(pen);
                painter.drawLine(QPointF(a, base - px * 0.2), QPointF(b, base - px * 0.2));
                painter.drawLine(QPointF(a, base - px * 0.35), QPointF(b, base - px * 0.35));
                break;
            }
            continue;
        }

        if (first == QChar(model::kObjectChar)) {
            model::ObjectRef ref;
            // The loop keeps the last object at the piece's offset. When there is none, the object
            // is null and a placeholder is drawn.
            for (const model::ObjectAt& oa : para.objects)
                if (oa.offset == pc.start)
                    ref = oa.object;
            const model::EmbeddedObject* object = ref.get();
            const ObjectExtent e = extents.objectExtent(object);
            // The object stands on the baseline, its size being its extent in twips times the
            // scale.
            const QRectF box(x0, base - e.height * s, e.width * s, e.height * s);
            QImage image;
            if (const model::PictureObject* picture = pictureOf(object)) {
                // Decoded pictures are cached by object address. An entry whose object has expired
                // is decoded again, since a new object may now sit at that address.
                auto it = pictures_.find(object);
                if (it == pictures_.end() || it->object.expired())
                    it = pictures_.insert(object, {ref, decodePicture(*picture)});
                image = it->image;
            }
            if (!image.isNull()) {
                painter.drawImage(box, image);
            } else {
                drawPlaceholder(painter, box, object);
            }
            // An object selected alone gets a frame and handles in the selection colour. Inside a
            // longer selection it gets the selection colour at alpha 0x60, so the picture still
            // shows through.
            if (pc.selected && selectedAlone(pc.start))
                drawObjectSelection(painter, box, o.selectionBack);
            else if (pc.selected)
                painter.fillRect(box, QColor(o.selectionBack.red(), o.selectionBack.green(),
                                             o.selectionBack.blue(), 0x60));
            continue;
        }

        // Text.
        QString chars = text.mid(pc.start, pc.end - pc.start);
        std::vector<qreal> xs;
        xs.reserve(size_t(chars.size()));
        // Each character's device x comes from the layout, so the glyphs sit where the caret and
        // the selection put them.
        for (int32_t i = pc.start; i < pc.end; ++i)
            xs.push_back(dx(xAt(i)));
        if ((f.effects & CFE_SMALLCAPS) && !(f.effects & CFE_ALLCAPS)) {
            // Lower-case letters as smaller capitals, at the capitals' positions.
            qsizetype i = 0;
            // Stretches of lower-case and other characters alternate. Each stretch is upper-cased,
            // and the lower-case ones are drawn at kSmallCapitalScale of the size, with every
            // character still at its own x.
            while (i < chars.size()) {
                const bool lower = chars[i].isLower();
                qsizetype j = i + 1;
                while (j < chars.size() && chars[j].isLower() == lower)
                    ++j;
                const QString part = chars.mid(i, j - i).toUpper();
                std::vector<qreal> px2(xs.begin() + i, xs.begin() + j);
                drawChars(f, part, px2, base, lower ? px * kSmallCapitalScale : px, colour);
                i = j;
            }
        } else {
            if (f.effects & CFE_ALLCAPS)
                chars = chars.toUpper();
            drawChars(f, chars, xs, base, px, colour, pl.rightToLeftAt(pc.start));
        }

        // Lines through and under the text.
        const qreal thick = std::max<qreal>(px / 16, 0.5);
        uint8_t ul = 0;
        // An underline with no type set is drawn as a single one.
        if (f.effects & CFE_UNDERLINE)
            ul = f.underlineType ? f.underlineType : CFU_UNDERLINE;
        else if (f.effects & CFE_LINK)
            ul = CFU_UNDERLINE; // a link shows as one in any colour

        if (ul != CFU_UNDERLINENONE) {
            // Words only: stretches without spaces; otherwise the whole piece but trailing
            // white space at the line's end.
            std::vector<std::pair<qreal, qreal>> spans;
            // When the piece reaches the line's last or next-to-last character, trailing spaces
            // are left out of the underline. The next-to-last case covers a line that ends in a
            // mark or a break, which is a piece of its own.
            int32_t lastInk = pc.end - 1;
            if (pc.end >= line.end() - 1)
                while (lastInk >= pc.start && text[lastInk] == u' ')
                    --lastInk;
            if (ul == CFU_UNDERLINEWORD) {
                int32_t i = pc.start;
                while (i <= lastInk) {
                    while (i <= lastInk && text[i].isSpace())
                        ++i;
                    int32_t j = i;
                    while (j <= lastInk && !text[j].isSpace())
                        ++j;
                    if (j > i)
                        spans.push_back({dx(spanLeft(i, j)), dx(spanRight(i, j))});
                    i = j;
                }
            } else if (lastInk >= pc.start) {
                spans.push_back(
                    {dx(spanLeft(pc.start, lastInk + 1)), dx(spanRight(pc.start, lastInk + 1))});
            }
            // The underline lies 0.12 of the font size below the baseline, and thick is 1/16 of
            // the size, at least half a pixel.
            const qreal uy = base + px * 0.12;
            for (const auto& span : spans) {
                const qreal a = span.first;
                const qreal b = span.second;
                QPen pen(colour, thick);
                pen.setCapStyle(Qt::FlatCap);
                // Draws a zigzag of half-period segments, alternately above and below y, that ends
                // back on y at b. With amp 1, period 4, a at 0 and b at 5 it runs to (2, y−1), (4,
                // y+1), then (5, y).
                auto wave = [&](qreal y, qreal amp, qreal width) {
                    QPainterPath path;
                    const qreal period = std::max<qreal>(amp * 4, 2);
                    path.moveTo(a, y);
                    for (qreal x = a; x < b; x += period / 2) {
                        const qreal nx = std::min(b, x + period / 2);
                        const qreal ny =
                            (int(std::lround((x - a) / (period / 2))) % 2) ? y + amp : y - amp;
                        path.lineTo(nx, nx == b ? y : ny);
                    }
                    QPen wp(colour, width);
                    wp.setCapStyle(Qt::FlatCap);
                    painter.setPen(wp);
                    painter.setBrush(Qt::NoBrush);
                    painter.drawPath(path);
                };
                switch (ul) {
                // Two lines, one a thickness above the usual place and one a thickness below it,
                // each a little thinner.
                case CFU_UNDERLINEDOUBLE:
                    pen.setWidthF(thick * 0.8);
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy - thick), QPointF(b, uy - thick));
                    painter.drawLine(QPointF(a, uy + thick), QPointF(b, uy + thick));
                    break;
                case CFU_UNDERLINEDOTTED:
                    pen.setStyle(Qt::DotLine);
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy), QPointF(b, uy));
                    break;
                case CFU_UNDERLINEDASH:
                    pen.setDashPattern({4, 2});
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy), QPointF(b, uy));
                    break;
                case CFU_UNDERLINEDASHDOT:
                    pen.setDashPattern({4, 2, 1, 2});
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy), QPointF(b, uy));
                    break;
                case CFU_UNDERLINEDASHDOTDOT:
                    pen.setDashPattern({4, 2, 1, 2, 1, 2});
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy), QPointF(b, uy));
                    break;
                case CFU_UNDERLINELONGDASH:
                    pen.setDashPattern({8, 3});
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy), QPointF(b, uy));
                    break;
                case CFU_UNDERLINEWAVE:
                    wave(uy + thick / 2, std::max<qreal>(thick, 0.7), thick);
                    break;
                case CFU_UNDERLINEHEAVYWAVE:
                    wave(uy + thick, std::max<qreal>(thick * 1.5, 1), thick * 2);
                    break;
                case CFU_UNDERLINEDOUBLEWAVE:
                    wave(uy - thick / 2, std::max<qreal>(thick, 0.7), thick * 0.8);
                    wave(uy + thick * 2, std::max<qreal>(thick, 0.7), thick * 0.8);
                    break;
                case CFU_UNDERLINETHICK:
                    pen.setWidthF(thick * 2);
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy + thick / 2), QPointF(b, uy + thick / 2));
                    break;
                case CFU_UNDERLINETHICKDASH:
                case CFU_UNDERLINETHICKDASHDOT:
                case CFU_UNDERLINETHICKDASHDOTDOT:
                case CFU_UNDERLINETHICKDOTTED:
                case CFU_UNDERLINETHICKLONGDASH: {
                    // The dashes of the thin kinds, twice as thick; the pattern is in pen
                    // widths, so it keeps its proportions.
                    pen.setWidthF(thick * 2);
                    if (ul == CFU_UNDERLINETHICKDASH)
                        pen.setDashPattern({2, 1});
                    else if (ul == CFU_UNDERLINETHICKDASHDOT)
                        pen.setDashPattern({2, 1, 0.5, 1});
                    else if (ul == CFU_UNDERLINETHICKDASHDOTDOT)
                        pen.setDashPattern({2, 1, 0.5, 1, 0.5, 1});
                    else if (ul == CFU_UNDERLINETHICKDOTTED)
                        pen.setDashPattern({0.5, 0.5});
                    else
                        pen.setDashPattern({4, 1.5});
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy + thick / 2), QPointF(b, uy + thick / 2));
                    break;
                }
                case CFU_UNDERLINEHAIRLINE:
                    pen.setWidthF(0); // one device pixel
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy), QPointF(b, uy));
                    break;
                default:
                    painter.setPen(pen);
                    painter.drawLine(QPointF(a, uy), QPointF(b, uy));
                    break;
                }
            }
        }
        if (f.effects & CFE_STRIKEOUT) {
            QPen pen(colour, thick);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            // The strike line is 0.28 of the size above the baseline and runs across the whole
            // piece, trailing spaces included.
            const qreal sy = base - px * 0.28;
            painter.drawLine(QPointF(x0, sy), QPointF(x1, sy));
        }
    }
}

} // namespace richedit::layout
