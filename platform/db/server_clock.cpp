/*
 * Holds one process-wide replaceable clock and reads it rounded to the nearest whole second, using
 * local time while no function is set.
 */
#include "platform/db/server_clock.h"

#include <cmath>

namespace platform::db {
namespace {

Clock &clock()
{
    static Clock c;
    return c;
}

} // namespace

void setClock(Clock c) { clock() = std::move(c); }

DateTime sysdate()
{
    constexpr double kSecondsPerDay = 86400.0;
    const Clock &moved = clock();
    const DateTime now = moved ? moved() : DateTime::now();
    return DateTime(std::round(now.days() * kSecondsPerDay) / kSecondsPerDay);
}

} // namespace platform::db
