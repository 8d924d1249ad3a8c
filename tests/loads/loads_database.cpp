/*
 * Opens an in-memory ERP database and runs the load statements on it, returning the results as
 * rows keyed by field name. The constructor builds the connection, its handle and the database
 * object that borrows the handle, in that order. Each query then needs its SQL, its bound
 * parameters and open(), in that order, before it is read. Load filters pass through withDefaults,
 * so a test sets only what it is about.
 */
#include "tests/loads/loads_database.h"

#include "erpdb/erpdb.h"
#include "platform/db/query.h"

namespace loads_fixture {
namespace {

std::vector<Row> rowsOf(platform::db::Query &query)
{
    std::vector<Row> rows;
    for (query.first(); !query.eof(); query.next()) {
        Row row;
        for (int c = 0; c < query.fieldCount(); ++c)
            row[query.field(c).fieldName()] = query.field(c).value();
        rows.push_back(std::move(row));
    }
    return rows;
}

loads::LoadFilter withDefaults(loads::LoadFilter filter)
{
    if (filter.company == 0)
        filter.company = 1;
    if (filter.from.days() == 0)
        filter.from = at("2024-02-10");
    // Runs after from has its own default, so a filter with only from set to 2024-03-01 covers
    // that single day.
    if (filter.to.days() == 0)
        filter.to = filter.from;
    return filter;
}

} // namespace

LoadsDatabase::LoadsDatabase()
{
    erpdb::registerServerObjects();
    connection_ = erpdb::createMemoryDatabase();
    erpdb::login(*connection_, 1);
    handle_ = connection_->handle();
    database_ = std::make_unique<platform::db::Database>(QStringLiteral("Data_Base"));
    database_->attachHandle(&handle_);
    data_ = std::make_unique<ErpData>(*connection_);
}

LoadsDatabase::~LoadsDatabase()
{
    // Goes before the other members, while handle_, whose address it was given, and connection_
    // still exist.
    database_.reset();
}

std::vector<Row> LoadsDatabase::loadList(loads::LoadFilter filter)
{
    platform::db::Query query;
    query.setSql(loads::loadStatement());
    loads::bindLoadParameters(query, withDefaults(filter));
    query.open();
    return rowsOf(query);
}

QStringList LoadsDatabase::loadColumns()
{
    platform::db::Query query;
    query.setSql(loads::loadStatement());
    loads::bindLoadParameters(query, withDefaults({}));
    query.open();
    QStringList columns;
    for (int c = 0; c < query.fieldCount(); ++c)
        columns << query.field(c).fieldName();
    return columns;
}

std::map<qint64, Row> LoadsDatabase::loads(loads::LoadFilter filter)
{
    std::map<qint64, Row> byLoad;
    // at() throws if the column is missing; a load returned twice would keep its last row.
    for (Row &row : loadList(filter))
        byLoad[row.at(QStringLiteral("SEQUENCIAL_ROMANEIO")).asInteger()] = std::move(row);
    return byLoad;
}

std::vector<Row> LoadsDatabase::documents(int load)
{
    platform::db::Query query;
    query.setSql(loads::loadDocumentsStatement());
    loads::bindLoadDocumentsParameters(query, load);
    query.open();
    return rowsOf(query);
}

} // namespace loads_fixture
