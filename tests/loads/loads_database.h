#pragma once
// A fresh ERP database in memory, opened as the host does at login (role, date language, current
// company 1), filled with the fixture's reference rows and lent to Data_Base for the statements.
#include "cargas/cargas.h"
#include "loads/load_statements.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "tests/loads/load_fixture.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace loads_fixture {

using Row = std::map<QString, platform::Variant>;

class LoadsDatabase {
public:
    LoadsDatabase();
    ~LoadsDatabase();

    platform::db::Connection &connection() { return *connection_; }
    ErpData &data() { return *data_; }

    // Runs the load statement as the window binds it; rows keyed by SEQUENCIAL_ROMANEIO. A filter
    // without dates asks for 2024-02-10 alone.
    std::map<qint64, Row> loads(loads::LoadFilter filter = {});
    // The same rows in the statement's order.
    std::vector<Row> loadList(loads::LoadFilter filter = {});
    // The load statement's result columns, in order.
    QStringList loadColumns();
    // Runs the detail statement for one load, rows in the statement's order.
    std::vector<Row> documents(int load);

private:
    std::unique_ptr<platform::db::Connection> connection_;
    cargas_db_handle handle_{};
    std::unique_ptr<platform::db::Database> database_;
    std::unique_ptr<ErpData> data_;
};

} // namespace loads_fixture
