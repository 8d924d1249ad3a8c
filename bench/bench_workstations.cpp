// The shipped-loads inquiry from many workstations at once on one PostgreSQL server: the one-day
// and the one-month inquiry of the busiest company, each from 1, 4 and 16 sessions (a connection
// each, logged in as a host does) for a few seconds; statements per second and the 50th and 99th
// percentile latency. Then EXPLAIN ANALYZE of the one-month inquiry, where the time goes.
//
// The database: CARGAS_BENCH_POSTGRES (a connection string of a database that holds the demo data),
// else a cluster of its own in the cache folder (CARGAS_BENCH_CACHE, else <build>/bench-data/pg)
// with a demo database of CARGAS_BENCH_LOADS loads (1,000,000 unless set), generated once.
#include "erpdb/erpdb.h"
#include "loads/load_statements.h"
#include "platform/db/engine.h"
#include "platform/postgres/dialect_adapter.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using platform::DateTime;
using platform::Variant;

const QString kRolePassword = QStringLiteral("BENCH_ROLE_1");
constexpr int kSeconds = 8;

QString cacheFolder()
{
    const QString configured = qEnvironmentVariable("CARGAS_BENCH_CACHE");
    return configured.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data"))
                                : configured;
}

QString runScript(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(CARGAS_SOURCE_DIR "/scripts/pg-cluster"), args);
    process.waitForFinished(-1);
    if (process.exitCode() != 0) {
        std::fprintf(stderr, "%s", process.readAllStandardError().constData());
        std::exit(1);
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The database to measure on, generated once when none is given.
QString benchDatabase()
{
    if (const QString given = qEnvironmentVariable("CARGAS_BENCH_POSTGRES"); !given.isEmpty())
        return given;
    const std::int64_t loads = qEnvironmentVariableIsSet("CARGAS_BENCH_LOADS") ? qEnvironmentVariable("CARGAS_BENCH_LOADS").toLongLong()
                                                                                : 1000000;
    const QString folder = cacheFolder() + QStringLiteral("/pg");
    const QString port = runScript({QStringLiteral("start"), folder});
    const auto databaseUri = [&](const QString &database) {
        return QStringLiteral("postgresql://postgres@/") + database + QStringLiteral("?host=") +
               QString::fromLatin1(QUrl::toPercentEncoding(folder)) + QStringLiteral("&port=") + port;
    };
    const QString name = QStringLiteral("demo_%1").arg(loads);
    const QString uri = databaseUri(name);
    PGconn *admin = PQconnectdb(databaseUri(QStringLiteral("postgres")).toUtf8().constData());
    PGresult *found = PQexec(admin, ("select 1 from pg_database where datname = '" + name.toStdString() + "'").c_str());
    const bool exists = PQntuples(found) > 0;
    PQclear(found);
    if (!exists) {
        PQclear(PQexec(admin, ("create database " + name.toStdString()).c_str()));
        std::fprintf(stderr, "generating %lld loads on the server (once)...\n", static_cast<long long>(loads));
        QElapsedTimer clock;
        clock.start();
        erpdb::DemoOptions options;
        options.loads = loads;
        erpdb::createDemoDatabase(uri, options, kRolePassword);
        std::fprintf(stderr, "generated in %.0f s\n", double(clock.elapsed()) / 1000);
    }
    PQfinish(admin);
    return uri;
}

struct Period {
    const char *name;
    int days;
};

platform::db::Bindings inquiryBindings(double company, const DateTime &from, const DateTime &to)
{
    return {{QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), Variant(0.0)},
            {QStringLiteral("DATA_INICIAL"), Variant(from)},
            {QStringLiteral("DATA_FINAL"), Variant(to)},
            {QStringLiteral("CODIGO_EMPRESA"), Variant(company)},
            {QStringLiteral("CODIGO_VEICULO"), Variant(0.0)}};
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    qputenv(erpdb::kRolePasswordVariable, kRolePassword.toUtf8());
    const QString uri = benchDatabase();

    auto probe = platform::db::openConnection(uri);
    erpdb::login(*probe, 1);
    const DateTime day = probe->run(QStringLiteral("select trunc(max(data)) from quarv_ven.romaneio"), {}).rows.at(0).at(0).asDateTime();
    const double company = probe->run(QStringLiteral("select codigo_empresa from quarv_ven.romaneio where data >= :dia "
                                                     "group by codigo_empresa order by count(*) desc"),
                                      {{QStringLiteral("dia"), Variant(day)}})
                               .rows.at(0).at(0).asFloat();
    const double loads = probe->run(QStringLiteral("select count(*) from quarv_ven.romaneio"), {}).rows.at(0).at(0).asFloat();
    std::printf("inquiry of company %g on a server with %.0f loads, %d s per run\n", company, loads, kSeconds);
    std::printf("%-10s %8s %10s %12s %12s\n", "period", "sessions", "per second", "p50 ms", "p99 ms");

    const Period periods[] = {{"one day", 1}, {"one month", 30}};
    for (const Period &period : periods) {
        const auto bindings = inquiryBindings(company, DateTime(day.days() - period.days + 1), day);
        for (const int sessions : {1, 4, 16}) {
            std::vector<std::unique_ptr<platform::db::Connection>> connections;
            for (int i = 0; i < sessions; ++i) {
                connections.push_back(platform::db::openConnection(uri));
                erpdb::login(*connections.back(), company);
            }
            std::vector<std::vector<double>> latencies{std::size_t(sessions)};
            std::atomic<bool> stop{false};
            std::vector<std::thread> workers;
            for (int i = 0; i < sessions; ++i) {
                workers.emplace_back([&, i] {
                    while (!stop) {
                        QElapsedTimer timer;
                        timer.start();
                        connections[std::size_t(i)]->run(loads::loadStatement(), bindings);
                        latencies[std::size_t(i)].push_back(double(timer.nsecsElapsed()) / 1e6);
                    }
                });
            }
            std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
            stop = true;
            for (std::thread &worker : workers)
                worker.join();
            std::vector<double> all;
            for (const auto &times : latencies)
                all.insert(all.end(), times.begin(), times.end());
            std::printf("%-10s %8d %10.1f %12.1f %12.1f\n", period.name, sessions, double(all.size()) / kSeconds,
                        percentile(all, 0.5), percentile(all, 0.99));
        }
    }

    // Where the time of the one-month inquiry goes.
    const auto translation = platform::postgres::translate(loads::loadStatement());
    const auto &statement = translation->statements.at(0);
    const auto bindings = inquiryBindings(company, DateTime(day.days() - 29), day);
    std::vector<QByteArray> texts;
    for (const QString &parameter : statement.parameters) {
        const auto value = std::find_if(bindings.begin(), bindings.end(), [&](const auto &b) { return b.first == parameter; });
        texts.push_back(value->second.type() == Variant::Type::DateTime ? value->second.asDateTime().toQDateTime().toString(Qt::ISODate).toUtf8()
                                                   : value->second.asText().toUtf8());
    }
    std::vector<const char *> values;
    for (const QByteArray &text : texts)
        values.push_back(text.constData());
    auto *server = static_cast<PGconn *>(probe->handle().native);
    PGresult *plan = PQexecParams(server, ("explain (analyze, buffers) " + statement.text).toUtf8().constData(),
                                  int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    std::printf("\nEXPLAIN ANALYZE of the one-month inquiry:\n");
    for (int row = 0; row < PQntuples(plan); ++row)
        std::printf("%s\n", PQgetvalue(plan, row, 0));
    if (PQresultStatus(plan) != PGRES_TUPLES_OK)
        std::printf("%s\n", PQerrorMessage(server));
    PQclear(plan);
    return 0;
}
