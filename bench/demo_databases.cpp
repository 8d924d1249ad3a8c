/*
 * Finds or builds the benchmarks' demo databases and runs the small queries and plans made on
 * them. demoDatabase branches by engine: the SQLite way ends in a file path, the server way starts
 * the cluster, prepares database and login user, and ends in a connection string. Both generate
 * data only when the file or database of that load count does not exist yet, so later runs measure
 * the same data. serverPlan works below the engine: it translates the statement, has
 * serverParameterValues put the bindings in order and sends the result through the connection's
 * libpq handle.
 */
#include "bench/demo_databases.h"

#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/postgres/dialect_adapter.h"
#include "platform/postgres/pg_values.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace bench {
namespace {

// The role password of the databases the benchmarks create on the server (not a secret: the
// cluster is the benchmarks' own and reached only through its socket folder).
const QString kRolePassword = QStringLiteral("BENCH_ROLE_1");

// The benchmarks' login user: granted quarv_user as the DBA grants it to each user of the module.
const char kLoginUser[] = "cargas_bench";

// An empty variable counts as unset. The default needs the QCoreApplication to exist already, as
// applicationDirPath depends on it; a binary in /x/build/bin gives /x/build/bench-data.
QString cacheFolder()
{
    const QString configured = qEnvironmentVariable("CARGAS_BENCH_CACHE");
    // The binaries sit in <build>/bin: the cache goes beside them, in <build>/bench-data.
    return configured.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data"))
                                : configured;
}

// The seed is fixed so that each machine asks for the same data for a given load count.
erpdb::DemoOptions demoOptions(std::int64_t loads)
{
    erpdb::DemoOptions options;
    options.loads = loads;
    options.seed = 1;
    // The carriage return without a newline makes each report overwrite the one before it;
    // generate ends that line with its leading newline.
    options.progress = [](const QString &step, std::int64_t done, std::int64_t total) {
        std::fprintf(stderr, "\r  %s: %lld of %lld   ", qPrintable(step), static_cast<long long>(done), static_cast<long long>(total));
    };
    return options;
}

// The target is a file path or a connection string, and the role password is empty for SQLite.
// Messages go to stderr, which keeps stdout for the benchmark's own table.
void generate(const QString &target, std::int64_t loads, const QString &rolePassword)
{
    std::fprintf(stderr, "generating %lld loads into %s (once)...\n", static_cast<long long>(loads), qPrintable(target));
    QElapsedTimer clock;
    clock.start();
    erpdb::createDemoDatabase(target, demoOptions(loads), rolePassword);
    std::fprintf(stderr, "\ngenerated in %.0f s\n", double(clock.elapsed()) / 1000);
}

// The load count in the file name is the whole cache key: 1000000 gives demo-1000000-loads.db. To
// have the data generated afresh, remove the file.
QString sqliteDemo(std::int64_t loads)
{
    QDir().mkpath(cacheFolder());
    const QString path = QDir(cacheFolder()).filePath(QStringLiteral("demo-%1-loads.db").arg(loads));
    if (!QFileInfo::exists(path))
        generate(path, loads, {});
    return path;
}

// Starts the benchmarks' cluster (created the first time); its port.
QString startCluster(const QString &folder)
{
    QProcess process;
    // The script's path is compiled in from the source folder. The wait has no limit because
    // creating a cluster the first time can outlast QProcess's default of 30 seconds.
    process.start(QStringLiteral(CARGAS_SOURCE_DIR "/scripts/pg-cluster"), {QStringLiteral("start"), folder});
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw platform::Error(QStringLiteral("the benchmarks' PostgreSQL cluster did not start: ") +
                              QString::fromUtf8(process.readAllStandardError()).trimmed());
    // The script's whole standard output is taken as the port, so it must print nothing else
    // there.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

using ServerConnection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// For statements whose rows do not matter. The error text is read from the connection, not the
// result, so it is still there after PQclear.
void run(PGconn *connection, const QByteArray &sql)
{
    PGresult *result = PQexec(connection, sql.constData());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    PQclear(result);
    if (!ok)
        throw platform::Error(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
}

// The order matters: the cluster must run before the admin connection, and the grant needs
// quarv_user, which is not created here, so it follows the generation. The jit setting reaches
// sessions opened after it, such as those the caller opens with the returned string.
QString serverDemo(std::int64_t loads, Access access)
{
    const QString folder = cacheFolder() + QStringLiteral("/pg");
    const QString port = startCluster(folder);
    // A host that starts with a slash is a socket folder to libpq; inside the URI it must be
    // percent-encoded, /b/pg becoming %2Fb%2Fpg. All four values go into one arg call for that
    // reason: with chained calls the %2 of %2F would be taken for a placeholder.
    const auto uri = [&](const QString &database, const QString &user = QStringLiteral("postgres")) {
        return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
            .arg(user, database, QString::fromLatin1(QUrl::toPercentEncoding(folder)), port);
    };
    const QByteArray name = QStringLiteral("demo_%1").arg(loads).toLatin1();
    const ServerConnection admin(PQconnectdb(uri(QStringLiteral("postgres")).toUtf8().constData()), &PQfinish);
    if (PQstatus(admin.get()) != CONNECTION_OK)
        throw platform::Error(QString::fromUtf8(PQerrorMessage(admin.get())).trimmed());
    const char *values[] = {name.constData()};
    PGresult *found = PQexecParams(admin.get(), "select 1 from pg_database where datname = $1", 1, nullptr, values, nullptr,
                                   nullptr, 0);
    const bool exists = PQntuples(found) > 0;
    PQclear(found);
    if (!exists) {
        PQclear(PQexec(admin.get(), ("create database " + name).constData()));
        generate(uri(QString::fromLatin1(name)), loads, kRolePassword);
    }
    // Set up as the README recommends an ERP database; PGOPTIONS="-c jit=on" measures the default.
    PQclear(PQexec(admin.get(), ("alter database " + name + " set jit = off").constData()));
    const QByteArray user(kLoginUser);
    // PostgreSQL has no "create role if not exists", hence the block. Roles belong to the whole
    // cluster, so a second demo database finds the user already there.
    run(admin.get(), "do $$ begin if not exists (select 1 from pg_roles where rolname = '" + user + "') then create role "
                         + user + " login; end if; end $$");
    // Membership is also cluster-wide and granted once, while the right to connect belongs to one
    // database and is granted for each name.
    run(admin.get(), "do $$ begin if not pg_has_role('" + user + "', 'quarv_user', 'member') then grant quarv_user to "
                         + user + "; end if; end $$; grant connect on database " + name + " to " + user);
    return uri(QString::fromLatin1(name), access == Access::Owner ? QStringLiteral("postgres") : QString::fromLatin1(user));
}

} // namespace

const char *engineName(Engine engine)
{
    return engine == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

// The access applies to the server only; a SQLite file has no users. The password is set before
// serverDemo, replaces a value already in the environment and stays for the rest of the process.
QString demoDatabase(Engine engine, std::int64_t loads, Access access)
{
    if (engine == Engine::Sqlite)
        return sqliteDemo(loads);
    qputenv(erpdb::kRolePasswordVariable, kRolePassword.toUtf8());
    return serverDemo(loads, access);
}

// The value must be plain digits, such as 250000; text like 1e6 does not parse and gives 0, not
// the fallback.
std::int64_t configuredLoads(std::int64_t fallback)
{
    return qEnvironmentVariableIsSet("CARGAS_BENCH_LOADS") ? qEnvironmentVariable("CARGAS_BENCH_LOADS").toLongLong()
                                                           : fallback;
}

// An aggregate without "group by" gives one row even for an empty table, so the row is there,
// holding null when there are no loads.
platform::DateTime latestLoadDay(platform::db::Connection &connection)
{
    return connection.run(QStringLiteral("select trunc(max(r.data)) dia from quarv_ven.romaneio r"), {})
        .rows.at(0).at(0).asDateTime();
}

// The period must hold at least one load, else there is no first row to read; a day from
// latestLoadDay meets this. trunc makes the last day count in full. With companies 3 and 7 at 40
// loads each, the second sort key gives 3.
double busiestCompany(platform::db::Connection &connection, const platform::DateTime &from, const platform::DateTime &to)
{
    using platform::Variant;
    return connection.run(QStringLiteral(
        "select r.codigo_empresa, count(*) from quarv_ven.romaneio r"
        " where trunc(r.data) between :desde and :ate group by r.codigo_empresa order by 2 desc, 1"),
        {{QStringLiteral("desde"), Variant(from)}, {QStringLiteral("ate"), Variant(to)}})
        .rows.at(0).at(0).asFloat();
}

// The names are upper case and must stay those of the inquiry's bind parameters, since values are
// found by name.
platform::db::Bindings inquiryBindings(const loads::LoadFilter &filter)
{
    using platform::Variant;
    return {{QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), Variant(filter.carrier)},
            {QStringLiteral("DATA_INICIAL"), Variant(filter.from)},
            {QStringLiteral("DATA_FINAL"), Variant(filter.to)},
            {QStringLiteral("CODIGO_EMPRESA"), Variant(filter.company)},
            {QStringLiteral("CODIGO_VEICULO"), Variant(filter.vehicle)}};
}

// The server takes values by position, so the result follows the order of the parameters, not of
// the bindings: DATA_FINAL, DATA_INICIAL gives the final date first. Only the binding's name is
// converted to upper case, so parameters must arrive in it. Bindings without a parameter are
// ignored.
std::vector<platform::Variant> serverParameterValues(const QStringList &parameters, const platform::db::Bindings &bindings)
{
    std::vector<platform::Variant> values;
    for (const QString &parameter : parameters) {
        const auto value = std::find_if(bindings.begin(), bindings.end(),
                                        [&](const auto &binding) { return binding.first.toUpper() == parameter; });
        if (value == bindings.end())
            throw platform::Error(QStringLiteral("plan: no value for :") + parameter);
        values.push_back(value->second);
    }
    return values;
}

// The connection must be a PostgreSQL one, as its native handle is cast without a check. With
// "analyze" among the options the server really executes the statement.
QStringList serverPlan(platform::db::Connection &connection, const QString &sql, const platform::db::Bindings &bindings,
                       const QString &options)
{
    const auto translation = platform::postgres::translate(sql);
    const platform::postgres::Statement &statement = translation->statements.at(0);
    const platform::postgres::ParameterValues parameters(serverParameterValues(statement.parameters, bindings));
    auto *server = static_cast<PGconn *>(connection.handle().native);
    const QByteArray text = QStringLiteral("explain (%1) %2").arg(options, statement.text).toUtf8();
    PGresult *plan = PQexecParams(server, text.constData(), parameters.count(), parameters.types(), parameters.texts(),
                                  nullptr, nullptr, 0);
    QStringList lines;
    for (int row = 0; row < PQntuples(plan); ++row)
        lines << QString::fromUtf8(PQgetvalue(plan, row, 0));
    // A failed result has no rows, so the loop above added nothing and the status can be tested
    // here, before the result is freed.
    const bool ok = PQresultStatus(plan) == PGRES_TUPLES_OK;
    PQclear(plan);
    if (!ok)
        throw platform::Error(QStringLiteral("plan: ") + QString::fromUtf8(PQerrorMessage(server)).trimmed());
    return lines;
}

} // namespace bench
