#include "platform/core/datetime.h"

#include <cmath>

namespace platform {
namespace {

const QDate kEpoch(1899, 12, 30);
constexpr qint64 kSecondsPerDay = 86400;

// Seconds since the epoch, rounded to the second so that 0.5 s errors of the double never show.
qint64 totalSeconds(double days) { return std::llround(days * kSecondsPerDay); }

} // namespace

DateTime DateTime::fromDate(int year, int month, int day) { return fromQDate(QDate(year, month, day)); }

DateTime DateTime::fromQDate(const QDate &date) { return DateTime(double(kEpoch.daysTo(date))); }

DateTime DateTime::fromQDateTime(const QDateTime &dateTime)
{
    const QTime t = dateTime.time();
    const double seconds = t.hour() * 3600 + t.minute() * 60 + t.second() + t.msec() / 1000.0;
    return DateTime(double(kEpoch.daysTo(dateTime.date())) + seconds / kSecondsPerDay);
}

std::optional<DateTime> DateTime::fromIso(const QString &text)
{
    const QString s = text.trimmed();
    if (s.size() == 10) {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return fromQDate(d);
        return std::nullopt;
    }
    if (s.size() >= 19) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (d.isValid() && t.isValid())
            return fromQDateTime(QDateTime(d, t, Qt::UTC));
    }
    return std::nullopt;
}

DateTime DateTime::now() { return fromQDateTime(QDateTime::currentDateTime()); }

DateTime DateTime::datePart() const
{
    return DateTime(double(std::floor(double(totalSeconds(days_)) / kSecondsPerDay)));
}

QDate DateTime::toQDate() const { return kEpoch.addDays(qint64(datePart().days_)); }

QDateTime DateTime::toQDateTime() const
{
    const qint64 secs = totalSeconds(days_);
    const qint64 day = secs >= 0 ? secs / kSecondsPerDay : -((-secs + kSecondsPerDay - 1) / kSecondsPerDay);
    const qint64 rest = secs - day * kSecondsPerDay;
    return QDateTime(kEpoch.addDays(day), QTime(0, 0).addSecs(int(rest)), Qt::UTC);
}

QString DateTime::toIso() const { return toQDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString DateTime::toIsoShort() const
{
    const QDateTime dt = toQDateTime();
    if (dt.time() == QTime(0, 0))
        return dt.toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace platform
