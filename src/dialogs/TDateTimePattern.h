#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Formats a moment by a date and time pattern: d dd (day), ddd dddd (day name, short and long),
// m mm (month), mmm mmmm (month name), yy yyyy (year), h hh (hour), n nn (minute), s ss
// (second), am/pm (12-hour clock with "am" or "pm" written as the pattern writes it), / and :
// (the locale's date and time separators). Any other character is copied. Names come from the
// locale.
QString FormatDateTimePattern(const QString& pattern, const QDateTime& at, const QLocale& locale);

// The locale's separators between the parts of a date and of a time, as its short formats use
// them ("/" and ":" when the formats have none).
QString DateSeparator(const QLocale& locale);
QString TimeSeparator(const QLocale& locale);
