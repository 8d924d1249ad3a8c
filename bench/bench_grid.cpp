// The banded table view on 100,000 rows shaped like the shipped-loads grid (4 bands, 24 columns,
// display formats, footer sums, the banded style sheet): opening the list and painting the first
// screen offscreen, scrolling a page, sorting by a header click, and the memory the list and the
// view add (resident set, MiB).
#include "platform/core/datetime.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sqlite/script.h"
#include "platform/ui/grid_styles.h"
#include "platform/ui/grid_view.h"
#include "tests/support/offscreen_application.h"

#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using platform::Variant;
using platform::db::Query;
using platform::ui::FieldBinding;
using platform::ui::GridView;
using platform::ui::SummaryKind;

constexpr int kRows = 100000;

// Takes the number from a line such as "VmRSS: 204800 kB": cut after the colon, trimmed and split,
// it yields 204800, or 200 MiB. Returns 0 when the file cannot be opened or has no such line, and
// the memory counters then come out as 0.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// One entry drives the whole column: its SQL type and test values through kind, its name in the
// table and in the view through field, and its place under a band.
struct Column {
    char kind;  // 'n' number, 'd' date, 't' text
    const char *field;
    const char *caption;
    int width;
    // Index of the band in the order Bench() adds them: 0 Romaneio, 1 Veículo, 2 Carga, 3 Frete.
    int band;
    const char *sumFormat;  // nullptr: no footer; "": plain sum
    const char *cellFormat;
};

// The position matters: it is the parameter number while the table is filled, where 0 is the
// integer key and 2 the delivery date, and the column number given to BM_SortByHeaderClick. Moving
// an entry means changing those places too.
const Column kColumns[] = {
    {'n', "SEQUENCIAL_ROMANEIO", "Romaneio", 71, 0, nullptr, nullptr},
    {'d', "DATA", "Data", 95, 0, nullptr, nullptr},
    {'d', "DATA_ENTREGA", "Data Entrega", 105, 0, nullptr, nullptr},
    {'t', "MES_ANO_EXTENSO", "Mês/Ano", 68, 0, nullptr, nullptr},
    {'t', "UNIDADE_ORIGEM", "Unidade Origem", 190, 0, nullptr, nullptr},
    {'t', "DESTINO_REGIAO_VENDA", "Destino/Região de Venda", 220, 0, nullptr, nullptr},
    {'t', "UF_DO_CLIENTE", "UF", 35, 0, nullptr, nullptr},
    {'t', "DESCRICAO_TIPO_TRANSPORTE", "Transporte", 85, 0, nullptr, nullptr},
    {'n', "SEQUENCIAL_TRANSPORTADORA", "Código", 60, 0, nullptr, nullptr},
    {'t', "RAZAO_SOCIAL_TRANSPORTADORA", "Transportadora", 183, 0, nullptr, nullptr},
    {'t', "PLACA_VEICULO", "Placa", 90, 1, nullptr, nullptr},
    {'t', "DESCRICAO_VEICULO", "Tipo", 100, 1, nullptr, nullptr},
    {'n', "CAPACIDADE_CARGA", "Capacidade Carga Veículo", 173, 2, "###,###,##0.00", nullptr},
    {'n', "PESO_BRUTO", "Peso Carga", 91, 2, "###,###,##0.00", nullptr},
    {'n', "PERCENTUAL_OCUPACAO", "%Ocupação", 96, 2, nullptr, " ,0.00%;- ,0.00%"},
    {'n', "TOTAL_ENTREGA", "Total Entregas", 114, 2, "", nullptr},
    {'n', "KM_RODADO", "Km Rota", 59, 2, "", nullptr},
    {'n', "VALOR_CARGA", "Valor Carga", 116, 2, "###,###,##0.00", nullptr},
    {'n', "VALOR_FRETE", "Valor Frete ou Custo Veículo", 185, 3, "###,###,##0.00", nullptr},
    {'n', "VALOR_PAGO_CTE", "Frete Pago", 125, 3, "###,###,##0.00", nullptr},
    {'n', "DIFERENCA", "Diferença", 100, 3, "###,###,##0.00", nullptr},
    {'n', "PERCENTUAL_FRETE", "% Frete s/ NF", 115, 3, nullptr, " ,0.00%;- ,0.00%"},
    {'n', "CUSTO_FRETE", "Custo Frete R$/Kg", 145, 3, "###,###,##0.000", nullptr},
    {'n', "CUSTO_FRETE_TON", "Custo Frete R$/Ton", 145, 3, "###,###,##0.000", nullptr},
};

// The database, the list and the view, built once.
struct Bench {
    // Declaration order is also the order of life: the view is destroyed first, then the source it
    // shows, the query behind that and last the database.
    platform::db::Database database{QStringLiteral("Data_Base")};
    Query query;
    platform::db::DataSource source;
    std::unique_ptr<GridView> view;
    // Readings taken between the stages of the constructor; the difference between two neighbours
    // is what that stage added, so the stages must not be swapped or mixed.
    double rssEmpty = 0, rssData = 0, rssList = 0, rssView = 0;

    Bench()
    {
        rssEmpty = residentMiB();
        database.setParams({QStringLiteral("SERVER NAME=:memory:")});
        QString columns;
        for (const Column &c : kColumns) {
            const char *type = c.kind == 'd' ? " date" : c.kind == 't' ? " varchar2(60)" : " number(15,3)";
            columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(c.field) + QString::fromLatin1(type);
        }
        platform::sqlite::runScript(database.connection(), QStringLiteral("create table quarv_ven.carga_bench (%1)").arg(columns));
        QStringList names;
        QStringList marks;
        for (const Column &c : kColumns) {
            names << QString::fromLatin1(c.field);
            marks << QStringLiteral(":") + QString::fromLatin1(c.field);
        }
        Query insert;
        insert.setSql(QStringLiteral("insert into quarv_ven.carga_bench (%1) values (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        const double day0 = platform::DateTime::fromDate(2024, 1, 1).days();
        const QStringList cities{QStringLiteral("São Paulo"), QStringLiteral("Goiânia"), QStringLiteral("Cuiabá"),
                                 QStringLiteral("Uberlândia"), QStringLiteral("Ribeirão Preto")};
        for (int i = 0; i < kRows; ++i) {
            for (int p = 0; p < insert.paramCount(); ++p) {
                const Column &c = kColumns[p];
                platform::db::Param &param = insert.param(p);
                // Dates advance one day per 300 rows by integer division, so the last row falls
                // 333 days after 1 January 2024, with delivery two days later. Texts combine 5
                // cities with 97 numbers, 485 different values per column. For the numbers, 7919
                // shares no factor with 100,000, so the remainders are all different and not in
                // row order: i = 1 in column 17 gives 7919 / 7.0 + 17, about 1148.29. The largest
                // product, 99,999 * 7919, still fits a 32-bit int.
                if (c.kind == 'd')
                    param.setDateTime(platform::DateTime(day0 + i / 300 + (p == 2 ? 2 : 0)));
                else if (c.kind == 't')
                    param.setText(QStringLiteral("%1 %2").arg(cities[(i + p) % cities.size()]).arg(i % 97));
                else if (p == 0)
                    param.setInteger(i + 1);
                else
                    param.setFloat((i * 7919 % 100000) / 7.0 + p);
            }
            insert.execSql();
        }
        rssData = residentMiB();

        source.setDataSet(&query);
        query.setSql(QStringLiteral("select * from quarv_ven.carga_bench order by sequencial_romaneio"));
        open();
        rssList = residentMiB();

        view = std::make_unique<GridView>();
        // Bands come before the columns because addColumn receives a band's index. Their names,
        // like the captions, can have accented letters and go through fromUtf8; the field names
        // are plain ASCII.
        for (const char *band : {"Romaneio", "Veículo", "Carga", "Frete"})
            view->addBand(QString::fromUtf8(band));
        view->setBandWidth(0, 1103);
        view->setBandWidth(1, 197);
        view->setBandWidth(2, 664);
        view->setBandWidth(3, 853);
        for (const Column &c : kColumns) {
            auto &column = view->addColumn(QStringLiteral("View_Romaneio") + QString::fromLatin1(c.field),
                                           FieldBinding::byName(QString::fromLatin1(c.field)), QString::fromUtf8(c.caption),
                                           c.width, c.band);
            column.setHeaderAlignment(Qt::AlignCenter);
            // Tests the pointer, not the text: the empty format of TOTAL_ENTREGA and KM_RODADO
            // still asks for a sum, a nullptr for none.
            if (c.sumFormat)
                column.setSummary(SummaryKind::Sum, QString::fromLatin1(c.sumFormat));
            if (c.cellFormat)
                column.setDisplayFormat(QString::fromLatin1(c.cellFormat));
        }
        view->setFooterVisible(true);
        view->setStyles(platform::ui::windowsStandardBandedSheet());
        view->resize(1280, 800);
        view->setDataSource(&source);
        view->show();
        // Painting before the last reading brings what the first painting allocates into the
        // view's share.
        paint();
        rssView = residentMiB();
    }

    // Both benchmarks that time an opening go through here, so setting the display formats of the
    // eight fields is part of each figure.
    void open()
    {
        query.open();
        for (const char *money : {"CAPACIDADE_CARGA", "PESO_BRUTO", "VALOR_CARGA", "VALOR_FRETE", "VALOR_PAGO_CTE", "DIFERENCA"})
            query.fieldByName(QString::fromLatin1(money)).setDisplayFormat(QStringLiteral("#,###,###,##0.00"));
        for (const char *cost : {"CUSTO_FRETE", "CUSTO_FRETE_TON"})
            query.fieldByName(QString::fromLatin1(cost)).setDisplayFormat(QStringLiteral("#,###,###,##0.000"));
    }

    // Paints the whole view (header, rows in view, footer) offscreen.
    void paint() { benchmark::DoNotOptimize(view->grab()); }
};

// Built on the first call, which must come after main() has created the application, since widgets
// need one. The benchmarks share this instance, so each has to leave the query open and the view
// attached to source for the next.
Bench &bench()
{
    static Bench instance;
    return instance;
}

void BM_OpenAndFirstPaint(benchmark::State &state)
{
    Bench &b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        b.query.close();
        state.ResumeTiming();
        b.open();
        b.paint();
    }
    state.counters["rows"] = b.view->rowCount();
    state.counters["data_MiB"] = b.rssData - b.rssEmpty;
    state.counters["list_MiB"] = b.rssList - b.rssData;
    state.counters["view_MiB"] = b.rssView - b.rssList;
}

// The same opening without a view on the list: the difference to the above is the view's share.
void BM_OpenListOnly(benchmark::State &state)
{
    Bench &b = bench();
    b.view->setDataSource(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        b.query.close();
        state.ResumeTiming();
        b.open();
    }
    // Attached again and painted outside the loop, so the next benchmark finds the view filled and
    // does not pay for it.
    b.view->setDataSource(&b.source);
    b.paint();
}

void BM_ScrollOnePage(benchmark::State &state)
{
    Bench &b = bench();
    QScrollBar *bar = b.view->table()->verticalScrollBar();
    for (auto _ : state) {
        // Wraps to the top once a full step would pass the end: with a maximum of 100 and a step
        // of 30 the values run 30, 60, 90, 0.
        int next = bar->value() + bar->pageStep();
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        b.paint();
    }
    state.counters["pages"] = double(bar->maximum()) / qMax(1, bar->pageStep());
}

void BM_ScrollToEndAndBack(benchmark::State &state)
{
    Bench &b = bench();
    QScrollBar *bar = b.view->table()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->maximum());
        b.paint();
        bar->setValue(0);
        b.paint();
    }
}

void BM_SortByHeaderClick(benchmark::State &state)
{
    Bench &b = bench();
    const int column = int(state.range(0));
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        b.view->sortByColumn(column, order);
        b.paint();
        // Alternating the direction makes each pass ask for a new order instead of repeating the
        // one already in place.
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    b.view->sortByColumn(-1, Qt::AscendingOrder);
}

// Fixed counts stop the library from raising the iterations until a minimum time is reached.
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenListOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ScrollToEndAndBack)->Unit(benchmark::kMillisecond)->Iterations(20);
// A text column (Unidade Origem) and a number column (Valor Carga).
BENCHMARK(BM_SortByHeaderClick)->Unit(benchmark::kMillisecond)->Arg(4)->Arg(17)->Iterations(4);

} // namespace

// Written out instead of BENCHMARK_MAIN() because the application must exist before the first call
// of bench() creates a GridView, and app holds it until the benchmarks are done.
int main(int argc, char **argv)
{
    const auto app = testing_support::offscreenApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
