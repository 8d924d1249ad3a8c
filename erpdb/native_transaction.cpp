#include "erpdb/native_transaction.h"

#include "erpdb/bulk_insert.h"
#include "erpdb/postgres_database.h"
#include "platform/core/errors.h"

#include <libpq-fe.h>

namespace erpdb {

NativeTransaction::NativeTransaction(platform::db::Connection &connection) : handle_(connection.handle())
{
    if (!handle_.native)
        throw platform::Error(QStringLiteral("the ERP database's connection is closed"));
    // SQLite opens a transaction with its first savepoint; PostgreSQL needs one begun.
    if (handle_.engine == CARGAS_ENGINE_POSTGRES
        && PQtransactionStatus(static_cast<PGconn *>(handle_.native)) == PQTRANS_IDLE)
        savepoint_ = false;
    run(savepoint_ ? "SAVEPOINT erpdb_work" : "BEGIN");
}

NativeTransaction::~NativeTransaction()
{
    if (!open_)
        return;
    try {
        run(savepoint_ ? "ROLLBACK TO erpdb_work; RELEASE erpdb_work" : "ROLLBACK");
    } catch (const platform::Error &) {
        // The error that left the scope is the one to report.
    }
}

void NativeTransaction::commit()
{
    run(savepoint_ ? "RELEASE erpdb_work" : "COMMIT");
    open_ = false;
}

void NativeTransaction::run(const char *sql) const
{
    if (handle_.engine == CARGAS_ENGINE_POSTGRES)
        postgres::execute(static_cast<pg_conn *>(handle_.native), QString::fromLatin1(sql));
    else
        demo::execute(static_cast<sqlite3 *>(handle_.native), sql);
}

} // namespace erpdb
