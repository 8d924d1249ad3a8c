// The module's load statement against the reference statement of the first shape, on both engines:
// the same columns, the same rows in the same order, every value equal to the last digit, for
// every filter on hand-made data that covers each derivation and its nulls, and on demo data of
// several seeds.
#include "loads/load_statements.h"
#include "tests/erpdb/engine_database.h"
#include "tests/loads/load_fixture.h"
#include "tests/loads/reference_load_statement.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using erpdb_testing::Engine;
using erpdb_testing::EngineDatabase;
using loads_fixture::at;
using platform::DateTime;
using platform::Variant;

// The five parameters as a caller binds them; a carrier or vehicle may also come as null.
struct Filter {
    Variant company;
    DateTime from;
    DateTime to;
    Variant carrier = 0.0;
    Variant vehicle = 0.0;
};

std::string describe(const Filter &f)
{
    return "company " + f.company.asText().toStdString() + ", " + f.from.toQDate().toString(Qt::ISODate).toStdString()
           + " to " + f.to.toQDate().toString(Qt::ISODate).toStdString() + ", carrier "
           + (f.carrier.isNull() ? "null" : f.carrier.asText().toStdString()) + ", vehicle "
           + (f.vehicle.isNull() ? "null" : f.vehicle.asText().toStdString());
}

// Every digit of a value and its type: two floats that print alike may still differ.
std::string exactly(const Variant &value)
{
    if (value.isNull())
        return "null";
    if (value.type() == Variant::Type::Float) {
        char text[40];
        std::snprintf(text, sizeof text, "float %.17g", value.asFloat());
        return text;
    }
    return (value.type() == Variant::Type::Integer ? "integer " : "other ") + value.asText().toStdString();
}

platform::db::ResultSet runStatement(platform::db::Connection &connection, const QString &sql, const Filter &f)
{
    return connection.run(sql, {{QStringLiteral("CODIGO_EMPRESA"), f.company},
                                {QStringLiteral("DATA_INICIAL"), Variant(f.from)},
                                {QStringLiteral("DATA_FINAL"), Variant(f.to)},
                                {QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), f.carrier},
                                {QStringLiteral("CODIGO_VEICULO"), f.vehicle}});
}

// The reference orders by delivery date and day only: the server leaves loads of one date and day
// in any order, where the module's statement puts them in the order of their numbers (as the
// embedded engine's reference does).
void orderTiesByLoad(platform::db::ResultSet &result)
{
    const int delivery = int(result.columns.indexOf(QStringLiteral("DATA_ENTREGA")));
    const int day = int(result.columns.indexOf(QStringLiteral("DATA")));
    const auto sameDates = [&](const auto &a, const auto &b) { return a.at(delivery) == b.at(delivery) && a.at(day) == b.at(day); };
    for (auto first = result.rows.begin(); first != result.rows.end();) {
        auto last = first;
        while (last != result.rows.end() && sameDates(*first, *last))
            ++last;
        std::sort(first, last, [](const auto &a, const auto &b) { return a.at(0).asInteger() < b.at(0).asInteger(); });
        first = last;
    }
}

// Both statements on one filter; returns the rows found, failing on the first difference.
std::size_t expectSameResult(platform::db::Connection &connection, const Filter &filter)
{
    SCOPED_TRACE(describe(filter));
    platform::db::ResultSet expected = runStatement(connection, loads_fixture::referenceLoadStatement(), filter);
    orderTiesByLoad(expected);
    const platform::db::ResultSet actual = runStatement(connection, loads::loadStatement(), filter);
    EXPECT_EQ(actual.columns, expected.columns);
    EXPECT_EQ(actual.rows.size(), expected.rows.size());
    for (std::size_t r = 0; r < std::min(actual.rows.size(), expected.rows.size()); ++r)
        for (int c = 0; c < expected.columns.size(); ++c) {
            const Variant &want = expected.rows[r].at(c);
            const Variant &got = actual.rows[r].at(c);
            if (!(got == want)) {
                ADD_FAILURE() << "row " << r << " (load " << expected.rows[r].at(0).asText().toStdString() << "), "
                              << expected.columns.at(c).toStdString() << ": " << exactly(got) << ", expected "
                              << exactly(want);
                return expected.rows.size();
            }
        }
    return expected.rows.size();
}

class LoadStatementReference : public testing::TestWithParam<Engine> {
protected:
    EngineDatabase database{GetParam()};
};

// Loads of company 1 around 2024-02-10 covering every capacity and weight source, every transport
// type, cancelled orders and documents, loads without items or orders, transport documents shared
// by loads or by invoices of one load, and a null in each nullable column the statement reads.
void fillHandMadeLoads(loads_fixture::ErpData &data)
{
    // Material 3: boxes of 6, and two unit products of it (each box group counts once per unit product).
    data.insert(QStringLiteral("quarv_ven.produto"), {{"sequencial_produto", 7}, {"codigo_material", 3},
                                                      {"quantidade_caixa", 6}, {"peso_bruto", 13.3}, {"peso_liquido", 12}});
    data.insert(QStringLiteral("quarv_ven.produto"), {{"sequencial_produto", 8}, {"codigo_material", 3},
                                                      {"quantidade_caixa", 1}, {"peso_bruto", 2.15}, {"peso_liquido", 2}});
    data.insert(QStringLiteral("quarv_ven.produto"), {{"sequencial_produto", 9}, {"codigo_material", 3},
                                                      {"quantidade_caixa", 1}, {"peso_bruto", 1.7}, {"peso_liquido", 1.6},
                                                      {"volume", 0.2}});
    // Without box size: in no weight source.
    data.insert(QStringLiteral("quarv_ven.produto"), {{"sequencial_produto", 10}, {"codigo_material", 4}, {"peso_bruto", 9}});

    // 1: own transport, registered vehicle (its capacity); expedited and not expedited unit items, a box product.
    data.load(1, {{"tipo_transporte", "PR"}, {"valor_frete", 617.25}});
    data.order(10, 1, {{"data_entrega", at("2024-02-13")}});
    data.item(10, 1, {{"quantidade_faturar", 1}, {"quantidade_peso", 7.3}});
    data.item(10, 1, {{"quantidade_faturar", 5.5}, {"quantidade", 5.5}, {"quantidade_peso", 0}, {"modo_embarque", "L"},
                      {"expedido", 0}, {"tipo_unidade_medida", "P"}});
    data.item(10, 1, {{"quantidade_faturar", 2}, {"quantidade", 2}, {"quantidade_peso", 0}, {"modo_embarque", "L"},
                      {"expedido", 1}});
    data.item(10, 2, {{"quantidade_faturar", 30}});
    data.item(10, 2, {{"quantidade_faturar", 0.7}, {"expedido", 0}});
    data.item(10, 10, {{"quantidade_faturar", 3}, {"quantidade_peso", 3}});
    data.invoice(101, 1, 10, {{"valor_total", 1000.1}});
    data.invoice(102, 1, 10, {{"valor_total", 12.35}});  // without transport document
    data.cte(1, {101}, {{"valor_total", 300.5}});

    // 2: own transport, vehicle not registered (the carrier's capacity); a cancelled order; invoice
    // values from the order (null value, null status), null weights.
    data.load(2, {{"tipo_transporte", "PR"}, {"codigo_veiculo", 999}, {"valor_frete", 80.4}});
    data.order(20, 2, {{"situacao", "C"}});
    data.item(20, 1, {{"quantidade_faturar", 4}, {"quantidade_peso", 40}, {"preco_unitario", 9.99}, {"quantidade", 4}});
    data.order(21, 2, {{"codigo_cliente", 101}, {"situacao", nullptr}});
    data.item(21, 1, {{"quantidade_faturar", 5}, {"quantidade", 5}, {"preco_unitario", 3.33}});
    data.item(21, 1, {{"quantidade_faturar", 2.5}, {"quantidade", 2.5}, {"quantidade_peso", 0},
                      {"tipo_unidade_medida", nullptr}, {"modo_embarque", nullptr}, {"expedido", 0}, {"preco_unitario", 1.1}});
    data.invoice(201, 2, 20, {{"situacao", "C"}, {"valor_total", 50}});
    data.invoice(202, 2, 21, {{"codigo_cliente", 101}, {"situacao", nullptr}, {"valor_total", nullptr}});

    // 3: contracted, carrier 20; whole boxes, boxes with two unit products; documents: one on two of
    // its invoices, one cancelled, one also on load 4, one excluded by link type, one by producer
    // note, one of another model, one with a null status.
    data.load(3, {{"sequencial_transportadora", 20}, {"codigo_veiculo", 501}, {"valor_frete", 1500}, {"km_final", nullptr}});
    data.order(30, 3, {{"codigo_cliente", 102}});
    data.item(30, 2, {{"quantidade_faturar", 24}});
    data.item(30, 7, {{"quantidade_faturar", 7}});
    data.item(30, 7, {{"quantidade_faturar", 4.5}, {"expedido", 0}});
    data.order(31, 3, {{"codigo_cliente", 100}, {"data_entrega", nullptr}});
    data.item(31, 7, {{"quantidade_faturar", 5}});
    data.invoice(301, 3, 30, {{"codigo_cliente", 102}, {"valor_total", 2000.05}});
    data.invoice(302, 3, 31, {{"valor_total", 333.33}, {"situacao", "C"}});
    data.invoice(303, 3, 31, {{"valor_total", 0.01}});
    data.cte(3, {301, 302}, {{"valor_total", 700.7}});
    data.cte(4, {303}, {{"valor_total", 99.9}, {"situacao", "C"}});
    data.cte(5, {301, 401}, {{"valor_total", 120.12}});
    data.cte(6, {301}, {{"valor_total", 5}}, {{"tipo", "C"}});
    data.cte(7, {301}, {{"valor_total", 6}}, {{"np_numero_nota_fiscal_produtor", 123}});
    data.cte(8, {301}, {{"valor_total", 7}, {"id_modelo_documento_efd", 2}});
    data.cte(9, {303}, {{"valor_total", 8.8}, {"situacao", nullptr}});

    // 4: another transport type (no capacity, yet weight from items); three customers, one of them
    // with two orders and one order with two invoices.
    data.load(4, {{"tipo_transporte", "XX"}, {"valor_frete", 250}, {"placa_veiculo", nullptr}});
    data.order(40, 4, {{"codigo_cliente", 101}, {"data_entrega", at("2024-02-15")}});
    data.item(40, 1, {{"quantidade_faturar", 10}, {"quantidade_peso", 10.25}});
    data.order(41, 4, {{"codigo_cliente", 101}});
    data.item(41, 8, {{"quantidade_faturar", 2}, {"quantidade_peso", 4.4}, {"expedido", 0}});
    data.order(42, 4, {{"codigo_cliente", 102}});
    data.invoice(401, 4, 40, {{"codigo_cliente", 101}, {"valor_total", 410.1}});
    data.invoice(402, 4, 41, {{"codigo_cliente", 101}, {"valor_total", 0}});
    data.invoice(403, 4, 42, {{"codigo_cliente", 102}, {"valor_total", 77.7}});

    // 5: null transport type, region, kilometres and freight; an order without items or invoice.
    data.load(5, {{"tipo_transporte", nullptr}, {"sequencial_regiao_venda", nullptr}, {"km_inicial", nullptr},
                  {"valor_frete", nullptr}, {"data", at("2024-02-10 23:59:59")}});
    data.order(50, 5);
    // 6: no orders; 7: no carrier; 8: no vehicle; 12: only a carrier that does not exist.
    data.load(6, {{"valor_frete", 10}});
    data.load(7, {{"sequencial_transportadora", nullptr}});
    data.order(70, 7);
    data.load(8, {{"codigo_veiculo", nullptr}});
    data.order(80, 8);
    data.load(12, {{"sequencial_transportadora", 30}});
    data.order(120, 12);
    // 9: carrier 20, vehicle 500, the next day; 10: company 2; 11: the day before, fleet vehicle
    // without a capacity.
    data.load(9, {{"sequencial_transportadora", 20}, {"data", at("2024-02-11 23:59:59")}, {"valor_frete", 45.5}});
    data.order(90, 9, {{"data_entrega", at("2024-02-11")}});
    data.item(90, 2, {{"quantidade_faturar", 13}});
    data.load(10, {{"codigo_empresa", 2}});
    data.order(100, 10);
    data.insert(QStringLiteral("quarv_fro.equipamento"), {{"codigo_equipamento", 502}, {"codigo_tipo", nullptr}});
    data.load(11, {{"tipo_transporte", "PR"}, {"codigo_veiculo", 502}, {"data", at("2024-02-09 00:00:00")}});
    data.order(110, 11, {{"data_entrega", at("2024-02-09")}});
    data.item(110, 3, {{"quantidade_faturar", 1}, {"quantidade_peso", 2}});
}

TEST_P(LoadStatementReference, HandMadeLoadsUnderEveryFilter)
{
    {
        const auto owner = database.open();
        loads_fixture::ErpData data(*owner);
        fillHandMadeLoads(data);
    }
    const auto connection = database.login(1);
    const DateTime day = at("2024-02-10");
    const DateTime before = at("2024-02-09");
    const DateTime after = at("2024-02-11");
    const Filter filters[] = {
        {1.0, day, day},
        {1.0, before, after},
        {1.0, before, after, 10.0},
        {1.0, before, after, 20.0},
        {1.0, before, after, 0.0, 500.0},
        {1.0, before, after, 20.0, 500.0},
        {1.0, before, after, Variant(), Variant()},
        {1.0, day, day, 10.0, 999.0},
        {2.0, before, after},
        {Variant(), before, after},
        {1.0, at("2024-03-01"), at("2024-03-31")},
    };
    std::size_t rows = 0;
    for (const Filter &filter : filters)
        rows += expectSameResult(*connection, filter);
    EXPECT_GT(rows, 20U);  // the filters do find loads
}

TEST_P(LoadStatementReference, DemoDataOfSeveralSeeds)
{
    for (const std::uint64_t seed : {1, 2, 3}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        EngineDatabase demo(GetParam());
        erpdb::DemoOptions options;
        options.loads = 300;
        options.seed = seed;
        erpdb::fillDemoData(*demo.open(), options);
        const auto connection = demo.login(1);
        const auto span = connection->run(QStringLiteral("select min(trunc(data)), max(trunc(data)) from quarv_ven.romaneio"), {});
        const DateTime first = span.rows.at(0).at(0).asDateTime();
        const DateTime last = span.rows.at(0).at(1).asDateTime();
        // A carrier and a vehicle that have loads in the period.
        const auto sample = connection->run(
            QStringLiteral("select codigo_empresa, sequencial_transportadora, codigo_veiculo from quarv_ven.romaneio"
                           " where sequencial_transportadora is not null and codigo_veiculo is not null"
                           " order by sequencial_romaneio desc"),
            {});
        const Variant company = sample.rows.at(0).at(0);
        const Variant carrier = sample.rows.at(0).at(1);
        const Variant vehicle = sample.rows.at(0).at(2);
        const DateTime month(last.days() - 30);
        std::vector<Filter> filters = {
            {company, first, last},   {company, month, last}, {company, last, last},
            {company, first, last, carrier}, {company, first, last, 0.0, vehicle}, {company, month, last, carrier, vehicle},
        };
        const auto companies = connection->run(QStringLiteral("select distinct codigo_empresa from quarv_ven.romaneio"), {});
        for (const auto &row : companies.rows)
            filters.push_back({row.at(0), first, last});
        std::size_t rows = 0;
        for (const Filter &filter : filters)
            rows += expectSameResult(*connection, filter);
        EXPECT_GT(rows, 100U);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, LoadStatementReference, testing::Values(Engine::Sqlite, Engine::Postgres),
                         erpdb_testing::engineTestName);

} // namespace
