#pragma once
// Small hand-made ERP data for the shipped-loads statements: a few reference rows every test
// shares, and builders for loads, orders, items, invoices and transport documents whose defaults
// a test overrides column by column.
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "tests/support/insert_row.h"

#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace platform::db {
class Connection;
}

namespace loads_fixture {

using Values = testing_support::Row;

// "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
platform::DateTime at(const char *iso);

// Reference rows (see load_fixture.cpp):
// companies 1 (Chapecó) and 2; carriers 10 "Transportes Alfa" (capacity 5000) and 20 "Beta
// Logística" (8000); region 7 "Oeste"; customers 100 (SC), 101 (PR), 102 (RS); fleet type 1
// "Truck"; vehicles 500 (capacity 2469, plate ABC1D23) and 501 (12000); products 1 (sold by unit,
// material 1, net weight 3), 2 (box of 12 of material 2) and 3 (unit of material 2, gross weight 2);
// document models 1 ("57", CT-e) and 2 ("55"); order category 1 (model 2); one configuration row
// with ORDEM_CARREGAMENTO_ROMANEIO 1.
class ErpData {
public:
    explicit ErpData(platform::db::Connection &connection);

    void insert(const QString &table, const Values &values);
    void run(const QString &sql);

    // Company 1, dated 2024-02-10 08:00, carrier 10, contracted ("TE"), vehicle 500, region 7,
    // km 1000 to 1250, no freight value.
    void load(int id, const Values &overrides = {});
    // Customer 100, status "A", delivery 2024-02-12, category 1.
    void order(int id, int load, const Values &overrides = {});
    // Nothing to invoice, no weight, unit "U", shipment mode "N", expedited.
    void item(int order, int product, const Values &overrides = {});
    // Company 1, model from category 1, customer 100, status "A", value 0, issued 2024-02-10.
    void invoice(int id, int load, int order, const Values &overrides = {});
    // A transport document (model "57", status "A") linked to each of `invoices`.
    void cte(int id, const std::vector<int> &invoices, const Values &overrides = {},
             const Values &linkOverrides = {});

private:
    platform::db::Connection &connection_;
    int nextItem_ = 1;
};

} // namespace loads_fixture
