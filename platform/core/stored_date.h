#pragma once
// Dates in the text form both engines store and exchange: ISO "YYYY-MM-DD HH:MM:SS".
#include "platform/core/datetime.h"

#include <QByteArray>
#include <QDate>
#include <optional>

namespace platform {

// A date split into calendar day and time of day, to the second. Works without QDateTime, whose
// local-time handling costs microseconds per value: the embedded engine's built-ins run once per row.
struct CivilTime {
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
CivilTime civil(DateTime value);
DateTime fromCivil(const QDate &date, int hour = 0, int minute = 0, int second = 0);

// "YYYY-MM-DD HH:MM:SS", the storage form, and its reading (also of "YYYY-MM-DD").
QByteArray storedDate(DateTime value);
std::optional<DateTime> parseStoredDate(const unsigned char *text, int length);

// True for the storage form (exactly "YYYY-MM-DD HH:MM:SS").
bool looksLikeStoredDate(const unsigned char *text, int length);

} // namespace platform
