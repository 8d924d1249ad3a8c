/*
 * Checks the conversions of a variant value and the date type beneath it, which counts days from
 * 30 December 1899 with the time of day as a fraction. The last test switches the process to a
 * time zone whose clocks skip a midnight, to show that dates do not pass through local time.
 */
#include "platform/core/errors.h"
#include "platform/core/variant.h"

#include <gtest/gtest.h>

#include <ctime>

using platform::DateTime;
using platform::Variant;

TEST(Variant, ConversionsAndNull)
{
    EXPECT_TRUE(Variant().isNull());
    // Null converts to zero and to empty text without an error, whereas text that is no number
    // throws.
    EXPECT_EQ(Variant().asFloat(), 0);
    EXPECT_EQ(Variant().asText(), QString());
    EXPECT_EQ(Variant(5).asText(), QStringLiteral("5"));
    EXPECT_EQ(Variant(2.5).asText(), QStringLiteral("2.5"));
    EXPECT_EQ(Variant(3.0).asText(), QStringLiteral("3"));
    EXPECT_EQ(Variant(QStringLiteral(" 12.5 ")).asFloat(), 12.5);
    EXPECT_THROW(Variant(QStringLiteral("abc")).asFloat(), platform::Error);
    EXPECT_EQ(Variant(QStringLiteral("2024-02-05")).asDateTime(), DateTime::fromDate(2024, 2, 5));
    // Unlike in SQL, null equals null here, and zero is not null.
    EXPECT_EQ(Variant(), Variant::null());
    EXPECT_NE(Variant(0), Variant());
}

TEST(DateTime, EpochIsoAndParts)
{
    EXPECT_EQ(DateTime::fromDate(1899, 12, 30).days(), 0);
    EXPECT_EQ(DateTime::fromDate(1900, 1, 1).days(), 2);
    const auto noon = DateTime::fromIso(QStringLiteral("2024-02-29 12:00:00"));
    // Stops the test on an empty result, since the lines below dereference it.
    ASSERT_TRUE(noon);
    EXPECT_DOUBLE_EQ(noon->timePart(), 0.5);
    EXPECT_EQ(noon->datePart(), DateTime::fromDate(2024, 2, 29));
    EXPECT_EQ(noon->toIso(), QStringLiteral("2024-02-29 12:00:00"));
    EXPECT_EQ(noon->datePart().toIsoShort(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(DateTime::fromIso(QStringLiteral("2024-02-29T23:59:59"))->toIso(), QStringLiteral("2024-02-29 23:59:59"));
    EXPECT_FALSE(DateTime::fromIso(QStringLiteral("29/02/2024")));
    EXPECT_FALSE(DateTime::fromIso(QStringLiteral("2023-02-29")));
    // Negative values run straight back in time: 1.25 days before midnight of the 30th is 18:00 on
    // the 28th, not a time of day added to the 29th.
    EXPECT_EQ(DateTime(-1.25).toQDateTime(), QDateTime(QDate(1899, 12, 28), QTime(18, 0), Qt::UTC));
}

// Where summer time began at midnight (Brazil until 2019), local time had no midnight that day;
// a date is no instant of local time and keeps every hour of its day.
TEST(DateTime, DayWhoseLocalMidnightWasSkipped)
{
    const QByteArray zone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // Summer time starts here at midnight on the first Sunday of November, which is 4 November
    // 2018, so local clocks jump from 00:00 to 01:00.
    qputenv("TZ", "BRT3BRST,M11.1.0/0,M2.3.0/0");
    tzset();
    const DateTime day = DateTime::fromDate(2018, 11, 4);
    const auto halfPast = DateTime::fromIso(QStringLiteral("2018-11-04 00:30:00"));
    // Texts are taken while the zone is in force and checked only after it is restored, so a
    // failed assertion cannot leave the zone to later tests.
    const QString shown = Variant(day).asText();
    const QString iso = day.toIso();
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    tzset();
    EXPECT_EQ(shown, QStringLiteral("2018-11-04"));
    EXPECT_EQ(iso, QStringLiteral("2018-11-04 00:00:00"));
    ASSERT_TRUE(halfPast);
    // Half an hour is 1/48 of a day.
    EXPECT_DOUBLE_EQ(halfPast->days(), day.days() + 1.0 / 48);
}
