#include "erpdb/erpdb.h"
#include "host/module_library.h"
#include "platform/core/errors.h"

#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cfenv>
#include <gtest/gtest.h>

namespace {

const QString kLibrary = QStringLiteral(CARGAS_LIBRARY_PATH);

TEST(ModuleLibrary, ExportsExactlyTheFiveEntryPoints)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), kLibrary});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList names;
    for (const QString &line : QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 3)  // address, type, name of every defined symbol
            names << parts[2];
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("DBSync"), QStringLiteral("Ex_F_ConsultaCargasExpedidas"),
                                  QStringLiteral("LibExit"), QStringLiteral("ex_Impressao_Frete_CTRC_Selvaris"),
                                  QStringLiteral("ex_impressao_frete_ctrc_brantol")}));
}

TEST(ModuleLibrary, LoadsBindsAndReleasesThroughTheEntryPoints)
{
    erpdb::registerServerObjects();
    erpdb::TemporaryDatabase database;
    auto host = database.login(1);
    const cargas_db_handle handle = host->handle();
    {
        const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
        ModuleLibrary module(kLibrary);
        module.dbSync(&handle);
        EXPECT_EQ(yes(), QStringLiteral("&Yes"));  // no window of the module up: the host's own texts
        module.showShippedLoads(false);
        EXPECT_EQ(yes(), QStringLiteral("&Sim"));  // Qt's own texts in the module's language meanwhile

        cargas_db_handle refused = handle;
        refused.magic = 0;
        EXPECT_THROW(module.dbSync(&refused), platform::Error);
        EXPECT_THROW(module.printBrantol(nullptr), platform::Error);

        module.libExit();
        EXPECT_EQ(yes(), QStringLiteral("&Yes"));  // the host's application as it was
        EXPECT_THROW(module.dbSync(&handle), platform::Error);
    }
    // Loading again after unloading starts afresh.
    ModuleLibrary again(kLibrary);
    again.dbSync(&handle);
    again.libExit();
}

// A configuration the installation broke (here a folder where its file should be) concerns only the
// module's own connection: loading works, the host's connection works, and only a statement that
// makes the module connect on its own reports it.
TEST(ModuleLibrary, ABrokenConfigurationIsReportedOnlyByTheModulesOwnConnection)
{
    erpdb::registerServerObjects();
    erpdb::TemporaryDatabase database;
    auto host = database.login(1);
    const cargas_db_handle handle = host->handle();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    qputenv("CARGAS_CONFIG", folder.path().toLocal8Bit());
    {
        ModuleLibrary module(kLibrary);
        // Before DBSync the inquiry reads the server clock on a connection of the module's own.
        try {
            module.showShippedLoads(false);
            ADD_FAILURE() << "the module connected without a readable configuration";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Não foi possível ler a configuração da instalação %1: "
                                                  "o caminho é uma pasta, não um arquivo.")
                                       .arg(folder.path()));
        }

        module.dbSync(&handle);
        testing_support::ScriptedUser noErrorWindow(std::chrono::seconds(2));
        module.showShippedLoads(false);
        QWidget *inquiry = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("F_ConsultaCargasExpedidas") && window->isVisible())
                inquiry = window;
        EXPECT_NE(inquiry, nullptr);
        EXPECT_FALSE(noErrorWindow.watchdogFired());
        EXPECT_TRUE(testing_support::services().messages.isEmpty());
        module.libExit();
    }
    qunsetenv("CARGAS_CONFIG");
}

// A Delphi host runs with floating-point traps on. The module's start-up, its windows and a whole
// modal inquiry (its search and footers included) run inside the call without a trap, and the host
// finds its own environment again, with no exception left pending.
TEST(ModuleLibrary, AHostWithFloatingPointTrapsGetsItsEnvironmentBack)
{
    erpdb::registerServerObjects();
    erpdb::TemporaryDatabase database;
    auto host = database.login(1);
    const cargas_db_handle handle = host->handle();
    constexpr int kTrapped = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
    ModuleLibrary module(kLibrary);
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(kTrapped);
    module.dbSync(&handle);
    {
        testing_support::ScriptedUser user;
        user.closeNextModal();
        module.showShippedLoads(true);
    }
    const int trapped = fegetexcept();
    const int pending = std::fetestexcept(FE_ALL_EXCEPT);
    module.libExit();
    fedisableexcept(kTrapped);
    EXPECT_EQ(trapped, kTrapped);
    EXPECT_EQ(pending, 0);
}

} // namespace
