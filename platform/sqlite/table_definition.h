#pragma once
// CREATE TABLE as Oracle and the server keep its columns: a key is never filled in by the engine,
// and a NUMBER(p, s) holds no more than s decimals. SQLite does neither on its own: an INTEGER
// PRIMARY KEY is an alias of the rowid, filled when an INSERT leaves it out, and a NUMERIC column
// keeps whatever fraction it is given.
#include "platform/db/sql_lexer.h"

#include <QStringList>
#include <vector>

namespace platform::sqlite {

// CREATE TABLE name (...), not a temporary table nor CREATE TABLE ... AS.
bool isCreateTable(const std::vector<platform::db::Token> &t);

// The statement with every INTEGER column declared INT: the same affinity, but never a rowid
// alias, so the key's NOT NULL holds.
std::vector<platform::db::Token> withoutRowidAliases(std::vector<platform::db::Token> t);

// Triggers that round each NUMBER(p, s), NUMBER(p) and INTEGER column to its scale (half away from
// zero, as Oracle) after an INSERT or an UPDATE that leaves more decimals; none without such columns.
QStringList scaleTriggers(const std::vector<platform::db::Token> &t);

} // namespace platform::sqlite
