// cargas erpdb init FILE|URI | cargas erpdb demo FILE|URI [--loads N] [--seed S]: an empty ERP
// database, or one filled with demo data; a new file, or the schemas of an existing empty
// PostgreSQL database. The role password comes from a file (--role-password-file FILE), standard
// input (--role-password -) or the environment variable CARGAS_ROLE_PASSWORD, else a new one is
// generated; never from an argument, which every user sees in the process list. It is stored in
// the database (on PostgreSQL as a digest only) and never printed.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/postgres/postgres_engine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace cli {
namespace {

const QStringList kPasswordOptions = {QStringLiteral("--role-password"), QStringLiteral("--role-password-file")};

// The first line of `file`, without its line end.
QString firstLine(QFile &file)
{
    QString line = QString::fromUtf8(file.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

QString rolePassword(const Arguments &arguments)
{
    if (arguments.has(QStringLiteral("--role-password")) && arguments.has(QStringLiteral("--role-password-file")))
        throw UsageError(QStringLiteral("--role-password e --role-password-file não podem ser usados juntos"));
    if (arguments.has(QStringLiteral("--role-password"))) {
        // The value itself is never taken nor repeated: it would have been in the process list.
        if (arguments.text(QStringLiteral("--role-password")) != QLatin1String("-"))
            throw UsageError(QStringLiteral("--role-password aceita somente '-' (a senha vem da entrada padrão); "
                                            "use --role-password-file ARQUIVO ou a variável %1")
                                 .arg(QLatin1String(erpdb::kRolePasswordVariable)));
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            throw platform::Error(QStringLiteral("não foi possível ler a senha do papel da entrada padrão"));
        return firstLine(input);
    }
    if (arguments.has(QStringLiteral("--role-password-file"))) {
        QFile file(arguments.text(QStringLiteral("--role-password-file")));
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(
                QStringLiteral("não foi possível ler a senha do papel em '%1': %2").arg(file.fileName(), file.errorString()));
        return firstLine(file);
    }
    return qEnvironmentVariable(erpdb::kRolePasswordVariable);
}

QString databaseName(const Arguments &arguments)
{
    if (arguments.positional().size() != 2)
        throw UsageError(QStringLiteral("erpdb %1 recebe um arquivo de banco de dados ou uma cadeia de conexão")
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
    arguments.allowOnly(kPasswordOptions);
    erpdb::createDatabase(databaseName(arguments), rolePassword(arguments));
    return 0;
}

int runDemo(const Arguments &arguments)
{
    arguments.allowOnly(kPasswordOptions + QStringList{QStringLiteral("--loads"), QStringLiteral("--seed")});
    const QString database = databaseName(arguments);
    erpdb::DemoOptions options;
    options.loads = arguments.integer(QStringLiteral("--loads"), options.loads);
    const qint64 seed = arguments.integer(QStringLiteral("--seed"), qint64(options.seed));
    if (options.loads < 0)
        throw UsageError(QStringLiteral("--loads não pode ser negativo"));
    if (seed < 0)
        throw UsageError(QStringLiteral("--seed não pode ser negativo"));
    options.seed = std::uint64_t(seed);
    const QString password = rolePassword(arguments);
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
    const erpdb::DemoCounts counts = erpdb::createDemoDatabase(database, options, password);
    std::fprintf(stderr,
                 "\n%s: %lld romaneios, %lld pedidos, %lld itens, %lld notas fiscais, %lld documentos de transporte, "
                 "%lld conhecimentos de frete; %.1f s, %.1f MB\n",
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
    throw UsageError(action.isEmpty() ? QStringLiteral("erpdb precisa de init ou demo")
                                      : QStringLiteral("ação desconhecida de erpdb '%1'").arg(action));
}

} // namespace cli
