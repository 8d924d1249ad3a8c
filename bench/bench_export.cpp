// Grid export of 100,000 rows shaped like the shipped-loads grid (30 columns: numbers, dates,
// accented texts) to .xlsx and .xls: time and peak memory of each writer, and once, when it is
// installed, LibreOffice converting the same rows from CSV for comparison.
//
// Each export runs in a forked child, so its peak (getrusage) is its own: the counters give the
// memory the writer added on top of what the process held before (before_MiB: the table and the
// libraries). The machine may be shared: cpu_s, the child's processor time, varies less than the
// wall time.
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"
#include "tests/platform/export/shipped_loads_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace platform::exporting;
using platform::Variant;

constexpr std::size_t kRows = 100000;

// The 24 grid columns and six more fields of the load row, as a wider grid would show them.
const ExportTable &loads()
{
    static const ExportTable table = [] {
        ExportTable t = export_testing::shippedLoadsTable(kRows);
        t.bands.push_back({QStringLiteral("Outros"), 6});
        const ExportColumn extra[] = {
            {QStringLiteral("Região de Venda"), 160, ColumnKind::Text, {}},
            {QStringLiteral("Transportadora (código)"), 200, ColumnKind::Text, {}},
            {QStringLiteral("Saída"), 95, ColumnKind::Date, QStringLiteral("dd/mm/yyyy hh:nn")},
            {QStringLiteral("Chegada"), 95, ColumnKind::Date, QStringLiteral("dd/mm/yyyy")},
            {QStringLiteral("Peso Líquido"), 100, ColumnKind::Number, export_testing::kMoney},
            {QStringLiteral("Volumes"), 70, ColumnKind::Number, {}},
        };
        for (const ExportColumn &c : extra)
            t.columns.push_back(c);
        for (std::size_t i = 0; i < t.rows.size(); ++i) {
            std::vector<Variant> &row = t.rows[i];
            const double day = row[1].asDateTime().days();
            row.push_back(Variant(QStringLiteral("%1 - %2").arg(i % 40).arg(row[5].asText())));
            row.push_back(Variant(QStringLiteral("%1 - %2").arg(row[8].asInteger()).arg(row[9].asText())));
            row.push_back(Variant(platform::DateTime(day + 0.3125)));
            row.push_back(Variant(platform::DateTime(day + 1)));
            row.push_back(Variant(row[13].asFloat() * 0.93));
            row.push_back(Variant(std::int64_t(10 + i % 300)));
        }
        return t;
    }();
    return table;
}

double mebibytes(long kilobytes) { return double(kilobytes) / 1024.0; }

long currentRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

struct ChildRun {
    double seconds = -1;
    long startKb = 0; // resident set when the child started (the table and libraries, shared)
    long peakKb = 0;  // the child's peak resident set
    double cpuSeconds = 0;
};

// Runs `work` in a forked child and reports its time and its own peak memory.
ChildRun inChild(const std::function<void()> &work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        ChildRun run;
        run.startKb = currentRssKb();
        const auto start = std::chrono::steady_clock::now();
        try {
            work();
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } catch (...) {
        }
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        run.peakKb = usage.ru_maxrss;
        const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        const ssize_t written = ::write(channel[1], &run, sizeof run);
        ::_exit(written == ssize_t(sizeof run) ? 0 : 1);
    }
    ::close(channel[1]);
    ChildRun run;
    if (pid < 0 || ::read(channel[0], &run, sizeof run) != ssize_t(sizeof run))
        run.seconds = -1;
    ::close(channel[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return run;
}

void report(benchmark::State &state, const ChildRun &run, const QString &file)
{
    if (run.seconds < 0) {
        state.SkipWithError("the export failed");
        return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["rows"] = double(kRows);
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["before_MiB"] = mebibytes(run.startKb);
    state.counters["writer_peak_MiB"] = mebibytes(run.peakKb - run.startKb);
    state.counters["file_MiB"] = double(QFileInfo(file).size()) / 1048576.0;
}

void exportWith(benchmark::State &state, void (*write)(const ExportTable &, const QString &), const char *extension)
{
    const ExportTable &table = loads();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cargas.") + QLatin1String(extension));
    for (auto _ : state)
        report(state, inChild([&] { write(table, file); }), file);
}

void BM_ExportXlsx(benchmark::State &state) { exportWith(state, &writeXlsx, "xlsx"); }
void BM_ExportXls(benchmark::State &state) { exportWith(state, &writeXls, "xls"); }

// The same rows as UTF-8 CSV, numbers with a decimal point and dates as ISO text.
void writeCsv(const ExportTable &table, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QTextStream out(&file);
    const auto quoted = [](QString text) { return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    for (std::size_t c = 0; c < table.columns.size(); ++c)
        out << (c ? "," : "") << quoted(table.columns[c].caption);
    out << '\n';
    for (const std::vector<Variant> &row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Variant &v = row[c];
            out << (c ? "," : "");
            if (v.type() == Variant::Type::Text)
                out << quoted(v.asText());
            else if (v.type() == Variant::Type::DateTime)
                out << v.asDateTime().toIsoShort();
            else
                out << v.asText();
        }
        out << '\n';
    }
}

void BM_LibreOfficeCsvToXlsx(benchmark::State &state)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty()) {
        state.SkipWithError("libreoffice is not installed (apt-get install libreoffice-calc-nogui); skipped");
        for (auto _ : state) {
        }
        return;
    }
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("cargas.csv"));
    writeCsv(loads(), csv);
    for (auto _ : state) {
        QProcess convert;
        const auto start = std::chrono::steady_clock::now();
        // Comma-separated, double-quoted, charset 76 (UTF-8), from line 1.
        convert.start(office, {QStringLiteral("-env:UserInstallation=file:///tmp/lo-bench"), QStringLiteral("--headless"),
                               QStringLiteral("--infilter=CSV:44,34,76,1"), QStringLiteral("--convert-to"),
                               QStringLiteral("xlsx"), QStringLiteral("--outdir"), folder.path(), csv});
        convert.waitForFinished(-1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["file_MiB"] = double(QFileInfo(folder.filePath(QStringLiteral("cargas.xlsx"))).size()) / 1048576.0;
    }
}

} // namespace

BENCHMARK(BM_ExportXlsx)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXls)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibreOfficeCsvToXlsx)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
