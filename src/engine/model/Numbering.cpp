#include "engine/model/Numbering.h"

#include "engine/model/ListNumbers.h"

namespace richedit::model {

namespace {

QString letters(int32_t n, char16_t a) {
    // 1 = a, 26 = z, 27 = aa, ...
    QString s;
    while (n > 0) {
        --n;
        s.prepend(QChar(char16_t(a + n % 26)));
        n /= 26;
    }
    return s;
}

int32_t startOf(const ParaFormat& f) {
    return f.numberingStart > 0 ? f.numberingStart : 1;
}

} // namespace

QString numberText(const ParaFormat& format, int32_t number) {
    if (format.numbering == 0)
        return {};
    if (format.numbering == PFN_BULLET)
        return QStringLiteral("\u2022");
    const uint16_t style = format.numberingStyle & 0x0F00;
    if (style == PFNS_NONUMBER)
        return {};
    QString digits;
    switch (format.numbering) {
    case PFN_LCLETTER:
        digits = letters(number, u'a');
        break;
    case PFN_UCLETTER:
        digits = letters(number, u'A');
        break;
    case PFN_LCROMAN:
        digits = romanNumeral(number, false);
        break;
    case PFN_UCROMAN:
        digits = romanNumeral(number, true);
        break;
    default:
        digits = QString::number(number);
        break;
    }
    switch (style) {
    case PFNS_PARENS:
        return u'(' + digits + u')';
    case PFNS_PERIOD:
        return digits + u'.';
    case PFNS_PLAIN:
        return digits;
    default:
        return digits + u')';
    }
}

namespace {

// A paragraph that continues a list item: it belongs to the list but shows no number.
bool unnumbered(const ParaFormat& f) {
    return (f.numberingStyle & 0x0F00) == PFNS_NONUMBER;
}

} // namespace

bool NumberingCounter::continues(const ParaFormat& prev, const ParaFormat& cur) const {
    // A paragraph without a number joins the list it stands in, and the list goes on after it.
    return prev.numbering == cur.numbering &&
           ((prev.numberingStyle & 0x0F00) == (cur.numberingStyle & 0x0F00) || unnumbered(prev) ||
            unnumbered(cur)) &&
           !(cur.numberingStyle & PFNS_NEWNUMBER);
}

int32_t NumberingCounter::numberOf(ParaIndex p) const {
    const auto& formats = doc_.paraFormats();
    const ParaFormat& cur = formats[doc_.paraFormatId(p)];
    if (cur.numbering == 0)
        return 0;
    // A paragraph without a number has the number of the item it continues.
    const int32_t step = unnumbered(cur) ? 0 : 1;
    int32_t number = 0;
    if (lastPara_ >= 0 && lastPara_ == p.v - 1) {
        const ParaFormat& prev = formats[doc_.paraFormatId(ParaIndex(lastPara_))];
        number = prev.numbering != 0 && continues(prev, cur) ? lastNumber_ + step
                                                             : startOf(cur) - 1 + step;
    } else {
        // Walk back to the start of the run this paragraph belongs to, counting its numbers.
        int32_t first = p.v;
        int32_t counted = step;
        while (first > 0) {
            const ParaFormat& here = formats[doc_.paraFormatId(ParaIndex(first))];
            const ParaFormat& prev = formats[doc_.paraFormatId(ParaIndex(first - 1))];
            if (prev.numbering == 0 || !continues(prev, here))
                break;
            --first;
            if (!unnumbered(prev))
                ++counted;
        }
        number = startOf(formats[doc_.paraFormatId(ParaIndex(first))]) - 1 + counted;
    }
    lastPara_ = p.v;
    lastNumber_ = number;
    return number;
}

} // namespace richedit::model
