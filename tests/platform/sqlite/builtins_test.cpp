// Oracle's built-ins and expression rules, one statement per case on a fresh in-memory database.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/sqlite/oracle_format.h"
#include "platform/sqlite/server_clock.h"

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

const ScalarCase kCases[] = {
    // TO_CHAR with number masks: a blank for the sign, zeros kept, rounding, overflow.
    {"TO_CHAR(1, '09')", " 01"},
    {"TO_CHAR(-1, '09')", "-01"},
    {"TO_CHAR(1234, '9999')", " 1234"},
    {"TO_CHAR(12345, '9999')", "#####"},
    {"TO_CHAR(12.35, '9999.9')", "   12.4"},
    {"TO_CHAR(0.5, '9999.9')", "     .5"},
    {"TO_CHAR(0, '9999')", "    0"},
    {"TO_CHAR(-12.3, '9999.9')", "  -12.3"},
    {"TO_CHAR(1234567.891, 'FM9,999,990.00')", "1,234,567.89"},
    {"TO_CHAR(1.5, 'FM990.99')", "1.5"},
    {"TO_CHAR(7)", "7"},
    {"TO_CHAR(2.5)", "2.5"},
    // Dates to text and back.
    {"TO_CHAR(DATE '2024-02-05', 'DD/MM/RRRR')", "05/02/2024"},
    {"TO_CHAR(TO_DATE('2024-02-05 14:07:09', 'YYYY-MM-DD HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')", "05/02/2024 14:07:09"},
    {"TO_CHAR(DATE '2024-02-05', 'MON')", "FEB"},
    {"TO_DATE('2024-02-05', 'YYYY-MM-DD')", date(2024, 2, 5)},
    {"TO_DATE('2024-02-05 10:30:00', 'YYYY-MM-DD HH24:MI:SS')", date(2024, 2, 5, 10, 30)},
    {"TO_DATE('05/02/2024', 'DD/MM/YYYY')", date(2024, 2, 5)},
    {"TO_DATE('05/02/2024', 'DD/MM/RRRR')", date(2024, 2, 5)},
    {"TO_DATE('05/02/24', 'DD/MM/RRRR')", date(2024, 2, 5)},
    {"TO_DATE('05/02/98', 'DD/MM/RRRR')", date(1998, 2, 5)},
    {"TO_DATE('', 'DD/MM/RRRR')", Variant()},
    // DECODE: first match wins, NULL matches NULL.
    {"DECODE(NULL, NULL, 'x', 'y')", "x"},
    {"DECODE(2, 1, 'a', 2, 'b', 'c')", "b"},
    {"DECODE(3, 1, 'a', 'z')", "z"},
    {"DECODE(3, 1, 'a')", Variant()},
    {"DECODE(NVL(NULL, 0), 0, 'todos', 'um')", "todos"},
    // TRUNC and ROUND of numbers and dates.
    {"TRUNC(TO_DATE('2024-02-05 10:30:00', 'YYYY-MM-DD HH24:MI:SS'))", date(2024, 2, 5)},
    {"TRUNC(DATE '2024-02-17', 'MM')", date(2024, 2, 1)},
    {"TRUNC(2.7)", 2},
    {"TRUNC(-2.7)", -2},
    {"TRUNC(12.345, 2)", 12.34},
    {"TRUNC(30 / 12)", 2},
    {"ROUND(12.35, 1)", 12.4},
    {"ROUND(2.5)", 3},
    {"ROUND(-2.5)", -3},
    {"ROUND(1.005, 2)", 1.01},
    {"ROUND(1250, -2)", 1300},
    {"ROUND(0.123456, 4) * 100", 12.35},
    {"ROUND(1.5, 2147483647)", 1.5},
    {"TRUNC(2.5, -2147483647)", 0},
    // NVL and the empty string.
    {"NVL(NULL, 5)", 5},
    {"NVL('', 'a')", "a"},
    {"CASE WHEN '' IS NULL THEN 1 ELSE 0 END", 1},
    {"NVL2(1, 'a', 'b')", "a"},
    // SUBSTR with Oracle's positions.
    {"SUBSTR('abcdef', 0, 2)", "ab"},
    {"SUBSTR('abcdef', 1, 2)", "ab"},
    {"SUBSTR('abcdef', -2)", "ef"},
    {"SUBSTR('abc', 5)", Variant()},
    {"SUBSTR('abc', 1, 0)", Variant()},
    {"SUBSTR('joão', 3, 2)", "ão"},
    // Case mapping of every letter.
    {"UPPER('joão')", "JOÃO"},
    {"LOWER('AÇÃO')", "ação"},
    {"INITCAP('ana maria-silva dos SANTOS')", "Ana Maria-Silva Dos Santos"},
    // Arithmetic and concatenation.
    {"30 / 12", 2.5},
    {"30/12*2", 5.0},
    {"1 + 2 * 3", 7},
    {"10 - 4 - 3", 3},
    {"5 || ' - '", "5 - "},
    {"'a' || NULL || 'b'", "ab"},
    {"2.5 || ''", "2.5"},
    {"0.5 || 'x'", ".5x"},
    {"GREATEST(1, 3, 2)", 3},
    {"GREATEST('a', 'c', 'b')", "c"},
    {"GREATEST(1, NULL)", Variant()},
    {"LPAD('7', 3, '0')", "007"},
    {"LPAD('12345', 3)", "123"},
    {"RPAD('ab', 4, '.')", "ab.."},
    {"INSTR('banana', 'an')", 2},
    {"INSTR('banana', 'an', 1, 2)", 4},
    {"REPLACE('a-b-c', '-')", "abc"},
    {"MOD(7, 3)", 1},
    {"-5 + 2", -3},
    // Dates in arithmetic.
    {"DATE '2024-03-02' - DATE '2024-02-28'", 3},
    {"DATE '2024-02-28' + 2", date(2024, 3, 1)},
    {"2 + DATE '2024-02-28'", date(2024, 3, 1)},
    {"DATE '2024-03-01' - 1", date(2024, 2, 29)},
    {"TO_DATE('2024-01-01 12:00:00', 'YYYY-MM-DD HH24:MI:SS') - DATE '2024-01-01'", 0.5},
    {"ADD_MONTHS(DATE '2024-01-31', 1)", date(2024, 2, 29)},
    {"LAST_DAY(DATE '2023-02-10')", date(2023, 2, 28)},
};

TEST(Builtins, EveryCaseGivesOraclesValue)
{
    auto db = openConnection(QStringLiteral(":memory:"));
    for (const ScalarCase &c : kCases) {
        const QString expression = QString::fromUtf8(c.expression);
        Variant got;
        try {
            got = scalar(*db, expression);
        } catch (const platform::Error &e) {
            ADD_FAILURE() << c.expression << " failed: " << e.message().toStdString();
            continue;
        }
        if (c.expected.type() == Variant::Type::Float && got.isNumeric())
            EXPECT_DOUBLE_EQ(got.asFloat(), c.expected.asFloat()) << c.expression;
        else
            EXPECT_EQ(got, c.expected) << c.expression << " gave " << show(got) << ", expected " << show(c.expected);
    }
}

TEST(Builtins, MonthNamesFollowTheSessionsDateLanguage)
{
    auto db = openConnection(QStringLiteral(":memory:"));
    EXPECT_EQ(scalar(*db, QStringLiteral("INITCAP(TO_CHAR(DATE '2024-02-10', 'mon/yyyy'))")), Variant("Feb/2024"));
    db->run(QStringLiteral("ALTER SESSION SET NLS_DATE_LANGUAGE = 'BRAZILIAN PORTUGUESE'"), {});
    const struct {
        const char *expression;
        const char *expected;
    } cases[] = {
        {"INITCAP(TO_CHAR(DATE '2024-02-10', 'mon/yyyy'))", "Fev/2024"},
        {"TO_CHAR(DATE '2024-02-10', 'MON')", "FEV"},
        {"TO_CHAR(DATE '2024-05-10', 'Mon')", "Mai"},
        {"TO_CHAR(DATE '2024-12-10', 'mon')", "dez"},
        {"TO_CHAR(DATE '2024-03-10', 'FMMonth')", "Março"},
        {"TO_CHAR(TO_DATE('10/ago/2024', 'DD/MON/YYYY'), 'DD/MM/YYYY')", "10/08/2024"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scalar(*db, QString::fromUtf8(c.expression)), Variant(c.expected)) << c.expression;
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
    namespace of = platform::sqlite;
    auto db = openConnection(QStringLiteral(":memory:"));
    of::setClock([] { return DateTime::fromQDateTime(QDateTime(QDate(2061, 7, 20), QTime(10, 0))); });
    const ScalarCase cases[] = {
        {"TO_DATE('15', 'DD')", date(2061, 7, 15)},
        {"TO_DATE('15/03', 'DD/MM')", date(2061, 3, 15)},
        {"TO_DATE('05/02/98', 'DD/MM/RR')", date(2098, 2, 5)},
        {"TO_DATE('05/02/20', 'DD/MM/RRRR')", date(2120, 2, 5)},
        {"TO_DATE('05/02/1998', 'DD/MM/RRRR')", date(1998, 2, 5)},
    };
    for (const ScalarCase &c : cases)
        EXPECT_EQ(scalar(*db, QString::fromUtf8(c.expression)), c.expected) << c.expression;
    of::setClock({});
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
