/*
 * Converts between DateTime, a count of days with the time as a fraction, and the stored text
 * "yyyy-mm-dd hh:mm:ss". Writing goes through civil; parsing checks the shape of the text, then
 * the ranges, and ends in fromCivil.
 */
#include "platform/core/stored_date.h"

#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// Does not check the length, so callers test it first in the same && chain.
bool digitsAt(const unsigned char *t, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
    }
    return true;
}

constexpr qint64 kEpochJulianDay = 2415019;  // 1899-12-30
constexpr qint64 kSecondsPerDay = 86400;

int number(const unsigned char *t, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i)
        v = v * 10 + (t[i] - '0');
    return v;
}

} // namespace

CivilTime civil(DateTime value)
{
    // Rounding to whole seconds before splitting lets a time just short of midnight carry into the
    // next day instead of showing 60 seconds.
    const qint64 total = std::llround(value.days() * kSecondsPerDay);
    qint64 day = total / kSecondsPerDay;
    qint64 rest = total % kSecondsPerDay;
    // Division truncates toward zero, so times before the epoch borrow a day: -0.25 gives -21600
    // seconds, which becomes day -1 at 18:00.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --day;
    }
    return CivilTime{QDate::fromJulianDay(kEpochJulianDay + day), int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
}

DateTime fromCivil(const QDate &date, int hour, int minute, int second)
{
    return DateTime(double(date.toJulianDay() - kEpochJulianDay) + (hour * 3600 + minute * 60 + second) / double(kSecondsPerDay));
}

QByteArray storedDate(DateTime value)
{
    const CivilTime c = civil(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.date.year(), c.date.month(), c.date.day(),
                  c.hour, c.minute, c.second);
    return QByteArray(buffer);
}

std::optional<DateTime> parseStoredDate(const unsigned char *t, int length)
{
    const bool shortForm = length == 10 && digitsAt(t, 0, 4) && t[4] == '-' && digitsAt(t, 5, 2) && t[7] == '-'
        && digitsAt(t, 8, 2);
    if (!shortForm && !looksLikeStoredDate(t, length))
        return std::nullopt;
    // Digits alone do not make a date: 2023-02-30 has the right shape and is refused by isValid.
    const QDate date(number(t, 0, 4), number(t, 5, 2), number(t, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    // The ten-character form has no time to read; the positions below lie past its end.
    if (shortForm)
        return fromCivil(date);
    const int h = number(t, 11, 2), m = number(t, 14, 2), s = number(t, 17, 2);
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return fromCivil(date, h, m, s);
}

// Tests the shape only, so "9999-99-99 99:99:99" passes; parseStoredDate checks the ranges.
bool looksLikeStoredDate(const unsigned char *t, int length)
{
    return length == 19 && digitsAt(t, 0, 4) && t[4] == '-' && digitsAt(t, 5, 2) && t[7] == '-'
        && digitsAt(t, 8, 2) && t[10] == ' ' && digitsAt(t, 11, 2) && t[13] == ':' && digitsAt(t, 14, 2)
        && t[16] == ':' && digitsAt(t, 17, 2);
}

} // namespace platform
