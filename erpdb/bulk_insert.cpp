#include "erpdb/bulk_insert.h"

#include "erpdb/postgres_database.h"
#include "platform/core/errors.h"
#include "platform/sqlite/schema_names.h"

#include <sqlite3.h>

namespace erpdb::demo {
namespace {

[[noreturn]] void fail(sqlite3 *db, const QString &context)
{
    throw platform::DatabaseError(QStringLiteral("%1: %2").arg(context, QString::fromUtf8(sqlite3_errmsg(db))),
                                  sqlite3_extended_errcode(db));
}

// One prepared INSERT, bound and stepped per row.
class SqliteRows final : public RowSink {
public:
    SqliteRows(sqlite3 *db, const QString &table, std::initializer_list<const char *> columns) : db_(db)
    {
        QString names;
        QString marks;
        for (const char *column : columns) {
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(column).toUpper();
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(platform::sqlite::sqliteName(table), names, marks)
                                   .toUtf8();
        if (sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement_, nullptr)
            != SQLITE_OK)
            fail(db_, table);
    }
    ~SqliteRows() override { sqlite3_finalize(statement_); }

    void null() override { sqlite3_bind_null(statement_, ++index_); }
    void integer(std::int64_t value) override { sqlite3_bind_int64(statement_, ++index_, value); }
    void real(double value) override { sqlite3_bind_double(statement_, ++index_, value); }
    void text(std::string_view value) override
    {
        sqlite3_bind_text(statement_, ++index_, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    void endRow() override
    {
        index_ = 0;
        if (sqlite3_step(statement_) != SQLITE_DONE) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            const int code = sqlite3_extended_errcode(db_);
            sqlite3_reset(statement_);
            throw platform::DatabaseError(QString::fromUtf8(sqlite3_sql(statement_)) + QStringLiteral(": ") + message,
                                          code);
        }
        sqlite3_reset(statement_);
    }

private:
    sqlite3 *db_;
    sqlite3_stmt *statement_ = nullptr;
    int index_ = 0;
};

} // namespace

BulkLoad::BulkLoad(platform::db::Connection &connection) : handle_(connection.handle())
{
    if (!handle_.native)
        throw platform::Error(QStringLiteral("the ERP database's connection is closed"));
    // The file's triggers round numbers to their column's scale; the demo writes every value at
    // its scale already (a load with and without them gives the same tables), and firing them per
    // row doubles the load's time.
    if (handle_.engine != CARGAS_ENGINE_POSTGRES)
        sqlite3_db_config(static_cast<sqlite3 *>(handle_.native), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
}

BulkLoad::~BulkLoad()
{
    if (handle_.engine != CARGAS_ENGINE_POSTGRES)
        sqlite3_db_config(static_cast<sqlite3 *>(handle_.native), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
}

std::unique_ptr<RowSink> BulkLoad::sink(const QString &table, std::initializer_list<const char *> columns) const
{
    if (handle_.engine == CARGAS_ENGINE_POSTGRES)
        return postgres::copyRows(static_cast<pg_conn *>(handle_.native), table, columns);
    return std::make_unique<SqliteRows>(static_cast<sqlite3 *>(handle_.native), table, columns);
}

void BulkLoad::finish()
{
    for (BulkInsert *insert : inserts_)
        insert->finish();
}

BulkInsert::BulkInsert(BulkLoad &load, const QString &table, std::initializer_list<const char *> columns)
    : table_(table), columnCount_(int(columns.size())), sink_(load.sink(table, columns))
{
    load.add(this);
}

void BulkInsert::checkCount(int count) const
{
    if (count != columnCount_)
        throw platform::Error(QStringLiteral("%1: %2 values for %3 columns").arg(table_).arg(count).arg(columnCount_));
}

void execute(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw platform::DatabaseError(message);
    }
}

} // namespace erpdb::demo
