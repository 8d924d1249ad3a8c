// The load statement on small hand-computed data: one table per derivation.
#include "platform/sqlite/dialect_adapter.h"
#include "tests/loads/loads_database.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace {

using loads_fixture::at;
using loads_fixture::LoadsDatabase;
using loads_fixture::Row;
using loads_fixture::Values;
using platform::Variant;

// A number or null, compared to four decimals (the statement rounds its ratios to four places).
void expectNumber(const Row &row, const char *column, std::optional<double> expected)
{
    const Variant &value = row.at(QString::fromLatin1(column));
    // nullopt demands a null cell, so a 0 in its place fails, just as a null fails where 0 is
    // expected. The cases below rely on that difference.
    if (!expected) {
        EXPECT_TRUE(value.isNull()) << column << " = " << value.asText().toStdString();
        return;
    }
    // A fatal failure here leaves this helper only; the calling test goes on to its next check. It
    // also keeps asFloat() from being read on a null or text cell.
    ASSERT_TRUE(value.isNumeric()) << column << " = '" << value.asText().toStdString() << "'";
    // The margin is far below the fourth decimal: 25.3165 where 25.32 is expected fails, while
    // binary rounding noise passes.
    EXPECT_NEAR(value.asFloat(), *expected, 1e-6) << column;
}

// A null pointer as the expected text demands a null cell. An empty string is not the same
// request, as it is compared as text.
void expectText(const Row &row, const char *column, const char *expected)
{
    const Variant &value = row.at(QString::fromLatin1(column));
    if (!expected)
        EXPECT_TRUE(value.isNull()) << column << " = " << value.asText().toStdString();
    else
        EXPECT_EQ(value.asText().toStdString(), expected) << column;
}

// GoogleTest builds a new fixture object for each test, so the loads one test inserts are not seen
// by another, and tests can reuse load number 1 and order number 10.
class LoadStatementTest : public testing::Test {
protected:
    LoadsDatabase db;
    // Bound to db when the fixture is built, so it must stay declared after db: members are
    // initialised in declaration order.
    loads_fixture::ErpData &data = db.data();
};

// Pins which source supplies the capacity. Vehicle 500 gives 2469 and carrier 10 gives 5000, so
// loads 1 and 2, which share that carrier, show which one was taken. Load 3 names the registered
// vehicle 500 as well, yet must report the 8000 of carrier 20.
TEST_F(LoadStatementTest, CapacityComesFromTheVehicleOrTheCarrierByTransportType)
{
    struct Case {
        int load;
        const char *transport;
        int vehicle;
        int carrier;
        std::optional<double> capacity;
        // A load without items weighs 0 when it has a capacity row, and null when no source yields
        // a row for it.
        std::optional<double> weight;
        const char *what;
    };
    const Case cases[] = {
        {1, "PR", 500, 10, 2469, 0, "own transport, registered vehicle: the vehicle's capacity"},
        {2, "PR", 999, 10, 5000, 0, "own transport, vehicle not registered: the carrier's capacity"},
        {3, "TE", 500, 20, 8000, 0, "contracted transport: the carrier's capacity, not the vehicle's"},
        {4, "XX", 500, 10, std::nullopt, std::nullopt, "another transport type: no capacity row at all"},
    };
    for (const Case &c : cases) {
        data.load(c.load, {{"tipo_transporte", c.transport}, {"codigo_veiculo", c.vehicle},
                           {"sequencial_transportadora", c.carrier}});
        // A load needs an order to appear in the result at all. Load times ten keeps the order
        // numbers apart: load 3 gets order 30.
        data.order(c.load * 10, c.load);
    }
    const auto rows = db.loads();
    // Fatal on purpose: the lookups by load number below need the four loads to be present.
    ASSERT_EQ(rows.size(), std::size(cases));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Row &row = rows.at(c.load);
        expectNumber(row, "CAPACIDADE_CARGA", c.capacity);
        expectNumber(row, "PESO_BRUTO", c.weight);
        // Occupancy is 0 even for load 4, whose capacity and weight are both null, so this ratio
        // falls back to zero instead of passing the null on.
        expectNumber(row, "PERCENTUAL_OCUPACAO", 0);
    }
}

// Counterpart of load 4 in the test above: the same type XX, but with an item. The item's weight
// row brings a zero capacity along, so CAPACIDADE_CARGA turns from null into 0.
TEST_F(LoadStatementTest, WeightSourcesDoNotLookAtTheTransportType)
{
    // The weight sources test no transport type: a load of another type still gets its items'
    // weight, and the sum of the weight rows' zero capacities.
    data.load(1, {{"tipo_transporte", "XX"}});
    data.order(10, 1);
    data.item(10, 1, {{"quantidade_faturar", 1}, {"quantidade_peso", 7}});
    const Row row = db.loads().at(1);
    expectNumber(row, "CAPACIDADE_CARGA", 0);
    expectNumber(row, "PESO_BRUTO", 7);
    // Weight 7 over capacity 0 must come out as 0, neither null nor a division error.
    expectNumber(row, "PERCENTUAL_OCUPACAO", 0);
}

// Runs the item rules as a table, one load per case, so that a single execution of the statement
// covers them and no case can add weight to another. The expected figures for the box product
// follow quantity / 12 * 2: 30 units give 5, 24 give 4 and 6 give 1.
TEST_F(LoadStatementTest, GrossWeightFollowsTheItemRules)
{
    struct Item {
        int product;
        // Just the columns that matter to the case; what is left out stays at the fixture's
        // default. The case for a null weight depends on this, as its first item sets no
        // quantidade_peso.
        Values values;
    };
    struct Case {
        const char *what;
        std::vector<Item> items;
        double weight;
        // Default for the cases that give three values; the cancelled order alone passes a fourth,
        // "C".
        const char *orderStatus = "A";
    };
    // Product 1: sold by unit, net weight 3. Product 2: box of 12 of the material whose unit
    // product 3 weighs 2 gross.
    const std::vector<Case> cases = {
        {"unit product expedited: its recorded weight",
         {{1, {{"quantidade_faturar", 1}, {"quantidade_peso", 7}, {"expedido", 1}}}}, 7},
        {"unit product not expedited: its recorded weight",
         {{1, {{"quantidade_faturar", 1}, {"quantidade_peso", 7}, {"expedido", 0}}}}, 7},
        {"expedited and not expedited items add up",
         {{1, {{"quantidade_faturar", 1}, {"quantidade_peso", 7}, {"expedido", 1}}},
          {1, {{"quantidade_faturar", 1}, {"quantidade_peso", 4}, {"expedido", 0}}}},
         11},
        {"weighed shipment (mode L, expedited) with weight 0: 0",
         {{1, {{"quantidade_faturar", 5}, {"quantidade", 5}, {"quantidade_peso", 0}, {"modo_embarque", "L"},
               {"expedido", 1}}}},
         0},
        {"weight 0, no weighed-shipment flag, weight unit P: the quantity",
         {{1, {{"quantidade_faturar", 5}, {"quantidade", 5}, {"quantidade_peso", 0}, {"modo_embarque", "L"},
               {"expedido", 0}, {"tipo_unidade_medida", "P"}}}},
         5},
        {"weight 0, no weighed-shipment flag, other unit: quantity times net weight",
         {{1, {{"quantidade_faturar", 5}, {"quantidade", 5}, {"quantidade_peso", 0}, {"modo_embarque", "N"},
               {"tipo_unidade_medida", "U"}}}},
         15},
        {"null weight is skipped",
         {{1, {{"quantidade_faturar", 5}, {"quantidade", 5}}},
          {1, {{"quantidade_faturar", 1}, {"quantidade_peso", 7}}}},
         7},
        {"an item with nothing to invoice is skipped", {{1, {{"quantidade_faturar", 0}, {"quantidade_peso", 7}}}}, 0},
        {"a cancelled order is skipped", {{1, {{"quantidade_faturar", 1}, {"quantidade_peso", 7}}}}, 0, "C"},
        {"box product, 30 units of 12 a box, unit gross weight 2: 4 whole + 1 remainder",
         {{2, {{"quantidade_faturar", 30}}}}, 5},
        {"box product, whole boxes only", {{2, {{"quantidade_faturar", 24}}}}, 4},
        {"box product, less than a box", {{2, {{"quantidade_faturar", 6}}}}, 1},
    };
    // Load numbers follow the position in the table, starting at 1. The checking loop counts again
    // in the same way, so both loops must walk the cases in the same order.
    int load = 0;
    for (const Case &c : cases) {
        ++load;
        data.load(load);  // contracted: capacity 5000 from the carrier, weight 0 from that source
        data.order(load * 10, load, {{"situacao", c.orderStatus}});
        for (const Item &item : c.items)
            data.item(load * 10, item.product, item.values);
    }
    const auto rows = db.loads();
    // A skipped item or a cancelled order must not remove its load: such cases still return a row,
    // with weight 0.
    ASSERT_EQ(rows.size(), cases.size());
    load = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The increment comes before the lookup, matching the insertion loop, where the first case
        // became load 1.
        const Row &row = rows.at(++load);
        expectNumber(row, "PESO_BRUTO", c.weight);
        // The capacity must stay 5000 whatever the items are. With two items in a load, a capacity
        // added up per item row would show here as a multiple.
        expectNumber(row, "CAPACIDADE_CARGA", 5000);
    }
}

// Three loads cover the two ratios: load 1 has both weight and capacity, load 2 has no weight and
// load 3 has no capacity. Each lacks at most one divisor, so a wrong zero can be traced to its
// column.
TEST_F(LoadStatementTest, OccupancyAndFreightCostPerWeight)
{
    // 1234.5 kg on the 2469 kg vehicle 500 with a recorded freight of 617.25.
    data.load(1, {{"tipo_transporte", "PR"}, {"valor_frete", 617.25}});
    data.order(10, 1);
    data.item(10, 1, {{"quantidade_faturar", 1}, {"quantidade_peso", 1234.5}});
    // Capacity without weight; weight without capacity.
    data.load(2, {{"tipo_transporte", "PR"}, {"valor_frete", 100}});
    data.order(20, 2);
    data.load(3, {{"tipo_transporte", "XX"}, {"valor_frete", 100}});
    data.order(30, 3);
    data.item(30, 1, {{"quantidade_faturar", 1}, {"quantidade_peso", 50}});

    const auto rows = db.loads();
    // 1234.5 / 2469 = 0.5, shown as a percentage.
    expectNumber(rows.at(1), "PERCENTUAL_OCUPACAO", 50);
    expectNumber(rows.at(1), "CUSTO_FRETE", 0.5);
    // Cost per ton is the cost per kilogram times 1000: 617.25 / 1234.5 = 0.5, hence 500.
    expectNumber(rows.at(1), "CUSTO_FRETE_TON", 500);
    expectNumber(rows.at(2), "PERCENTUAL_OCUPACAO", 0);
    // The weight is the divisor here. At weight 0 the recorded freight of 100 must still give a
    // cost of 0 rather than null.
    expectNumber(rows.at(2), "CUSTO_FRETE", 0);
    expectNumber(rows.at(2), "CUSTO_FRETE_TON", 0);
    expectNumber(rows.at(3), "PERCENTUAL_OCUPACAO", 0);
    // The cost needs no capacity: 100 / 50 = 2 per kilogram, although the occupancy of this load
    // is 0.
    expectNumber(rows.at(3), "CUSTO_FRETE", 2);
    expectNumber(rows.at(3), "CUSTO_FRETE_TON", 2000);
}

// Three orders for two customers must count as two deliveries, since customer 100 appears twice.
// The latest delivery date sits on the middle order, so neither the first nor the last row
// inserted gives the expected 14 February.
TEST_F(LoadStatementTest, DeliveriesCountCustomersAndLoadLevelValuesAreTheGreatest)
{
    data.load(1);
    data.order(11, 1, {{"codigo_cliente", 100}, {"data_entrega", at("2024-02-12")}});
    data.order(12, 1, {{"codigo_cliente", 100}, {"data_entrega", at("2024-02-14")}});
    data.order(13, 1, {{"codigo_cliente", 101}, {"data_entrega", at("2024-02-13")}});
    data.invoice(101, 1, 11);
    data.invoice(102, 1, 12);
    data.invoice(103, 1, 13, {{"codigo_cliente", 101}});

    const Row row = db.loads().at(1);
    expectNumber(row, "TOTAL_ENTREGA", 2);
    EXPECT_EQ(row.at("DATA_ENTREGA"), Variant(at("2024-02-14")));
    expectText(row, "UF_DO_CLIENTE", "SC");
    expectText(row, "MES_ANO_EXTENSO", "Fev/2024");
}

// Each order takes a different path to its goods value, and the amounts are chosen so that a wrong
// path changes the sum of 1185. Order 22 would add 500 if its cancelled invoice counted, and order
// 26 would add 4 * 50 = 200 if cancelled orders did.
TEST_F(LoadStatementTest, GoodsValueAndFreightCountedOncePerLoad)
{
    // Four orders, so four rows of the load before aggregation; the freight counts once.
    data.load(1, {{"valor_frete", 300}});
    data.order(21, 1);
    data.invoice(201, 1, 21, {{"valor_total", 1000}});
    data.order(22, 1);
    data.invoice(202, 1, 22, {{"valor_total", 500}, {"situacao", "C"}});
    data.order(23, 1);
    // An invoice with total 0 gives way to the order's own value, 10 * 12.5 = 125.
    data.item(23, 1, {{"quantidade", 10}, {"preco_unitario", 12.5}});
    data.invoice(203, 1, 23, {{"valor_total", 0}});
    data.order(24, 1);
    data.item(24, 1, {{"quantidade", 2}, {"preco_unitario", 30}});
    data.order(26, 1, {{"situacao", "C"}});
    data.item(26, 1, {{"quantidade", 4}, {"preco_unitario", 50}});
    // A load without a recorded freight.
    data.load(2);
    data.order(25, 2);
    data.invoice(205, 2, 25, {{"valor_total", 800}});

    const auto rows = db.loads();
    // 1000 + 0 (cancelled invoice) + 125 (zero invoice value: the order's value) + 60 (no invoice)
    // + 0 (cancelled order without invoice).
    expectNumber(rows.at(1), "VALOR_CARGA", 1185);
    // Added up per order row, the freight would be a multiple of 300.
    expectNumber(rows.at(1), "VALOR_FRETE", 300);
    expectNumber(rows.at(1), "PERCENTUAL_FRETE", 25.32);  // round(300 / 1185, 4) * 100
    // No transport document is linked to this load, so nothing has been paid and the difference is
    // the full freight.
    expectNumber(rows.at(1), "DIFERENCA", 300);
    expectNumber(rows.at(2), "VALOR_CARGA", 800);
    // A freight that was not recorded is reported as 0, and the percentage and the difference
    // built on it are 0 too, although the goods are worth 800.
    expectNumber(rows.at(2), "VALOR_FRETE", 0);
    expectNumber(rows.at(2), "PERCENTUAL_FRETE", 0);
    expectNumber(rows.at(2), "DIFERENCA", 0);
}

// Load 1 collects documents that must count beside others that must not. Of 100, 50, 70, 20, 30
// and 10, the 100 and the 10 remain, giving 110. Counting document 1001 once per invoice instead
// of once per load would give 210.
TEST_F(LoadStatementTest, FreightPaidCountsEachTransportDocumentOncePerLoad)
{
    data.load(1, {{"valor_frete", 500}});
    data.order(11, 1);
    data.order(12, 1, {{"codigo_cliente", 101}});
    data.invoice(101, 1, 11);
    data.invoice(102, 1, 12, {{"codigo_cliente", 101}});
    data.load(2, {{"valor_frete", 200}});
    data.order(21, 2);
    data.invoice(201, 2, 21);
    // A recorded freight of 0 is the case under test: 90 is paid for this load, yet the difference
    // must not become -90.
    data.load(3, {{"valor_frete", 0}});
    data.order(31, 3);
    data.invoice(301, 3, 31);

    data.cte(1001, {101, 102}, {{"valor_total", 100}});                    // two invoices of load 1: once
    data.cte(1002, {101}, {{"valor_total", 50}, {"situacao", "C"}});       // cancelled
    data.cte(1003, {101}, {{"valor_total", 70}, {"id_modelo_documento_efd", 2}});  // not a CT-e
    data.cte(1004, {101}, {{"valor_total", 20}}, {{"tipo", "C"}});           // link of type C
    // The link to the invoice carries a value in np_numero_nota_fiscal_produtor, and such a link
    // does not count: its 30 is missing from the expected 110.
    data.cte(1005, {101}, {{"valor_total", 30}}, {{"np_numero_nota_fiscal_produtor", 77}});
    // The value is not shared out between the loads: each of the two gets the full 10.
    data.cte(1006, {102, 201}, {{"valor_total", 10}});                     // loads 1 and 2: once each
    data.cte(1007, {201}, {{"valor_total", 80}, {"situacao", "C"}});
    data.cte(1008, {301}, {{"valor_total", 90}});

    const auto rows = db.loads();
    expectNumber(rows.at(1), "VALOR_PAGO_CTE", 110);
    expectNumber(rows.at(1), "DIFERENCA", 390);
    expectNumber(rows.at(2), "VALOR_PAGO_CTE", 10);
    // 200 - 10; the cancelled document 1007 with its 80 takes no part.
    expectNumber(rows.at(2), "DIFERENCA", 190);
    // No recorded freight: no difference, whatever was paid.
    expectNumber(rows.at(3), "VALOR_PAGO_CTE", 90);
    expectNumber(rows.at(3), "DIFERENCA", 0);
}

// The sole document is cancelled, which must give a paid value of 0 and not null. A null would
// carry over into the subtraction and lose the 200.
TEST_F(LoadStatementTest, OnlyCancelledTransportDocumentsLeaveTheWholeFreightAsDifference)
{
    data.load(1, {{"valor_frete", 200}});
    data.order(11, 1);
    data.invoice(101, 1, 11);
    data.cte(1001, {101}, {{"valor_total", 80}, {"situacao", "C"}});
    const Row row = db.loads().at(1);
    expectNumber(row, "VALOR_PAGO_CTE", 0);
    expectNumber(row, "DIFERENCA", 200);
}

TEST_F(LoadStatementTest, DescriptiveColumns)
{
    struct Case {
        int load;
        // A Variant rather than a C string, because the third load has a null transport type,
        // which must read as "Próprio".
        Variant transport;
        const char *expected;
    };
    const Case cases[] = {{1, "TE", "Terceiros"}, {2, "PR", "Próprio"}, {3, Variant(), "Próprio"}};
    for (const Case &c : cases) {
        data.load(c.load, {{"tipo_transporte", c.transport}, {"data", at("2024-02-10 17:45:00")}});
        // Delivery falls in May while the load is dated February, so the month text reveals which
        // of the two dates it was built from.
        data.order(c.load * 10, c.load, {{"data_entrega", at("2024-05-03")}});
    }
    const auto rows = db.loads();
    ASSERT_EQ(rows.size(), 3u);
    for (const Case &c : cases)
        expectText(rows.at(c.load), "DESCRICAO_TIPO_TRANSPORTE", c.expected);
    const Row &row = rows.at(1);
    // The load was stored at 17:45; the column holds the day alone.
    EXPECT_EQ(row.at("DATA"), Variant(at("2024-02-10")));
    // May, so the text follows the delivery date and not the load's own date.
    expectText(row, "MES_ANO_EXTENSO", "Mai/2024");
    expectText(row, "UNIDADE_ORIGEM", "Chapecó");
    expectText(row, "DESTINO_REGIAO_VENDA", "Oeste");
    expectText(row, "DESCRICAO_REGIAO_VENDA", "7 - Oeste");
    expectNumber(row, "SEQUENCIAL_TRANSPORTADORA", 10);
    expectText(row, "RAZAO_SOCIAL_TRANSPORTADORA", "Transportes Alfa");
    expectText(row, "DESCRICAO_TRANSPORTADORA", "10 - Transportes Alfa");
    expectText(row, "PLACA_VEICULO", "ABC1D23");
    expectText(row, "DESCRICAO_VEICULO", "Truck");
    expectNumber(row, "KM_RODADO", 250);
}

// List equality compares names, count and position, so adding, renaming or moving a column of the
// statement fails here. No load is inserted: the column names must be available without any row.
TEST_F(LoadStatementTest, ResultColumnsInOrder)
{
    const QStringList expected = {
        "SEQUENCIAL_ROMANEIO", "DATA", "DATA_ENTREGA", "MES_ANO_EXTENSO", "UNIDADE_ORIGEM", "DESTINO_REGIAO_VENDA",
        "DESCRICAO_REGIAO_VENDA", "UF_DO_CLIENTE", "DESCRICAO_TIPO_TRANSPORTE", "SEQUENCIAL_TRANSPORTADORA",
        "RAZAO_SOCIAL_TRANSPORTADORA", "DESCRICAO_TRANSPORTADORA", "PLACA_VEICULO", "DESCRICAO_VEICULO",
        "CAPACIDADE_CARGA", "PESO_BRUTO", "PERCENTUAL_OCUPACAO", "KM_RODADO", "TOTAL_ENTREGA", "VALOR_CARGA",
        "VALOR_FRETE", "VALOR_PAGO_CTE", "DIFERENCA", "PERCENTUAL_FRETE", "CUSTO_FRETE", "CUSTO_FRETE_TON"};
    EXPECT_EQ(db.loadColumns(), expected);
}

// Load 1 meets the conditions; each of the others breaks one of them, so a condition that is
// dropped lets one extra load through.
TEST_F(LoadStatementTest, LoadsWithoutOrdersCarrierOrVehicleNeverAppear)
{
    data.load(1);
    data.order(10, 1);
    data.load(2);  // no orders
    data.load(3, {{"sequencial_transportadora", Variant()}});
    data.order(30, 3);
    // A null vehicle drops the load. That differs from an unregistered number such as 999 in the
    // capacity test, which keeps the load and falls back to the carrier.
    data.load(4, {{"codigo_veiculo", Variant()}});
    data.order(40, 4);
    data.load(5, {{"codigo_empresa", 2}});
    data.order(50, 5);
    // Midnight at the start of the next day is the first moment outside the default period.
    data.load(6, {{"data", at("2024-02-11 00:00:00")}});
    data.order(60, 6);
    const auto rows = db.loads();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.begin()->first, 1);
}

// Loads 1 and 4 lie one second before the first day and exactly at the end of the last, so they
// drop out; loads 2 and 3 are the outermost moments still inside. Load 3 is delivered on the 14th
// and comes first despite its later date. Loads 2 and 5 share the 15th and are ordered by their
// own date.
TEST_F(LoadStatementTest, BothEndsOfThePeriodAreWholeDaysOrderedByDeliveryThenDate)
{
    const char *dates[] = {"2024-02-09 23:59:59", "2024-02-10 00:00:00", "2024-02-12 23:59:59",
                           "2024-02-13 00:00:00", "2024-02-11 12:00:00"};
    const char *deliveries[] = {"2024-02-15", "2024-02-15", "2024-02-14", "2024-02-15", "2024-02-15"};
    for (int i = 0; i < 5; ++i) {
        data.load(i + 1, {{"data", at(dates[i])}});
        data.order((i + 1) * 10, i + 1, {{"data_entrega", at(deliveries[i])}});
    }
    loads::LoadFilter filter;
    filter.from = at("2024-02-10");
    filter.to = at("2024-02-12");
    // The list keeps the order in which the statement returns its rows; loads() is looked up by
    // load number and would not show it.
    const auto list = db.loadList(filter);
    std::vector<qint64> order;
    for (const Row &row : list)
        order.push_back(row.at("SEQUENCIAL_ROMANEIO").asInteger());
    EXPECT_EQ(order, (std::vector<qint64>{3, 2, 5}));
    EXPECT_EQ(list.at(0).at("DATA"), Variant(at("2024-02-12")));
}

// Zero in a filter field means no restriction, and two set fields must both hold. Carrier 20 and
// vehicle 501 each have a load, but no load has both, so that pair finds nothing.
TEST_F(LoadStatementTest, CarrierAndVehicleFilters)
{
    data.load(1, {{"sequencial_transportadora", 10}, {"codigo_veiculo", 500}});
    data.load(2, {{"sequencial_transportadora", 20}, {"codigo_veiculo", 500}});
    data.load(3, {{"sequencial_transportadora", 10}, {"codigo_veiculo", 501}});
    for (int load = 1; load <= 3; ++load)
        data.order(load * 10, load);
    struct Case {
        double carrier;
        double vehicle;
        std::vector<qint64> loads;
    };
    const Case cases[] = {
        {0, 0, {1, 2, 3}}, {10, 0, {1, 3}}, {20, 0, {2}}, {0, 501, {3}}, {10, 500, {1}}, {20, 501, {}}, {30, 0, {}},
    };
    for (const Case &c : cases) {
        loads::LoadFilter filter;
        filter.carrier = c.carrier;
        filter.vehicle = c.vehicle;
        std::vector<qint64> found;
        for (const auto &entry : db.loads(filter))
            found.push_back(entry.first);
        EXPECT_EQ(found, c.loads) << "carrier " << c.carrier << ", vehicle " << c.vehicle;
    }
}

// One row of SQLite's EXPLAIN QUERY PLAN: the id of the enclosing step, shared by the loops of one
// join, and the readable description.
struct PlanStep {
    int parent;
    QString detail;
};

// The engine's plan of the load statement on this database.
std::vector<PlanStep> loadStatementPlan(LoadsDatabase &db)
{
    const auto translation = platform::sqlite::translate(loads::loadStatement());
    // With this prefix SQLite returns the plan as rows instead of running the query, so no
    // parameter is bound before stepping.
    const QByteArray sql = "EXPLAIN QUERY PLAN " + translation->statements.at(0).toUtf8();
    auto *native = static_cast<sqlite3 *>(db.connection().handle().native);
    sqlite3_stmt *statement = nullptr;
    // If preparing fails, statement stays null, the first step returns something other than
    // SQLITE_ROW and the plan comes back empty. The scan checks would find nothing in it, so this
    // expectation is what reports the failure.
    EXPECT_EQ(sqlite3_prepare_v2(native, sql.constData(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(native);
    std::vector<PlanStep> plan;
    // The text pointer of a column is valid until the next step, so each description is copied
    // into a QString straight away.
    while (sqlite3_step(statement) == SQLITE_ROW)
        plan.push_back({sqlite3_column_int(statement, 1),
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 3)))});
    sqlite3_finalize(statement);
    return plan;
}

QString planText(const std::vector<PlanStep> &plan)
{
    QStringList lines;
    for (const PlanStep &step : plan)
        lines << step.detail;
    return lines.join('\n');
}

// Reads the plan's wording, so the checks depend on the index name and on the aliases used in the
// statement: renaming either means changing the strings here.
TEST_F(LoadStatementTest, ThePeriodIsReadTwiceThroughTheDayIndex)
{
    // The period's loads are read through the index on (codigo_empresa, trunc(data)) once for the
    // loads' own rows, capacities and weights and once for their transport documents; no step
    // scans romaneio.
    const std::vector<PlanStep> plan = loadStatementPlan(db);
    int periodSearches = 0;
    for (const PlanStep &step : plan) {
        if (step.detail.contains("IX_ROMANEIO_EMPRESA_DIA", Qt::CaseInsensitive))
            ++periodSearches;
        // Alias R is matched as a whole word, so another alias that merely begins with R does not
        // trip the check, while "SCAN ROM" covers names beginning with ROM.
        EXPECT_FALSE(step.detail == "SCAN R" || step.detail.startsWith("SCAN R ") || step.detail.startsWith("SCAN ROM"))
            << qPrintable(step.detail);
    }
    // An exact count: a third search would mean that the period is read once more than intended,
    // and one fewer that a read bypasses the index.
    EXPECT_EQ(periodSearches, 2) << planText(plan).toStdString();
}

TEST_F(LoadStatementTest, NoStepScansASourceOnceForEveryRowOfAnother)
{
    // This small database has no statistics, so the planner expects a handful of loads: a step
    // joining the loads to their capacities or paid freight would scan that sub-query again for
    // every load, and the cost would grow with the square of the period's loads. Within a step only
    // the outermost loop may scan; every inner loop searches.
    const std::vector<PlanStep> plan = loadStatementPlan(db);
    // Loops seen so far under each parent step. SQLite lists the loops of a join from the
    // outermost inwards, so a count above zero means that the next one is an inner loop.
    std::map<int, int> loopsPerStep;
    for (const PlanStep &step : plan) {
        const bool scan = step.detail.startsWith("SCAN ");
        // Other plan rows, such as those for sorting or for sub-query headings, are not loops and
        // must not count.
        if (!scan && !step.detail.startsWith("SEARCH "))
            continue;
        // SCAN followed by SEARCH under one parent passes; SEARCH or SCAN followed by SCAN fails.
        // A parent not seen before starts at 0 in the map.
        EXPECT_FALSE(scan && loopsPerStep[step.parent] > 0) << qPrintable(step.detail) << "\n" << planText(plan).toStdString();
        ++loopsPerStep[step.parent];
    }
}

} // namespace
