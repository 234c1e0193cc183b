#include "engine/layout/QtTextMeasurer.h"

#include "engine/layout/Bidi.h"
#include "engine/layout/FontFallback.h"
#include "engine/layout/FontTables.h"

#include <QFont>
#include <QTextLayout>

namespace richedit::layout {

namespace {

// Text that the format's own font lacks glyphs for is shaped by Qt's text layout, which falls
// back to other fonts; at this pixel size its positions are precise to a fraction of a twip
// once scaled to the text's height.
constexpr int kShapingPixels = 2048;

// Shaped words kept per font; past this many the font's words are forgotten and shaped anew.
constexpr qsizetype kShapedWordLimit = 4096;

bool needsGlyph(QChar c) {
    const QChar::Category cat = c.category();
    return cat != QChar::Other_Control && cat != QChar::Other_Format && !c.isLowSurrogate();
}

// Whether the unit at i is the second half of a surrogate pair.
bool lowHalf(const QString& s, qsizetype i) {
    return i > 0 && s[i].isLowSurrogate() && s[i - 1].isHighSurrogate();
}

// Advances from a shaped line, in pixels at kShapingPixels: the distance between neighbouring
// cursor positions. A character's advance belongs to its first unit.
std::vector<qreal> shapedAdvances(const model::CharFormat& format, const QString& chars) {
    const int n = int(chars.size());
    std::vector<qreal> out(size_t(n), 0.0);
    QTextLayout layout(chars, layoutFont(format, kShapingPixels));
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return out;
    // Each character takes the distance between the caret places around it; the last takes
    // what is left of the word's width, so that right-to-left words (whose caret ends at
    // their left) add up to their width too.
    qreal x = line.cursorToX(0);
    qreal sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const qreal next = line.cursorToX(i + 1);
        out[size_t(i)] = std::abs(next - x);
        sum += out[size_t(i)];
        x = next;
    }
    if (n > 0)
        out[size_t(n - 1)] = std::max<qreal>(0, line.naturalTextWidth() - sum);
    for (int i = 1; i < n; ++i)
        if (lowHalf(chars, i)) {
            out[size_t(i - 1)] += out[size_t(i)];
            out[size_t(i)] = 0;
        }
    return out;
}

int16_t tableInt16(const QByteArray& table, qsizetype at) {
    return int16_t((uint8_t(table[at]) << 8) | uint8_t(table[at + 1]));
}

uint16_t tableUint16(const QByteArray& table, qsizetype at) {
    return uint16_t((uint8_t(table[at]) << 8) | uint8_t(table[at + 1]));
}

// A font's ascent, descent and line gap, in font units, from its OpenType tables, chosen the
// same way for every font as other word processors choose them: the horizontal header's
// values, or the typographic ones where the font asks for those, or the Windows ones where
// the header has none. (Qt's own choice differs from font to font: for some fonts it takes
// the Windows extents and adds the header's line gap on top, which makes lines a fifth
// taller than in the program that wrote the document.)
FontExtents tableExtents(const QRawFont& raw) {
    FontExtents fallback{raw.ascent(), raw.descent(), raw.leading()};
    const QByteArray hhea = fontTable(raw, "hhea");
    const QByteArray os2 = fontTable(raw, "OS/2");
    FontExtents out{0, 0, 0};
    if (hhea.size() >= 10) {
        out = {qreal(tableInt16(hhea, 4)), -qreal(tableInt16(hhea, 6)), qreal(tableInt16(hhea, 8))};
    }
    if (os2.size() >= 78) {
        constexpr uint16_t kUseTypoMetrics = 1 << 7;
        const uint16_t selection = tableUint16(os2, 62);
        const qreal typoAscent = tableInt16(os2, 68);
        const qreal typoDescent = -qreal(tableInt16(os2, 70));
        const qreal typoGap = tableInt16(os2, 72);
        if ((selection & kUseTypoMetrics) && typoAscent + typoDescent > 0) {
            out = {typoAscent, typoDescent, typoGap};
        } else if (out.ascent + out.descent <= 0) {
            out = {qreal(tableUint16(os2, 74)), qreal(tableUint16(os2, 76)), 0};
        }
    }
    if (out.ascent + out.descent <= 0)
        return fallback;
    out.lineGap = std::max<qreal>(0, out.lineGap);
    return out;
}

} // namespace

FontKey fontKey(const model::CharFormat& format) {
    int weight = format.weight > 0 ? format.weight : 400;
    if (format.effects & CFE_BOLD)
        weight = std::max(weight, 700);
    return {format.face.isEmpty()
                ? QStringLiteral("Arial")
                : drawnFamily(format.face, format.pitchAndFamily, format.faceAlternative),
            std::clamp(weight, 1, 1000), (format.effects & CFE_ITALIC) != 0};
}

QFont layoutFont(const model::CharFormat& format, int pixels) {
    const FontKey key = fontKey(format);
    QFont font(key.family);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(key.weight));
    font.setItalic(key.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::ForceOutline));
    font.setKerning(false);
    return font;
}

QtTextMeasurer::DesignFont& QtTextMeasurer::entry(const model::CharFormat& format) {
    FontKey key = fontKey(format);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    DesignFont f;
    f.raw = QRawFont::fromFont(layoutFont(format, 1000));
    if (f.raw.isValid()) {
        f.raw.setPixelSize(f.raw.unitsPerEm());
        f.units = tableExtents(f.raw);
    }
    return fonts_.emplace(std::move(key), std::move(f)).first->second;
}

const std::vector<qreal>&
QtTextMeasurer::shapedWord(DesignFont& font, const model::CharFormat& format, const QString& word) {
    auto it = font.shaped.constFind(word);
    if (it != font.shaped.constEnd())
        return it.value();
    if (font.shaped.size() >= kShapedWordLimit)
        font.shaped.clear();
    return font.shaped.insert(word, shapedAdvances(format, word)).value();
}

QRawFont QtTextMeasurer::designFont(const model::CharFormat& format) {
    return entry(format).raw;
}

FontExtents QtTextMeasurer::extents(const model::CharFormat& format) {
    const DesignFont& font = entry(format);
    if (!font.raw.isValid())
        return {measuredHeight(format) * 0.8, measuredHeight(format) * 0.2, 0};
    const qreal scale = measuredHeight(format) / font.raw.pixelSize();
    return {font.units.ascent * scale, font.units.descent * scale, font.units.lineGap * scale};
}

void QtTextMeasurer::advances(const model::CharFormat& format, QStringView text,
                              std::vector<qreal>& out) {
    const size_t base = out.size();
    out.resize(base + size_t(text.size()), 0.0);
    if (text.isEmpty() || (format.effects & CFE_HIDDEN))
        return;
    QString chars = text.toString();
    if (showsCapitals(format)) {
        // Capitals one for one, so that positions keep their meaning.
        for (QChar& c : chars)
            c = c.toUpper();
    }
    DesignFont& font = entry(format);
    const QRawFont& raw = font.raw;
    const qreal scale = raw.isValid() ? measuredHeight(format) / raw.pixelSize() : 0;
    const QList<quint32> glyphs = raw.glyphIndexesForString(chars);
    // Glyph advances are asked of the font once and remembered.
    QList<quint32> unknown;
    for (quint32 glyph : glyphs) {
        if (glyph >= font.advance.size())
            font.advance.resize(size_t(glyph) + 1, -1.0f);
        if (font.advance[glyph] < 0) {
            font.advance[glyph] = 0; // asked for below
            unknown.push_back(glyph);
        }
    }
    if (!unknown.isEmpty()) {
        const QList<QPointF> measured =
            raw.advancesForGlyphIndexes(unknown, QRawFont::LayoutFlags(QRawFont::UseDesignMetrics));
        for (qsizetype i = 0; i < unknown.size() && i < measured.size(); ++i)
            font.advance[unknown[i]] = float(measured[i].x());
    }
    // Units whose character the font has no glyph for.
    std::vector<bool> missing;
    const bool noFont = glyphs.isEmpty() || !raw.isValid();
    qsizetype g = 0;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const bool pair =
            chars[i].isHighSurrogate() && i + 1 < chars.size() && chars[i + 1].isLowSurrogate();
        // Letters that join or combine are measured in their word as Qt shapes it.
        if (g < glyphs.size() &&
            ((glyphs[g] == 0 && needsGlyph(chars[i])) || needsShaping(chars[i]))) {
            missing.resize(size_t(chars.size()), false);
            missing[size_t(i)] = true;
        }
        qreal a = g < glyphs.size() ? font.advance[glyphs[g]] * scale : 0.0;
        ++g;
        a += format.spacing;
        out[base + size_t(i)] = a;
        if (pair)
            ++i; // the low surrogate keeps 0
    }
    const qreal shapedScale = qreal(measuredHeight(format)) / kShapingPixels;
    if (noFont) {
        // No font to measure with: the whole text as Qt shapes it.
        const std::vector<qreal> shaped = shapedAdvances(format, chars);
        for (qsizetype i = 0; i < chars.size(); ++i)
            out[base + size_t(i)] =
                lowHalf(chars, i) ? 0.0 : shaped[size_t(i)] * shapedScale + format.spacing;
    } else if (!missing.empty()) {
        // Each word holding a character the font lacks is shaped on its own, with Qt's fallback
        // fonts; the words the font has keep their measured advances. Words are cut at white
        // space, where shaping does not join characters.
        qsizetype i = 0;
        while (i < chars.size()) {
            if (chars[i].isSpace()) {
                ++i;
                continue;
            }
            qsizetype j = i;
            bool lacks = false;
            while (j < chars.size() && !chars[j].isSpace()) {
                lacks = lacks || missing[size_t(j)];
                ++j;
            }
            if (lacks) {
                const std::vector<qreal>& shaped = shapedWord(font, format, chars.mid(i, j - i));
                for (qsizetype k = i; k < j; ++k) {
                    out[base + size_t(k)] =
                        lowHalf(chars, k) ? 0.0
                                          : shaped[size_t(k - i)] * shapedScale + format.spacing;
                }
            }
            i = j;
        }
    }
    if ((format.effects & CFE_SMALLCAPS) && !(format.effects & CFE_ALLCAPS)) {
        // Lower-case letters take the room of their smaller capitals.
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].isLower()) {
                qreal& a = out[base + size_t(i)];
                a = (a - format.spacing) * kSmallCapitalScale + format.spacing;
            }
    }
}

} // namespace richedit::layout
