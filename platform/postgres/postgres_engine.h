#pragma once
// The server engine's connections; platform::db::openConnection and adoptConnection choose it for
// a connection string and for a handle of kind CARGAS_ENGINE_POSTGRES.
#include "platform/db/engine.h"

namespace platform::postgres {

// A libpq URI (postgresql://, postgres://) or a key=value string: `name=` at its start.
bool isConnectionString(const QString &serverName);
// The connection string without its password, for messages.
QString withoutPassword(const QString &connectionString);

// Opens a connection of its own; the lock timeout becomes the session's lock_timeout.
std::unique_ptr<platform::db::Connection> openConnection(const QString &connectionString,
                                                         const platform::db::OpenOptions &options);
// `handle` was already checked: ours, of this engine, with a connection (a PGconn *), which stays
// the host's: it is never closed here.
std::unique_ptr<platform::db::Connection> adoptConnection(const cargas_db_handle *handle);

// The SQL that creates schema quarv_compat and the Oracle built-ins the adapter calls there.
// Idempotent (CREATE OR REPLACE); run by whoever creates the ERP database.
QString compatibilityScript();
// Runs a script of PostgreSQL's own SQL (several statements, dollar-quoted bodies) on a connection
// of this engine, as it is: no dialect rewrite, no parameters. Raises DatabaseError with the
// server's message.
void runServerScript(platform::db::Connection &connection, const QString &script);

} // namespace platform::postgres
