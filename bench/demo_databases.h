#pragma once
// The demo databases the benchmarks measure on, generated once and kept in a cache folder
// (CARGAS_BENCH_CACHE, else <build>/bench-data): SQLite files, and databases on a PostgreSQL
// cluster of the benchmarks' own in its "pg" folder, started when needed and left running for the
// next run (`scripts/pg-cluster stop <cache>/pg` stops it). The server databases are set up as the
// README recommends (jit off); libpq's PGOPTIONS changes a setting for a run, e.g.
// PGOPTIONS="-c jit=on" or "-c plan_cache_mode=force_generic_plan".
#include "loads/load_statements.h"
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace bench {

enum class Engine { Sqlite, Postgres };

const char *engineName(Engine engine);

// Who logs in to a server's database: a login user granted quarv_user (cargas_bench), as every
// workstation does, or the owner of the ERP schemas (the cluster's superuser).
enum class Access { LoginUser, Owner };

// The file or connection string of the demo database of `loads` loads (seed 1) on `engine`. For the
// server, also puts the role password its databases are created with in the environment, where
// erpdb::login finds it.
QString demoDatabase(Engine engine, std::int64_t loads, Access access = Access::LoginUser);

// CARGAS_BENCH_LOADS when set, else `fallback`: the size of database a benchmark measures on.
std::int64_t configuredLoads(std::int64_t fallback);

// The latest day with loads in the database (a demo database dates them up to the day it was made).
platform::DateTime latestLoadDay(platform::db::Connection &connection);

// The company with the most loads from `from` to `to` (the lowest code on a tie).
double busiestCompany(platform::db::Connection &connection, const platform::DateTime &from, const platform::DateTime &to);

// The inquiry's parameters for `filter`, as bindings.
platform::db::Bindings inquiryBindings(const loads::LoadFilter &filter);

// The values of a translated server statement's parameters ($1, $2, ... by bind name), from `bindings`.
std::vector<platform::Variant> serverParameterValues(const QStringList &parameters, const platform::db::Bindings &bindings);

// The lines of PostgreSQL's EXPLAIN (with `options`, e.g. "analyze, buffers") of a statement of the
// dialect, as the engine translates it, with `bindings` for its parameters.
QStringList serverPlan(platform::db::Connection &connection, const QString &sql, const platform::db::Bindings &bindings,
                       const QString &options);

} // namespace bench
