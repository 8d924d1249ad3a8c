#include "platform/core/datetime.h"

#include "platform/core/stored_date.h"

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

// The storage form's reader, which needs no time zone, after trimming and with any separator
// between the day and the time.
std::optional<DateTime> DateTime::fromIso(const QString &text)
{
    QByteArray s = text.trimmed().toLatin1();
    if (s.size() > 19)
        s.truncate(19);
    if (s.size() == 19)
        s[10] = ' ';
    return parseStoredDate(reinterpret_cast<const unsigned char *>(s.constData()), int(s.size()));
}

DateTime DateTime::now() { return fromQDateTime(QDateTime::currentDateTime()); }

DateTime DateTime::datePart() const
{
    return DateTime(double(std::floor(double(totalSeconds(days_)) / kSecondsPerDay)));
}

QDate DateTime::toQDate() const { return kEpoch.addDays(qint64(datePart().days_)); }

QDateTime DateTime::toQDateTime() const
{
    const CivilTime c = civil(*this);
    return QDateTime(c.date, QTime(c.hour, c.minute, c.second), Qt::UTC);
}

QString DateTime::toIso() const { return QString::fromLatin1(storedDate(*this)); }

QString DateTime::toIsoShort() const
{
    const QString iso = toIso();
    return iso.endsWith(QLatin1String(" 00:00:00")) ? iso.left(10) : iso;
}

} // namespace platform
