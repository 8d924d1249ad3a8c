/*
 * Calls the module's entry points in process, as a host would, and checks what the caller can
 * observe: windows, messages and the entry point status. The fixture replaces both clocks, opens
 * the inquiry through its exported function and then looks at F_ConsultaCargasExpedidas, a guarded
 * pointer to the latest window. Clocks, recorded messages, the environment and that pointer are
 * process-wide, so what one case leaves behind reaches the next unless it is reset.
 */
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "module/module_startup.h"
#include "module/show_module_window.h"
#include "platform/core/entry_status.h"
#include "platform/db/server_clock.h"
#include "session/data_module_library.h"
#include "tests/support/module_fixture.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

using platform::DateTime;

const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

class EntryPoints : public testing_support::BoundModuleFixture {
protected:
    void TearDown() override
    {
        // The clock is a global, so a replacement would outlive its test unless the real one is
        // put back here.
        workstationClock = DateTime::now;
        BoundModuleFixture::TearDown();
    }
    // The server clock at a fixed second, the workstation `offsetSeconds` away from it.
    void setClocks(int offsetSeconds)
    {
        const DateTime server = DateTime::fromQDateTime(QDateTime(QDate(2024, 5, 10), QTime(12, 0)));
        platform::db::setClock([server] { return server; });
        // DateTime counts in days: an offset of 10800 seconds moves the workstation 10800 / 86400
        // = 0.125 day ahead. Both lambdas capture by value because they run after this function
        // has returned.
        workstationClock = [server, offsetSeconds] { return DateTime(server.days() + offsetSeconds / 86400.0); };
    }
    void openInquiry(bool modal)
    {
        // The flag travels in the pointer value itself. Both values are non-null and differ only
        // in the lowest bit, so a null test on the argument would take 0x100 for modal too.
        Ex_F_ConsultaCargasExpedidas(nullptr, reinterpret_cast<void *>(std::uintptr_t(modal ? 0x101 : 0x100)), nullptr);
        ASSERT_FALSE(platform::entryPointStatus().failed) << platform::entryPointStatus().message.toStdString();
    }
};

TEST_F(EntryPoints, ModalShowDependsOnTheClockDifference)
{
    const int threeHours = 3 * 3600;
    // The limit itself is accepted in both directions: 10800 seconds opens the window, 10801 gives
    // one message and no window.
    const struct {
        int offset;
        bool opens;
    } cases[] = {{threeHours, true}, {-threeHours, true}, {threeHours + 1, false}, {-threeHours - 1, false}, {0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        setClocks(c.offset);
        testing_support::services().reset();
        QPointer<QWidget> shown;
        {
            testing_support::ScriptedUser user;
            // The modal call returns only once its window closes, so the closing action is queued
            // before openInquiry. Refused cases queue nothing.
            if (c.opens)
                user.onNextModal([&](QWidget *modal) {
                    shown = modal;
                    testing_support::closeModal(modal);
                });
            openInquiry(true);
        }
        EXPECT_EQ(testing_support::services().messages.size(), c.opens ? 0 : 1);
        if (!c.opens) {
            EXPECT_EQ(testing_support::services().messages[0].text, kClockWarning);
        }
        EXPECT_TRUE(F_ConsultaCargasExpedidas.isNull()) << "the window outlived its modal call";
    }
}

// The installation's configuration switches the inquiry's additions on, each by its key; a file
// that cannot be read (only the module's own connection reports it) or says nothing leaves the
// window as designed.
TEST_F(EntryPoints, TheInquiryShowsWhatTheInstallationSwitchesOn)
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("cargas.conf"));
    const QByteArray previous = qgetenv("CARGAS_CONFIG");
    qputenv("CARGAS_CONFIG", config.toLocal8Bit());
    // Expected options with a single flag on; comparing whole objects then also shows that a key
    // switches on nothing else.
    const auto with = [](bool loads::InquiryOptions::*option) {
        loads::InquiryOptions options;
        options.*option = true;
        return options;
    };
    const struct {
        const char *contents;  // null: the path is a folder
        loads::InquiryOptions options;
    } cases[] = {
        {"[consulta]\nanalise=true\n", with(&loads::InquiryOptions::analysis)},
        {"[consulta]\ncontagem=true\n", with(&loads::InquiryOptions::loadCount)},
        {"[consulta]\nrodape_percentuais=true\n", with(&loads::InquiryOptions::percentFooters)},
        {"[consulta]\nmover_colunas=true\n", with(&loads::InquiryOptions::movableColumns)},
        {"[consulta]\nlayout_usuario=true\n", with(&loads::InquiryOptions::userLayout)},
        {"[consulta]\nanalise=false\ncontagem=false\n", {}},
        {"", {}},
        {"[consulta]\nanalise=sim\n", {}},
        {nullptr, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "folder");
        // File and folder cases share one path: this removes the previous case's file, and the
        // rmdir below removes the folder, doing nothing when the path is a file.
        QFile::remove(config);
        if (c.contents) {
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        } else {
            QDir().mkpath(config);
        }
        openInquiry(false);
        ASSERT_FALSE(F_ConsultaCargasExpedidas.isNull());
        EXPECT_TRUE(F_ConsultaCargasExpedidas->options() == c.options);
        delete F_ConsultaCargasExpedidas.data();
        QDir().rmdir(config);
    }
    qputenv("CARGAS_CONFIG", previous);
}

TEST_F(EntryPoints, ModelessSkipsTheCheckButReadsTheClockOnce)
{
    int serverReads = 0;
    platform::db::setClock([&serverReads] {
        ++serverReads;
        return DateTime::fromDate(2024, 5, 10);
    });
    workstationClock = [] { return DateTime::fromDate(2024, 5, 11); };  // a day apart
    auto *bare = new QWidget(nullptr, Qt::Window);
    // A day is far beyond the three-hour limit, so a visible window shows that the difference was
    // not checked.
    ShowModuleWindow(bare, false);
    EXPECT_EQ(serverReads, 1);
    EXPECT_TRUE(bare->isVisible());
    delete bare;

    openInquiry(false);
    // The second opening moves the global pointer to a new window; this copy still follows the
    // first.
    QPointer<TF_ConsultaCargasExpedidas> first = F_ConsultaCargasExpedidas;
    openInquiry(false);
    EXPECT_TRUE(testing_support::services().messages.isEmpty());
    ASSERT_TRUE(first && F_ConsultaCargasExpedidas);
    EXPECT_NE(first.data(), F_ConsultaCargasExpedidas.data());
    EXPECT_TRUE(first->isVisible() && F_ConsultaCargasExpedidas->isVisible());
}

TEST_F(EntryPoints, LibExitTwiceIsHarmlessAndLaterCallsReportAnError)
{
    openInquiry(false);
    QPointer<TF_ConsultaCargasExpedidas> open = F_ConsultaCargasExpedidas;
    LibExit(nullptr, nullptr, nullptr);
    EXPECT_FALSE(platform::entryPointStatus().failed);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(open.isNull()) << "a module window outlived LibExit";
    LibExit(nullptr, nullptr, nullptr);
    EXPECT_FALSE(platform::entryPointStatus().failed);

    // These calls fail after the release even with the host's handle, and the failure arrives
    // through the status, not as an exception.
    for (auto entry : {DBSync, Ex_F_ConsultaCargasExpedidas, ex_impressao_frete_ctrc_brantol, ex_Impressao_Frete_CTRC_Selvaris}) {
        entry(nullptr, &handle, nullptr);
        EXPECT_TRUE(platform::entryPointStatus().failed);
    }
    ModuleStartup();  // for the fixture's own release
}

} // namespace
