// What only the embedded engine's built-ins do: Oracle's error texts, the clock behind TO_DATE, masks
// read per row and the calendar's limits. The built-ins' values are checked on both engines by the
// dialect suite in tests/platform/postgres.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/db/server_clock.h"
#include "platform/sqlite/oracle_format.h"

#include <gtest/gtest.h>
#include <limits>

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::openConnection;

namespace {

struct ScalarCase {
    const char *expression;  // selected FROM DUAL
    Variant expected;
};

Variant date(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0)
{
    return Variant(DateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(hh, mi, ss))));
}

Variant scalar(Connection &db, const QString &expression)
{
    const auto result = db.run(QStringLiteral("SELECT %1 FROM DUAL").arg(expression), {});
    EXPECT_EQ(result.rows.size(), 1u) << expression.toStdString();
    return result.rows.empty() ? Variant() : result.rows[0][0];
}

std::string show(const Variant &v)
{
    return "[" + std::to_string(int(v.type())) + "] " + v.asText().toStdString();
}

TEST(Builtins, BadInputToAFunctionIsAnErrorWithOraclesMessage)
{
    auto db = openConnection(QStringLiteral(":memory:"));
    const struct {
        const char *expression;
        const char *message;
    } cases[] = {
        {"TO_DATE('31/02/2024', 'DD/MM/YYYY')", "ORA-01847"},
        {"TO_DATE('xx/02/2024', 'DD/MM/YYYY')", "ORA-01858"},
        {"TO_CHAR(5, '99X')", "ORA-01481"},
        {"TO_NUMBER('abc')", "ORA-01722"},
        {"'a' + 1", "ORA-01722"},
        {"'x' || 1 + 2", "ORA-01722"},  // || and + bind alike, left to right: ('x' || 1) + 2
    };
    for (const auto &c : cases) {
        try {
            scalar(*db, QString::fromUtf8(c.expression));
            ADD_FAILURE() << c.expression << " did not fail";
        } catch (const platform::DatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.message))) << e.message().toStdString();
        }
    }
}

// A statement keeps a constant mask for all its rows; a mask that differs from row to row is read
// for each row, and TRUNC of stored dates agrees with the calendar on every row.
TEST(Builtins, MasksThatChangeFromRowToRowAreReadForEachRow)
{
    auto db = openConnection(QStringLiteral(":memory:"));
    const auto result = db->run(QStringLiteral(
        "select to_char(d, m), to_char(d, 'DD/MM/RRRR'), to_date(to_char(d, m), m), trunc(d)"
        "  from (select to_date('2024-02-05 14:07:09', 'YYYY-MM-DD HH24:MI:SS') d, 'DD/MM/YYYY' m from dual"
        "        union all select to_date('1999-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS'),"
        "                         'YYYY/MM/DD HH24:MI:SS' from dual"
        "        union all select date '2024-02-29', '\"dia \"DD\" de \"MM/YYYY' from dual)"),
                                {});
    const std::vector<std::vector<Variant>> expected = {
        {Variant("05/02/2024"), Variant("05/02/2024"), date(2024, 2, 5), date(2024, 2, 5)},
        {Variant("1999/12/31 23:59:59"), Variant("31/12/1999"), date(1999, 12, 31, 23, 59, 59), date(1999, 12, 31)},
        {Variant("dia 29 de 02/2024"), Variant("29/02/2024"), date(2024, 2, 29), date(2024, 2, 29)},
    };
    ASSERT_EQ(result.rows.size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        for (std::size_t c = 0; c < expected[r].size(); ++c)
            EXPECT_EQ(result.rows[r].at(c), expected[r][c])
                << "row " << r << " column " << c << " gave " << show(result.rows[r].at(c));
    }
}

// What a TO_DATE mask leaves out, and the century of a two-digit RR year, come from the clock.
TEST(Builtins, ToDateTakesWhatTheMaskLeavesOutFromTheClock)
{
    auto db = openConnection(QStringLiteral(":memory:"));
    platform::db::setClock([] { return DateTime::fromQDateTime(QDateTime(QDate(2061, 7, 20), QTime(10, 0))); });
    const ScalarCase cases[] = {
        {"TO_DATE('15', 'DD')", date(2061, 7, 15)},
        {"TO_DATE('15/03', 'DD/MM')", date(2061, 3, 15)},
        {"TO_DATE('05/02/98', 'DD/MM/RR')", date(2098, 2, 5)},
        {"TO_DATE('05/02/20', 'DD/MM/RRRR')", date(2120, 2, 5)},
        {"TO_DATE('05/02/1998', 'DD/MM/RRRR')", date(1998, 2, 5)},
    };
    for (const ScalarCase &c : cases)
        EXPECT_EQ(scalar(*db, QString::fromUtf8(c.expression)), c.expected) << c.expression;
    platform::db::setClock({});
}

// Dates beyond Oracle's calendar (or not a number at all) are refused, never read past the month
// and day name tables.
TEST(Builtins, DatesOutsideOraclesCalendarAreAnError)
{
    namespace of = platform::sqlite;
    const double outside[] = {-2415020, 2958466, 1e15, -1e300, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    for (const double days : outside) {
        EXPECT_THROW(of::dateToChar(DateTime(days), QStringLiteral("MON DAY"), of::DateLanguage::American),
                     platform::DatabaseError)
            << days;
        EXPECT_THROW(of::truncDate(DateTime(days), QStringLiteral("MM")), platform::DatabaseError) << days;
        EXPECT_THROW(of::roundDate(DateTime(days), QStringLiteral("YYYY")), platform::DatabaseError) << days;
    }
    EXPECT_EQ(of::dateToChar(DateTime(2958465.5), QStringLiteral("DD/MM/YYYY Dy"), of::DateLanguage::American),
              QStringLiteral("31/12/9999 Fri"));
}

} // namespace
