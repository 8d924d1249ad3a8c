/*
 * Brings up the database, the host's login and then the module for a test, and releases the module
 * afterwards.
 */
#include "tests/support/module_fixture.h"

#include "module/module_startup.h"
#include "platform/core/entry_status.h"
#include "platform/db/server_clock.h"

namespace testing_support {

void ModuleFixture::SetUp()
{
    erpdb::registerServerObjects();
    host = database.login(1);
    handle = host->handle();
    ModuleStartup();
}

void ModuleFixture::TearDown()
{
    ModuleRelease();
    platform::db::setClock({});
}

void ModuleFixture::bind()
{
    DBSync(nullptr, &handle, nullptr);
    // ASSERT_FALSE returns from bind() only; a caller goes on unless it checks for the failure
    // itself.
    ASSERT_FALSE(platform::entryPointStatus().failed) << platform::entryPointStatus().message.toStdString();
}

platform::db::ResultSet ModuleFixture::hostRun(const QString &sql, const platform::db::Bindings &bindings)
{
    return host->run(sql, bindings);
}

} // namespace testing_support
