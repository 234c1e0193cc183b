#include "framework/InstalledFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QSet>

#include <algorithm>

namespace {

// fontconfig tells families of the same name from different foundries by appending the
// foundry in brackets ("Nimbus Sans [urw]"); documents name the family alone.
QString withoutFoundry(const QString& family) {
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    return bracket > 0 && family.endsWith(u']') ? family.left(bracket) : family;
}

struct TScriptCharSet {
    uint8_t CharSet;
    const char* Name;
};

// The character sets by script, in the order the script list shows them.
constexpr TScriptCharSet kScripts[] = {
    {0, "Western"},
    {238, "Central European"},
    {204, "Cyrillic"},
    {161, "Greek"},
    {162, "Turkish"},
    {186, "Baltic"},
    {163, "Vietnamese"},
    {177, "Hebrew"},
    {178, "Arabic"},
    {222, "Thai"},
    {128, "Japanese"},
    {134, "Chinese Simplified"},
    {136, "Chinese Traditional"},
    {129, "Hangul"},
    {2, "Symbol"},
};

// The character sets a writing system of Qt's font database stands for (Latin's regional
// sets are told apart by characters of their own, see below).
int charSetOf(QFontDatabase::WritingSystem system) {
    switch (system) {
    case QFontDatabase::Latin:
        return 0;
    case QFontDatabase::Greek:
        return 161;
    case QFontDatabase::Cyrillic:
        return 204;
    case QFontDatabase::Hebrew:
        return 177;
    case QFontDatabase::Arabic:
        return 178;
    case QFontDatabase::Thai:
        return 222;
    case QFontDatabase::Vietnamese:
        return 163;
    case QFontDatabase::SimplifiedChinese:
        return 134;
    case QFontDatabase::TraditionalChinese:
        return 136;
    case QFontDatabase::Japanese:
        return 128;
    case QFontDatabase::Korean:
        return 129;
    case QFontDatabase::Symbol:
        return 2;
    default:
        return -1;
    }
}

// The family Qt's font database knows the name by: the installed family itself, with or
// without its foundry, or the substitute.
QString databaseFamily(const QString& name) {
    if (QFontDatabase::hasFamily(name))
        return name;
    return QFontInfo(QFont(name)).family();
}

} // namespace

QList<TFontFamilyInfo> ScreenFontFamilies() {
    QList<TFontFamilyInfo> result;
    QSet<QString> seen;
    const QStringList families = QFontDatabase::families();
    result.reserve(families.size());
    for (const QString& family : families) {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        const QString name = withoutFoundry(family);
        if (seen.contains(name.toCaseFolded()))
            continue;
        seen.insert(name.toCaseFolded());
        TFontFamilyInfo info;
        info.Name = name;
        info.FontType = QFontDatabase::isScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        // fontconfig also credits symbol fonts with Latin when they map its letters to symbols.
        if (systems.contains(QFontDatabase::Symbol))
            info.CharSet = SYMBOL_CHARSET;
        else if (systems.contains(QFontDatabase::Latin) || systems.isEmpty())
            info.CharSet = ANSI_CHARSET;
        else
            info.CharSet = uint8_t(std::max(0, charSetOf(systems.first())));
        result.push_back(std::move(info));
    }
    return result;
}

QList<TFontFamilyInfo> PrinterFontFamilies() {
    return {};
}

QString SubstituteFontFamily(const QString& name) {
    if (name.isEmpty())
        return name;
    for (const QString& family : QFontDatabase::families())
        if (withoutFoundry(family).compare(name, Qt::CaseInsensitive) == 0)
            return withoutFoundry(family);
    return withoutFoundry(QFontInfo(QFont(name)).family());
}

bool IsScalableFontFamily(const QString& name) {
    return QFontDatabase::isScalable(databaseFamily(name));
}

QList<int> BitmapFontPointSizes(const QString& name) {
    // Qt's font database converts a bitmap face's pixel sizes to points at the screen's
    // resolution.
    QList<int> points;
    for (int p : QFontDatabase::pointSizes(databaseFamily(name)))
        if (p > 0 && !points.contains(p))
            points.push_back(p);
    std::sort(points.begin(), points.end());
    return points;
}

QList<TFontScript> FontFamilyScripts(const QString& name) {
    const QString family = databaseFamily(name);
    QSet<int> sets;
    for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems(family)) {
        const int set = charSetOf(system);
        if (set >= 0)
            sets.insert(set);
    }
    if (sets.contains(0)) {
        // The regional Latin sets, where the font has their letters.
        QFont font(family);
        font.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(font);
        const std::pair<int, char16_t> letters[] = {
            {238, u'\u0151'}, {162, u'\u011F'}, {186, u'\u0173'}, {163, u'\u01B0'}};
        for (const auto& [set, letter] : letters)
            if (raw.isValid() && raw.supportsCharacter(QChar(letter)))
                sets.insert(set);
    }
    if (sets.isEmpty())
        sets.insert(0);
    QList<TFontScript> scripts;
    for (const TScriptCharSet& s : kScripts)
        if (sets.contains(s.CharSet))
            scripts.push_back({s.CharSet, QString::fromLatin1(s.Name)});
    return scripts;
}

QString CharSetScriptName(uint8_t charSet) {
    for (const TScriptCharSet& s : kScripts)
        if (s.CharSet == charSet)
            return QString::fromLatin1(s.Name);
    return QStringLiteral("Other");
}
