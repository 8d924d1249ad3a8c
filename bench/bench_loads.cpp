// The shipped-loads statements on generated demo databases of 10,000 and 1,000,000 loads: the
// one-day inquiry must cost the same on both (every branch reads the period through an index),
// plus the one-month inquiry and the detail statement on the large one.
//
// The databases are generated once into a cache folder (CARGAS_BENCH_CACHE, else
// <build>/bench-data) and reused; a database dates its loads up to the day it was generated, so
// the inquiry's day is the latest load day found in it. Before the timings the query plan of
// every branch is printed, and the run fails when a branch does not read romaneio through the
// period's index.
#include "erpdb/erpdb.h"
#include "loads/load_statements.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sqlite/dialect_adapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

using platform::DateTime;
using platform::Variant;

QString cacheFolder()
{
    const QString configured = qEnvironmentVariable("CARGAS_BENCH_CACHE");
    // The binary sits in <build>/bin: the cache goes beside it, in <build>/bench-data.
    return configured.isEmpty() ? QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data"))
                                : configured;
}

// One generated database, opened as a host does at login.
class DemoDatabase {
public:
    explicit DemoDatabase(std::int64_t loads)
    {
        QDir().mkpath(cacheFolder());
        path_ = QDir(cacheFolder()).filePath(QStringLiteral("demo-%1-loads.db").arg(loads));
        if (!QFileInfo::exists(path_)) {
            std::fprintf(stderr, "generating %s (once)...\n", qPrintable(path_));
            erpdb::DemoOptions options;
            options.loads = loads;
            options.seed = 1;
            options.progress = [](const QString &, std::int64_t done, std::int64_t total) {
                std::fprintf(stderr, "\r  %lld of %lld loads", static_cast<long long>(done), static_cast<long long>(total));
            };
            erpdb::createDemoDatabase(path_, options);
            std::fprintf(stderr, "\n");
        }
        connection_ = platform::db::openConnection(path_);
        // The busiest company of the latest load day, and that day.
        const auto latest = connection_->run(QStringLiteral(
            "select trunc(max(r.data)) dia from quarv_ven.romaneio r"), {});
        day_ = latest.rows.at(0).at(0).asDateTime();
        const auto busiest = connection_->run(QStringLiteral(
            "select r.codigo_empresa, count(*) from quarv_ven.romaneio r"
            " where r.data >= :dia group by r.codigo_empresa order by 2 desc"),
            {{QStringLiteral("dia"), Variant(day_)}});
        company_ = busiest.rows.at(0).at(0).asFloat();
        erpdb::login(*connection_, company_);
    }

    cargas_db_handle handle() const { return connection_->handle(); }
    sqlite3 *native() const { return static_cast<sqlite3 *>(handle().native); }
    double company() const { return company_; }
    DateTime day() const { return day_; }

private:
    QString path_;
    std::unique_ptr<platform::db::Connection> connection_;
    double company_ = 1;
    DateTime day_;
};

// Data_Base itself: each benchmark lends it the database it measures.
platform::db::Database &dataBase()
{
    static platform::db::Database database(QStringLiteral("Data_Base"));
    return database;
}

DemoDatabase &demo(std::int64_t loads)
{
    static std::map<std::int64_t, std::unique_ptr<DemoDatabase>> databases;
    auto &entry = databases[loads];
    if (!entry)
        entry = std::make_unique<DemoDatabase>(loads);
    return *entry;
}

// Runs the statement once per iteration, as the window does: open (rows fetched) and close.
void measure(benchmark::State &state, DemoDatabase &db, const QString &sql,
             const std::function<void(platform::db::Query &)> &bind)
{
    const cargas_db_handle handle = db.handle();
    dataBase().attachHandle(&handle);
    platform::db::Query query;
    query.setSql(sql);
    int rows = 0;
    for (auto _ : state) {
        bind(query);
        query.open();
        rows = query.recordCount();
        query.close();
    }
    state.counters["rows"] = rows;
    dataBase().detachHandle();
}

loads::LoadFilter dayFilter(const DemoDatabase &db)
{
    loads::LoadFilter filter;
    filter.company = db.company();
    filter.from = db.day();
    filter.to = db.day();
    return filter;
}

loads::LoadFilter monthFilter(const DemoDatabase &db)
{
    // The calendar month before the latest day's month: a whole month of loads.
    const QDate last = db.day().toQDate();
    const QDate first = QDate(last.year(), last.month(), 1).addMonths(-1);
    loads::LoadFilter filter;
    filter.company = db.company();
    filter.from = DateTime::fromQDate(first);
    filter.to = DateTime::fromQDate(first.addMonths(1).addDays(-1));
    return filter;
}

void BM_LoadsOneDay(benchmark::State &state)
{
    DemoDatabase &db = demo(state.range(0));
    const loads::LoadFilter filter = dayFilter(db);
    measure(state, db, loads::loadStatement(), [&](platform::db::Query &q) { loads::bindLoadParameters(q, filter); });
}

void BM_LoadsOneMonth(benchmark::State &state)
{
    DemoDatabase &db = demo(state.range(0));
    const loads::LoadFilter filter = monthFilter(db);
    measure(state, db, loads::loadStatement(), [&](platform::db::Query &q) { loads::bindLoadParameters(q, filter); });
}

void BM_LoadDocuments(benchmark::State &state)
{
    DemoDatabase &db = demo(state.range(0));
    // The load of the day with the most invoices.
    const cargas_db_handle handle = db.handle();
    auto connection = platform::db::adoptConnection(&handle);
    const auto busiest = connection->run(QStringLiteral(
        "select r.sequencial_romaneio, count(*) from quarv_ven.romaneio r"
        " join quarv_mat.nota_saida ns on ns.sequencial_romaneio = r.sequencial_romaneio"
        " where r.codigo_empresa = :empresa and r.data >= :dia group by r.sequencial_romaneio order by 2 desc"),
        {{QStringLiteral("empresa"), Variant(db.company())}, {QStringLiteral("dia"), Variant(db.day())}});
    const double load = busiest.rows.at(0).at(0).asFloat();
    measure(state, db, loads::loadDocumentsStatement(),
            [&](platform::db::Query &q) { loads::bindLoadDocumentsParameters(q, load); });
}

constexpr std::int64_t kSmall = 10000;
constexpr std::int64_t kLarge = 1000000;

BENCHMARK(BM_LoadsOneDay)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadsOneMonth)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocuments)->Arg(kLarge)->Unit(benchmark::kMillisecond);

// The query plan of the load statement: every alias of romaneio that the period filters must be
// searched through the (company, day) index. Returns false when one is not.
bool printPlan(DemoDatabase &db, const QString &sql)
{
    const auto translation = platform::sqlite::translate(sql);
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + translation->statements.at(0)).toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db.native(), text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plan: %s\n", sqlite3_errmsg(db.native()));
        return false;
    }
    int periodSearches = 0;
    bool scans = false;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)));
        std::printf("  %s\n", qPrintable(detail));
        if (detail.contains(QLatin1String("IX_ROMANEIO_EMPRESA_DIA"), Qt::CaseInsensitive))
            ++periodSearches;
        if (detail.startsWith(QLatin1String("SCAN R ")) || detail == QLatin1String("SCAN R")
            || detail.startsWith(QLatin1String("SCAN ROM")))
            scans = true;
    }
    sqlite3_finalize(statement);
    std::printf("load statement: %d of 9 romaneio branches read the period through the index%s\n\n",
                periodSearches, scans ? "; some branch SCANS romaneio" : "");
    return periodSearches == 9 && !scans;
}

// Keeps the one-day times to print their ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const
    {
        const auto small = times_.find("BM_LoadsOneDay/10000");
        const auto large = times_.find("BM_LoadsOneDay/1000000");
        if (small != times_.end() && large != times_.end() && small->second > 0)
            std::printf("one-day inquiry, 1,000,000 loads / 10,000 loads: %.2f\n", large->second / small->second);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        erpdb::registerServerObjects();
        std::printf("query plan of the load statement (%s loads):\n", "1,000,000");
        if (!printPlan(demo(kLarge), loads::loadStatement()))
            return 1;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printRatio();
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "bench-loads: %s\n", qPrintable(e.message()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
