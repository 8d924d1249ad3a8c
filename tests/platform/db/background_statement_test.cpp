// Statements run off the UI thread on the host's own connection: the result or the very error comes
// back, a cancel interrupts the engine and leaves the connection usable, and nothing else reaches
// the engine while the worker runs.
#include "platform/core/background_task.h"
#include "platform/core/errors.h"
#include "platform/db/background_statement.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

using platform::Abort;
using platform::BackgroundTask;
using platform::DatabaseError;
using platform::TaskControl;
using platform::db::Connection;
using platform::db::ResultSet;

namespace {

// Never ends by itself: only an interrupt stops it.
const QString kEndless = QStringLiteral(
    "with recursive n(i) as (select 1 from dual union all select i + 1 from n) select max(i) from n");

class BackgroundStatementTest : public testing::Test {
protected:
    void SetUp() override { connection = platform::db::openConnection(dir.filePath(QStringLiteral("t.db"))); }

    // Runs `sql` on a worker; `tick` runs on this thread once the quiet period is over.
    ResultSet runInBackground(const QString &sql, const BackgroundTask::Tick &tick = {},
                              std::chrono::milliseconds quiet = std::chrono::milliseconds(20))
    {
        ResultSet result;
        task->run([&](TaskControl &control) { result = platform::db::runCancellable(*connection, sql, {}, control); },
                  [&](const TaskControl &control, std::chrono::milliseconds elapsed) {
                      ++ticks;
                      if (tick)
                          tick(control, elapsed);
                  },
                  quiet, std::chrono::milliseconds(10));
        return result;
    }
    int scalar(const QString &sql) { return int(connection->run(sql, {}).rows.at(0).at(0).asInteger()); }

    QTemporaryDir dir;
    std::unique_ptr<Connection> connection;
    std::unique_ptr<BackgroundTask> task = std::make_unique<BackgroundTask>();
    int ticks = 0;
};

TEST_F(BackgroundStatementTest, RunsOnAWorkerAndBringsBackTheRowsOrTheSameError)
{
    ASSERT_TRUE(connection->runsOnWorkerThreads()) << "SQLite built without threads";
    // A quiet period no statement of a loaded machine outlasts: the result alone ends the wait.
    const auto longQuiet = std::chrono::minutes(1);
    const ResultSet rows = runInBackground(QStringLiteral("select 6 * 7 answer from dual"), {}, longQuiet);
    EXPECT_EQ(rows.columns, QStringList{QStringLiteral("ANSWER")});
    EXPECT_EQ(rows.rows.at(0).at(0).asInteger(), 42);
    EXPECT_EQ(ticks, 0) << "a quick statement shows nothing";

    try {
        runInBackground(QStringLiteral("select x from no_such_table"), {}, longQuiet);
        FAIL() << "no error";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("no_such_table"), Qt::CaseInsensitive)) << error.what();
    }
    EXPECT_FALSE(task->running());
}

TEST_F(BackgroundStatementTest, ACancelInterruptsTheEngineAndTheConnectionGoesOn)
{
    QString refused;
    EXPECT_THROW(runInBackground(kEndless,
                                 [&](const TaskControl &, std::chrono::milliseconds) {
                                     // Anything else reaching the engine meanwhile is refused, not raced.
                                     try {
                                         connection->run(QStringLiteral("select 1 from dual"), {});
                                     } catch (const DatabaseError &error) {
                                         refused = error.message();
                                     }
                                     task->cancel();
                                 }),
                 Abort);
    EXPECT_EQ(refused, QStringLiteral("Há uma consulta em andamento; aguarde o fim dela ou cancele-a."));
    EXPECT_GE(ticks, 1);
    EXPECT_FALSE(task->running());
    // The interrupt does not linger: the next statements run, in the background and here.
    EXPECT_EQ(runInBackground(QStringLiteral("select 5 from dual")).rows.at(0).at(0).asInteger(), 5);
    EXPECT_EQ(scalar(QStringLiteral("select 7 from dual")), 7);
}

TEST_F(BackgroundStatementTest, DestroyingTheTaskWhileItWaitsStopsTheWorker)
{
    // As when a window goes away while its statement runs: the wait unwinds with a silent abort and
    // no worker is left on the connection.
    EXPECT_THROW(runInBackground(kEndless, [&](const TaskControl &, std::chrono::milliseconds) { task.reset(); }), Abort);
    EXPECT_EQ(scalar(QStringLiteral("select 3 from dual")), 3);
}

// Only a connection with SQLite's own mutex (serialized mode) is handed to a worker: a host's call
// on it then waits for the step in progress. A host's handle opened without the mutex keeps our
// statements on the calling thread.
TEST(BackgroundStatementThreads, OnlyASerializedConnectionRunsOnAWorker)
{
    QTemporaryDir dir;
    const QByteArray file = dir.filePath(QStringLiteral("t.db")).toUtf8();
    EXPECT_TRUE(platform::db::openConnection(QString::fromUtf8(file))->runsOnWorkerThreads());
    for (const auto &[mode, worker] : {std::pair{SQLITE_OPEN_FULLMUTEX, true}, std::pair{SQLITE_OPEN_NOMUTEX, false}}) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | mode, nullptr),
                  SQLITE_OK);
        const cargas_db_handle handle{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_SQLITE, db};
        EXPECT_EQ(platform::db::adoptConnection(&handle)->runsOnWorkerThreads(), worker) << mode;
        sqlite3_close(db);
    }
}

} // namespace
