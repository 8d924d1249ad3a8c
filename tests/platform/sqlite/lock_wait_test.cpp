// Locks between connections: a statement waits for another connection's lock up to the lock
// timeout, so a reader and a writer in separate processes both go on; a lock held for longer
// still fails with the clear message, and the next try passes once it is gone.
#include "platform/core/errors.h"
#include "platform/db/engine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::DatabaseError;
using platform::db::Connection;
using platform::db::openConnection;

const QString kLockMessage = QStringLiteral("O banco de dados está bloqueado por outra conexão");
const QString kRead = QStringLiteral("select count(*) n, sum(v) total from t");
const QString kUpdate = QStringLiteral("update t set v = v + 1 where id = :id");

sqlite3 *native(Connection &connection) { return static_cast<sqlite3 *>(connection.handle().native); }

void exec(sqlite3 *db, const char *sql)
{
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
}

class LockWait : public testing::TestWithParam<const char *> {
protected:
    // A table big enough that each read takes a while, in the journal mode under test.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("locks.db"));
        const auto connection = openConnection(path);
        exec(native(*connection), QStringLiteral("PRAGMA journal_mode=%1").arg(QLatin1String(GetParam())).toUtf8().constData());
        exec(native(*connection), "create table t (id integer primary key, v integer)");
        exec(native(*connection), "with recursive n(i) as (select 1 union all select i + 1 from n where i < 50000)"
                                  " insert into t select i, 0 from n");
    }

    QTemporaryDir folder;
    QString path;
};

// The child: reads over and over on a connection of its own until `stop` is closed; tells
// `started` after its first read. Its exit status is the number of failed reads (at most 100).
[[noreturn]] void readUntilStopped(const QString &path, int started, int stop)
{
    int failures = 0;
    try {
        const auto connection = openConnection(path);
        connection->run(kRead, {});
        (void)!write(started, "r", 1);
        pollfd done{stop, POLLIN, 0};
        while (poll(&done, 1, 0) == 0) {
            try {
                connection->run(kRead, {});
            } catch (const DatabaseError &) {
                ++failures;
            }
        }
    } catch (...) {
        failures = 100;
    }
    _exit(std::min(failures, 100));
}

TEST_P(LockWait, AReaderAndAWriterInSeparateProcessesBothGoOn)
{
    int started[2], stop[2];
    ASSERT_EQ(pipe(started), 0);
    ASSERT_EQ(pipe(stop), 0);
    const pid_t reader = fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        close(started[0]);
        close(stop[1]);
        readUntilStopped(path, started[1], stop[0]);
    }
    close(started[1]);
    close(stop[0]);
    char ready = 0;
    ASSERT_EQ(read(started[0], &ready, 1), 1) << "the reader did not start";

    QStringList failures;
    {
        const auto writer = openConnection(path);
        for (int id = 1; id <= 30; ++id) {
            try {
                writer->run(kUpdate, {{QStringLiteral("id"), platform::Variant(id)}});
            } catch (const DatabaseError &e) {
                failures << e.message();
            }
        }
        close(stop[1]);
        int status = 0;
        ASSERT_EQ(waitpid(reader, &status, 0), reader);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "reads failed in the reader's process";
        EXPECT_EQ(writer->run(kRead, {}).rows.at(0).at(1).asInteger(), 30 - failures.size());
    }
    close(started[0]);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " of 30 updates failed: " << failures.value(0).toStdString();
}

// Delete mode: a writer's exclusive lock keeps readers out. WAL: a second writer waits.
TEST_P(LockWait, ALockHeldLongerThanTheTimeoutGivesTheClearMessage)
{
    const bool wal = QLatin1String(GetParam()) == QLatin1String("wal");
    const auto holder = openConnection(path);
    exec(native(*holder), wal ? "begin immediate" : "begin exclusive");
    const auto waiting = openConnection(path, {200ms});
    const auto statement = [&] {
        wal ? waiting->run(kUpdate, {{QStringLiteral("id"), platform::Variant(1)}}) : waiting->run(kRead, {});
    };

    QElapsedTimer clock;
    clock.start();
    try {
        statement();
        FAIL() << "the statement went through another connection's lock";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(kLockMessage)) << e.message().toStdString();
    }
    EXPECT_GE(clock.elapsed(), 190) << "it did not wait for the lock";

    exec(native(*holder), "rollback");
    EXPECT_NO_THROW(statement());
}

INSTANTIATE_TEST_SUITE_P(JournalModes, LockWait, testing::Values("delete", "wal"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
