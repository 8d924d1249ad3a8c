// The shipped-loads inquiry from many workstations at once on one PostgreSQL server: the one-day
// and the one-month inquiry of the busiest company, each from 1, 4 and 16 sessions (a connection
// each, logged in as a host does) for a few seconds; statements per second and the 50th and 99th
// percentile latency; every session is a login user granted quarv_user, as workstations are. Then
// EXPLAIN ANALYZE of the one-month inquiry, where the time goes.
//
// The database: CARGAS_BENCH_POSTGRES (a connection string of a database that holds the demo data,
// and CARGAS_ROLE_PASSWORD its role password), else the benchmarks' demo database of
// CARGAS_BENCH_LOADS loads (1,000,000 unless set; see demo_databases.h).
#include "bench/demo_databases.h"
#include "erpdb/erpdb.h"
#include "loads/load_statements.h"
#include "platform/core/errors.h"
#include "platform/db/engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using platform::DateTime;

constexpr int kSeconds = 8;

// The database to measure on: the given one, else the benchmarks' own, generated once, as a login
// user and, beside it, as the owner.
QStringList benchDatabases()
{
    if (const QString given = qEnvironmentVariable("CARGAS_BENCH_POSTGRES"); !given.isEmpty())
        return {given};
    const std::int64_t loads = bench::configuredLoads(1000000);
    return {bench::demoDatabase(bench::Engine::Postgres, loads),
            bench::demoDatabase(bench::Engine::Postgres, loads, bench::Access::Owner)};
}

struct Period {
    const char *name;
    int days;
};

platform::db::Bindings inquiryBindings(double company, const DateTime &from, const DateTime &to)
{
    loads::LoadFilter filter;
    filter.company = company;
    filter.from = from;
    filter.to = to;
    return bench::inquiryBindings(filter);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size())))];
}

// `sessions` sessions of `uri`'s user running the inquiry with `bindings` for kSeconds; one line of
// the table.
void measureSessions(const QString &uri, double company, const platform::db::Bindings &bindings, int sessions,
                     const char *period)
{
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
    std::printf("%-10s %-12s %8d %10.1f %12.1f %12.1f\n", period, qPrintable(QUrl(uri).userName()), sessions,
                double(all.size()) / kSeconds, percentile(all, 0.5), percentile(all, 0.99));
}

void measure()
{
    const QStringList uris = benchDatabases();
    const QString &uri = uris.first();

    auto probe = platform::db::openConnection(uri);
    erpdb::login(*probe, 1);
    const DateTime day = bench::latestLoadDay(*probe);
    const double company = bench::busiestCompany(*probe, day, day);
    const double loads = probe->run(QStringLiteral("select count(*) from quarv_ven.romaneio"), {}).rows.at(0).at(0).asFloat();
    std::printf("inquiry of company %g on a server with %.0f loads, %d s per run\n", company, loads, kSeconds);
    std::printf("%-10s %-12s %8s %10s %12s %12s\n", "period", "user", "sessions", "per second", "p50 ms", "p99 ms");

    const Period periods[] = {{"one day", 1}, {"one month", 30}};
    for (const Period &period : periods) {
        const auto bindings = inquiryBindings(company, DateTime(day.days() - period.days + 1), day);
        for (const int sessions : {1, 4, 16})
            for (const QString &who : uris)
                measureSessions(who, company, bindings, sessions, period.name);
    }

    // Where the time of the one-month inquiry goes.
    std::printf("\nEXPLAIN ANALYZE of the one-month inquiry:\n");
    for (const QString &line : bench::serverPlan(*probe, loads::loadStatement(), inquiryBindings(company, DateTime(day.days() - 29), day),
                                                 QStringLiteral("analyze, buffers")))
        std::printf("%s\n", qPrintable(line));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    try {
        measure();
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "bench-workstations: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
