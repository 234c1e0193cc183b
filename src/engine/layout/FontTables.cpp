/*
 * Reads an OpenType table from a QRawFont, and falls back to an OpenType file of the same family
 * when Qt's face has no tables. fontTable asks the raw font first. If the table is empty and the
 * font is valid, it looks up a file path under a mutex in a cache keyed by family, weight and
 * style. On a miss it fills the cache with openTypeFile, which lists fontconfig's fonts of the
 * family and picks the CFF or TrueType file nearest in weight and slant. That file is then loaded
 * only to read the table.
 */
#include "engine/layout/FontTables.h"

#include <QHash>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace richedit::layout {

namespace {

// These deleters let unique_ptr free the fontconfig objects on every return, including the early
// one.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The OpenType file of the family whose weight and slant come nearest the face's, or an empty
// string.
QString openTypeFile(const QRawFont& raw) {
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    const QByteArray family = raw.familyName().toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.data()));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, FC_WEIGHT, FC_SLANT, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts)
        return {};
    // Qt gives the weight on the OpenType scale, and this converts it to fontconfig's so it
    // compares directly with FC_WEIGHT.
    const int weight = FcWeightFromOpenType(raw.weight());
    const bool italic = raw.style() != QFont::StyleNormal;
    QString best;
    int bestScore = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* format = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
            continue;
        const QByteArray kind(reinterpret_cast<const char*>(format));
        // Entries in other formats, such as Type 1, are skipped because they carry no tables.
        if (kind != "CFF" && kind != "TrueType")
            continue;
        // A pattern that lacks weight or slant counts as the wanted weight and roman.
        int w = weight, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &w);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        // A slant mismatch adds 1000, more than any weight gap, so slant decides first. For a
        // wanted weight of 80, a roman face at 200 scores 121 and an italic face at 80 scores
        // 1001, so the roman face wins.
        const int score =
            1 + std::abs(w - weight) + ((slant != FC_SLANT_ROMAN) != italic ? 1000 : 0);
        // On a tie, the file listed first is kept.
        if (best.isEmpty() || score < bestScore) {
            best = QString::fromUtf8(reinterpret_cast<const char*>(file));
            bestScore = score;
        }
    }
    return best;
}

} // namespace

QByteArray fontTable(const QRawFont& raw, const char* tag) {
    QByteArray table = raw.fontTable(tag);
    // An invalid font gives no usable family, so its empty table is returned as is.
    if (!table.isEmpty() || !raw.isValid())
        return table;
    // Looked up once per family and style: fontconfig's list is slow to ask for every font.
    static std::mutex mutex;
    static QHash<QString, QString> files;
    const QString key = raw.familyName() + u'|' + QString::number(raw.weight()) + u'|' +
                        QString::number(raw.style());
    QString file;
    {
        std::lock_guard lock(mutex);
        auto it = files.constFind(key);
        if (it == files.constEnd())
            it = files.insert(key, openTypeFile(raw));
        file = it.value();
    }
    if (file.isEmpty())
        return {};
    // The file is opened at size 1000, which does not change the table bytes that are read.
    return QRawFont(file, 1000).fontTable(tag);
}

} // namespace richedit::layout
