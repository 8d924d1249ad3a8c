// Printing 1,000 freight bills through the print driver and both layouts, as the host's window
// prints them, to ESC/P and to PDF; plus the outputs alone from a finished document. The bills
// come from a demo database generated in memory (the company with the most bills, the first 1,000
// of its list, every status).
#include "erpdb/erpdb.h"
#include "freight_print/layout_brantol.h"
#include "freight_print/layout_selvaris.h"
#include "freight_print/print_driver.h"
#include "host/headless_freight_bill_window.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/print/escp_output.h"
#include "platform/print/item_listing.h"
#include "platform/print/painted_output.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kBills = 1000;

// The demo database attached to Data_Base and a headless freight-bill window listing its bills.
class PrintBench {
public:
    PrintBench() : connection_(erpdb::createMemoryDatabase())
    {
        erpdb::registerServerObjects();
        erpdb::DemoOptions options;
        options.loads = 36000; // about 3 bills per 100 loads for the busiest company
        erpdb::fillDemoData(*connection_, options);
        const auto busiest = connection_->run(
            QStringLiteral("SELECT codigo_empresa, COUNT(*) FROM quarv_pec.frete_ctrc GROUP BY codigo_empresa ORDER BY 2 DESC"), {});
        if (busiest.rows.empty())
            throw platform::Error(QStringLiteral("the demo database has no freight bills"));
        const double company = busiest.rows[0][0].asFloat();
        erpdb::login(*connection_, company);
        handle_ = connection_->handle();
        dataBase_.attachHandle(&handle_);
        window_.filter = {company, true, true, true, platform::DateTime::fromDate(2000, 1, 1),
                          platform::DateTime::fromDate(2100, 1, 1)};
        window_.ReloadBillList();
        const int column = window_.Q_Fretes.fieldByName(QStringLiteral("NUMERO_CTRC")).index();
        for (int row = 0; row < window_.Q_Fretes.recordCount() && int(numbers_.size()) < kBills; ++row)
            numbers_.push_back(window_.Q_Fretes.valueAt(row, column).asFloat());
        std::fprintf(stderr, "bench-print: %d bills listed for company %g, printing %zu\n",
                     window_.Q_Fretes.recordCount(), company, numbers_.size());
    }
    ~PrintBench() { dataBase_.detachHandle(); }

    // One run of the driver over the selected bills; the reload at its end empties nothing that
    // the next run needs, but its bookmarks belong to the old opening, so select again first.
    const platform::print::PrintDocument &print(int linesPerPage, void (*printBill)(TF_Fretes_CTRC &))
    {
        window_.selectBills(numbers_);
        freight_print::runPrintDriver(window_, linesPerPage, printBill);
        return window_.RDprint1.document();
    }

    std::size_t billCount() const { return numbers_.size(); }

private:
    std::unique_ptr<platform::db::Connection> connection_;
    cargas_db_handle handle_{};
    platform::db::Database dataBase_{QStringLiteral("Data_Base")};
    host::HeadlessFreightBillWindow window_;
    std::vector<double> numbers_;
};

PrintBench &bench()
{
    static PrintBench instance;
    return instance;
}

void counters(benchmark::State &state, std::size_t bytes)
{
    state.counters["bills"] = double(bench().billCount());
    state.counters["bytes"] = double(bytes);
    state.counters["bills/s"] = benchmark::Counter(double(bench().billCount()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BrantolToEscp(benchmark::State &state)
{
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = platform::print::escpBytes(bench().print(freight_print::kBrantolLinesPerPage, freight_print::printBrantolBill)).size();
    counters(state, bytes);
}

void BM_SelvarisToEscp(benchmark::State &state)
{
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = platform::print::escpBytes(bench().print(freight_print::kSelvarisLinesPerPage, freight_print::printSelvarisBill)).size();
    counters(state, bytes);
}

void BM_BrantolToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bills.pdf"));
    for (auto _ : state)
        platform::print::writePdf(bench().print(freight_print::kBrantolLinesPerPage, freight_print::printBrantolBill), file);
    counters(state, std::size_t(QFileInfo(file).size()));
}

void BM_SelvarisToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bills.pdf"));
    for (auto _ : state)
        platform::print::writePdf(bench().print(freight_print::kSelvarisLinesPerPage, freight_print::printSelvarisBill), file);
    counters(state, std::size_t(QFileInfo(file).size()));
}

// The driver and layout alone (items into the page model), and each output alone.
void BM_BrantolDriverOnly(benchmark::State &state)
{
    std::size_t items = 0;
    for (auto _ : state)
        items = bench().print(freight_print::kBrantolLinesPerPage, freight_print::printBrantolBill).items().size();
    counters(state, 0);
    state.counters["items"] = double(items);
}

void BM_EscpOutputOnly(benchmark::State &state)
{
    const platform::print::PrintDocument document =
        bench().print(freight_print::kBrantolLinesPerPage, freight_print::printBrantolBill);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = platform::print::escpBytes(document).size();
    counters(state, bytes);
}

void BM_PdfOutputOnly(benchmark::State &state)
{
    const platform::print::PrintDocument document =
        bench().print(freight_print::kBrantolLinesPerPage, freight_print::printBrantolBill);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bills.pdf"));
    for (auto _ : state)
        platform::print::writePdf(document, file);
    counters(state, std::size_t(QFileInfo(file).size()));
}

void BM_ListingOutputOnly(benchmark::State &state)
{
    const platform::print::PrintDocument document =
        bench().print(freight_print::kSelvarisLinesPerPage, freight_print::printSelvarisBill);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = std::size_t(platform::print::itemListing(document).size());
    counters(state, bytes);
}

BENCHMARK(BM_BrantolToEscp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelvarisToEscp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrantolToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelvarisToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BrantolDriverOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EscpOutputOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfOutputOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingOutputOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // PDF output draws text, which needs a GUI application; none is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        bench();
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "bench-print: %s\n", qPrintable(e.message()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
