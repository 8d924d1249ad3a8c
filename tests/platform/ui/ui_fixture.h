#pragma once
// A small list of loads in an in-memory database, a query over it and a data source, fresh for
// each test; and a recorder of the model tester's complaints.
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace ui_testing {

class LoadsFixture : public testing::Test {
protected:
    void SetUp() override;
    // Opens "select * from the loads order by seq".
    void openLoads();

    platform::db::Database database{QStringLiteral("Data_Base")};
    platform::db::Query query;
    platform::db::DataSource source;
};

// Collects the failures QAbstractItemModelTester reports while it lives.
class ModelTesterFailures {
public:
    ModelTesterFailures();
    ~ModelTesterFailures();
    const QStringList &failures() const;
};

} // namespace ui_testing
