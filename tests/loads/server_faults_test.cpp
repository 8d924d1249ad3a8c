// The inquiry on a PostgreSQL server that misbehaves while its window is open, on the module's own
// connection (no host handle): the server restarted, a lock held by another session, the session
// ended on the server, a long search cancelled with Esc, the connection used by someone else while
// a search waits. Each gives a clear message (a cancel none), changes nothing, never crashes, and
// the next action works once the server is back.
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "platform/core/errors.h"
#include "platform/ui/error_hook.h"
#include "session/data_module_library.h"
#include "tests/erpdb/engine_database.h"
#include "tests/loads/busy_wait.h"
#include "tests/support/module_fixture.h"
#include "tests/support/postgres_cluster.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using erpdb_testing::Engine;
using erpdb_testing::EngineDatabase;

const QString kLost = QStringLiteral("A conexão com o servidor de banco de dados foi perdida");
const QString kLocked = QStringLiteral("O banco de dados está bloqueado por outra conexão");

// Another workstation's session, holding what it locks until it ends its transaction.
class OtherSession {
public:
    explicit OtherSession(const QString &connectionString) : server_(PQconnectdb(connectionString.toUtf8().constData())) {}
    ~OtherSession() { PQfinish(server_); }
    void run(const char *sql)
    {
        PGresult *result = PQexec(server_, sql);
        EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(server_);
        PQclear(result);
    }

private:
    PGconn *server_;
};

class ServerFaults : public testing_support::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        server = std::make_unique<EngineDatabase>(Engine::Postgres);
        erpdb::DemoOptions options;
        options.loads = 120;
        erpdb::fillDemoData(*server->open(), options);
        useLockTimeout(1);
        platform::ui::setErrorHook([this](const std::exception &error) {
            const auto *ours = dynamic_cast<const platform::Error *>(&error);
            errors << (ours ? ours->message() : QString::fromLocal8Bit(error.what()));
        });
        window = std::make_unique<TF_ConsultaCargasExpedidas>();
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        window.reset();
        platform::ui::setErrorHook({});
        qunsetenv("CARGAS_CONFIG");
        ModuleFixture::TearDown();
    }
    // The installation's configuration: the module's own connection goes to the server.
    void useLockTimeout(int seconds)
    {
        const QString path = folder.filePath(QStringLiteral("cargas.conf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((QStringLiteral("SERVER NAME=") + server->name() + QStringLiteral("\nROLE PASSWORD=") +
                    server->rolePassword() + QStringLiteral("\nLOCK TIMEOUT=") + QString::number(seconds) + QLatin1Char('\n'))
                       .toUtf8());
        qputenv("CARGAS_CONFIG", path.toLocal8Bit());
    }
    // A new search; returns the loads listed.
    int search()
    {
        errors.clear();
        window->B_Localiza->click();
        return window->Qr_Romaneio.active() ? window->Qr_Romaneio.recordCount() : -1;
    }
    // Another session holds the loads' table while the next search waits for it up to a minute.
    std::unique_ptr<OtherSession> lockLoadsForLong()
    {
        useLockTimeout(60);
        DataModule_Library->Database1.close();  // the next connection takes the long timeout
        auto other = std::make_unique<OtherSession>(server->name());
        other->run("begin");
        other->run("lock table quarv_ven.romaneio in access exclusive mode");
        return other;
    }
    platform::db::ResultSet run(const QString &sql)
    {
        return DataModule_Library->Database1.connection().run(sql, {});
    }

    QTemporaryDir folder;
    std::unique_ptr<EngineDatabase> server;
    std::unique_ptr<TF_ConsultaCargasExpedidas> window;
    QStringList errors;
};

TEST_F(ServerFaults, AServerRestartIsReportedOnceAndTheNextSearchLogsInAgain)
{
    const int loads = window->Qr_Romaneio.recordCount();
    ASSERT_GT(loads, 0);
    auto &cluster = testing_support::postgresCluster();
    cluster.stop();
    search();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(kLost)) << errors[0].toStdString();
    EXPECT_TRUE(window->isVisible());
    cluster.restart();
    EXPECT_EQ(search(), loads);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The new connection ran the login steps: the role's rights, the date language, the company.
    EXPECT_EQ(run(QStringLiteral("select to_char(date '2024-02-10', 'mon') from dual")).rows.at(0).at(0).asText(),
              QStringLiteral("fev"));
}

TEST_F(ServerFaults, ASessionEndedOnTheServerIsReportedAndTheNextSearchWorks)
{
    const int loads = window->Qr_Romaneio.recordCount();
    server->superuserSql(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                        "where datname = current_database() and pid <> pg_backend_pid()"));
    search();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(kLost)) << errors[0].toStdString();
    EXPECT_EQ(search(), loads);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ServerFaults, ALockHeldByAnotherSessionEndsTheStatementAfterTheTimeoutAndChangesNothing)
{
    const QString record = QStringLiteral(
        "BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(1, date '2024-02-10', 7, 'CARGA', '7', "
        "'Conta não informada'); QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    const QString recorded = QStringLiteral("select count(*) from quarv_fis.inconsistencia_contabilizacao");
    {
        OtherSession other(server->name());
        other.run("begin");
        other.run("lock table quarv_fis.inconsistencia_contabilizacao in access exclusive mode");
        QElapsedTimer waited;
        waited.start();
        try {
            run(record);
            FAIL() << "the statement went through another session's lock";
        } catch (const platform::DatabaseError &error) {
            EXPECT_TRUE(error.message().startsWith(kLocked)) << error.message().toStdString();
        }
        EXPECT_GE(waited.elapsed(), 900);
        other.run("rollback");
    }
    EXPECT_EQ(run(recorded).rows.at(0).at(0).asFloat(), 0);
    // Nothing of the failed block stayed noted either: the accounting has nothing to refuse.
    EXPECT_NO_THROW(run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.valida_contabilizacao; END;")));
    run(record);
    EXPECT_EQ(run(recorded).rows.at(0).at(0).asFloat(), 1);
}

TEST_F(ServerFaults, EscCancelsASearchWaitingOnTheServerAndLeavesTheWindowUsable)
{
    const int loads = window->Qr_Romaneio.recordCount();
    const auto other = lockLoadsForLong();
    bool sawBusy = false;
    loads_testing::whenReady([&] { return loads_testing::showsBusy(window.get()); }, [&] {
        sawBusy = true;
        QTest::keyClick(loads_testing::panelOf(window.get())->cancelButton(), Qt::Key_Escape);
    });
    search();
    EXPECT_TRUE(sawBusy);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->B_Localiza->isEnabled());
    other->run("rollback");
    EXPECT_EQ(search(), loads);
}

// The search waits on the server on the UI thread, which goes on handling events: a command sent
// on the same connection from a timer meanwhile is refused by libpq itself, and the search brings
// its rows once the other session lets go.
TEST_F(ServerFaults, ACommandOnTheConnectionWhileTheSearchWaitsIsRefusedByLibpq)
{
    const int loads = window->Qr_Romaneio.recordCount();
    const auto other = lockLoadsForLong();
    QStringList refusals;
    QTimer hostTimer;
    QObject::connect(&hostTimer, &QTimer::timeout, [&] {
        if (!loads_testing::panelOf(window.get()) || !loads_testing::panelOf(window.get())->busy())
            return;
        auto *conn = static_cast<PGconn *>(DataModule_Library->Database1.connection().handle().native);
        if (!PQsendQuery(conn, "select 1"))
            refusals << QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (refusals.size() == 3)
            other->run("rollback");
    });
    hostTimer.start(20);
    EXPECT_EQ(search(), loads);
    hostTimer.stop();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_GE(refusals.size(), 3);
    for (const QString &refusal : refusals)
        EXPECT_TRUE(refusal.startsWith(QLatin1String("another command is already in progress"))) << refusal.toStdString();
}

} // namespace
