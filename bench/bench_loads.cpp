// The shipped-loads statements on generated demo databases of 10,000 and 1,000,000 loads: the
// one-day inquiry must cost the same on both (every branch reads the period through an index),
// plus the one-month inquiry and the detail statement on the large one.
//
// The databases are generated once into a cache folder (CARGAS_BENCH_CACHE, else
// <build>/bench-data) and reused; a database dates its loads up to the day it was generated, so
// the inquiry's day is the latest load day found in it. Before the timings the query plan of
// every branch is printed, and the run fails when a branch does not read romaneio through the
// period's index or when a step scans a source once per row of another.
//
// Then the inquiry runs once for 1, 3, 6, 12 and 36 months ending on that day, each beside its
// floor: the same period's loads, orders, items and invoices read through the indexes by a plain
// join with one count. The cost must grow in proportion to the loads: the time per row of 36
// months within 1.5 times that of one month, and the 36-month inquiry within 5 times its floor.
#include "erpdb/erpdb.h"
#include "loads/load_statements.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sqlite/dialect_adapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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

    platform::db::Connection &connection() const { return *connection_; }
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

// Data_Base works on the demo database while this lives.
class LentDatabase {
public:
    explicit LentDatabase(const DemoDatabase &db) : handle_(db.handle()) { dataBase().attachHandle(&handle_); }
    ~LentDatabase() { dataBase().detachHandle(); }
    LentDatabase(const LentDatabase &) = delete;
    LentDatabase &operator=(const LentDatabase &) = delete;

private:
    cargas_db_handle handle_;
};

using Binder = std::function<void(platform::db::Query &)>;

// Opens the statement as the window does (rows fetched) and closes it; returns the rows.
int openOnce(platform::db::Query &query, const Binder &bind)
{
    bind(query);
    query.open();
    const int rows = query.recordCount();
    query.close();
    return rows;
}

// Runs the statement once per iteration.
void measure(benchmark::State &state, DemoDatabase &db, const QString &sql, const Binder &bind)
{
    const LentDatabase lent(db);
    platform::db::Query query;
    query.setSql(sql);
    int rows = 0;
    for (auto _ : state)
        rows = openOnce(query, bind);
    state.counters["rows"] = rows;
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

struct PlanStep {
    int id = 0;
    int parent = 0;
    QString detail;
};

// EXPLAIN QUERY PLAN of a dialect statement, as the engine runs it.
std::vector<PlanStep> queryPlan(DemoDatabase &db, const QString &sql)
{
    const auto translation = platform::sqlite::translate(sql);
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + translation->statements.at(0)).toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db.native(), text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db.native()));
        sqlite3_finalize(statement);
        throw platform::Error(QStringLiteral("plan: ") + message);
    }
    std::vector<PlanStep> steps;
    while (sqlite3_step(statement) == SQLITE_ROW)
        steps.push_back({sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                         QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)))});
    sqlite3_finalize(statement);
    return steps;
}

// Every alias of romaneio that the period filters must be searched through the (company, day)
// index. Returns false when one is not.
bool checkBranchPlans(const std::vector<PlanStep> &plan)
{
    int periodSearches = 0;
    bool scans = false;
    for (const PlanStep &step : plan) {
        std::printf("  %s\n", qPrintable(step.detail));
        if (step.detail.contains(QLatin1String("IX_ROMANEIO_EMPRESA_DIA"), Qt::CaseInsensitive))
            ++periodSearches;
        if (step.detail.startsWith(QLatin1String("SCAN R ")) || step.detail == QLatin1String("SCAN R")
            || step.detail.startsWith(QLatin1String("SCAN ROM")))
            scans = true;
    }
    std::printf("load statement: %d of 9 romaneio branches read the period through the index%s\n\n",
                periodSearches, scans ? "; some branch SCANS romaneio" : "");
    return periodSearches == 9 && !scans;
}

// Prints the final step (the top of the plan). Within any step only the outermost loop may scan:
// an inner loop that scans reads a whole source again for every row of the outer one, which the
// statement must never do (its cost would grow with the square of the loads). Returns false when
// one does.
bool checkNoNestedScan(const std::vector<PlanStep> &plan)
{
    std::printf("final step of the load statement:\n");
    std::map<int, int> loopsPerStep;
    QStringList nested;
    for (const PlanStep &step : plan) {
        if (step.parent == 0)
            std::printf("  %s\n", qPrintable(step.detail));
        const bool scan = step.detail.startsWith(QLatin1String("SCAN "));
        if (!scan && !step.detail.startsWith(QLatin1String("SEARCH ")))
            continue;
        if (scan && loopsPerStep[step.parent] > 0)
            nested << step.detail;
        ++loopsPerStep[step.parent];
    }
    if (nested.isEmpty())
        std::printf("no step scans a source once per row of another\n\n");
    else
        std::printf("scanned once per row of another source: %s\n\n", qPrintable(nested.join(QLatin1String("; "))));
    return nested.isEmpty();
}

// The period's loads, orders, items and invoices read through the indexes: what any inquiry of
// the period must at least read.
const QString kFloorStatement = QStringLiteral(
    "select count(*) from quarv_ven.romaneio r"
    " join quarv_ven.pedido p on p.sequencial_romaneio = r.sequencial_romaneio"
    " join quarv_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido"
    " left join quarv_mat.nota_saida ns on ns.sequencial_pedido = p.sequencial_pedido"
    " where r.codigo_empresa = :codigo_empresa and trunc(r.data) between :data_inicial and :data_final");

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The inquiry over 1 to 36 months ending on the database's latest day, once each, beside its
// floor (run twice, the second timed, so both find the period's pages in the cache).
void printPeriods(DemoDatabase &db)
{
    std::printf("inquiry of company %.0f by period (1,000,000 loads):\n", db.company());
    std::printf("%7s %10s %10s %7s %10s %12s %10s %8s\n", "months", "from", "to", "rows", "time s", "ms per row",
                "floor s", "x floor");
    const LentDatabase lent(db);
    platform::db::Query query;
    query.setSql(loads::loadStatement());
    double firstPerRow = 0;
    double lastPerRow = 0;
    double lastRatio = 0;
    for (const int months : {1, 3, 6, 12, 36}) {
        loads::LoadFilter filter;
        filter.company = db.company();
        filter.to = db.day();
        filter.from = DateTime::fromQDate(db.day().toQDate().addMonths(-months).addDays(1));
        const platform::db::Bindings bindings{{QStringLiteral("codigo_empresa"), Variant(filter.company)},
                                              {QStringLiteral("data_inicial"), Variant(filter.from)},
                                              {QStringLiteral("data_final"), Variant(filter.to)}};
        db.connection().run(kFloorStatement, bindings);
        const double floor = secondsOf([&] { db.connection().run(kFloorStatement, bindings); });
        int rows = 0;
        const double time = secondsOf([&] { rows = openOnce(query, [&](platform::db::Query &q) { loads::bindLoadParameters(q, filter); }); });
        const double perRow = rows > 0 ? time * 1000 / rows : 0;
        std::printf("%7d %10s %10s %7d %10.3f %12.4f %10.3f %8.2f\n", months,
                    qPrintable(filter.from.toQDate().toString(Qt::ISODate)), qPrintable(filter.to.toQDate().toString(Qt::ISODate)),
                    rows, time, perRow, floor, floor > 0 ? time / floor : 0);
        if (months == 1)
            firstPerRow = perRow;
        lastPerRow = perRow;
        lastRatio = floor > 0 ? time / floor : 0;
    }
    std::printf("time per row, 36 months / 1 month: %.2f (goal: at most 1.5)\n", firstPerRow > 0 ? lastPerRow / firstPerRow : 0);
    std::printf("36-month inquiry / its floor: %.2f (goal: at most 5)\n\n", lastRatio);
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
        const std::vector<PlanStep> plan = queryPlan(demo(kLarge), loads::loadStatement());
        const bool branchesOk = checkBranchPlans(plan);
        if (!checkNoNestedScan(plan) || !branchesOk)
            return 1;
        printPeriods(demo(kLarge));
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
