/*
 * Works out the family a document's font is drawn with, and caches each answer for the life of the
 * process. drawnFamily takes a mutex and looks up a key made of the face, the high four bits of
 * pitchAndFamily and the alternative. On a miss it calls resolve, which tries in turn the face,
 * the face without its charset suffix, the alternative, and the alternative without its suffix,
 * checking each with known. If none is known, it falls back to a generic family. known treats a
 * name as unknown when Qt picks the same family for it as for a made-up name.
 */
#include "engine/layout/FontFallback.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

#include <mutex>

namespace richedit::layout {

namespace {

// The face fontconfig gives for a name it knows nothing of.
QString defaultFace() {
    // A static local, so it is computed once on first use and thread-safe by language rule.
    static const QString face = QFontInfo(QFont(QStringLiteral("Quillex No Such Family"))).family();
    return face;
}

// Whether the name is installed, or fontconfig has a stand-in for it other than its default.
bool known(const QString& name) {
    if (QFontDatabase::hasFamily(name))
        return true;
    return QFontInfo(QFont(name)).family() != defaultFace();
}

QString withoutCharsetSuffix(const QString& face) {
    static const char16_t* const suffixes[] = {
        u" CYR",      u" Cyr",      u" CE",        u" Greek",        u" Tur",
        u" Baltic",   u" (Hebrew)", u" (Arabic)",  u" (Vietnamese)", u" (Thai)",
        u" Cyrillic", u" (Greek)",  u" (Turkish)", u" (Baltic)",     u" (Central Europe)",
        u" Western"};
    for (const char16_t* suffix : suffixes) {
        const QString s = QString::fromUtf16(suffix);
        // The length check keeps a face that is nothing but a suffix instead of emptying it. The
        // first suffix that matches wins, so "Arial CE" becomes "Arial".
        if (face.endsWith(s) && face.size() > s.size())
            return face.left(face.size() - s.size()).trimmed();
    }
    return face;
}

QString resolve(const QString& face, uint8_t pitchAndFamily, const QString& alternative) {
    if (known(face))
        return face;
    const QString stripped = withoutCharsetSuffix(face);
    if (stripped != face && known(stripped))
        return stripped;
    // An alternative equal to the face was already tried above.
    if (!alternative.isEmpty() && alternative != face) {
        if (known(alternative))
            return alternative;
        const QString strippedAlternative = withoutCharsetSuffix(alternative);
        if (strippedAlternative != alternative && known(strippedAlternative))
            return strippedAlternative;
    }
    // The high four bits pick the generic family. For example 0x22 >> 4 is 2, which gives
    // sans-serif. Any other value returns the face unchanged.
    switch (pitchAndFamily >> 4) {
    case 1:
        return QStringLiteral("serif");
    case 2:
        return QStringLiteral("sans-serif");
    case 3:
        return QStringLiteral("monospace");
    default:
        return face;
    }
}

} // namespace

QString drawnFamily(const QString& face, uint8_t pitchAndFamily, const QString& alternative) {
    static std::mutex mutex;
    using Key = std::pair<std::pair<QString, int>, QString>;
    static QHash<Key, QString> resolved;
    // Only the high four bits go into the key, since resolve reads nothing else. Values differing
    // only in their low bits therefore share one entry.
    const Key key{{face, pitchAndFamily >> 4}, alternative};
    // The lock is held across resolve, so one key is never resolved twice at once. Entries are
    // never removed.
    std::lock_guard lock(mutex);
    auto it = resolved.constFind(key);
    if (it == resolved.constEnd())
        it = resolved.insert(key, resolve(face, pitchAndFamily, alternative));
    return it.value();
}

} // namespace richedit::layout
