#include "erpdb/bulk_insert.h"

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
} // namespace

BulkInsert::BulkInsert(sqlite3 *db, const QString &table, std::initializer_list<const char *> columns)
    : db_(db), table_(table), columnCount_(int(columns.size()))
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

BulkInsert::~BulkInsert() { sqlite3_finalize(statement_); }

void BulkInsert::checkCount(int count) const
{
    if (count != columnCount_)
        throw platform::Error(QStringLiteral("%1: %2 values for %3 columns").arg(table_).arg(count).arg(columnCount_));
}

void BulkInsert::bind(int index, std::nullptr_t) { sqlite3_bind_null(statement_, index); }

void BulkInsert::bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }

void BulkInsert::bind(int index, double value) { sqlite3_bind_double(statement_, index, value); }

void BulkInsert::bind(int index, std::string_view text)
{
    if (text.empty())
        sqlite3_bind_null(statement_, index);
    else
        sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void BulkInsert::step()
{
    if (sqlite3_step(statement_) != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_reset(statement_);
        throw platform::DatabaseError(QString::fromUtf8(sqlite3_sql(statement_)) + QStringLiteral(": ") + message, code);
    }
    sqlite3_reset(statement_);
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
