#pragma once
// A point in time as the desktop platform counts it: days since 1899-12-30 as a double, the
// fraction being the time of day. 0 is "no date" for date edits.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

namespace platform {

class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : days_(days) {}

    static DateTime fromDate(int year, int month, int day);
    static DateTime fromQDate(const QDate &date);
    static DateTime fromQDateTime(const QDateTime &dateTime);
    // Accepts "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS" (also with a 'T'); nullopt otherwise.
    static std::optional<DateTime> fromIso(const QString &text);
    static DateTime now();

    constexpr double days() const { return days_; }
    // The whole-day part (midnight of the same day).
    DateTime datePart() const;
    double timePart() const { return days_ - datePart().days_; }

    QDate toQDate() const;
    // In UTC: a date is a reading of calendar and clock in no zone, and in UTC every day has all its
    // hours, where local time skips the hour summer time begins with (at midnight in some zones).
    QDateTime toQDateTime() const;
    // "YYYY-MM-DD HH:MM:SS", the storage form of the embedded engine.
    QString toIso() const;
    // "YYYY-MM-DD", with " HH:MM:SS" only when the time is not midnight.
    QString toIsoShort() const;

    auto operator<=>(const DateTime &) const = default;

private:
    double days_ = 0;
};

} // namespace platform
