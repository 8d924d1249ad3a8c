// The shipped-loads statements on generated demo databases of 10,000 and 1,000,000 loads, on the
// embedded engine and on a PostgreSQL server: the one-day inquiry, the one-month inquiry, the
// load documents and the carrier and vehicle lookups must cost about the same on both sizes (the
// period is read twice, through an index), and the server's cost is set beside the embedded one's.
//
// First, every statement of the module on the server as the owner and as a login user side by side:
// the login user must take at most 1.2 times the owner's time. On the server the benchmark logs in
// as that login user (granted quarv_user), as a workstation does.
//
// The databases are generated once (see demo_databases.h) and reused; a database dates its loads
// up to the day it was generated, so the inquiry's day is the latest load day found in it. Before
// the timings the query plans of the 1,000,000-load databases are printed, and the run fails when
// the period is not read through its index, when a step scans a source once per
// row of another (SQLite) or when the server reads romaneio sequentially.
//
// Then, on each engine, the inquiry runs for 1, 3, 6, 12 and 36 months ending on that day (the
// median of three runs), each beside its floor: the same period's loads, orders, items and
// invoices read through the indexes by a plain join with one count; and beside its reads: the rows
// its result is made of, each read once and added up per load. The cost must grow in
// proportion to the loads: the time per row of 36 months within 1.5 times that of one month, and
// the 36-month inquiry within 5 times its floor on SQLite and 6 times on the server, the server
// within 1.5 times SQLite (load_floors.h).
// The plans the server keeps for the one-day and one-month inquiries are compared between sizes.
#include "bench/demo_databases.h"
#include "bench/load_floors.h"
#include "erpdb/erpdb.h"
#include "freight_print/freight_print_statements.h"
#include "loads/inquiry_statements.h"
#include "loads/load_statements.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sqlite/dialect_adapter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

namespace {

using bench::Engine;
using platform::DateTime;
using platform::Variant;

constexpr std::int64_t kSmall = 10000;
constexpr std::int64_t kLarge = 1000000;
constexpr Engine kEngines[] = {Engine::Sqlite, Engine::Postgres};

// One generated database, opened as a host does at login; on the server as the benchmarks' login
// user unless the owner is asked for.
class DemoDatabase {
public:
    DemoDatabase(Engine engine, std::int64_t loads, bench::Access access = bench::Access::LoginUser)
        : engine_(engine), connection_(platform::db::openConnection(bench::demoDatabase(engine, loads, access)))
    {
        erpdb::login(*connection_, 1);
        day_ = bench::latestLoadDay(*connection_);
        company_ = busiestCompany(DateTime(day_.days() - 29), day_);
        erpdb::login(*connection_, company_);
    }

    // Each statement is timed on the busiest company of its period, so that both sizes of
    // database give it about the same rows.
    double busiestCompany(const DateTime &from, const DateTime &to) const
    {
        return bench::busiestCompany(*connection_, from, to);
    }

    Engine engine() const { return engine_; }
    platform::db::Connection &connection() const { return *connection_; }
    cargas_db_handle handle() const { return connection_->handle(); }
    double company() const { return company_; }
    DateTime day() const { return day_; }

private:
    Engine engine_;
    std::unique_ptr<platform::db::Connection> connection_;
    DateTime day_;
    double company_ = 1;  // the busiest of the 30 days up to day_
};

// Data_Base itself: each benchmark lends it the database it measures.
platform::db::Database &dataBase()
{
    static platform::db::Database database(QStringLiteral("Data_Base"));
    return database;
}

DemoDatabase &demo(Engine engine, std::int64_t loads, bench::Access access = bench::Access::LoginUser)
{
    static std::map<std::tuple<Engine, std::int64_t, bench::Access>, std::unique_ptr<DemoDatabase>> databases;
    auto &entry = databases[{engine, loads, access}];
    if (!entry)
        entry = std::make_unique<DemoDatabase>(engine, loads, access);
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
    filter.company = db.busiestCompany(db.day(), db.day());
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
    filter.from = DateTime::fromQDate(first);
    filter.to = DateTime::fromQDate(first.addMonths(1).addDays(-1));
    filter.company = db.busiestCompany(filter.from, filter.to);
    return filter;
}

// The load of the day with the most invoices.
double busiestLoad(const DemoDatabase &db)
{
    const auto busiest = db.connection().run(QStringLiteral(
        "select r.sequencial_romaneio, count(*) from quarv_ven.romaneio r"
        " join quarv_mat.nota_saida ns on ns.sequencial_romaneio = r.sequencial_romaneio"
        " where r.codigo_empresa = :empresa and r.data >= :dia group by r.sequencial_romaneio order by 2 desc"),
        {{QStringLiteral("empresa"), Variant(dayFilter(db).company)}, {QStringLiteral("dia"), Variant(db.day())}});
    return busiest.rows.at(0).at(0).asFloat();
}

// The statements timed, each on both engines and both sizes.
struct TimedStatement {
    const char *name;
    void (*run)(benchmark::State &, DemoDatabase &);
};

const TimedStatement kTimedStatements[] = {
    {"one-day inquiry",
     [](benchmark::State &state, DemoDatabase &db) {
         const loads::LoadFilter filter = dayFilter(db);
         measure(state, db, loads::loadStatement(), [&](platform::db::Query &q) { loads::bindLoadParameters(q, filter); });
     }},
    {"one-month inquiry",
     [](benchmark::State &state, DemoDatabase &db) {
         const loads::LoadFilter filter = monthFilter(db);
         measure(state, db, loads::loadStatement(), [&](platform::db::Query &q) { loads::bindLoadParameters(q, filter); });
     }},
    {"load documents",
     [](benchmark::State &state, DemoDatabase &db) {
         const double load = busiestLoad(db);
         measure(state, db, loads::loadDocumentsStatement(),
                 [&](platform::db::Query &q) { loads::bindLoadDocumentsParameters(q, load); });
     }},
    {"carrier lookup",
     [](benchmark::State &state, DemoDatabase &db) {
         measure(state, db, loads::carrierLookupStatement(), [](platform::db::Query &) {});
     }},
    {"vehicle lookup",
     [](benchmark::State &state, DemoDatabase &db) {
         measure(state, db, loads::vehicleLookupStatement(), [](platform::db::Query &) {});
     }},
};

std::string runName(const TimedStatement &statement, Engine engine, std::int64_t loads)
{
    return std::string(statement.name) + '/' + bench::engineName(engine) + '/' + std::to_string(loads);
}

void registerTimedStatements()
{
    for (const TimedStatement &statement : kTimedStatements)
        for (const Engine engine : kEngines)
            for (const std::int64_t loads : {kSmall, kLarge})
                benchmark::RegisterBenchmark(runName(statement, engine, loads).c_str(),
                                             [&statement, engine, loads](benchmark::State &state) {
                                                 statement.run(state, demo(engine, loads));
                                             })
                    ->Unit(benchmark::kMillisecond);
}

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
    auto *native = static_cast<sqlite3 *>(db.handle().native);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(native, text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(native));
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

// The period's loads must be read twice at most (the loads, the transport documents), through the
// (company, day) index, and romaneio never scanned. Returns false otherwise.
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
    std::printf("load statement: the period read %d times through the index (goal: at most twice)%s\n\n",
                periodSearches, scans ? "; some branch SCANS romaneio" : "");
    return periodSearches > 0 && periodSearches <= 2 && !scans;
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

// The server's plan of the one-day inquiry, run (EXPLAIN ANALYZE): every read of romaneio must go
// through an index, the period's branches through the (company, day) one. Returns false when the
// server reads romaneio sequentially.
bool checkServerPlan(DemoDatabase &db)
{
    const QStringList plan = bench::serverPlan(db.connection(), loads::loadStatement(),
                                               bench::inquiryBindings(dayFilter(db)), QStringLiteral("analyze, buffers"));
    int periodScans = 0;
    int sequentialScans = 0;
    for (const QString &line : plan) {
        std::printf("%s\n", qPrintable(line));
        if (line.contains(QLatin1String("Index Scan using ix_romaneio_empresa_dia"))
            || line.contains(QLatin1String("Bitmap Index Scan on ix_romaneio_empresa_dia")))
            ++periodScans;
        if (line.contains(QLatin1String("Seq Scan on romaneio")))
            ++sequentialScans;
    }
    std::printf("one-day inquiry on the server: %d reads of romaneio through ix_romaneio_empresa_dia, %d sequential\n\n",
                periodScans, sequentialScans);
    return periodScans > 0 && sequentialScans == 0;
}

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The inquiry over 1 to 36 months ending on the database's latest day beside its floor and its
// reads: the median of three runs of each, taken in turns after one run of each that brings the
// period's pages into the cache (a single run strays by a third on a busy machine).
bench::PeriodsByMonths printPeriods(DemoDatabase &db)
{
    std::printf("%s: inquiry of company %.0f by period (1,000,000 loads):\n", bench::engineName(db.engine()), db.company());
    std::printf("%7s %10s %10s %7s %10s %12s %10s %8s %10s %8s\n", "months", "from", "to", "rows", "time s", "ms per row",
                "floor s", "x floor", "reads s", "x reads");
    const LentDatabase lent(db);
    platform::db::Query query;
    query.setSql(loads::loadStatement());
    double firstPerRow = 0;
    double lastPerRow = 0;
    double lastRatio = 0;
    bench::PeriodsByMonths figures;
    for (const int months : {1, 3, 6, 12, 36}) {
        loads::LoadFilter filter;
        filter.company = db.company();
        filter.to = db.day();
        filter.from = DateTime::fromQDate(db.day().toQDate().addMonths(-months).addDays(1));
        const platform::db::Bindings bindings{{QStringLiteral("codigo_empresa"), Variant(filter.company)},
                                              {QStringLiteral("data_inicial"), Variant(filter.from)},
                                              {QStringLiteral("data_final"), Variant(filter.to)}};
        int rows = 0;
        const auto runFloor = [&] { db.connection().run(bench::floorStatement(), bindings); };
        const auto runReads = [&] { db.connection().run(bench::readsStatement(), bindings); };
        const auto runInquiry = [&] { rows = openOnce(query, [&](platform::db::Query &q) { loads::bindLoadParameters(q, filter); }); };
        runFloor();
        runReads();
        runInquiry();
        std::vector<double> floors, reads, times;
        for (int run = 0; run < 3; ++run) {
            floors.push_back(secondsOf(runFloor));
            reads.push_back(secondsOf(runReads));
            times.push_back(secondsOf(runInquiry));
        }
        const double floor = median(floors);
        const double read = median(reads);
        const double time = median(times);
        const double perRow = rows > 0 ? time * 1000 / rows : 0;
        std::printf("%7d %10s %10s %7d %10.3f %12.4f %10.3f %8.2f %10.3f %8.2f\n", months,
                    qPrintable(filter.from.toQDate().toString(Qt::ISODate)), qPrintable(filter.to.toQDate().toString(Qt::ISODate)),
                    rows, time, perRow, floor, floor > 0 ? time / floor : 0, read, read > 0 ? time / read : 0);
        if (months == 1)
            firstPerRow = perRow;
        lastPerRow = perRow;
        lastRatio = floor > 0 ? time / floor : 0;
        figures[months] = {rows, time, floor, read};
    }
    std::printf("time per row, 36 months / 1 month: %.2f (goal: at most 1.5)\n", firstPerRow > 0 ? lastPerRow / firstPerRow : 0);
    std::printf("36-month inquiry / its floor: %.2f\n\n", lastRatio);
    return figures;
}

// The plan the server keeps for the one-day and one-month inquiries must have one shape on both
// sizes of database. Returns false when it does not.
bool checkServerPlanShapes()
{
    bool same = true;
    for (const auto &[name, filterOf] : {std::pair{"one-day inquiry", &dayFilter}, std::pair{"one-month inquiry", &monthFilter}}) {
        DemoDatabase &small = demo(Engine::Postgres, kSmall);
        DemoDatabase &large = demo(Engine::Postgres, kLarge);
        same = bench::printPlanShapes(name,
                                      bench::cachedServerPlan(small.connection(), loads::loadStatement(),
                                                              bench::inquiryBindings(filterOf(small))),
                                      bench::cachedServerPlan(large.connection(), loads::loadStatement(),
                                                              bench::inquiryBindings(filterOf(large))))
               && same;
    }
    return same;
}

// A statement of the module with the values it is run with, found on the owner's connection.
struct ModuleStatement {
    const char *name;
    QString sql;
    platform::db::Bindings bindings;
};

std::vector<ModuleStatement> moduleStatements(DemoDatabase &db)
{
    const auto first = [&](const char *sql) { return db.connection().run(QString::fromLatin1(sql), {}).rows.at(0).at(0); };
    loads::LoadFilter threeYears;
    threeYears.company = db.company();
    threeYears.to = db.day();
    threeYears.from = DateTime::fromQDate(db.day().toQDate().addMonths(-36).addDays(1));
    return {
        {"one-day inquiry", loads::loadStatement(), bench::inquiryBindings(dayFilter(db))},
        {"one-month inquiry", loads::loadStatement(), bench::inquiryBindings(monthFilter(db))},
        {"three-year inquiry", loads::loadStatement(), bench::inquiryBindings(threeYears)},
        {"load documents", loads::loadDocumentsStatement(),
         {{QStringLiteral("sequencial_romaneio"), Variant(busiestLoad(db))}}},
        {"bill's receivables", freight_print::receivableKindSql().join(QLatin1Char('\n')),
         {{QStringLiteral("sequencial_nota_frete"),
           first("select max(sequencial_nota_saida) from quarv_fin.relacionamento_titulo_receber")}}},
        {"company list", loads::companyListStatement(), {}},
        {"carrier", loads::carrierStatement(),
         {{QStringLiteral("sequencial_transportadora"), first("select min(sequencial_transportadora) from quarv_ven.transportadora")}}},
        {"vehicle", loads::vehicleStatement(),
         {{QStringLiteral("codigo_equipamento"), first("select min(codigo_equipamento) from quarv_fro.equipamento")}}},
        {"carrier lookup", loads::carrierLookupStatement(), {}},
        {"vehicle lookup", loads::vehicleLookupStatement(), {}},
    };
}

// The median times of `runs` runs of the statement as the owner and as the login user, taken in
// turns so that a busy moment of the machine weighs on both alike, after one run each that warms
// the cache.
std::pair<double, double> ownerAndUserSeconds(DemoDatabase &owner, DemoDatabase &user, const ModuleStatement &statement,
                                              int runs)
{
    std::vector<double> asOwner;
    std::vector<double> asUser;
    for (int i = 0; i <= runs; ++i) {
        const double ownerTime = secondsOf([&] { owner.connection().run(statement.sql, statement.bindings); });
        const double userTime = secondsOf([&] { user.connection().run(statement.sql, statement.bindings); });
        if (i > 0) {
            asOwner.push_back(ownerTime);
            asUser.push_back(userTime);
        }
    }
    return {median(asOwner), median(asUser)};
}

// Every statement of the module on the same server database (CARGAS_BENCH_LOADS loads, else
// 1,000,000) as its owner and as a login user granted quarv_user, each logged in as the host does.
// The ratios are figures, not a verdict: on a busy machine one run may stray past the goal.
void printOwnerBesideLoginUser(std::int64_t loads)
{
    DemoDatabase &owner = demo(Engine::Postgres, loads, bench::Access::Owner);
    DemoDatabase &user = demo(Engine::Postgres, loads);
    std::printf("PostgreSQL, %lld loads, company %.0f: the owner beside a login user (median of 3 runs in turns)\n",
                static_cast<long long>(loads), owner.company());
    std::printf("%-20s %12s %14s %8s\n", "statement", "owner ms", "login user ms", "user / owner");
    for (const ModuleStatement &statement : moduleStatements(owner)) {
        const auto [asOwner, asUser] = ownerAndUserSeconds(owner, user, statement, 3);
        const double ratio = asOwner > 0 ? asUser / asOwner : 0;
        // Below a millisecond the ratio is the clock's, not the server's.
        const bool met = ratio <= 1.2 || asUser < 0.001;
        std::printf("%-20s %12.2f %14.2f %8.2f%s\n", statement.name, asOwner * 1000, asUser * 1000, ratio,
                    met ? "" : "  (goal not met)");
    }
    std::printf("(goal: login user / owner at most 1.2)\n\n");
    std::fflush(stdout);  // the 1,000,000-load databases may be generated next, for a while
}

// Keeps the times to set them side by side at the end. The databases' days differ a little in
// loads, so the ratio between sizes is also given per row of the result.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const auto rows = run.counters.find("rows");
            results_[run.benchmark_name()] = {run.GetAdjustedRealTime(), rows == run.counters.end() ? 0 : double(rows->second)};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\n%-18s %-11s %12s %6s %12s %6s %9s %9s\n", "statement", "engine", "10,000 ms", "rows", "1,000,000 ms",
                    "rows", "1M / 10k", "per row");
        for (const TimedStatement &statement : kTimedStatements)
            for (const Engine engine : kEngines) {
                const Result small = result(statement, engine, kSmall);
                const Result large = result(statement, engine, kLarge);
                std::printf("%-18s %-11s %12.2f %6.0f %12.2f %6.0f %9.2f %9.2f\n", statement.name, bench::engineName(engine),
                            small.time, small.rows, large.time, large.rows, ratio(large.time, small.time),
                            ratio(large.perRow(), small.perRow()));
            }
        std::printf("(goal: 1M / 10k at most 1.3)\n\n%-18s %22s %22s\n", "PostgreSQL / SQLite", "10,000 loads",
                    "1,000,000 loads");
        for (const TimedStatement &statement : kTimedStatements)
            std::printf("%-18s %22.2f %22.2f\n", statement.name,
                        ratio(result(statement, Engine::Postgres, kSmall).time, result(statement, Engine::Sqlite, kSmall).time),
                        ratio(result(statement, Engine::Postgres, kLarge).time, result(statement, Engine::Sqlite, kLarge).time));
    }

private:
    struct Result {
        double time = 0;  // milliseconds; 0 when the run was filtered out
        double rows = 0;
        double perRow() const { return rows > 0 ? time / rows : 0; }
    };

    Result result(const TimedStatement &statement, Engine engine, std::int64_t loads) const
    {
        const auto found = results_.find(runName(statement, engine, loads));
        return found == results_.end() ? Result{} : found->second;
    }
    static double ratio(double a, double b) { return a > 0 && b > 0 ? a / b : 0; }

    std::map<std::string, Result> results_;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        erpdb::registerServerObjects();
        printOwnerBesideLoginUser(bench::configuredLoads(kLarge));
        std::printf("SQLite: query plan of the load statement (1,000,000 loads):\n");
        const std::vector<PlanStep> plan = queryPlan(demo(Engine::Sqlite, kLarge), loads::loadStatement());
        const bool branchesOk = checkBranchPlans(plan);
        const bool noNestedScan = checkNoNestedScan(plan);
        std::printf("PostgreSQL: EXPLAIN ANALYZE of the one-day inquiry (1,000,000 loads):\n");
        if (!checkServerPlan(demo(Engine::Postgres, kLarge)) || !noNestedScan || !branchesOk)
            return 1;
        const bench::PeriodsByMonths embedded = printPeriods(demo(Engine::Sqlite, kLarge));
        const bench::PeriodsByMonths server = printPeriods(demo(Engine::Postgres, kLarge));
        bench::printPeriodGoals(embedded, server);
        checkServerPlanShapes();
        registerTimedStatements();
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printRatios();
        std::fflush(stdout);
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "bench-loads: %s\n", qPrintable(e.message()));
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
