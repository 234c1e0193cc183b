/*
 * Turns a pattern such as "dd/mm/yyyy hh:nn am/pm" into text for one moment, walking the pattern
 * once from left to right. Runs of the letters d, m, y, h, n and s are counted without regard to
 * case and become numbers or locale names, chosen by the run's length. "/" and ":" become the
 * locale's separators, which are taken from its short formats. The am/pm marker is looked for in
 * the whole pattern before the walk begins, so it switches every hour run to the 12-hour clock
 * even when it comes after them.
 */
#include "dialogs/TDateTimePattern.h"

namespace {

// The first character of a format that is not a letter, a digit or a space.
QString separatorIn(const QString& format, const QString& fallback) {
    // A quote is skipped as well, since Qt formats use it to quote literal text.
    for (const QChar c : format)
        if (!c.isLetterOrNumber() && !c.isSpace() && c != u'\'')
            return QString(c);
    return fallback;
}

// How many times c repeats from i on.
qsizetype runOf(const QString& s, qsizetype i, QChar c) {
    qsizetype n = 0;
    // The text's letters are lowered before the comparison, so "Dd" is a run of 2; c must already
    // be lowercase.
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

QString twoDigits(int v) {
    // Pads to two digits with zeros: 7 gives "07", while 123 stays "123".
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString DateSeparator(const QLocale& locale) {
    return separatorIn(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
}

QString TimeSeparator(const QLocale& locale) {
    return separatorIn(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}

QString FormatDateTimePattern(const QString& pattern, const QDateTime& at, const QLocale& locale) {
    const QDate date = at.date();
    const QTime time = at.time();
    // Decided for the whole pattern before the walk, so in "hh:nn am/pm" the hours that come
    // before the marker are already 12-hour.
    const bool twelveHours = pattern.contains(u"am/pm", Qt::CaseInsensitive);
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        if (c == u'a' && pattern.mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
            const bool pm = time.hour() >= 12;
            // Written in the case of the pattern's own letters.
            const QString word = pattern.mid(i + (pm ? 3 : 0), 2);
            out += word;
            i += 5;
            continue;
        }
        // Only these six letters start a run; for any other character n is 0 and the character is
        // handled one at a time.
        const qsizetype n =
            (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's')
                ? runOf(pattern, i, c)
                : 0;
        if (n == 0) {
            if (c == u'/')
                out += DateSeparator(locale);
            else if (c == u':')
                out += TimeSeparator(locale);
            else
                out += pattern[i];
            ++i;
            continue;
        }
        switch (c.unicode()) {
        case u'd':
            out += n == 1   ? QString::number(date.day())
                   : n == 2 ? twoDigits(date.day())
                   : n == 3 ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                            : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case u'm':
            out += n == 1   ? QString::number(date.month())
                   : n == 2 ? twoDigits(date.month())
                   : n == 3 ? locale.monthName(date.month(), QLocale::ShortFormat)
                            : locale.monthName(date.month(), QLocale::LongFormat);
            break;
        case u'y':
            // "y" and "yy" both give two digits (2024 gives "24"); three or more give four digits
            // padded with zeros (year 987 gives "0987").
            out += n <= 2 ? twoDigits(date.year() % 100)
                          : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case u'h': {
            int hour = time.hour();
            if (twelveHours) {
                // Hour 0 gives 12, 13 gives 1, and 12 stays 12.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : twoDigits(hour);
            break;
        }
        case u'n':
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        // Reached only for 's', because n is non-zero only for the six letters handled here.
        default: // s
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        }
        // Runs longer than the pattern language knows use their longest form.
        i += n;
    }
    return out;
}
