// Queries as the windows use them: statement lines, parameters, fields, display texts,
// navigation, bookmarks, cached updates and data sources.
#include "platform/core/errors.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sqlite/script.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using platform::DatabaseError;
using platform::DateTime;
using platform::Error;
using platform::Variant;
using platform::db::Database;
using platform::db::DataSource;
using platform::db::FieldType;
using platform::db::Query;

namespace {

// Each test gets its own database in memory, which lasts only as long as its connection, so a test
// that closes the database would lose the table. The second row is null in all but its key, for
// the tests of empty texts.
class QueryTest : public testing::Test {
protected:
    void SetUp() override
    {
        database.setParams({QStringLiteral("SERVER NAME=:memory:")});
        platform::sqlite::runScript(database.connection(), QStringLiteral(R"(
            create table quarv_ven.romaneio (sequencial_romaneio number(10), valor_frete number(15,2),
                                             data date, placa varchar2(8));
            insert into quarv_ven.romaneio values (1, 1234.5, date '2024-02-05', 'ABC1234');
            insert into quarv_ven.romaneio values (2, null, null, null);
            insert into quarv_ven.romaneio values (3, 0.125, date '2024-02-07', 'XYZ9876');
        )"));
    }

    // The ordering fixes the positions other tests rely on: row index 0 holds key 1, and column
    // index 3 is placa.
    void openAll(Query &q)
    {
        q.setSql(QStringList{QStringLiteral("select r.sequencial_romaneio, r.valor_frete, r.data, r.placa"),
                             QStringLiteral("from quarv_ven.romaneio r"), QStringLiteral("order by 1")});
        q.open();
    }

    Database database{QStringLiteral("Data_Base")};
};

TEST_F(QueryTest, SqlLinesParametersAndFieldsByName)
{
    Query q(QStringLiteral("DATA_BASE"));
    q.addSql(QStringLiteral("select r.placa, :Id id"));
    // :Id, :id and :ID are one parameter, which keeps its first spelling, while ':x' inside quotes
    // is plain text. Hence the count of one, and the name Id.
    q.addSql(QStringLiteral("from quarv_ven.romaneio r where r.sequencial_romaneio = :id or ':x' = :ID"));
    EXPECT_EQ(q.sqlText(), QStringLiteral("select r.placa, :Id id\nfrom quarv_ven.romaneio r where "
                                          "r.sequencial_romaneio = :id or ':x' = :ID"));
    ASSERT_EQ(q.paramCount(), 1);
    EXPECT_EQ(q.param(0).name(), QStringLiteral("Id"));
    q.paramByName(QStringLiteral("ID")).setInteger(3);
    q.open();
    EXPECT_TRUE(q.active());
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Placa")).asString(), QStringLiteral("XYZ9876"));
    // Field names are found in any case but reported in capitals, even though the alias was
    // written id.
    EXPECT_EQ(q.fieldByName(QStringLiteral("ID")).fieldName(), QStringLiteral("ID"));
    // findField answers an unknown name with null, where fieldByName throws an error that quotes
    // the name as it was asked for.
    EXPECT_EQ(q.findField(QStringLiteral("nada")), nullptr);
    try {
        q.fieldByName(QStringLiteral("nada"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Campo 'nada' não encontrado"));
    }
    try {
        q.paramByName(QStringLiteral("outro"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parâmetro 'outro' não encontrado"));
    }
}

TEST_F(QueryTest, ReplacingTheSqlClosesAndClearsParameters)
{
    Query q;
    q.setSql(QStringLiteral("select :a from dual"));
    q.paramByName(QStringLiteral("a")).setInteger(1);
    q.open();
    // New text closes the open query and drops the bound values, even for :a, which both
    // statements have.
    q.setSql(QStringLiteral("select :a + :b from dual"));
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.paramCount(), 2);
    EXPECT_FALSE(q.paramByName(QStringLiteral("a")).bound());
    q.paramByName(QStringLiteral("a")).setInteger(1);
    EXPECT_THROW(q.open(), DatabaseError);  // :b has no value
    EXPECT_FALSE(q.active());
    q.clearSql();
    EXPECT_EQ(q.paramCount(), 0);
}

TEST_F(QueryTest, BadSqlIsADatabaseErrorAndLeavesTheQueryClosed)
{
    Query q;
    q.setSql(QStringLiteral("select from nowhere"));
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(q.active());
    // A query that is not open has no current row and reports -1.
    EXPECT_EQ(q.recNo(), -1);
}

TEST_F(QueryTest, DisplayTextsFollowFormatsAndTheDecimalSeparator)
{
    Query q;
    openAll(q);
    // The references are kept across next() below: a field reads whatever row is current, so it
    // need not be fetched again for each row.
    auto &valor = q.fieldByName(QStringLiteral("valor_frete"));
    auto &data = q.fieldByName(QStringLiteral("DATA"));
    EXPECT_EQ(valor.dataType(), FieldType::Float);
    EXPECT_EQ(data.dataType(), FieldType::DateTime);
    // number(10) gives an integer field and number(15,2) a float one.
    EXPECT_EQ(q.fieldByName(QStringLiteral("sequencial_romaneio")).dataType(), FieldType::Integer);
    // Without a display format the value appears in its general form, 1234,5, with no grouping and
    // no padding of the decimals.
    EXPECT_EQ(valor.displayText(), QStringLiteral("1234,5"));
    EXPECT_EQ(data.displayText(), QStringLiteral("05/02/2024"));
    valor.setDisplayFormat(QStringLiteral("#,###,###,##0.00"));
    data.setDisplayFormat(QStringLiteral("dd/mm/yy"));
    EXPECT_EQ(valor.displayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(data.displayText(), QStringLiteral("05/02/24"));
    q.next();
    // Null shows as empty text even when the field has a display format.
    EXPECT_EQ(valor.displayText(), QString());
    EXPECT_EQ(data.displayText(), QString());
    // Formats a given value with the field's own format, regardless of the current row, which is
    // null here.
    EXPECT_EQ(data.displayTextOf(Variant(DateTime::fromDate(2024, 1, 2))), QStringLiteral("02/01/24"));
    // Settings survive a reopen of the same statement.
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("valor_frete")).displayText(), QStringLiteral("1.234,50"));
}

TEST_F(QueryTest, NavigationEofBofAndEvents)
{
    Query q;
    std::vector<int> scrolls;
    int opened = 0, beforeOpen = 0, closed = 0;
    // The handlers are set before the query opens, since opening already fires the first of them.
    q.beforeOpen = [&](Query &) { ++beforeOpen; };
    q.afterOpen = [&](Query &query) {
        ++opened;
        EXPECT_TRUE(query.active());
    };
    q.afterClose = [&](Query &) { ++closed; };
    q.afterScroll = [&](Query &query) { scrolls.push_back(query.recNo()); };
    openAll(q);
    EXPECT_EQ(beforeOpen, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    int rows = 0;
    // Moving onto the last row must not set eof, or the loop would count two rows. Only the next()
    // after it does, and recNo then stays at 2 instead of going past the end.
    for (q.first(); !q.eof(); q.next())
        ++rows;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(q.recNo(), 2);
    // The cursor still stands on row 2 at eof, so one step back leads to row 1.
    q.prior();
    EXPECT_EQ(q.recNo(), 1);
    q.last();
    // Unlike next(), last() sets eof as soon as it reaches the last row.
    EXPECT_TRUE(q.eof());
    // A row number beyond the end is brought back to the last row, 2, without an error.
    q.moveTo(99);
    EXPECT_EQ(q.recNo(), 2);
    q.open();  // already open: nothing happens
    EXPECT_EQ(opened, 1);
    q.close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(q.recNo(), -1);
    EXPECT_FALSE(scrolls.empty());
}

TEST_F(QueryTest, EmptyResultIsBothBofAndEof)
{
    Query q;
    q.setSql(QStringLiteral("select * from quarv_ven.romaneio where 1 = 0"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    // The columns are known even without rows, so fields can be looked up; they read as null and
    // their type is Unknown, although the table declares one.
    EXPECT_EQ(q.fieldCount(), 4);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("placa")).isNull());
    EXPECT_EQ(q.fieldByName(QStringLiteral("placa")).dataType(), FieldType::Unknown);
}

TEST_F(QueryTest, BookmarksStayWithTheirRowUntilClosed)
{
    Query q;
    openAll(q);
    q.moveTo(1);
    const Query::Bookmark mark = q.bookmark();
    q.first();
    q.gotoBookmark(mark);
    EXPECT_EQ(q.fieldByName(QStringLiteral("sequencial_romaneio")).asInteger(), 2);
    // A bookmark can be made for any row and turned back into its number without moving the
    // cursor.
    EXPECT_EQ(q.rowOfBookmark(q.bookmarkAt(2)), 2);
    q.close();
    q.open();
    // Reopening makes the bookmark invalid even though the same rows come back in the same order.
    EXPECT_FALSE(q.bookmarkValid(mark));
    try {
        q.gotoBookmark(mark);
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Registro não encontrado"));
    }
}

TEST_F(QueryTest, CachedUpdatesChangeOnlyTheFetchedRows)
{
    Query q;
    openAll(q);
    EXPECT_THROW(q.edit(), Error);  // not in cached-update mode
    q.setCachedUpdates(true);
    q.edit();
    q.fieldByName(QStringLiteral("placa")).setValue(Variant("NOVA"));
    // The change shows in the row at once, before it is posted; cancel() below brings the old
    // value back.
    EXPECT_EQ(q.valueAt(0, 3), Variant("NOVA"));
    q.cancel();
    EXPECT_EQ(q.fieldByName(QStringLiteral("placa")).asString(), QStringLiteral("ABC1234"));
    q.edit();
    q.fieldByName(QStringLiteral("placa")).setValue(Variant("NOVA"));
    q.next();  // moving posts
    EXPECT_FALSE(q.editing());
    EXPECT_EQ(q.valueAt(0, 3), Variant("NOVA"));
    // Writes to row 2 while row 1 is current, and needs no edit() first, unlike setting a value
    // through a field, which throws outside an edit.
    q.setValueAt(2, 1, Variant(9.0));
    EXPECT_EQ(q.valueAt(2, 1), Variant(9.0));
    EXPECT_THROW(q.fieldByName(QStringLiteral("placa")).setValue(Variant("x")), Error);
    // A second query reads the table itself, which shows that the changes live only in the first
    // query's fetched rows.
    Query check;
    check.setSql(QStringLiteral("select placa from quarv_ven.romaneio where sequencial_romaneio = 1"));
    check.open();
    EXPECT_EQ(check.field(0).asString(), QStringLiteral("ABC1234"));  // nothing written back
}

TEST_F(QueryTest, DataSourcesHearOfChanges)
{
    // Held by pointer so that the query can be destroyed while the data source still exists.
    auto q = std::make_unique<Query>();
    DataSource source;
    QSignalSpy changed(&source, &DataSource::dataSetChanged);
    QSignalSpy record(&source, &DataSource::recordChanged);
    QSignalSpy current(&source, &DataSource::currentChanged);
    // Connected before the query opens, so that the opening is among the changes the source
    // reports.
    source.setDataSet(q.get());
    EXPECT_EQ(source.dataSet(), q.get());
    openAll(*q);
    q->next();
    q->setCachedUpdates(true);
    q->setValueAt(0, 3, Variant("X"));
    EXPECT_GE(changed.count(), 2);
    ASSERT_EQ(record.count(), 1);
    // The signal carries the row that changed, 0, and not the current row, which is 1 after
    // next().
    EXPECT_EQ(record.at(0).at(0).toInt(), 0);
    ASSERT_GE(current.count(), 1);
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    // Destroying the query must clear the source's pointer, or the source would go on pointing at
    // a deleted object.
    q.reset();
    EXPECT_EQ(source.dataSet(), nullptr);
}

TEST_F(QueryTest, QueryOnAnUnknownDatabaseIsAClearError)
{
    // The name is looked up only on opening: building the query and setting its text succeed
    // without such a database.
    Query q(QStringLiteral("Outra"));
    q.setSql(QStringLiteral("select 1 from dual"));
    EXPECT_THROW(q.open(), Error);
}

} // namespace
