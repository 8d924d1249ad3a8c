#pragma once
// Scripts of dialect statements (schema creation, fixtures): split, then run in order. Main (UI)
// thread only, like the rest of the engine.
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>

struct sqlite3;

namespace platform::sqlite {

// Splits a script of dialect statements: statements end with ';' (outside literals and comments)
// or with a line holding only '/'; an anonymous block (BEGIN / DECLARE ... END;) and CREATE TRIGGER
// run to their END. Empty statements are dropped.
QStringList splitScript(const QString &script);
// Runs every statement of a script in order on the connection (no transaction of its own). Raises
// DatabaseError naming the failing statement's position.
void runScript(sqlite3 *db, const QString &script);
void runScript(platform::db::Connection &connection, const QString &script);

} // namespace platform::sqlite
