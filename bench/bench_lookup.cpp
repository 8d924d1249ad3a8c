// The lookup dialogs over 100,000 rows. The match-mode dialog: opening the full list, and a search
// from the search button (statement rewrite, query, grid reset and the repaint that follows), for a
// value that matches about one row in thirty, one that matches none, and a comparison on the code.
// The multi-select dialog: its whole open.
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "tests/support/offscreen_application.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kRows = 100000;
const QString kStatement = QStringLiteral("select codigo as \"Código\", nome as \"Nome\", cidade as \"Cidade\" from pessoa");

struct Data {
    std::unique_ptr<platform::db::Connection> connection;
    cargas_db_handle handle{};
    std::unique_ptr<platform::db::Database> database;

    Data()
    {
        connection = platform::db::openConnection(QStringLiteral(":memory:"));
        connection->run(QStringLiteral("create table pessoa (codigo number(8), nome varchar2(60), cidade varchar2(40))"), {});
        // Rows go in straight through SQLite in one transaction: the generator is not what is measured.
        handle = connection->handle();
        auto *db = static_cast<sqlite3 *>(handle.native);
        const char *first[] = {"Ana", "Bruno", "Carla", "Diego", "Elisa", "Fábio", "Gisele", "Hugo", "Iara", "João"};
        const char *last[] = {"Silva", "Souza", "Oliveira", "Santos", "Lima", "Pereira", "Costa", "Rodrigues", "Almeida",
                              "Nascimento", "Araújo", "Ribeiro", "Carvalho", "Gomes", "Martins", "Rocha", "Barbosa",
                              "Dias", "Teixeira", "Moreira", "Cardoso", "Mendes", "Freitas", "Vieira", "Castro",
                              "Pinto", "Campos", "Correia", "Machado", "Farias"};
        const char *cities[] = {"Chapecó", "Concórdia", "Xanxerê", "Seara", "Xaxim", "Joaçaba", "Videira"};
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "insert into pessoa (codigo, nome, cidade) values (?, ?, ?)", -1, &insert, nullptr);
        for (int i = 1; i <= kRows; ++i) {
            const QByteArray nome = QStringLiteral("%1 %2 %3")
                                        .arg(QString::fromUtf8(first[i % 10]), QString::fromUtf8(last[(i / 10) % 30]))
                                        .arg(i)
                                        .toUtf8();
            sqlite3_bind_int(insert, 1, i);
            sqlite3_bind_text(insert, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, cities[i % 7], -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        database = std::make_unique<platform::db::Database>(QStringLiteral("Data_Base"));
        database->attachHandle(&handle);
    }
};

// Created in main, after the application object, and gone before it.
Data *theData = nullptr;
TF_PesquisaGlobal5 *theDialog = nullptr;

Data &data() { return *theData; }
TF_PesquisaGlobal5 &dialog() { return *theDialog; }

// Runs `inside` within one modal run of the dialog on the benchmark's statement, then cancels.
template <class Inside>
void withDialogOpen(Inside inside)
{
    data();
    TF_PesquisaGlobal5 &d = dialog();
    QTimer::singleShot(0, &d, [&] {
        inside(d);
        d.B_CancelaClick();
    });
    d.Open(kStatement, 1, 2, 3, pgWordSearch, QString());
}

void search(benchmark::State &state, int column, const QString &op, const QString &value)
{
    withDialogOpen([&](TF_PesquisaGlobal5 &d) {
        d.ComboBox1->setCurrentIndex(column);
        d.ComboBox2->setCurrentText(op);
        d.RadioMaiuscula->setChecked(true);
        d.Word_Search->setText(value);
        for (auto _ : state) {
            d.B_Localiza->click();
            QCoreApplication::processEvents();  // the grid shows the new list
        }
        state.counters["rows"] = d.Query.recordCount();
    });
}

void BM_OpenFullList(benchmark::State &state)
{
    data();
    for (auto _ : state) {
        withDialogOpen([](TF_PesquisaGlobal5 &) { QCoreApplication::processEvents(); });
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_OpenFullList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchNameContains(benchmark::State &state) { search(state, 1, QStringLiteral("Contendo"), QStringLiteral("souza")); }
BENCHMARK(BM_SearchNameContains)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchNoMatch(benchmark::State &state) { search(state, 1, QStringLiteral("Iniciado"), QStringLiteral("zz")); }
BENCHMARK(BM_SearchNoMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SearchCodeBelow(benchmark::State &state) { search(state, 0, QStringLiteral("<"), QStringLiteral("20000")); }
BENCHMARK(BM_SearchCodeBelow)->Unit(benchmark::kMillisecond)->Iterations(10);

// The multi-select dialog's open over the same rows: the full list, every column sized to its
// widest cell (four columns with SEL), then the show step's search with an empty value box.
void BM_ReportOpenMultiSelect(benchmark::State &state)
{
    data();
    TF_PesquisaGlobal5Report report;
    for (auto _ : state) {
        report.parametrosPesquisa.Sql = QStringLiteral("select 0 as sel, codigo, nome, cidade from pessoa");
        report.parametrosPesquisa.utilizaMultiplasSelecao = true;
        QTimer::singleShot(0, &report, [&] {
            QCoreApplication::processEvents();
            report.B_CancelaClick();
        });
        benchmark::DoNotOptimize(report.Open());
    }
    state.counters["rows"] = kRows;
}
BENCHMARK(BM_ReportOpenMultiSelect)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    const auto app = testing_support::offscreenApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto sample = std::make_unique<Data>();
    auto lookupDialog = std::make_unique<TF_PesquisaGlobal5>();
    theData = sample.get();
    theDialog = lookupDialog.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lookupDialog.reset();
    sample.reset();
    return 0;
}
