#pragma once
// The ERP database's schema as scripts of dialect statements, run through the engine's adapter so
// that every schema-qualified name lands on the same SQLite name the module's statements use.
#include <QString>

namespace platform::db {
class Connection;
}

namespace erpdb::schema {

// Tables and views of every ERP schema, plus the tables the server objects keep their data in.
QString tablesScript();
// The indexes behind the filters and joins of the module's statements. Kept apart so that bulk
// loading can build them after the rows are in.
QString indexesScript();
// Inserts the rows the server objects need in any ERP database: status texts, error texts and
// the schema version setting.
void insertReferenceData(platform::db::Connection &connection);

inline constexpr int kSchemaVersion = 1;

} // namespace erpdb::schema
