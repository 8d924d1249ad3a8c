// The inquiry under faults: a failing statement anywhere, a lock held by another connection, the
// database file removed, the host's connection closed and a full disk during export. Each gives a
// clear message, leaves the data as it was and leaves the window usable.
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "platform/core/errors.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/tool_bar.h"
#include "tests/loads/inquiry_fixture.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/support/scripted_user.h"
#include "tests/support/statement_faults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <sqlite3.h>

namespace {

using testing_support::services;

class InquiryFaults : public loads_testing::InquiryWindow {
protected:
    void SetUp() override
    {
        InquiryWindow::SetUp();
        platform::ui::setErrorHook([this](const std::exception &error) {
            const auto *ours = dynamic_cast<const platform::Error *>(&error);
            errors << (ours ? ours->message() : QString::fromLocal8Bit(error.what()));
        });
    }
    void TearDown() override
    {
        platform::ui::setErrorHook({});
        InquiryWindow::TearDown();
    }
    // Runs `action` with the modal windows it opens closed at once (none need open).
    static void withModalsClosed(const std::function<void()> &action)
    {
        testing_support::ScriptedUser user(std::chrono::seconds(10), [](const QString &) {});
        user.closeNextModal();
        action();
    }
    // What the user was told: errors through the error hook and error message boxes.
    QStringList told() const
    {
        QStringList all = errors;
        for (const auto &message : services().messages)
            if (message.kind == platform::ui::MessageKind::Error || message.kind == platform::ui::MessageKind::Warning)
                all << message.text;
        return all;
    }
    void forget()
    {
        errors.clear();
        services().messages.clear();
    }

    QStringList errors;
};

TEST_F(InquiryFaults, EveryStatementOfEveryActionFailsWithAMessageAndChangesNothing)
{
    const QString carrier = QString::number(firstValue(QStringLiteral("select min(sequencial_transportadora) from quarv_ven.transportadora")));
    const struct {
        const char *name;
        std::function<void()> run;
    } actions[] = {
        {"Localizar", [&] { window->B_Localiza->click(); }},
        {"Detalhes", [&] { withModalsClosed([&] { window->b_detalhe->click(); }); }},
        {"nova consulta", [&] { withModalsClosed([] { TF_ConsultaCargasExpedidas another; another.show(); }); }},
        {"F3 na transportadora",
         [&] {
             QApplication::setActiveWindow(window.get());
             window->Edt_Transportadora->setFocus();
             withModalsClosed([&] { QTest::keyClick(window->Edt_Transportadora, Qt::Key_F3); });
         }},
        // Last: a changed code closes the list.
        {"código da transportadora",
         [&] {
             QApplication::setActiveWindow(window.get());
             typeCode(window->Edt_Transportadora, carrier);
             typeCode(window->Edt_Transportadora, QStringLiteral("0"));
         }},
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.name);
        testing_support::expectEveryStatementFailureReported(handle.native, [&] { forget(); }, [&] {
            action.run();
            return told();
        });
    }
}

TEST_F(InquiryFaults, ALockHeldByAnotherConnectionIsReportedAndPassesWithIt)
{
    // A host whose connection waits only briefly for a lock, so the test need not wait out 5 s.
    sqlite3_busy_timeout(static_cast<sqlite3 *>(handle.native), 50);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(database.path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    window->B_Localiza->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("O banco de dados está bloqueado por outra conexão"))) << errors[0].toStdString();
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    errors.clear();
    window->B_Localiza->click();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_GT(window->Qr_Romaneio.recordCount(), 0);
}

TEST_F(InquiryFaults, ARemovedDatabaseFileIsReportedInsteadOfReadFrom)
{
    ASSERT_TRUE(QFile::remove(database.path()));
    window->B_Localiza->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("O arquivo do banco de dados foi removido ou movido"))) << errors[0].toStdString();
}

TEST_F(InquiryFaults, TheHostClosingItsConnectionIsReportedAndTheModuleLetsGo)
{
    handle.native = nullptr;  // what the host does before it closes the connection
    host.reset();
    for (int attempt = 0; attempt < 2; ++attempt) {
        window->B_Localiza->click();
        ASSERT_EQ(errors.size(), attempt + 1);
        EXPECT_EQ(errors.back(), QStringLiteral("A conexão com o banco de dados foi fechada pelo sistema."));
    }
    window.reset();  // the module's release runs in TearDown on a closed connection
}

TEST_F(InquiryFaults, AFullDiskDuringExportKeepsTheFileThatWasThere)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("cargas.xlsx"));
    const QByteArray previous("the workbook the user had");
    export_testing::writeBytes(target, previous);
    services().saveAnswers.push_back(target);
    services().messageAnswers.push_back(platform::ui::ButtonYes);  // replace it
    {
        const export_testing::FileSizeLimit full(1024);
        window->SpB_Excel->click();
    }
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo"))) << errors[0].toStdString();
    EXPECT_EQ(export_testing::fileBytes(target), previous);
    EXPECT_EQ(export_testing::filesIn(folder.path()), QStringList{QStringLiteral("cargas.xlsx")});
}

} // namespace
