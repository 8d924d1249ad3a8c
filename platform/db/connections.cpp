// Chooses the engine behind a connection: by the server name for a connection of our own, by the
// handle's engine kind for a host's connection.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/postgres/postgres_engine.h"
#include "platform/sqlite/sqlite_engine.h"

#include <mutex>
#include <set>

namespace platform::db {
namespace {

// A connection of our own, listed while it lives so that interruptOwnConnections reaches it.
class ListedConnection final : public Connection {
public:
    explicit ListedConnection(std::unique_ptr<Connection> engine) : engine_(std::move(engine))
    {
        const std::lock_guard lock(mutex());
        listed().insert(this);
    }
    ~ListedConnection() override
    {
        // Off the list before the engine's connection goes: an interrupt holds the lock.
        const std::lock_guard lock(mutex());
        listed().erase(this);
    }

    ResultSet run(const QString &sql, const Bindings &bindings) override { return engine_->run(sql, bindings); }
    cargas_db_handle handle() const override { return engine_->handle(); }
    bool runsOnWorkerThreads() const override { return engine_->runsOnWorkerThreads(); }
    bool waitsHandlingEvents() const override { return engine_->waitsHandlingEvents(); }
    void interrupt() override { engine_->interrupt(); }
    bool lost() const override { return engine_->lost(); }

    static void interruptAll()
    {
        const std::lock_guard lock(mutex());
        for (ListedConnection *connection : listed())
            connection->interrupt();
    }

private:
    // Never destroyed: a connection held in a static of the program may close after the
    // library's own statics are gone.
    static std::mutex &mutex()
    {
        static auto *m = new std::mutex;
        return *m;
    }
    static std::set<ListedConnection *> &listed()
    {
        static auto *connections = new std::set<ListedConnection *>;
        return *connections;
    }

    std::unique_ptr<Connection> engine_;
};

} // namespace

std::unique_ptr<Connection> openConnection(const QString &serverName, const OpenOptions &options)
{
    if (platform::postgres::isConnectionString(serverName))
        return std::make_unique<ListedConnection>(platform::postgres::openConnection(serverName, options));
    return std::make_unique<ListedConnection>(platform::sqlite::openConnection(serverName, options));
}

void interruptOwnConnections() { ListedConnection::interruptAll(); }

void raiseLockedByAnotherConnection(const QString &detail, int code)
{
    throw DatabaseError(
        QStringLiteral("O banco de dados está bloqueado por outra conexão; tente novamente em instantes (%1).").arg(detail),
        code);
}

void raiseConnectionBusy()
{
    throw DatabaseError(QStringLiteral("Há uma consulta em andamento; aguarde o fim dela ou cancele-a."));
}

void raiseClosedByHost()
{
    throw DatabaseError(QStringLiteral("A conexão com o banco de dados foi fechada pelo sistema."));
}

std::unique_ptr<Connection> adoptConnection(const cargas_db_handle *handle)
{
    // Only the handle's own fields are read before it is accepted: a refused handle's native
    // pointer is never touched.
    if (!handle)
        throw DatabaseError(QStringLiteral("Invalid database handle: null"));
    if (handle->magic != CARGAS_DB_HANDLE_MAGIC)
        throw DatabaseError(QStringLiteral("Invalid database handle: not a Cargas database handle"));
    if (handle->version != CARGAS_DB_HANDLE_VERSION)
        throw DatabaseError(QStringLiteral("Invalid database handle: interface version %1, expected %2")
                                .arg(handle->version)
                                .arg(CARGAS_DB_HANDLE_VERSION));
    if (handle->engine != CARGAS_ENGINE_SQLITE && handle->engine != CARGAS_ENGINE_POSTGRES)
        throw DatabaseError(QStringLiteral("Invalid database handle: engine %1 is not supported").arg(handle->engine));
    if (!handle->native)
        throw DatabaseError(QStringLiteral("Invalid database handle: no connection"));
    if (handle->engine == CARGAS_ENGINE_POSTGRES)
        return platform::postgres::adoptConnection(handle);
    return platform::sqlite::adoptConnection(handle);
}

} // namespace platform::db
