// cargas erpdb init FILE|URI | cargas erpdb demo FILE|URI [--loads N] [--seed S]: an empty ERP
// database, or one filled with demo data; a new file, or the schemas of an existing empty
// PostgreSQL database. The role password comes from --role-password, else from the environment
// variable CARGAS_ROLE_PASSWORD, else a new one is generated; it is stored in the database (on
// PostgreSQL as a digest only) and never printed.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "erpdb/erpdb.h"
#include "platform/postgres/postgres_engine.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace cli {
namespace {

QString rolePassword(const Arguments &arguments)
{
    if (arguments.has(QStringLiteral("--role-password")))
        return arguments.text(QStringLiteral("--role-password"));
    return qEnvironmentVariable(erpdb::kRolePasswordVariable);
}

QString databaseName(const Arguments &arguments)
{
    if (arguments.positional().size() != 2)
        throw UsageError(QStringLiteral("erpdb %1 takes one database file or connection string")
                             .arg(arguments.positional().value(0)));
    return arguments.positional().at(1);
}

// The database as a message may show it, and its size in bytes.
QString shownName(const QString &database)
{
    return platform::postgres::isConnectionString(database) ? platform::postgres::withoutPassword(database) : database;
}

double sizeOf(const QString &database)
{
    if (!platform::postgres::isConnectionString(database))
        return double(QFileInfo(database).size());
    const auto connection = platform::db::openConnection(database);
    return connection->run(QStringLiteral("select pg_database_size(current_database()) from dual"), {})
        .rows.at(0).at(0).asFloat();
}

int runInit(const Arguments &arguments)
{
    arguments.allowOnly({QStringLiteral("--role-password")});
    erpdb::createDatabase(databaseName(arguments), rolePassword(arguments));
    return 0;
}

int runDemo(const Arguments &arguments)
{
    arguments.allowOnly({QStringLiteral("--loads"), QStringLiteral("--seed"), QStringLiteral("--role-password")});
    const QString database = databaseName(arguments);
    erpdb::DemoOptions options;
    options.loads = arguments.integer(QStringLiteral("--loads"), options.loads);
    const qint64 seed = arguments.integer(QStringLiteral("--seed"), qint64(options.seed));
    if (options.loads < 0)
        throw UsageError(QStringLiteral("--loads must not be negative"));
    if (seed < 0)
        throw UsageError(QStringLiteral("--seed must not be negative"));
    options.seed = std::uint64_t(seed);
    options.progress = [](const QString &step, std::int64_t done, std::int64_t total) {
        if (total > 0)
            std::fprintf(stderr, "\r%s: %lld/%lld", qPrintable(step), static_cast<long long>(done),
                         static_cast<long long>(total));
        else
            std::fprintf(stderr, "\n%s...", qPrintable(step));
        std::fflush(stderr);
    };
    QElapsedTimer timer;
    timer.start();
    const erpdb::DemoCounts counts = erpdb::createDemoDatabase(database, options, rolePassword(arguments));
    std::fprintf(stderr,
                 "\n%s: %lld loads, %lld orders, %lld items, %lld invoices, %lld transport documents, %lld freight "
                 "bills; %.1f s, %.1f MB\n",
                 qPrintable(shownName(database)), static_cast<long long>(counts.loads), static_cast<long long>(counts.orders),
                 static_cast<long long>(counts.items), static_cast<long long>(counts.invoices),
                 static_cast<long long>(counts.transportDocuments), static_cast<long long>(counts.freightBills),
                 double(timer.elapsed()) / 1000.0, sizeOf(database) / 1e6);
    return 0;
}

} // namespace

int runErpdb(const QStringList &args)
{
    const Arguments arguments(args);
    const QString action = arguments.positional().value(0);
    erpdb::registerServerObjects();
    if (action == QLatin1String("init"))
        return runInit(arguments);
    if (action == QLatin1String("demo"))
        return runDemo(arguments);
    throw UsageError(action.isEmpty() ? QStringLiteral("erpdb needs init or demo")
                                      : QStringLiteral("unknown erpdb action '%1'").arg(action));
}

} // namespace cli
