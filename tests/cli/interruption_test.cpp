// The tool stopped while a statement runs: Ctrl-C or SIGTERM cancels the statement (on the server
// it is gone from the server's sessions), the tool says "interrompido" and ends with the shell's
// status for the signal; a client killed outright leaves no statement running on the server.
#include "tests/support/postgres_cluster.h"
#include "tests/support/process_run.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <memory>

namespace {

using testing_support::postgresCluster;
using testing_support::runProcess;

QProcessEnvironment withRolePassword()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CARGAS_ROLE_PASSWORD"), QStringLiteral("INTERRUPT_ROLE_42"));
    return environment;
}

// Checks `condition` until it holds or a minute has gone by (a generous bound for a loaded machine).
bool eventually(const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > 60000)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// Whether process `pid` has reached the point where it takes SIGINT and SIGTERM itself: blocked in
// its main thread, for the tool's watcher thread to take.
bool takesStopSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigBlk:")) {
            const qulonglong blocked = line.mid(7).trimmed().toULongLong(nullptr, 16);
            const qulonglong stops = (1ULL << (SIGINT - 1)) | (1ULL << (SIGTERM - 1));
            return (blocked & stops) == stops;
        }
    }
    return false;
}

// `cargas sql` running `statement` on `database`.
std::unique_ptr<QProcess> startSql(const QString &database, const QByteArray &statement)
{
    auto tool = std::make_unique<QProcess>();
    tool->setProcessEnvironment(withRolePassword());
    tool->start(QStringLiteral(CARGAS_CLI), {QStringLiteral("sql"), QStringLiteral("--db"), database});
    EXPECT_TRUE(tool->waitForStarted());
    tool->write(statement);
    tool->waitForBytesWritten(60000);  // no event loop runs here to write it later
    tool->closeWriteChannel();
    const qint64 pid = tool->processId();
    EXPECT_TRUE(eventually([pid] { return takesStopSignals(pid); }));
    return tool;
}

void createErpDatabase(const QString &database)
{
    const auto init = runProcess(QStringLiteral(CARGAS_CLI), {"erpdb", "init", database}, {}, withRolePassword());
    ASSERT_EQ(init.status, 0) << init.err.toStdString();
}

struct Stop {
    int signal;
    int status;
};
const Stop kStops[] = {{SIGINT, 130}, {SIGTERM, 143}};

void expectInterrupted(QProcess &tool, const Stop &stop)
{
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), stop.status);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(err, QStringLiteral("cargas: interrompido\n"));
}

class InterruptedOnServer : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = new QString(postgresCluster().createDatabase());
        createErpDatabase(*database);
    }
    static void TearDownTestSuite() { delete database; }

    // Sessions of the cluster running the test's long statement.
    static int sleeping()
    {
        return postgresCluster()
            .psql(QStringLiteral("postgres"), QStringLiteral("select count(*) from pg_stat_activity where query ilike '%pg_sleep%' "
                                                             "and query not ilike '%pg_stat_activity%'"))
            .trimmed()
            .toInt();
    }

    static QString *database;
};
QString *InterruptedOnServer::database = nullptr;

TEST_F(InterruptedOnServer, ASignalCancelsTheServersStatementAndEndsWithTheSignalsStatus)
{
    for (const Stop &stop : kStops) {
        SCOPED_TRACE(stop.signal);
        const auto tool = startSql(*database, "select pg_sleep(600) from dual;\n");
        ASSERT_TRUE(eventually([] { return sleeping() == 1; })) << tool->readAllStandardError().toStdString();
        ::kill(pid_t(tool->processId()), stop.signal);
        expectInterrupted(*tool, stop);
        EXPECT_TRUE(eventually([] { return sleeping() == 0; }));
    }
}

TEST_F(InterruptedOnServer, AKilledClientsStatementEndsOnTheServer)
{
    const auto tool = startSql(*database, "select pg_sleep(600) from dual;\n");
    ASSERT_TRUE(eventually([] { return sleeping() == 1; })) << tool->readAllStandardError().toStdString();
    tool->kill();
    ASSERT_TRUE(tool->waitForFinished(60000));
    EXPECT_TRUE(eventually([] { return sleeping() == 0; }));
}

TEST(InterruptedOnFile, ASignalInterruptsTheStatementOnADatabaseFile)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("erp.db"));
    createErpDatabase(file);
    for (const Stop &stop : kStops) {
        SCOPED_TRACE(stop.signal);
        const auto tool = startSql(
            file, "with recursive n(i) as (select 1 from dual union all select i + 1 from n) select max(i) from n;\n");
        QThread::msleep(300);  // most likely in the statement by now; an earlier interrupt is sent again until it lands
        ::kill(pid_t(tool->processId()), stop.signal);
        expectInterrupted(*tool, stop);
    }
}

} // namespace
