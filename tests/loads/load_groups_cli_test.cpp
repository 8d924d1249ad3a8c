// `cargas loads --group-by`: one row per group, checked against sums the test makes itself from
// the ungrouped rows, and the workbook with its chart read back.
#include "erpdb/erpdb.h"
#include "tests/loads/load_fixture.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/support/process_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace {

using loads_fixture::at;

// CARGAS_CLI must expand to a string literal, since QStringLiteral takes nothing else.
testing_support::ProcessRun cargas(const QStringList &args)
{
    return testing_support::runProcess(QStringLiteral(CARGAS_CLI), args, {}, QProcessEnvironment::systemEnvironment());
}

QJsonArray jsonRows(const testing_support::ProcessRun &run)
{
    // A function that returns a value cannot use ASSERT, so a failed run is recorded and parsing
    // goes on. Output that is not JSON gives an empty array, which is why callers check the size
    // first.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QJsonDocument::fromJson(run.out.toUtf8()).array();
}

// Columns that may simply be added load by load. The percentages and unit costs are absent because
// they must be worked out again from sums.
const char *const kSums[] = {"CAPACIDADE_CARGA", "PESO_BRUTO", "KM_RODADO", "TOTAL_ENTREGA",
                             "VALOR_CARGA", "VALOR_FRETE", "VALOR_PAGO_CTE", "DIFERENCA"};

// The parts of the weighted ratios: each is summed over the loads where both are greater than 0.
const std::pair<const char *, const char *> kRatioParts[] = {
    {"PESO_BRUTO", "CAPACIDADE_CARGA"}, {"VALOR_FRETE", "VALOR_CARGA"}, {"VALOR_FRETE", "PESO_BRUTO"}};

// Gives keys such as "VALOR_FRETE/PESO_BRUTO+" for the upper sum and the same with "-" for the
// lower. The pair is part of the key because VALOR_FRETE occurs in two pairs, each summed over its
// own set of loads.
QString partKey(const std::pair<const char *, const char *> &parts, bool numerator)
{
    return QLatin1String(parts.first) + QLatin1Char('/') + QLatin1String(parts.second) + (numerator ? "+" : "-");
}

// A weighted ratio: the ratio of the sums, rounded at four decimals as the statement rounds a
// load's, times the factor; 0 unless both sums are positive.
double weighted(double numerator, double denominator, double factor)
{
    // Written as a negated test so that a NaN also ends in 0.
    if (!(numerator > 0 && denominator > 0))
        return 0;
    // Rounding comes before the factor. Carrier 10 has freight 917.25 on cargo worth 2300:
    // 0.39880... becomes 0.3988 and then 39.88, not 39.8804.
    return std::round(numerator / denominator * 10000) / 10000 * factor;
}

// The database is built once and shared by all tests of the suite, which only read it through the
// program. A test that wrote to it would change the sums the others expect.
class LoadGroupsCliTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        erpdb::registerServerObjects();
        database = new erpdb::TemporaryDatabase;
        auto connection = database->open();
        loads_fixture::ErpData data(*connection);
        data.insert("quarv.empresa_permitida", {{"usuario", "QUARV_USER"}, {"codigo_empresa", 1}});
        // The reference rows hold only region 7; grouping by region needs a second one.
        data.insert("quarv_fin.regiao_venda", {{"sequencial_regiao_venda", 8}, {"nome", "Leste"}});
        // Carrier 10, vehicle 500, own transport, February, SC.
        data.load(1, {{"tipo_transporte", "PR"}, {"valor_frete", 617.25}});
        data.order(10, 1);
        // 1234.5 is half of vehicle 500's capacity of 2469, which gives an occupancy of exactly
        // 50%.
        data.item(10, 1, {{"quantidade_faturar", 1}, {"quantidade_peso", 1234.5}});
        data.invoice(101, 1, 10, {{"valor_total", 1500}});
        data.cte(1001, {101}, {{"valor_total", 600}});
        // Carrier 20, vehicle 501, contracted, January, PR.
        data.load(2, {{"sequencial_transportadora", 20}, {"codigo_veiculo", 501}, {"placa_veiculo", "XYZ9K88"},
                      {"valor_frete", 900}});
        // All four loads are dated 2024-02-10, so the January group can only come from the
        // delivery date of the orders.
        data.order(20, 2, {{"codigo_cliente", 101}, {"data_entrega", at("2024-01-30")}});
        data.item(20, 1, {{"quantidade_faturar", 1}, {"quantidade_peso", 3000}});
        data.invoice(102, 2, 20, {{"valor_total", 2000}, {"codigo_cliente", 101}});
        data.cte(1002, {102}, {{"valor_total", 950}});
        // Carrier 10, vehicle 501, contracted, February, RS, region 8, no transport document.
        data.load(3, {{"codigo_veiculo", 501}, {"placa_veiculo", "XYZ9K88"}, {"valor_frete", 300},
                      {"sequencial_regiao_venda", 8}});
        data.order(30, 3, {{"codigo_cliente", 102}});
        data.item(30, 1, {{"quantidade_faturar", 1}, {"quantidade_peso", 500}});
        data.invoice(103, 3, 30, {{"valor_total", 800}, {"codigo_cliente", 102}});
        // Carrier 20, vehicle 500, own transport, January, nothing weighed.
        data.load(4, {{"sequencial_transportadora", 20}, {"tipo_transporte", "PR"}});
        // This order has no item and no invoice, so load 4 adds to the count and the kilometres
        // but must stay out of the weighted ratios.
        data.order(40, 4, {{"data_entrega", at("2024-01-05")}});
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    // The period is a single day, yet the loads are stamped 08:00, so the end date has to cover
    // the whole day.
    static QStringList loadsArgs(const QStringList &more)
    {
        return QStringList{"loads", "--db", database->path(), "--company", "1", "--from", "2024-02-10", "--to",
                           "2024-02-10"} + more;
    }

    static erpdb::TemporaryDatabase *database;
};

erpdb::TemporaryDatabase *LoadGroupsCliTest::database = nullptr;

TEST_F(LoadGroupsCliTest, EachGroupingSumsItsLoadsAndWeighsItsRatios)
{
    // The ungrouped rows come from the same program, so this test proves the grouping and not the
    // figures of a single load.
    const QJsonArray loads = jsonRows(cargas(loadsArgs({"--format", "json"})));
    ASSERT_EQ(loads.size(), 4);
    // keyField is the column of an ungrouped row whose text must equal GRUPO in the grouped
    // output. Months are expected by calendar: sorted as text, "Fev/2024" would come before
    // "Jan/2024".
    const struct {
        const char *groupBy;
        const char *keyField;
        QStringList order;  // the groups as they must come
    } cases[] = {
        {"carrier", "DESCRICAO_TRANSPORTADORA", {"10 - Transportes Alfa", "20 - Beta Logística"}},
        {"vehicle", "PLACA_VEICULO", {"ABC1D23", "XYZ9K88"}},
        {"region", "DESCRICAO_REGIAO_VENDA", {"7 - Oeste", "8 - Leste"}},
        {"uf", "UF_DO_CLIENTE", {"PR", "RS", "SC"}},
        {"transport", "DESCRICAO_TIPO_TRANSPORTE", {"Próprio", "Terceiros"}},
        {"month", "MES_ANO_EXTENSO", {"Jan/2024", "Fev/2024"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.groupBy);
        QMap<QString, QJsonObject> totals;
        for (const QJsonValue &value : loads) {
            const QJsonObject load = value.toObject();
            // The first load of a group creates an empty object here. Missing fields read as 0, so
            // the sums need no starting values.
            QJsonObject &group = totals[load[c.keyField].toString()];
            group["QUANTIDADE_CARGAS"] = group["QUANTIDADE_CARGAS"].toInt() + 1;
            for (const char *field : kSums)
                group[field] = group[field].toDouble() + load[field].toDouble();
            for (const auto &parts : kRatioParts) {
                const double above = load[parts.first].toDouble(), below = load[parts.second].toDouble();
                // A load enters both sums of a pair or neither, although the plain totals above
                // still include it.
                if (above > 0 && below > 0) {
                    group[partKey(parts, true)] = group[partKey(parts, true)].toDouble() + above;
                    group[partKey(parts, false)] = group[partKey(parts, false)].toDouble() + below;
                }
            }
        }
        const QJsonArray groups = jsonRows(cargas(loadsArgs({"--group-by", c.groupBy, "--format", "json"})));
        // This must stop the test, because c.order[g] below would run past its end if there were
        // more groups than expected.
        ASSERT_EQ(groups.size(), c.order.size());
        for (int g = 0; g < groups.size(); ++g) {
            const QJsonObject row = groups[g].toObject();
            const QString key = row["GRUPO"].toString();
            EXPECT_EQ(key, c.order[g]);
            // value() returns an empty object for an unknown label without adding it, so a wrong
            // group is compared with zeros.
            const QJsonObject expected = totals.value(key);
            EXPECT_EQ(row["QUANTIDADE_CARGAS"].toInt(), expected["QUANTIDADE_CARGAS"].toInt()) << key.toStdString();
            for (const char *field : kSums)
                EXPECT_NEAR(row[field].toDouble(), expected[field].toDouble(), 1e-9) << key.toStdString() << " " << field;
            // parts is an index into kRatioParts: 0 is weight over capacity, 1 freight over cargo
            // value, 2 freight over weight. The last serves twice, with factor 1 per kilogram and
            // 1000 per ton.
            const auto ratio = [&](std::size_t parts, double factor) {
                return weighted(expected[partKey(kRatioParts[parts], true)].toDouble(),
                                expected[partKey(kRatioParts[parts], false)].toDouble(), factor);
            };
            EXPECT_NEAR(row["PERCENTUAL_OCUPACAO"].toDouble(), ratio(0, 100), 1e-9);
            EXPECT_NEAR(row["PERCENTUAL_FRETE"].toDouble(), ratio(1, 100), 1e-9);
            EXPECT_NEAR(row["CUSTO_FRETE"].toDouble(), ratio(2, 1), 1e-9);
            EXPECT_NEAR(row["CUSTO_FRETE_TON"].toDouble(), ratio(2, 1000), 1e-9);
        }
    }
}

TEST_F(LoadGroupsCliTest, TableShowsTheGroupsAsTheGridsGroupRowsDo)
{
    // The locale is set for the child process only, because the expected text uses the Brazilian
    // decimal comma and thousands point.
    QProcessEnvironment brazilian = QProcessEnvironment::systemEnvironment();
    brazilian.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    const auto run = testing_support::runProcess(QStringLiteral(CARGAS_CLI),
                                                 loadsArgs({"--group-by", "transport"}), {}, brazilian);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n');
    ASSERT_GE(lines.size(), 4);
    // simplified() collapses the column padding, so widths are not tested. In the row below,
    // 617.25 of 1500 gives 41.15%, and 617.25 over 1234.5 kg gives 0.500 per kilogram and 500.000
    // per ton.
    EXPECT_TRUE(lines[0].simplified().startsWith("GRUPO QUANTIDADE_CARGAS CAPACIDADE_CARGA PESO_BRUTO KM_RODADO"));
    // Own transport: loads 1 and 4 on vehicle 500 (2 x 2469 kg), 1234.5 kg, 500 km, freight 617.25.
    // Load 4 weighed nothing: its capacity stays out of the occupancy (1234.5 of 2469 kg, not of 4938).
    EXPECT_EQ(lines[2].simplified().toStdString(),
              "Próprio 2 4.938,00 1.234,50 500 2 1.500,00 617,25 600,00 17,25 50,00% 41,15% 0,500 500,000");
}

TEST_F(LoadGroupsCliTest, WorkbookHoldsTheGroupsAndAChartOfFreightRecordedAgainstPaid)
{
    // The folder is deleted when this object goes out of scope, so the workbook must be read
    // within the test.
    QTemporaryDir folder;
    const QString file = folder.filePath("grupos.xlsx");
    const auto run = cargas(loadsArgs({"--group-by", "carrier", "--out", file}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject sheet = export_testing::sheetAt(export_testing::readWorkbook(file), 0);
    EXPECT_EQ(sheet["nrows"].toInt(), 3);  // captions and two carriers
    EXPECT_EQ(export_testing::cellAt(sheet, 0, 0)["v"].toString(), "GRUPO");
    // Cells are addressed from 0, so column 7 is H and column 8 is I, the two columns the chart
    // refers to. Carrier 10's 917.25 is 617.25 from load 1 plus 300 from load 3.
    EXPECT_EQ(export_testing::cellAt(sheet, 0, 7)["v"].toString(), "VALOR_FRETE");
    EXPECT_EQ(export_testing::cellAt(sheet, 1, 0)["v"].toString(), "10 - Transportes Alfa");
    EXPECT_EQ(export_testing::cellAt(sheet, 1, 7)["v"].toDouble(), 917.25);
    EXPECT_EQ(export_testing::cellAt(sheet, 2, 8)["v"].toDouble(), 950);  // carrier 20's freight paid

    const QJsonArray charts = sheet["charts"].toArray();
    ASSERT_EQ(charts.size(), 1);
    const QJsonObject chart = charts[0].toObject();
    EXPECT_EQ(chart["type"].toString(), "bar");
    EXPECT_EQ(chart["title"].toString(), "Frete registrado x frete pago");
    const QJsonArray series = chart["series"].toArray();
    ASSERT_EQ(series.size(), 2);
    // Row 1 holds the captions and rows 2 to 3 the two carriers, so the chart's ranges must grow
    // with the number of groups.
    EXPECT_EQ(series[0].toObject()["name"].toString(), "Grupos!$H$1");
    EXPECT_EQ(series[0].toObject()["categories"].toString(), "Grupos!$A$2:$A$3");
    EXPECT_EQ(series[0].toObject()["values"].toString(), "Grupos!$H$2:$H$3");
    EXPECT_EQ(series[1].toObject()["values"].toString(), "Grupos!$I$2:$I$3");
}

TEST_F(LoadGroupsCliTest, BadGroupingsAreRefused)
{
    // The second case uses a valid grouping, so only the file extension can cause the refusal.
    const struct {
        QStringList more;
        const char *message;
    } cases[] = {
        {{"--group-by", "driver"}, "--group-by deve ser um de carrier|vehicle|region|uf|transport|month, não 'driver'"},
        {{"--group-by", "month", "--out", "grupos.xls"}, "--group-by grava somente pastas de trabalho .xlsx"},
    };
    for (const auto &c : cases) {
        const auto run = cargas(loadsArgs(c.more));
        // A refusal must give status 2 with its message on the error stream and leave standard
        // output empty.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
