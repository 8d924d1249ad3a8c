#pragma once
// The interface between the database layer and an engine. A Connection runs statements written in
// the Oracle dialect; the engine behind it translates them (each engine rewrites each distinct text
// once and caches it). One thread at a time: the UI thread, or a worker it hands a statement to
// while it leaves the connection alone (platform/db/background_statement.h); interrupt() from any.
#include "cargas/cargas.h"
#include "platform/core/variant.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace platform::db {

// Values bound by parameter name (without the colon); names match without regard to case and a
// name bound once serves every occurrence in the statement.
using Bindings = std::vector<std::pair<QString, Variant>>;

struct ResultSet {
    QStringList columns;                     // as the engine names them (unquoted names upper case)
    std::vector<std::vector<Variant>> rows;  // dates come back as DateTime values
    int rowsAffected = 0;                    // for INSERT, UPDATE, DELETE
};

class Connection {
public:
    virtual ~Connection() = default;
    // Runs one statement (an anonymous block BEGIN ... END; counts as one). Raises DatabaseError
    // with the engine's message on failure, including for a parameter left without a value.
    virtual ResultSet run(const QString &sql, const Bindings &bindings) = 0;
    // The handle a host hands to the module for this connection (engine kind and native pointer).
    virtual cargas_db_handle handle() const = 0;

    // Whether run() may be called on a worker thread (the calling thread leaving the connection alone
    // meanwhile). Without that, statements run on the calling thread and cannot be cancelled.
    virtual bool runsOnWorkerThreads() const { return false; }
    // Whether run() waits for its engine through platform::waitForReadable, so that work on the
    // calling thread (BackgroundTask with WorkThread::Caller) handles events meanwhile and can be
    // cancelled through interrupt().
    virtual bool waitsHandlingEvents() const { return false; }
    // From any thread, also while this thread waits in run(): asks the running statement to stop
    // as soon as it can; it then fails with the engine's error. Does nothing when none runs.
    virtual void interrupt() {}
    // Whether a connection of its own lost its server for good (the server restarted, the session
    // was ended on the server). Its owner then opens a new one, with the login steps a reconnect
    // at this level would skip.
    virtual bool lost() const { return false; }
};

// How a connection of its own is opened.
struct OpenOptions {
    // How long a statement waits for a lock another connection holds before it fails with the
    // "bloqueado por outra conexão" message.
    std::chrono::milliseconds lockTimeout{5000};
};

// Opens a connection of its own. `serverName` chooses the engine: a PostgreSQL URI
// ("postgresql://..." or "postgres://...") or a libpq "key=value ..." string (a name followed by
// '=' at its start) opens the server engine; anything else is the embedded engine's database file.
// Raises DatabaseError when it cannot be opened (never showing a password of the string).
std::unique_ptr<Connection> openConnection(const QString &serverName, const OpenOptions &options = {});

// The error of a statement that waited longer than OpenOptions::lockTimeout for another
// connection's lock, on every engine; `detail` is the engine's own message.
[[noreturn]] void raiseLockedByAnotherConnection(const QString &detail, int code);
// The error of a statement that reaches a connection while a worker runs one on it.
[[noreturn]] void raiseConnectionBusy();
// The error of a statement on an adopted connection after the host cleared its handle's `native`.
[[noreturn]] void raiseClosedByHost();

// From any thread (the command line's Ctrl-C): interrupts the statements every connection opened by
// openConnection runs at the moment, as interrupt() does.
void interruptOwnConnections();

// Adopts a host's connection (sqlite3 * or PGconn *, by the handle's engine kind) without taking
// ownership. Refuses, with DatabaseError and without
// touching its native pointer, a null handle or one whose magic, version or engine kind is not ours.
std::unique_ptr<Connection> adoptConnection(const cargas_db_handle *handle);

} // namespace platform::db
