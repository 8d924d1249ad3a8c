#pragma once
// Runs statements of the dialect on a connection: translation (cached), binding by name, fetching,
// blocks inside a savepoint, SET ROLE and ALTER SESSION.
#include "platform/db/engine.h"

#include <QHash>
#include <sqlite3.h>

namespace platform::sqlite {

class ConnectionState;

// Prepared statements kept for one connection, by SQLite text. Its owner must destroy it before
// the connection closes (SQLite refuses to close with statements left).
class StatementCache {
public:
    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // A reset statement ready for binding; the cache keeps ownership. Raises like prepareStatement.
    // Null while the cached statement is running further up: a server routine called from it that
    // runs the same text must prepare a statement of its own.
    sqlite3_stmt *prepare(sqlite3 *db, const QString &sql);

private:
    QHash<QString, sqlite3_stmt *> statements_;
};

// Prepares exactly one SQLite statement; raises DatabaseError for SQLite's error, for an empty text
// and for text left after the statement. The caller finalises it.
sqlite3_stmt *prepareStatement(sqlite3 *db, const QString &sql, unsigned flags);

// `cache` may be null (every statement is prepared and finalised on the spot). The server routines
// the statement calls prepare their statements in the same cache.
platform::db::ResultSet execute(ConnectionState &state, const QString &sql, const platform::db::Bindings &bindings,
                                StatementCache *cache);

// The DatabaseError for the connection's last error (code() is the Oracle number of an "ORA-n:"
// message, else SQLite's code). A lock held by another connection and a database file removed
// under the connection get messages of their own.
[[noreturn]] void raiseEngineError(sqlite3 *db);
// The DatabaseError for a database file removed or moved while open.
[[noreturn]] void raiseFileMoved(int code);

} // namespace platform::sqlite
