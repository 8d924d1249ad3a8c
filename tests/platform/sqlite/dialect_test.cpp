// Statements of the dialect on a small table: names, the empty string, LIKE, NULL ordering,
// parameters, DELETE without FROM, blocks and errors.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/sqlite/dialect_adapter.h"
#include "platform/sqlite/script.h"

#include <gtest/gtest.h>

using platform::DatabaseError;
using platform::Variant;
using platform::db::Bindings;
using platform::db::ResultSet;

namespace {

class Dialect : public testing::Test {
protected:
    void SetUp() override
    {
        platform::sqlite::runScript(*db, QStringLiteral(R"(
            CREATE TABLE quarv_ven.cliente (
              codigo NUMBER(5) NOT NULL PRIMARY KEY,
              nome VARCHAR2(40 CHAR),
              valor NUMBER(15,2),
              data DATE);
            INSERT INTO quarv_ven.cliente VALUES (1, 'Ana', 10, DATE '2024-02-05');
            INSERT INTO quarv_ven.cliente VALUES (2, 'ana', NULL, DATE '2024-02-06');
            INSERT INTO quarv_ven.cliente VALUES (3, NULL, 5, NULL);
            INSERT INTO quarv_ven.cliente VALUES (4, 'Bia', 7.5, DATE '2024-02-07');
            INSERT INTO quarv_ven.cliente VALUES (5, '', NULL, DATE '2024-02-08');
        )"));
    }

    ResultSet run(const QString &sql, const Bindings &bindings = {}) { return db->run(sql, bindings); }

    std::vector<std::int64_t> column(const QString &sql, const Bindings &bindings = {})
    {
        std::vector<std::int64_t> out;
        for (const auto &row : run(sql, bindings).rows)
            out.push_back(row[0].isNull() ? -1 : row[0].asInteger());
        return out;
    }

    std::unique_ptr<platform::db::Connection> db = platform::db::openConnection(QStringLiteral(":memory:"));
};

TEST_F(Dialect, EmptyStringIsNullInLiteralsAndBinds)
{
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where nome = ''")), std::vector<std::int64_t>{0});
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where nome is null")), std::vector<std::int64_t>{2});
    run(QStringLiteral("insert into quarv_ven.cliente (codigo, nome) values (6, :nome)"), {{"nome", Variant("")}});
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where nome is null order by codigo")),
              (std::vector<std::int64_t>{3, 5, 6}));
}

TEST_F(Dialect, LikeTellsLetterCaseApartAndPercentMatchesEveryNonNull)
{
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where nome like '%'")), std::vector<std::int64_t>{3});
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where nome like 'a%'")), std::vector<std::int64_t>{2});
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where nome like 'A%'")), std::vector<std::int64_t>{1});
}

TEST_F(Dialect, AscendingOrderPutsNullsLastAlsoInsideOver)
{
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente order by valor, codigo")),
              (std::vector<std::int64_t>{3, 4, 1, 2, 5}));
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente order by valor asc, codigo desc")),
              (std::vector<std::int64_t>{3, 4, 1, 5, 2}));
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente order by valor desc, codigo")),
              (std::vector<std::int64_t>{2, 5, 1, 4, 3}));
    EXPECT_EQ(column(QStringLiteral("select row_number() over (order by nome) from quarv_ven.cliente order by codigo")),
              (std::vector<std::int64_t>{1, 3, 4, 2, 5}));
}

TEST_F(Dialect, ColumnsAreNamedAsOracleNamesThem)
{
    const ResultSet r = run(QStringLiteral(
        "select c.codigo, c.nome as apelido, c.valor \"Valor Total\", count(*) over (), sysdate, nvl(c.valor, 0) "
        "from quarv_ven.cliente c where c.codigo = 1"));
    EXPECT_EQ(r.columns, (QStringList{"CODIGO", "APELIDO", "Valor Total", "COUNT(*)OVER()", "SYSDATE", "NVL(C.VALOR,0)"}));
}

TEST_F(Dialect, UnknownQuotedNameIsAnError)
{
    EXPECT_THROW(run(QStringLiteral("select codigo from quarv_ven.cliente order by \"Inexistente\"")), DatabaseError);
    EXPECT_THROW(run(QStringLiteral("select \"nada\" from dual")), DatabaseError);
    EXPECT_EQ(column(QStringLiteral("select codigo \"Código\" from quarv_ven.cliente order by \"Código\" desc")).front(), 5);
}

TEST_F(Dialect, DatesComeBackAsDateTimeValues)
{
    const ResultSet r = run(QStringLiteral("select data, data + 1 proximo, max(data) over () from quarv_ven.cliente where codigo = 1"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Variant(platform::DateTime::fromDate(2024, 2, 5)));
    EXPECT_EQ(r.rows[0][1], Variant(platform::DateTime::fromDate(2024, 2, 6)));
    EXPECT_EQ(r.rows[0][2], Variant(platform::DateTime::fromDate(2024, 2, 5)));
    // A bound DateTime compares with stored dates.
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente where trunc(data) between :ini and :fim"),
                     {{"ini", Variant(platform::DateTime::fromDate(2024, 2, 6))},
                      {"fim", Variant(platform::DateTime::fromDate(2024, 2, 7))}}),
              std::vector<std::int64_t>{2});
}

TEST_F(Dialect, OneParameterNameServesEveryOccurrenceWithoutRegardToCase)
{
    const QString sql = QStringLiteral("select :n + :N + :n + :n + :n + :N + :n + :n + :n + :nn * 0 + :n from dual");
    EXPECT_EQ(column(sql, {{"N", Variant(1)}, {"nn", Variant(3)}}), std::vector<std::int64_t>{10});
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente where codigo = :1"), {{"1", Variant(4)}}),
              std::vector<std::int64_t>{4});
    // The optional-filter idiom: null or 0 keeps every row with a value.
    const QString filter = QStringLiteral(
        "select count(*) from quarv_ven.cliente c where c.codigo = decode(nvl(:codigo,0),0,c.codigo,:codigo)");
    EXPECT_EQ(column(filter, {{"codigo", Variant()}}), std::vector<std::int64_t>{5});
    EXPECT_EQ(column(filter, {{"codigo", Variant(0)}}), std::vector<std::int64_t>{5});
    EXPECT_EQ(column(filter, {{"codigo", Variant(2)}}), std::vector<std::int64_t>{1});
}

TEST_F(Dialect, ParameterLeftWithoutValueIsAnError)
{
    try {
        run(QStringLiteral("select codigo from quarv_ven.cliente where codigo = :codigo"));
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("ORA-01008"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("CODIGO")));
    }
}

TEST_F(Dialect, DeleteWithoutFromAndUpdate)
{
    EXPECT_EQ(run(QStringLiteral("delete quarv_ven.cliente where codigo > :c"), {{"c", Variant(3)}}).rowsAffected, 2);
    EXPECT_EQ(run(QStringLiteral("update quarv_ven.cliente set valor = nvl(valor, 0) + 1 where codigo <= 2")).rowsAffected, 2);
    EXPECT_EQ(column(QStringLiteral("select valor from quarv_ven.cliente order by codigo")), (std::vector<std::int64_t>{11, 1, 5}));
}

TEST_F(Dialect, CommitAndRollbackWithoutATransactionDoNothing)
{
    run(QStringLiteral("commit"));
    run(QStringLiteral("rollback"));
    EXPECT_EQ(column(QStringLiteral("select count(*) from quarv_ven.cliente")), std::vector<std::int64_t>{5});
}

TEST_F(Dialect, SubqueriesUnionsAndMinus)
{
    EXPECT_EQ(run(QStringLiteral("select x.total from (select sum(valor) total from quarv_ven.cliente) x")).rows[0][0],
              Variant(22.5));
    EXPECT_EQ(column(QStringLiteral("select codigo from quarv_ven.cliente minus select codigo from quarv_ven.cliente "
                                    "where codigo > 1 order by 1")),
              std::vector<std::int64_t>{1});
    EXPECT_EQ(column(QStringLiteral("select count(*) from (select codigo from quarv_ven.cliente union all "
                                    "select 1 from dual d where d.dummy = 'X')")),
              std::vector<std::int64_t>{6});
    EXPECT_EQ(run(QStringLiteral("select * from (select nvl(valor, 0), codigo from quarv_ven.cliente)")).columns,
              (QStringList{"NVL(VALOR,0)", "CODIGO"}));
}

TEST_F(Dialect, EngineErrorsAreDatabaseErrorsWithTheEnginesMessage)
{
    try {
        run(QStringLiteral("select from where"));
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("syntax error"))) << e.message().toStdString();
    }
    try {
        run(QStringLiteral("select * from quarv_ven.inexistente"));
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("no such table"))) << e.message().toStdString();
    }
    EXPECT_THROW(run(QStringLiteral("select 1 from dual; select 2 from dual")), DatabaseError);
}

TEST(Adapter, RewritesEachDistinctTextOnce)
{
    const QString sql = QStringLiteral("select nvl(a, 0) from quarv.t where b = :b");
    const auto first = platform::sqlite::translate(sql);
    EXPECT_EQ(platform::sqlite::translate(sql).get(), first.get());
    EXPECT_EQ(first->statements.value(0),
              QStringLiteral("SELECT COALESCE(A, 0) AS \"NVL(A,0)\" FROM \"QUARV.T\" WHERE B = :B"));
}

TEST(Adapter, TextInsideLiteralsAndCommentsIsLeftAlone)
{
    const auto t = platform::sqlite::translateUncached(
        QStringLiteral("select 'a:b ''x'' 10:30 quarv.t' x, \"Mixed Case\".y -- :c quarv.t\nfrom dual"));
    EXPECT_EQ(t.statements.value(0),
              QStringLiteral("SELECT 'a:b ''x'' 10:30 quarv.t' X, \"Mixed Case\".Y FROM (SELECT 'X' AS DUMMY) AS DUAL"));
}

} // namespace
