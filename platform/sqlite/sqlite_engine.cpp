// The embedded engine behind platform::db: connections of its own (a database file) and
// connections adopted from a host's handle.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/sqlite/connection_state.h"
#include "platform/sqlite/executor.h"
#include "platform/sqlite/sqlite_engine.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace platform::sqlite {

using platform::db::Bindings;
using platform::db::Connection;
using platform::db::ResultSet;

namespace {

// The engine's caches (translations, routines, connection states) are shared by every connection
// and made for one thread at a time. A statement runs on a worker only while the UI thread waits
// for it; anything else that reaches the engine meanwhile (another window, a timer) is refused
// with a clear error instead of racing the worker. The same thread may enter again (a routine
// running a statement of its own).
class EngineUse {
public:
    EngineUse()
    {
        if (!gate().try_lock())
            platform::db::raiseConnectionBusy();
    }
    ~EngineUse() { gate().unlock(); }
    EngineUse(const EngineUse &) = delete;
    EngineUse &operator=(const EngineUse &) = delete;

private:
    static std::recursive_mutex &gate()
    {
        static std::recursive_mutex mutex;
        return mutex;
    }
};

class SqliteConnection final : public Connection {
public:
    // `source` is the host's handle of an adopted connection (null for an own one): the host clears
    // its native pointer before it closes the connection, which is checked before every statement.
    SqliteConnection(sqlite3 *db, const cargas_db_handle *source)
        : db_(db), interruptible_(db), source_(source), state_(&installEngine(db))
    {
    }
    ~SqliteConnection() override
    {
        statements_.reset();  // SQLite closes no connection with statements left
        if (!source_)
            sqlite3_close_v2(db_);  // freed once the statements adopters still hold are finalised
    }

    ResultSet run(const QString &sql, const Bindings &bindings) override
    {
        const EngineUse use;
        if (source_ && (!db_ || source_->native != db_))
            lostHostConnection();
        // Reads would go on from the removed file, showing data no one can change any more.
        int moved = 0;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
            raiseFileMoved(SQLITE_READONLY_DBMOVED);
        return execute(*state_, sql, bindings, statements_.get());
    }

    cargas_db_handle handle() const override
    {
        return cargas_db_handle{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_SQLITE, db_};
    }

    // Only a connection in serialized mode (it has a mutex) may meet a second thread: a host that
    // uses its handle while our worker runs a statement then waits for the step in progress. A
    // host's connection opened without it (SQLITE_OPEN_NOMUTEX, a library built without threads)
    // runs our statements on the calling thread instead.
    bool runsOnWorkerThreads() const override { return sqlite3_db_mutex(interruptible_) != nullptr; }

    // sqlite3_interrupt is safe from any thread while the connection is open. A host clears its
    // handle before it closes the connection (on the UI thread, which is the one cancelling).
    void interrupt() override
    {
        if (source_ && source_->native != interruptible_)
            return;
        sqlite3_interrupt(interruptible_);
    }

private:
    [[noreturn]] void lostHostConnection()
    {
        // Our statements go now, so that a connection the host closed with statements of ours
        // still prepared is released; the connection itself is never used again.
        if (db_) {
            statements_ = std::make_unique<StatementCache>();
            db_ = nullptr;
        }
        platform::db::raiseClosedByHost();
    }

    sqlite3 *db_;
    sqlite3 *const interruptible_;  // db_ as it was opened: run() may clear db_ on the worker
    const cargas_db_handle *source_;
    ConnectionState *state_;
    std::unique_ptr<StatementCache> statements_ = std::make_unique<StatementCache>();
};

} // namespace

std::unique_ptr<Connection> openConnection(const QString &serverName, const platform::db::OpenOptions &options)
{
    const EngineUse use;
    sqlite3 *db = nullptr;
    const QByteArray file = serverName.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                   | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Cannot open database '%1': %2").arg(serverName, message), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    // Waits out another connection's lock (a writer committing, a reader in delete-journal mode)
    // instead of failing at once.
    const auto timeout = std::clamp<std::chrono::milliseconds::rep>(options.lockTimeout.count(), 0, INT_MAX);
    sqlite3_busy_timeout(db, int(timeout));
    // A page cache of 16 MiB instead of 2: the sorts and intermediate results of a long period's
    // inquiry (tens of thousands of loads) then stay in memory instead of going to temporary
    // files (about 7% of the 36-month inquiry). Connections a host lends keep the host's setting.
    sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    try {
        return std::make_unique<SqliteConnection>(db, nullptr);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
}

std::unique_ptr<Connection> adoptConnection(const cargas_db_handle *handle)
{
    const EngineUse use;
    return std::make_unique<SqliteConnection>(static_cast<sqlite3 *>(handle->native), handle);
}

} // namespace platform::sqlite
