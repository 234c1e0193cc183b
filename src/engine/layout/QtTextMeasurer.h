#pragma once

#include "engine/layout/TextMeasurer.h"

#include <QFont>
#include <QHash>
#include <QRawFont>

#include <unordered_map>
#include <vector>

namespace richedit::layout {

// Measures with Qt's raw fonts, unhinted and with design metrics. Fonts are read at their own
// design size (one pixel per font unit) and scaled to the height in twips, so measures are
// exactly proportional to the height and no screen or printer resolution takes part.
// The font a character format is drawn and measured with, at a pixel size: unhinted, outlines
// only, no kerning, so that its advances scale exactly with its size.
QFont layoutFont(const model::CharFormat& format, int pixelSize);

// What of a character format chooses its font (the family, the weight and the slant that
// layoutFont() asks for): formats with equal keys are measured and drawn with the same font.
// Making one costs no font look-up, so caches of fonts are keyed by it.
struct FontKey {
    QString family;
    int weight = 400;
    bool italic = false;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};
FontKey fontKey(const model::CharFormat& format);
inline size_t qHash(const FontKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.family, k.weight, k.italic);
}
struct FontKeyHash {
    size_t operator()(const FontKey& k) const { return qHash(k); }
};

class QtTextMeasurer final : public TextMeasurer {
public:
    FontExtents extents(const model::CharFormat& format) override;
    void advances(const model::CharFormat& format, QStringView text,
                  std::vector<qreal>& out) override;

    // The font a format is measured with, at its design size (shared with painting).
    QRawFont designFont(const model::CharFormat& format);

private:
    // A font with the advances of the glyphs measured so far (design units; < 0 not yet), and
    // the advances of words it lacks glyphs for, as Qt's shaping with fallback fonts gave them.
    struct DesignFont {
        QRawFont raw;
        FontExtents units; // ascent, descent and line gap in font units
        std::vector<float> advance;
        QHash<QString, std::vector<qreal>> shaped;
    };
    DesignFont& entry(const model::CharFormat& format);
    const std::vector<qreal>& shapedWord(DesignFont& font, const model::CharFormat& format,
                                         const QString& word);

    // Node-based, so that an entry stays where it is while others are added.
    std::unordered_map<FontKey, DesignFont, FontKeyHash> fonts_;
};

} // namespace richedit::layout
