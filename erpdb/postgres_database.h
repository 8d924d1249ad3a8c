#pragma once
// The ERP database on a PostgreSQL server: every ERP schema is a schema of the database the
// connection string names, owned by the user it logs in as; the server objects are PL/pgSQL
// functions (postgres_server_objects.cpp); the Oracle built-ins come from the engine's
// compatibility script. Main (UI) thread only.
#include "erpdb/erpdb.h"

#include <QString>
#include <initializer_list>
#include <memory>

struct pg_conn;

namespace erpdb::demo {
class RowSink;
}

namespace erpdb::postgres {

// Native scripts, run as they are (not through the dialect adapter).
QString serverObjectsScript();  // the role quarv_user, the role check, packages and functions
QString accessScript();         // the tables behind views that check the role; quarv_user's privileges

// Creates the ERP schemas in the existing database `connectionString` names, which must hold none
// of them yet: compatibility functions, tables, server objects, the role QUARV_USER with
// `rolePassword` (checked as on the embedded engine), privileges and reference rows, all in one
// transaction. Indexes too unless a bulk load comes first.
void createDatabase(const QString &connectionString, const QString &rolePassword, bool withIndexes = true);
// createDatabase, then the demo data, the indexes and fresh statistics, in one transaction.
DemoCounts createDemoDatabase(const QString &connectionString, const DemoOptions &options,
                              const QString &rolePassword);

// A sink that gathers a table's rows in COPY's text form and sends them a batch at a time, to the
// table itself once its name is a view (accessScript).
std::unique_ptr<demo::RowSink> copyRows(pg_conn *connection, const QString &table,
                                        std::initializer_list<const char *> columns);

// Runs native SQL (one or more statements; no parameters). Raises DatabaseError with the server's
// message.
void execute(pg_conn *connection, const QString &sql);

} // namespace erpdb::postgres
