// The Oracle dialect on both engines, one suite: the embedded SQLite engine in memory and the
// PostgreSQL engine on a fresh database of the test cluster with the compatibility script run.
// Every case is a trap where one of the engines differs from Oracle on its own.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/db/server_clock.h"
#include "platform/postgres/postgres_engine.h"
#include "platform/sqlite/script.h"
#include "platform/sqlite/server_routines.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/variant_printer.h"

#include <gtest/gtest.h>

namespace {

using platform::DatabaseError;
using platform::DateTime;
using platform::Variant;
using platform::db::Bindings;
using platform::db::ResultSet;

// The test parameter: each TEST_P below runs once for each engine, against the same expected
// values.
enum class Engine { Sqlite, Postgres };

struct ScalarCase {
    const char *expression;  // selected FROM DUAL
    // Text, numbers and dates convert to it implicitly; Variant() stands for null.
    Variant expected;
};

// The time defaults to midnight, and comparisons include it, so a result that kept a stray time
// does not match.
Variant date(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0)
{
    return Variant(DateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(hh, mi, ss))));
}

// A mask is as wide as its digits plus one place for the sign: '9999' prints 1234 as " 1234", and
// 12345, which does not fit, as five #. RRRR reads 24 as 2024 and 98 as 1998. 30 / 12 must be 2.5,
// though both engines divide integers to 2. ROUND(1.005, 2) must be 1.01, though the nearest
// double lies just below 1.005. The extreme digit counts must leave 1.5 unchanged and bring 2.5 to
// 0 without overflowing.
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

// The fixture is set up anew for each test, so tests may insert, delete and alter the session
// without putting anything back.
class Dialect : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::Sqlite) {
            // In SQLite such a database belongs to its connection and disappears with it.
            db = platform::db::openConnection(QStringLiteral(":memory:"));
            // Registration takes no connection, so this repeats it under the same names for each
            // SQLite test.
            registerSqliteRoutines();
        } else {
            db = platform::db::openConnection(testing_support::postgresCluster().createDatabase());
            // Runs before anything in the Oracle dialect, since translated statements call
            // functions such as quarv_compat.trunc.
            platform::postgres::runServerScript(*db, platform::postgres::compatibilityScript());
            // Written in PostgreSQL's own language. The $ in the function names is what the
            // translator produces for a package routine. grava may name quarv_ven.cliente before
            // the table exists, because plpgsql looks tables up only when the function runs.
            platform::postgres::runServerScript(*db, QStringLiteral(R"sql(
                CREATE SCHEMA quarv; CREATE SCHEMA quarv_ven;
                CREATE FUNCTION quarv.pkg_teste$dobro(n numeric) RETURNS numeric LANGUAGE sql AS 'SELECT n * 2';
                CREATE FUNCTION quarv.pkg_teste$hoje() RETURNS numeric LANGUAGE sql AS 'SELECT 20240205';
                CREATE FUNCTION quarv.pkg_teste$grava(n numeric) RETURNS void LANGUAGE plpgsql AS $$
                  BEGIN
                    IF n < 0 THEN RAISE EXCEPTION 'ORA-20001: Valor negativo'; END IF;
                    INSERT INTO quarv_ven.cliente (codigo) VALUES (n);
                  END $$;
            )sql"));
        }
        // Oracle text for both engines, so creating the table already exercises the translation.
        // The rows are chosen for the tests: 'Ana' and 'ana' differ only in case, 3 and 5 have no
        // name (one NULL, one ''), 2 and 5 have no valor, 2 has a time of day, and 4 holds a
        // backslash and a percent sign. Most tests count on exactly these five rows.
        platform::sqlite::runScript(*db, QStringLiteral(R"(
            CREATE TABLE quarv_ven.cliente (
              codigo NUMBER(5) NOT NULL PRIMARY KEY,
              nome VARCHAR2(40 CHAR),
              valor NUMBER(15,2),
              data DATE);
            INSERT INTO quarv_ven.cliente VALUES (1, 'Ana', 10, DATE '2024-02-05');
            INSERT INTO quarv_ven.cliente VALUES (2, 'ana', NULL, TO_DATE('2024-02-06 13:30:15', 'YYYY-MM-DD HH24:MI:SS'));
            INSERT INTO quarv_ven.cliente VALUES (3, NULL, 5, NULL);
            INSERT INTO quarv_ven.cliente VALUES (4, 'B\%a', 7.5, DATE '2024-02-07');
            INSERT INTO quarv_ven.cliente VALUES (5, '', NULL, DATE '2024-02-08');
        )"));
    }

    // The clock is not tied to the connection, so one set by a test would outlive it. Resetting it
    // here also covers a test that stops early.
    void TearDown() override { platform::db::setClock({}); }

    // The same routines the PostgreSQL database gets above, for the embedded engine.
    static void registerSqliteRoutines()
    {
        using platform::sqlite::Arguments;
        using platform::sqlite::ServerSession;
        platform::sqlite::registerFunction(QStringLiteral("QUARV.PKG_TESTE.DOBRO"), 1,
                                           [](ServerSession &, const Arguments &a) { return Variant(a[0].asFloat() * 2); });
        platform::sqlite::registerFunction(QStringLiteral("QUARV.PKG_TESTE.HOJE"), 0,
                                           [](ServerSession &, const Arguments &) { return Variant(20240205); });
        platform::sqlite::registerProcedure(QStringLiteral("QUARV.PKG_TESTE.GRAVA"), 1, [](ServerSession &s, const Arguments &a) {
            // Refuses before inserting and with the same number and text as the PostgreSQL
            // function, since the block test compares the message in full.
            if (a[0].asFloat() < 0)
                throw platform::sqlite::ApplicationError(20001, QStringLiteral("Valor negativo"));
            // Goes through the session it is handed; the block test relies on this insert being
            // undone when a later call fails.
            s.run(QStringLiteral("insert into quarv_ven.cliente (codigo) values (:n)"), {{"n", a[0]}});
        });
    }

    ResultSet run(const QString &sql, const Bindings &bindings = {}) { return db->run(sql, bindings); }
    // Wraps the expression in a SELECT from DUAL, so each use also tests the handling of DUAL.
    Variant scalar(const QString &expression, const Bindings &bindings = {})
    {
        const ResultSet r = run(QStringLiteral("SELECT %1 FROM DUAL").arg(expression), bindings);
        return r.rows.at(0).at(0);
    }
    // Reads the first column only and turns null into -1, so it suits queries that cannot return a
    // real -1.
    std::vector<std::int64_t> column(const QString &sql, const Bindings &bindings = {})
    {
        std::vector<std::int64_t> out;
        for (const auto &row : run(sql, bindings).rows)
            out.push_back(row[0].isNull() ? -1 : row[0].asInteger());
        return out;
    }

    // Owned by the fixture object, which GoogleTest creates for one test and then destroys,
    // closing the connection.
    std::unique_ptr<platform::db::Connection> db;
};

// Numbers compare by value: an engine may give 5.0 where the other gives 5.
void expectSame(const Variant &got, const Variant &expected, const char *what)
{
    // Both sides must be numeric for the tolerant comparison, which allows a few units in the last
    // place, as ROUND(0.123456, 4) * 100 may need. A number returned as text goes to the exact
    // comparison and fails.
    if (expected.isNumeric() && got.isNumeric())
        EXPECT_DOUBLE_EQ(got.asFloat(), expected.asFloat()) << what;
    else
        EXPECT_EQ(got, expected) << what;
}

TEST_P(Dialect, BuiltinsGiveOraclesValues)
{
    for (const ScalarCase &c : kCases) {
        // Caught for each case, so that one expression an engine rejects is reported by name and
        // the rest still run.
        try {
            expectSame(scalar(QString::fromUtf8(c.expression)), c.expected, c.expression);
        } catch (const platform::Error &e) {
            ADD_FAILURE() << c.expression << " failed: " << e.message().toStdString();
        }
    }
}

TEST_P(Dialect, MonthNamesFollowTheSessionsDateLanguage)
{
    // A new session starts with English month names. This has to come before the ALTER SESSION,
    // which lasts for the rest of the connection.
    EXPECT_EQ(scalar(QStringLiteral("INITCAP(TO_CHAR(DATE '2024-02-10', 'mon/yyyy'))")), Variant("Feb/2024"));
    run(QStringLiteral("ALTER SESSION SET NLS_DATE_LANGUAGE = 'BRAZILIAN PORTUGUESE'"));
    // The letter case of the mask decides that of the name: MON gives FEV, Mon gives Mai, mon
    // gives dez. The last case goes the other way and reads "ago" as August.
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
        EXPECT_EQ(scalar(QString::fromUtf8(c.expression)), Variant(c.expected)) << c.expression;
}

TEST_P(Dialect, EmptyStringIsNullInLiteralsBindsAndConcatenation)
{
    // Comparing with '' is comparing with null, which is never true, so not even the two rows
    // without a name are counted.
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where nome = ''")), std::vector<std::int64_t>{0});
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where nome is null")), std::vector<std::int64_t>{2});
    // An empty text that arrives as a bound value must be stored as null too, which puts row 6
    // beside 3 and 5 in the next query.
    run(QStringLiteral("insert into quarv_ven.cliente (codigo, nome) values (6, :nome)"), {{"nome", Variant("")}});
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where nome is null order by codigo")),
              (std::vector<std::int64_t>{3, 5, 6}));
    // Null counts as empty text in a concatenation, where the engines' own || would make the whole
    // result null. Row 3 has no name and gives " (3)"; only when both sides are null, as in nome
    // || :nada, is the result null.
    const ResultSet r = run(QStringLiteral(
        "select nome || ' (' || codigo || ')', nome || :nada, :nada || valor || '' from quarv_ven.cliente where codigo in (3, 4) "
        "order by codigo"), {{"nada", Variant()}});
    EXPECT_EQ(r.rows.at(0), (std::vector<Variant>{Variant(" (3)"), Variant(), Variant("5")}));
    EXPECT_EQ(r.rows.at(1), (std::vector<Variant>{Variant("B\\%a (4)"), Variant("B\\%a"), Variant("7.5")}));
}

TEST_P(Dialect, LikeTellsLetterCaseApartAndHasNoEscapeCharacter)
{
    // '%' matches any text but not null: rows 1, 2 and 4.
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where nome like '%'")), std::vector<std::int64_t>{3});
    // Must not find 'Ana', which SQLite's own LIKE would, as it ignores the case of ASCII letters.
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where nome like 'a%'")), std::vector<std::int64_t>{2});
    // The backslash is an ordinary character here. PostgreSQL by default reads \% as a literal
    // percent sign, and the pattern would then match only the text "B%" and miss row 4.
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where nome like :p"), {{"p", Variant("B\\%")}}),
              std::vector<std::int64_t>{4});
}

TEST_P(Dialect, ColumnsAreNamedAsOracleNamesThem)
{
    const ResultSet r = run(QStringLiteral(
        "select c.codigo, c.nome as apelido, c.valor \"Valor Total\", \"CODIGO\" x, count(*) over (), sysdate, "
        "nvl(c.valor, 0), quarv.pkg_teste.hoje from quarv_ven.cliente c where c.codigo = 1"));
    // Unquoted names become upper case and quoted aliases stay as written. An expression without
    // an alias is named by its own text in capitals without blanks, so "nvl(c.valor, 0)" gives
    // "NVL(C.VALOR,0)". Code that reads columns by name depends on both engines agreeing.
    EXPECT_EQ(r.columns, (QStringList{"CODIGO", "APELIDO", "Valor Total", "X", "COUNT(*)OVER()", "SYSDATE",
                                      "NVL(C.VALOR,0)", "QUARV.PKG_TESTE.HOJE"}));
}

TEST_P(Dialect, DatesKeepTheirTimeAndNumbersTheirFraction)
{
    const ResultSet r = run(QStringLiteral(
        "select data, data + 1 proximo, trunc(data) dia, valor from quarv_ven.cliente where codigo in (2, 4) order by codigo"));
    // Adding 1 moves the date by one day and keeps 13:30:15; trunc removes the time. A PostgreSQL
    // column of type date would have lost it on insert.
    EXPECT_EQ(r.rows.at(0), (std::vector<Variant>{date(2024, 2, 6, 13, 30, 15), date(2024, 2, 7, 13, 30, 15),
                                                  date(2024, 2, 6), Variant()}));
    EXPECT_EQ(r.rows.at(1).at(3), Variant(7.5));
    // Both bounds are included, so row 2 on the 6th and row 4 on the 7th are counted.
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where trunc(data) between :ini and :fim"),
                     {{"ini", Variant(DateTime::fromDate(2024, 2, 6))}, {"fim", Variant(DateTime::fromDate(2024, 2, 7))}}),
              std::vector<std::int64_t>{2});
}

TEST_P(Dialect, SysdateReadsTheEnginesClock)
{
    // The seconds are not zero, which shows that the time arrives whole. trunc(sysdate) - 1 is
    // then midnight of 19 July.
    platform::db::setClock([] { return DateTime::fromQDateTime(QDateTime(QDate(2061, 7, 20), QTime(10, 0, 5))); });
    EXPECT_EQ(scalar(QStringLiteral("sysdate")), date(2061, 7, 20, 10, 0, 5));
    EXPECT_EQ(scalar(QStringLiteral("trunc(sysdate) - 1")), date(2061, 7, 19));
}

TEST_P(Dialect, OneParameterNameServesEveryOccurrenceWithoutRegardToCase)
{
    // Four occurrences of the same parameter with value 1, plus 3 * 0, make 4. :nn must be read as
    // a name of its own, not as :n followed by a letter.
    const QString sql = QStringLiteral("select :n + :N + :n + :nn * 0 + :n from dual");
    EXPECT_EQ(column(sql, {{"N", Variant(1)}, {"nn", Variant(3)}}), std::vector<std::int64_t>{4});
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where codigo = :1"), {{"1", Variant(4)}}),
              std::vector<std::int64_t>{4});
    // The optional-filter idiom: null or 0 keeps every row.
    const QString filter = QStringLiteral(
        "select count(*) from quarv_ven.cliente c where c.codigo = decode(nvl(:codigo,0),0,c.codigo,:codigo)");
    EXPECT_EQ(column(filter, {{"codigo", Variant()}}), std::vector<std::int64_t>{5});
    EXPECT_EQ(column(filter, {{"codigo", Variant(0)}}), std::vector<std::int64_t>{5});
    EXPECT_EQ(column(filter, {{"codigo", Variant(2)}}), std::vector<std::int64_t>{1});
}

TEST_P(Dialect, AscendingOrderPutsNullsLastAlsoInsideOver)
{
    // The values are 5 (row 3), 7.5 (row 4) and 10 (row 1), with null in rows 2 and 5. SQLite by
    // itself would put the nulls first.
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente order by valor, codigo")),
              (std::vector<std::int64_t>{3, 4, 1, 2, 5}));
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente order by valor asc, codigo desc")),
              (std::vector<std::int64_t>{3, 4, 1, 5, 2}));
    // Descending order turns this round: the nulls come first, which SQLite does not do by itself
    // either.
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente order by valor desc, codigo")),
              (std::vector<std::int64_t>{2, 5, 1, 4, 3}));
    // Names sort by character code, capitals before small letters: Ana, B\%a, ana, then the nulls.
    // That numbers row 4 second and row 2 third.
    EXPECT_EQ(column(QStringLiteral("select row_number() over (order by nome) from quarv_ven.cliente order by codigo")),
              (std::vector<std::int64_t>{1, 3, 4, 2, 5}));
}

// SQLite takes a parameter without a value as null, and the query would quietly return nothing.
// The error has to name the parameter, in capitals.
TEST_P(Dialect, ParameterLeftWithoutValueIsAnError)
{
    try {
        run(QStringLiteral("select codigo from quarv_ven.cliente where codigo = :codigo"));
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("ORA-01008"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("CODIGO")));
    }
}

// SQLite itself reports an error for a commit or rollback outside a transaction. The count also
// shows that the rollback does not take back the rows inserted by SetUp.
TEST_P(Dialect, CommitAndRollbackWithoutATransactionDoNothing)
{
    run(QStringLiteral("commit"));
    run(QStringLiteral("rollback"));
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente")), std::vector<std::int64_t>{5});
}

TEST_P(Dialect, SubqueriesWithAndWithoutAliasAndUnions)
{
    // The sum skips nulls: 10 + 5 + 7.5 = 22.5.
    EXPECT_EQ(run(QStringLiteral("select x.total from (select sum(valor) total from quarv_ven.cliente) x")).rows[0][0],
              Variant(22.5));
    // Five rows plus the single row of DUAL, from a subquery that has no alias.
    EXPECT_EQ(column(QStringLiteral("select count(*) from (select codigo from quarv_ven.cliente union all "
                                    "select 1 from dual d where d.dummy = 'X')")),
              std::vector<std::int64_t>{6});
    // The name made for the inner expression must survive the outer select *.
    EXPECT_EQ(run(QStringLiteral("select * from (select nvl(valor, 0), codigo from quarv_ven.cliente)")).columns,
              (QStringList{"NVL(VALOR,0)", "CODIGO"}));
}

TEST_P(Dialect, UnionTakesEachColumnsTypeFromTheFirstBranchWithAValue)
{
    // valor is null in the first two branches and gets its type from the third; data gets its type
    // from the second. PostgreSQL by itself settles the first two branches as text and then
    // refuses to join them with a number. Column names still come from the first branch.
    const ResultSet r = run(QStringLiteral(
        "select codigo, null valor, null data from quarv_ven.cliente where codigo = 1 "
        "union all select codigo, null, data from quarv_ven.cliente where codigo = 2 "
        "union all select c.codigo, c.valor, null from quarv_ven.cliente c where c.codigo = 3 order by 1"));
    EXPECT_EQ(r.columns, (QStringList{"CODIGO", "VALOR", "DATA"}));
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0], (std::vector<Variant>{Variant(std::int64_t(1)), Variant(), Variant()}));
    EXPECT_EQ(r.rows[1], (std::vector<Variant>{Variant(std::int64_t(2)), Variant(), date(2024, 2, 6, 13, 30, 15)}));
    EXPECT_EQ(r.rows[2], (std::vector<Variant>{Variant(std::int64_t(3)), Variant(std::int64_t(5)), Variant()}));
}

TEST_P(Dialect, DeleteWithoutFromUpdateAndMinus)
{
    // Removes rows 4 and 5, and the statements below count on only 1, 2 and 3 being left.
    EXPECT_EQ(run(QStringLiteral("delete quarv_ven.cliente where codigo > :c"), {{"c", Variant(3)}}).rowsAffected, 2);
    EXPECT_EQ(run(QStringLiteral("update quarv_ven.cliente set valor = nvl(valor, 0) + 1 where codigo <= 2")).rowsAffected, 2);
    // Row 1 goes from 10 to 11, row 2 from null to 1, and row 3 is not touched.
    EXPECT_EQ(column(QStringLiteral("select valor from quarv_ven.cliente order by codigo")), (std::vector<std::int64_t>{11, 1, 5}));
    // MINUS takes 2 and 3 away from 1, 2 and 3.
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente minus select codigo from quarv_ven.cliente "
                                    "where codigo > 1 order by 1")),
              std::vector<std::int64_t>{1});
}

TEST_P(Dialect, PackageRoutinesWithAndWithoutParentheses)
{
    EXPECT_EQ(scalar(QStringLiteral("QUARV.PKG_TESTE.DOBRO(:n)"), {{"n", Variant(21)}}).asInteger(), 42);
    // Without parentheses the name looks like a column qualified by schema and table, and still
    // has to be taken as a call. Its letter case does not matter.
    EXPECT_EQ(scalar(QStringLiteral("quarv.pkg_teste.hoje")).asInteger(), 20240205);
    EXPECT_EQ(scalar(QStringLiteral("Quarv.Pkg_Teste.Hoje()")).asInteger(), 20240205);
}

TEST_P(Dialect, AnonymousBlocksRunAllOrNone)
{
    // One set of bindings serves the whole block, though the parameters stand in different
    // statements, and the binding "B" serves :b.
    run(QStringLiteral("BEGIN QUARV.PKG_TESTE.GRAVA(:a); delete quarv_ven.cliente where codigo = 1; "
                       "quarv.pkg_teste.grava(:b); END;"),
        {{"a", Variant(10)}, {"B", Variant(11)}});
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where codigo in (1, 10, 11) order by codigo")),
              (std::vector<std::int64_t>{10, 11}));
    try {
        // The first call inserts 12 before the second one fails. The count at the end shows that
        // the insert was undone with the block.
        run(QStringLiteral("begin quarv.pkg_teste.grava(12); quarv.pkg_teste.grava(-1); end;"));
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        // Compared in full, so neither engine may add context of its own to the message.
        EXPECT_EQ(e.message(), QStringLiteral("ORA-20001: Valor negativo"));
        EXPECT_EQ(e.code(), 20001);
    }
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where codigo = 12")), std::vector<std::int64_t>{0});
}

TEST_P(Dialect, UnknownQuotedNameIsAnError)
{
    // SQLite falls back to reading an unknown name in double quotes as a text literal, so a
    // misspelt column would sort by a constant or return its own name instead of failing.
    EXPECT_THROW(run(QStringLiteral("select codigo from quarv_ven.cliente order by \"Inexistente\"")), DatabaseError);
    EXPECT_THROW(run(QStringLiteral("select \"nada\" from dual")), DatabaseError);
    // A quoted alias is a known name in ORDER BY and must still be accepted, accent included.
    EXPECT_EQ(column(QStringLiteral("select codigo \"Código\" from quarv_ven.cliente order by \"Código\" desc")).front(), 5);
}

TEST_P(Dialect, NestingDeeperThanTheLimitIsRefusedWithoutExhaustingTheStack)
{
    // Repeats the opening and closing parts depth times around the number 1, so that each accepted
    // query returns 1.
    const auto nested = [](int depth, const QString &open, const QString &close) {
        return QStringLiteral("SELECT %1 1 %2 n FROM DUAL").arg(open.repeated(depth), close.repeated(depth));
    };
    const QString caseOpen = QStringLiteral("CASE WHEN 1 = 1 THEN ");
    const QString caseClose = QStringLiteral(" END");
    // Within what SQLite's parser takes; the limit itself stops only the translator's recursion.
    EXPECT_EQ(column(nested(50, QStringLiteral("("), QStringLiteral(")"))), std::vector<std::int64_t>{1});
    EXPECT_EQ(column(nested(10, caseOpen, caseClose)), std::vector<std::int64_t>{1});
    // 501 is one level past the limit of 500. At 30000 levels an unlimited recursion could use up
    // the stack. In the last case the limit must be noticed on the way in, before the missing
    // parentheses are.
    const struct {
        int depth;
        QString open, close;
    } refused[] = {
        {501, QStringLiteral("("), QStringLiteral(")")},
        {501, caseOpen, caseClose},
        {30000, QStringLiteral("("), QStringLiteral(")")},
        {30000, QStringLiteral("("), QString()},  // never closed
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.depth);
        try {
            run(nested(c.depth, c.open, c.close));
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError &e) {
            // The text is checked because an ordinary syntax error has the same type and would
            // otherwise pass as well.
            EXPECT_TRUE(e.message().contains(QStringLiteral("500 níveis"))) << e.message().toStdString();
        }
    }
}

// Oracle and the server never fill in a key an INSERT leaves out, and keep a NUMBER(p, s) to s
// decimals (half away from zero), whatever writes the value.
TEST_P(Dialect, KeysAreNeverFilledInAndNumbersKeepTheirColumnsScale)
{
    // In SQLite an INTEGER primary key stands for the row number and is filled in when left out.
    // That holds for a key declared on the column and for one declared at the end of the table,
    // hence the two tables.
    platform::sqlite::runScript(*db, QStringLiteral(R"(
        CREATE TABLE quarv_ven.medida (
          id INTEGER NOT NULL PRIMARY KEY,
          peso NUMBER(6,1),
          caixas NUMBER(5),
          inteiro INTEGER,
          livre NUMBER);
        CREATE TABLE quarv_ven.medida_dia (
          dia INTEGER NOT NULL,
          valor NUMBER(8,2),
          PRIMARY KEY (dia));
    )"));
    EXPECT_THROW(run(QStringLiteral("insert into quarv_ven.medida (peso) values (1)")), DatabaseError);
    EXPECT_THROW(run(QStringLiteral("insert into quarv_ven.medida_dia (valor) values (1)")), DatabaseError);
    // The refused insert must not have left a row behind.
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.medida")), std::vector<std::int64_t>{0});

    // Each column rounds by its own type: 5102.96 to 5103.0, 2.5 to 3, 7.5 to 8, while the plain
    // NUMBER keeps 0.125.
    run(QStringLiteral("insert into quarv_ven.medida values (1, 5102.96, 2.5, 7.5, 0.125)"));
    // Bound values follow the same rule, and negative halves move away from zero: -2.25 becomes
    // -2.3 and -2.5 becomes -3.
    run(QStringLiteral("insert into quarv_ven.medida (id, peso, caixas) values (:id, :peso, :caixas)"),
        {{"id", Variant(2)}, {"peso", Variant(-2.25)}, {"caixas", Variant(-2.5)}});
    run(QStringLiteral("insert into quarv_ven.medida_dia values (1, 1.005)"));
    // Joins all values of all rows with single blanks. A null adds empty text but keeps its blank,
    // which is why the expected text for row 2 ends in two blanks.
    const auto printed = [&](const char *select) {
        QStringList texts;
        for (const auto &row : run(QString::fromUtf8(select)).rows)
            for (const Variant &v : row)
                texts << v.asText();
        return texts.join(QLatin1Char(' ')).toStdString();
    };
    const char *kSelect = "select peso || '', to_char(peso), caixas || '', inteiro || '', livre || '' "
                          "from quarv_ven.medida order by id";
    // The text of a number shows no trailing zero, so 5103.0 reads "5103", and no zero before the
    // decimal point, so 0.125 reads ".125".
    EXPECT_EQ(printed(kSelect), "5103 5103 3 8 .125 -2.3 -2.3 -3  ");
    EXPECT_EQ(printed("select valor || '' from quarv_ven.medida_dia"), "1.01");
    expectSame(run(QStringLiteral("select peso from quarv_ven.medida where id = 1")).rows.at(0).at(0), Variant(5103), "peso");

    // An update rounds as well: 5103 + 0.04 returns to 5103.0, and 4.4 becomes 4.
    run(QStringLiteral("update quarv_ven.medida set peso = peso + 0.04, caixas = 4.4 where id = 1"));
    // As a double, 2.675 lies slightly below that value, and rounding the binary number would give
    // 2.67. The expected 2.68 needs rounding in decimal.
    run(QStringLiteral("update quarv_ven.medida_dia set valor = :v"), {{"v", Variant(2.675)}});
    EXPECT_EQ(printed("select peso || ' ' || caixas from quarv_ven.medida where id = 1"), "5103 4");
    EXPECT_EQ(printed("select valor || '' from quarv_ven.medida_dia"), "2.68");
}

// An engine added to the enum runs only once it is listed here, and SetUp needs a branch for it.
INSTANTIATE_TEST_SUITE_P(Engines, Dialect, testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const testing::TestParamInfo<Engine> &info) {
                             // GoogleTest accepts only letters, digits and underscores in this
                             // name, and it must differ for each value. Anything but Sqlite is
                             // named Postgres, just as SetUp treats it.
                             return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

} // namespace
