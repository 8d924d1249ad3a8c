#pragma once
// Fixtures for tests of module code: a fresh ERP database per test, the host's connection on it
// (logged in as the host does), and the module started as the host's library load would start it.
#include "cargas/cargas.h"
#include "erpdb/erpdb.h"
#include "platform/db/engine.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// The module loaded but not bound: Data_Base has no handle yet.
class ModuleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs DBSync with the host's handle; fails the test when the entry point reports an error.
    void bind();
    // Runs a statement on the host's connection.
    platform::db::ResultSet hostRun(const QString &sql, const platform::db::Bindings &bindings = {});

    erpdb::TemporaryDatabase database;
    std::unique_ptr<platform::db::Connection> host;
    cargas_db_handle handle{};
};

// The module loaded and bound to the host's connection, as after the host's DBSync.
class BoundModuleFixture : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        bind();
    }
};

} // namespace testing_support
