#include "engine/model/ListNumbers.h"

#include "engine/api/RichEditConstants.h"

#include <cstdlib>

namespace richedit::model {

namespace {

QString decimal(int32_t n) {
    return QString::number(n);
}

// 1 = a, 26 = z, 27 = aa, 28 = bb: the letter repeated once more for each round of the alphabet.
QString letters(int32_t n, char16_t a) {
    if (n <= 0)
        return decimal(n);
    const int32_t times = (n - 1) / 26 + 1;
    if (times > 64)
        return decimal(n);
    return QString(times, QChar(char16_t(a + (n - 1) % 26)));
}

QString roman(int32_t n, bool upper) {
    if (n <= 0 || n > 3999)
        return decimal(n);
    return romanNumeral(n, upper);
}

QString ordinal(int32_t n) {
    const int64_t magnitude = std::abs(int64_t(n));
    const int64_t tens = magnitude % 100;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        switch (magnitude % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return decimal(n) + QLatin1String(suffix);
}

// English words for 1..999 999; "One Hundred Twenty-Three", "One Hundred Twenty-Third".
QString words(int32_t n, bool ordinalWord) {
    if (n <= 0 || n > 999999)
        return ordinalWord ? ordinal(n) : decimal(n);
    static const char* const ones[] = {"",        "One",     "Two",       "Three",    "Four",
                                       "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                       "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                       "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    static const char* const tens[] = {"",      "",      "Twenty",  "Thirty", "Forty",
                                       "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
    const auto below1000 = [&](int32_t v) {
        QString s;
        if (v >= 100) {
            s += QLatin1String(ones[v / 100]) + u" Hundred"_qs;
            v %= 100;
            if (v)
                s += u' ';
        }
        if (v >= 20) {
            s += QLatin1String(tens[v / 10]);
            if (v % 10)
                s += u'-' + QLatin1String(ones[v % 10]);
        } else if (v > 0) {
            s += QLatin1String(ones[v]);
        }
        return s;
    };
    QString s;
    if (n >= 1000) {
        s = below1000(n / 1000) + u" Thousand"_qs;
        if (n % 1000)
            s += u' ' + below1000(n % 1000);
    } else {
        s = below1000(n);
    }
    if (!ordinalWord)
        return s;
    // The last word becomes its ordinal.
    static const struct {
        const char* cardinal;
        const char* ordinal;
    } endings[] = {{"One", "First"},    {"Two", "Second"}, {"Three", "Third"},   {"Five", "Fifth"},
                   {"Eight", "Eighth"}, {"Nine", "Ninth"}, {"Twelve", "Twelfth"}};
    for (const auto& e : endings) {
        const QLatin1String c(e.cardinal);
        if (s.endsWith(c) && (s.size() == c.size() || !s[s.size() - c.size() - 1].isLetter()))
            return s.left(s.size() - c.size()) + QLatin1String(e.ordinal);
    }
    if (s.endsWith(u'y'))
        return s.left(s.size() - 1) + u"ieth"_qs;
    return s + u"th"_qs;
}

// The n-th sign of a set (1-based), going round the set again with the sign doubled, as letters
// do; beyond a few rounds, decimal.
QString cyclic(int32_t n, QStringView signs) {
    const auto count = int32_t(signs.size());
    if (n <= 0 || count == 0)
        return decimal(n);
    const int32_t times = (n - 1) / count + 1;
    if (times > 8)
        return decimal(n);
    return QString(times, signs[(n - 1) % count]);
}

// The n-th sign of a set (1-based), decimal beyond it.
QString bounded(int32_t n, QStringView signs) {
    if (n <= 0 || n > signs.size())
        return decimal(n);
    return QString(signs[n - 1]);
}

// Digits written as other signs, one by one ("123" as "一二三" or full-width "１２３").
QString digitsAs(int32_t n, QStringView digits) {
    if (n < 0)
        return decimal(n);
    QString s = decimal(n);
    for (QChar& c : s)
        c = digits[c.unicode() - u'0'];
    return s;
}

// East-Asian counting below ten thousand: "二十一" for 21; `legal` forms write the one before every
// unit ("壹拾" for 10) and use their own unit signs.
QString counting(int32_t n, QStringView digits, QStringView units, bool oneBeforeUnits) {
    if (n <= 0 || n >= 10000)
        return decimal(n);
    QString s;
    const int32_t parts[] = {n / 1000, n / 100 % 10, n / 10 % 10, n % 10};
    for (int i = 0; i < 4; ++i) {
        const int32_t d = parts[i];
        if (d == 0)
            continue;
        if (i == 3) {
            s += digits[d];
            break;
        }
        if (d != 1 || oneBeforeUnits || !s.isEmpty())
            s += digits[d];
        s += units[2 - i];
    }
    return s;
}

constexpr char16_t kFullWidthDigits[] = u"０１２３４５６７８９";
constexpr char16_t kIdeographDigits[] = u"〇一二三四五六七八九";
constexpr char16_t kUnits[] = u"十百千";
constexpr char16_t kJapaneseLegalDigits[] = u"〇壱弐参四伍六七八九";
constexpr char16_t kJapaneseLegalUnits[] = u"拾百阡";
constexpr char16_t kChineseLegalDigits[] = u"〇壹贰叁肆伍陆柒捌玖";
constexpr char16_t kChineseLegalUnits[] = u"拾佰仟";
constexpr char16_t kTaiwaneseLegalDigits[] = u"〇壹貳參肆伍陸柒捌玖";
constexpr char16_t kAiueoHalf[] = u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝ";
constexpr char16_t kAiueoFull[] =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン";
constexpr char16_t kIrohaHalf[] = u"ｲﾛﾊﾆﾎﾍﾄﾁﾘﾇﾙｦﾜｶﾖﾀﾚｿﾂﾈﾅﾗﾑｳヰﾉｵｸﾔﾏｹﾌｺｴﾃｱｻｷﾕﾒﾐｼヱﾋﾓｾｽ";
constexpr char16_t kIrohaFull[] = u"イロハニホヘトチリヌルヲワカヨタレソツネナラムウヰノオクヤマケ"
                                  u"フコエテアサキユメミシヱヒモセス";
constexpr char16_t kGanada[] = u"가나다라마바사아자차카타파하";
constexpr char16_t kChosung[] = u"ㄱㄴㄷㄹㅁㅂㅅㅇㅈㅊㅋㅌㅍㅎ";
constexpr char16_t kStems[] = u"甲乙丙丁戊己庚辛壬癸";
constexpr char16_t kBranches[] = u"子丑寅卯辰巳午未申酉戌亥";
constexpr char16_t kCircled[] = u"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳";

} // namespace

QString romanNumeral(int32_t n, bool upper) {
    static const struct {
        int32_t value;
        const char* digits;
    } table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                 {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                 {5, "v"},    {4, "iv"},   {1, "i"}};
    QString s;
    for (const auto& t : table)
        while (n >= t.value) {
            s += QLatin1String(t.digits);
            n -= t.value;
        }
    return upper ? s.toUpper() : s;
}

QString listNumberText(int16_t format, int32_t n) {
    switch (format) {
    case ListFormat::UpperRoman:
        return roman(n, true);
    case ListFormat::LowerRoman:
        return roman(n, false);
    case ListFormat::UpperLetter:
        return letters(n, u'A');
    case ListFormat::LowerLetter:
        return letters(n, u'a');
    case ListFormat::Ordinal:
        return ordinal(n);
    case ListFormat::CardinalText:
        return words(n, false);
    case ListFormat::OrdinalText:
        return words(n, true);
    case 10: // ideograph digits, one by one
        return digitsAs(n, kIdeographDigits);
    case 11: // Japanese counting
    case 37: // Chinese counting
    case 39: // Chinese counting with thousands
        return counting(n, kIdeographDigits, kUnits, false);
    case 12:
        return cyclic(n, kAiueoHalf);
    case 13:
        return cyclic(n, kIrohaHalf);
    case 14: // double-byte (full-width) digits
    case 19:
        return digitsAs(n, kFullWidthDigits);
    case 16: // Japanese legal
        return counting(n, kJapaneseLegalDigits, kJapaneseLegalUnits, true);
    case 18: // enclosed in circles
        return bounded(n, kCircled);
    case 20:
        return cyclic(n, kAiueoFull);
    case 21:
        return cyclic(n, kIrohaFull);
    case ListFormat::DecimalZero:
        return n >= 0 && n < 10 ? u'0' + decimal(n) : decimal(n);
    case ListFormat::Bullet:
    case ListFormat::None:
        return {};
    case 24:
        return cyclic(n, kGanada);
    case 25:
        return cyclic(n, kChosung);
    case 30: // the ten heavenly stems
        return bounded(n, kStems);
    case 31: // the twelve earthly branches
        return bounded(n, kBranches);
    case 32: // the sixty-year cycle: stem and branch
        if (n <= 0 || n > 60)
            return decimal(n);
        return QString(QChar(kStems[(n - 1) % 10])) + QChar(kBranches[(n - 1) % 12]);
    case 34: // Taiwanese legal
        return counting(n, kTaiwaneseLegalDigits, kChineseLegalUnits, true);
    case 38: // Chinese legal
        return counting(n, kChineseLegalDigits, kChineseLegalUnits, true);
    default:
        return decimal(n);
    }
}

QString listLabelText(const ListDefinition& list, int32_t level,
                      const std::array<int32_t, kListLevels>& numbers) {
    const ListLevel& own = list.level(level);
    if (own.format == ListFormat::None)
        return {};
    QString label;
    label.reserve(own.text.size() + 8);
    for (const QChar c : own.text) {
        const char16_t u = c.unicode();
        if (u >= kListLevels) {
            label.append(c);
            continue;
        }
        const ListLevel& shown = list.level(u);
        // A legal level writes the numbers of the levels above it in decimal.
        const int16_t format = own.legal && int32_t(u) < level ? ListFormat::Decimal : shown.format;
        label += listNumberText(format, numbers[u]);
    }
    return label;
}

QString listFollowText(ListFollow follow) {
    switch (follow) {
    case ListFollow::Space:
        return QStringLiteral(" ");
    case ListFollow::Nothing:
        return {};
    default:
        return QStringLiteral("\t");
    }
}

NearestNumbering nearestNumbering(const ListLevel& level) {
    NearestNumbering n;
    switch (level.format) {
    case ListFormat::UpperRoman:
        n.numbering = PFN_UCROMAN;
        break;
    case ListFormat::LowerRoman:
        n.numbering = PFN_LCROMAN;
        break;
    case ListFormat::UpperLetter:
        n.numbering = PFN_UCLETTER;
        break;
    case ListFormat::LowerLetter:
        n.numbering = PFN_LCLETTER;
        break;
    case ListFormat::Bullet:
        n.numbering = PFN_BULLET;
        return n;
    case ListFormat::None:
        return n;
    default:
        n.numbering = PFN_ARABIC;
        break;
    }
    // The text around the level's own number decides the style.
    const QString& t = level.text;
    qsizetype first = -1, last = -1;
    for (qsizetype k = 0; k < t.size(); ++k)
        if (t[k].unicode() < kListLevels) {
            if (first < 0)
                first = k;
            last = k;
        }
    const QStringView before = first > 0 ? QStringView(t).left(first) : QStringView();
    const QStringView after = last >= 0 ? QStringView(t).mid(last + 1) : QStringView();
    if (before.contains(u'(') && after.contains(u')'))
        n.style = PFNS_PARENS;
    else if (after.contains(u')'))
        n.style = PFNS_PAREN;
    else if (after.contains(u'.'))
        n.style = PFNS_PERIOD;
    else
        n.style = PFNS_PLAIN;
    return n;
}

QChar symbolBullet(char16_t code) {
    // The private-use codes U+F020..U+F0FF stand for the symbol font's bytes.
    const char16_t byte = code >= 0xF020 && code <= 0xF0FF ? char16_t(code - 0xF000) : code;
    switch (byte) {
    case 0xA7: // Wingdings: a small square
        return QChar(0x25AA);
    case 0x6E: // Wingdings: a black square
        return QChar(0x25A0);
    case 0x71: // Wingdings: a shadowed box
        return QChar(0x2751);
    case 0x76: // Wingdings: a diamond of four
        return QChar(0x2756);
    case 0xD8: // Wingdings: an arrowhead
        return QChar(0x27A2);
    case 0xFC: // Wingdings: a tick
        return QChar(0x2713);
    case 0x6F: // a circle ("o" in Courier New, a hollow circle in the symbol fonts)
        return QChar(0x25E6);
    default: // 0xB7 and anything else: the bullet
        return QChar(0x2022);
    }
}

} // namespace richedit::model
