#pragma once
// The embedded engine's connections; platform::db::openConnection and adoptConnection choose it
// for a database file and for a handle of kind CARGAS_ENGINE_SQLITE.
#include "platform/db/engine.h"

namespace platform::sqlite {

// `serverName` is the database file (created when missing).
std::unique_ptr<platform::db::Connection> openConnection(const QString &serverName,
                                                         const platform::db::OpenOptions &options);
// `handle` was already checked: ours, of this engine, with a connection.
std::unique_ptr<platform::db::Connection> adoptConnection(const cargas_db_handle *handle);

} // namespace platform::sqlite
