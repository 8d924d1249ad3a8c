// The server engine itself: opening by connection string, binding, result types, errors, lock
// waits, cancelling, waiting on the calling thread while a host uses the connection, adopting a
// host's connection and reusing prepared statements.
#include "platform/core/background_task.h"
#include "platform/core/errors.h"
#include "platform/db/background_statement.h"
#include "platform/db/engine.h"
#include "platform/postgres/postgres_engine.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/variant_printer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using platform::DatabaseError;
using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::ResultSet;

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

class PostgresEngine : public testing::Test {
protected:
    PostgresEngine() : uri(testing_support::postgresCluster().createDatabase()), db(platform::db::openConnection(uri))
    {
        platform::postgres::runServerScript(*db, platform::postgres::compatibilityScript());
    }

    Variant value(const QString &sql, const platform::db::Bindings &bindings = {})
    {
        const ResultSet r = db->run(sql, bindings);
        return r.rows.at(0).at(0);
    }

    QString uri;
    std::unique_ptr<Connection> db;
};

TEST(PostgresConnectionString, ChoosesTheEngineByTheName)
{
    const std::pair<const char *, bool> cases[] = {
        {"postgresql://u@host/db", true}, {"postgres://host", true}, {"host=db1 dbname=erp", true},
        {"  dbname = erp", true},         {"var/demo.db", false},   {":memory:", false},
        {"file:x.db?mode=memory", false}, {"/tmp/a=b.db", false},   {"", false},
    };
    for (const auto &[name, server] : cases)
        EXPECT_EQ(platform::postgres::isConnectionString(QString::fromUtf8(name)), server) << name;
}

TEST(PostgresConnectionString, NoPasswordInMessages)
{
    const QString cases[] = {
        QStringLiteral("postgresql://ana:s3cr3t@127.0.0.1:1/erp"),
        QStringLiteral("postgresql://ana@127.0.0.1:1/erp?password=s3cr3t&sslmode=disable"),
        QStringLiteral("host=127.0.0.1 port=1 user=ana password=s3cr3t dbname=erp"),
        QStringLiteral("host=127.0.0.1 port=1 password='s3 cr3t' dbname=erp"),
    };
    for (const QString &uri : cases) {
        const QString message = errorOf([&] { platform::db::openConnection(uri); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open database"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("cr3t"))) << message.toStdString();
    }
}

TEST_F(PostgresEngine, BindsByNameOncePerNameWithoutRegardToCase)
{
    const ResultSet r = db->run(QStringLiteral("select :a + 1 as soma, :A as a, :texto as texto, :data as data, :real as r, :vazio as v"),
                                {{"a", Variant(41)},
                                 {"TEXTO", Variant("ação")},
                                 {"data", Variant(DateTime::fromDate(2024, 2, 29))},
                                 {"real", Variant(2.5)},
                                 {"vazio", Variant("")}});
    EXPECT_EQ(r.columns, (QStringList{"SOMA", "A", "TEXTO", "DATA", "R", "V"}));
    EXPECT_EQ(r.rows.at(0), (std::vector<Variant>{Variant(std::int64_t(42)), Variant(std::int64_t(41)), Variant("ação"),
                                                  Variant(DateTime::fromDate(2024, 2, 29)), Variant(2.5), Variant()}));
    EXPECT_EQ(errorOf([&] { db->run(QStringLiteral("select :falta as x"), {}); }),
              QStringLiteral("ORA-01008: not all variables bound (:FALTA)"));
}

TEST_F(PostgresEngine, ResultTypesAsTheEmbeddedEngineGivesThem)
{
    const ResultSet r = db->run(QStringLiteral(
        "select 7::int4 a, 12.00::numeric b, 12.35::numeric c, 99999999999999999999::numeric d, 0.5::float8 e, "
        "timestamp '2024-02-05 13:14:15.6' f, date '2024-02-05' g, true h, ''::text i, 'x'::varchar j"), {});
    EXPECT_EQ(r.rows.at(0),
              (std::vector<Variant>{Variant(std::int64_t(7)), Variant(std::int64_t(12)), Variant(12.35), Variant(1e20),
                                    Variant(0.5), Variant(*DateTime::fromIso(QStringLiteral("2024-02-05 13:14:15"))),
                                    Variant(DateTime::fromDate(2024, 2, 5)), Variant(std::int64_t(1)), Variant(),
                                    Variant("x")}));
}

TEST_F(PostgresEngine, ErrorsCarryTheServerMessageAndOracleNumbers)
{
    platform::postgres::runServerScript(*db, QStringLiteral("create function falha() returns void language plpgsql as "
                                                            "$$ begin raise exception 'ORA-20123: Empresa não permitida'; end $$"));
    try {
        db->run(QStringLiteral("select falha()"), {});
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-20123: Empresa não permitida"));
        EXPECT_EQ(e.code(), 20123);
    }
    EXPECT_EQ(errorOf([&] { db->run(QStringLiteral("select * from nada"), {}); }),
              QStringLiteral("relation \"nada\" does not exist"));
}

TEST_F(PostgresEngine, LockWaitBeyondTheTimeoutFailsWithTheSharedMessage)
{
    db->run(QStringLiteral("create table t (id int primary key, v int)"), {});
    db->run(QStringLiteral("insert into t values (1, 0)"), {});
    db->run(QStringLiteral("begin"), {});
    db->run(QStringLiteral("update t set v = 1 where id = 1"), {});
    const auto other = platform::db::openConnection(uri, platform::db::OpenOptions{200ms});
    QElapsedTimer timer;
    timer.start();
    const QString message = errorOf([&] { other->run(QStringLiteral("update t set v = 2 where id = 1"), {}); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("O banco de dados está bloqueado por outra conexão"))) << message.toStdString();
    EXPECT_LT(timer.elapsed(), 5000);
    db->run(QStringLiteral("commit"), {});
    EXPECT_EQ(other->run(QStringLiteral("update t set v = 2 where id = 1"), {}).rowsAffected, 1);
}

TEST_F(PostgresEngine, InterruptFromAnotherThreadCancelsTheStatementOthersWait)
{
    // As the command line's Ctrl-C does: the statement waits on its thread, the cancel comes from another.
    QString message;
    std::atomic<bool> ended{false};
    std::thread worker([&] {
        message = errorOf([&] { db->run(QStringLiteral("select pg_sleep(30)"), {}); });
        ended = true;
    });
    QElapsedTimer timer;
    timer.start();
    // Once the server runs it, the connection refuses anyone else instead of interleaving a statement.
    const auto watcher = platform::db::openConnection(uri);
    const QString sleeping = QStringLiteral(
        "select count(*) from pg_stat_activity where state = 'active' and query like 'select pg_sleep%'");
    while (watcher->run(sleeping, {}).rows.at(0).at(0).asInteger() == 0 && timer.elapsed() < 10000)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(errorOf([&] { db->run(QStringLiteral("select 1 as um"), {}); }),
              QStringLiteral("Há uma consulta em andamento; aguarde o fim dela ou cancele-a."));
    // The request may come before the statement reaches the server: send it until the worker ends.
    while (!ended && timer.elapsed() < 20000) {
        std::this_thread::sleep_for(50ms);
        db->interrupt();
    }
    worker.join();
    EXPECT_EQ(message, QStringLiteral("interrupted"));
    // The server's own time limit is no cancel of the user's: it is told as what it is.
    auto *server = static_cast<PGconn *>(db->handle().native);
    PQclear(PQexec(server, "set statement_timeout = 50"));
    EXPECT_TRUE(errorOf([&] { db->run(QStringLiteral("select pg_sleep(5) as dorme"), {}); })
                    .startsWith(QStringLiteral("O comando excedeu o tempo máximo")));
    PQclear(PQexec(server, "set statement_timeout = 0"));
    EXPECT_EQ(value(QStringLiteral("select 1 as um")), Variant(std::int64_t(1)));
}

// Under a window's busy task the statement stays on the UI thread, which handles events while the
// server works: a host that uses the connection from a timer meanwhile gets libpq's own refusal
// (or waits for the statement), never a second thread on the PGconn; a cancel ends the statement.
TEST_F(PostgresEngine, ABusyTasksStatementWaitsOnTheCallingThreadWhileTheHostIsRefused)
{
    EXPECT_FALSE(db->runsOnWorkerThreads());
    ASSERT_TRUE(db->waitsHandlingEvents());
    auto *host = static_cast<PGconn *>(db->handle().native);
    QStringList refusals;
    QTimer hostTimer;
    QObject::connect(&hostTimer, &QTimer::timeout, [&] {
        if (!PQsendQuery(host, "select 1"))
            refusals << QString::fromUtf8(PQerrorMessage(host)).trimmed();
    });
    platform::BackgroundTask task;
    const auto runHere = [&](const QString &sql, const platform::BackgroundTask::Tick &tick) {
        ResultSet result;
        const std::thread::id caller = std::this_thread::get_id();
        task.run(
            [&](platform::TaskControl &control) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                result = platform::db::runCancellable(*db, sql, {}, control);
            },
            tick, 20ms, 10ms, platform::WorkThread::Caller);
        return result;
    };

    int ticks = 0;
    hostTimer.start(10);
    const ResultSet answer = runHere(QStringLiteral("select pg_sleep(0.5), 42 as answer from dual"),
                                     [&](const platform::TaskControl &, std::chrono::milliseconds) { ++ticks; });
    hostTimer.stop();
    EXPECT_EQ(answer.rows.at(0).at(1), Variant(std::int64_t(42)));
    EXPECT_GE(ticks, 1) << "events were handled while the server worked";
    ASSERT_FALSE(refusals.isEmpty());
    for (const QString &refusal : refusals)
        EXPECT_TRUE(refusal.startsWith(QLatin1String("another command is already in progress"))) << refusal.toStdString();

    // A host's synchronous PQexec waits for the statement and takes its result: the statement says so.
    QString hostAnswer;
    QTimer::singleShot(50, [&] {
        PGresult *result = PQexec(host, "select 7");
        hostAnswer = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
    });
    try {
        runHere(QStringLiteral("select pg_sleep(0.3) from dual"), {});
        ADD_FAILURE() << "the statement's result was taken by the host";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("usada por outra parte do sistema"))) << error.what();
    }
    EXPECT_EQ(hostAnswer, QStringLiteral("7"));

    EXPECT_THROW(runHere(QStringLiteral("select pg_sleep(60) from dual"),
                         [&](const platform::TaskControl &, std::chrono::milliseconds) { task.cancel(); }),
                 platform::Abort);
    EXPECT_EQ(value(QStringLiteral("select 1 as um")), Variant(std::int64_t(1)));

    // A task destroyed while its statement waits (its window gone) cancels it and unwinds silently.
    auto owner = std::make_unique<platform::BackgroundTask>();
    EXPECT_THROW(owner->run(
                     [&](platform::TaskControl &control) {
                         platform::db::runCancellable(*db, QStringLiteral("select pg_sleep(60) from dual"), {}, control);
                     },
                     [&](const platform::TaskControl &, std::chrono::milliseconds) { owner.reset(); }, 20ms, 10ms,
                     platform::WorkThread::Caller),
                 platform::Abort);
    EXPECT_EQ(value(QStringLiteral("select 2 as dois")), Variant(std::int64_t(2)));
}

TEST_F(PostgresEngine, BlockRunsAllOrNoneAlsoInsideTheCallersTransaction)
{
    db->run(QStringLiteral("create table t (id int primary key)"), {});
    db->run(QStringLiteral("begin"), {});
    db->run(QStringLiteral("insert into t values (1)"), {});
    EXPECT_NE(errorOf([&] { db->run(QStringLiteral("insert into t values (1)"), {}); }), QStringLiteral("(no error)"));
    db->run(QStringLiteral("insert into t values (2)"), {});  // the failed statement left the transaction usable
    db->run(QStringLiteral("commit"), {});
    EXPECT_EQ(value(QStringLiteral("select count(*) from t")), Variant(std::int64_t(2)));
}

TEST_F(PostgresEngine, PreparesOncePerTextAndParameterTypes)
{
    const QString sql = QStringLiteral("select :x as x");
    db->run(sql, {{"x", Variant(1)}});
    db->run(sql, {{"x", Variant(2)}});
    db->run(sql, {{"x", Variant("a")}});
    // Two for the statement (integer, then text) and one for this count.
    EXPECT_EQ(value(QStringLiteral("select count(*) from pg_prepared_statements where name like 'cargas%'")),
              Variant(std::int64_t(3)));
}

TEST_F(PostgresEngine, PreparedStatementsFollowATableCreatedAgainAndADiscardedSession)
{
    const QString sql = QStringLiteral("select * from t");
    db->run(QStringLiteral("create table t (a int)"), {});
    EXPECT_EQ(db->run(sql, {}).columns, QStringList{"A"});
    db->run(QStringLiteral("drop table t"), {});
    db->run(QStringLiteral("create table t (a int, b int)"), {});
    EXPECT_EQ(db->run(sql, {}).columns, (QStringList{"A", "B"}));
    db->run(QStringLiteral("discard all"), {});
    EXPECT_EQ(db->run(sql, {}).columns, (QStringList{"A", "B"}));
}

// The connection does not reconnect by itself (a new session would lack the role and settings of
// the login): it says it is lost, and its owner opens a new one with the login steps.
TEST_F(PostgresEngine, ALostConnectionFailsClearlyAndSaysItIsLost)
{
    const auto victim = platform::db::openConnection(uri);
    EXPECT_FALSE(victim->lost());
    const Variant pid = victim->run(QStringLiteral("select pg_backend_pid() as pid"), {}).rows.at(0).at(0);
    db->run(QStringLiteral("select pg_terminate_backend(cast(:pid as int))"), {{"pid", pid}});
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString message = errorOf([&] { victim->run(QStringLiteral("select 1 as um"), {}); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida"))) << message.toStdString();
    }
    EXPECT_TRUE(victim->lost());
}

TEST_F(PostgresEngine, AdoptsAHostConnectionWithoutClosingIt)
{
    PGconn *host = PQconnectdb(uri.toUtf8().constData());
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    cargas_db_handle handle{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_POSTGRES, host};
    {
        const auto adopted = platform::db::adoptConnection(&handle);
        EXPECT_EQ(adopted->handle().native, host);
        EXPECT_EQ(adopted->handle().engine, CARGAS_ENGINE_POSTGRES);
        EXPECT_EQ(adopted->run(QStringLiteral("select 2 as dois"), {}).rows.at(0).at(0), Variant(std::int64_t(2)));
        handle.native = nullptr;  // the host is about to close it
        EXPECT_EQ(errorOf([&] { adopted->run(QStringLiteral("select 2 as dois"), {}); }),
                  QStringLiteral("A conexão com o banco de dados foi fechada pelo sistema."));
    }
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    PGresult *still = PQexec(host, "select 1");
    EXPECT_EQ(PQresultStatus(still), PGRES_TUPLES_OK);
    PQclear(still);
    PQfinish(host);
}

TEST(PostgresHandle, RefusesAWrongHandleWithoutTouchingItsPointer)
{
    void *poison = reinterpret_cast<void *>(std::uintptr_t(0x10));
    const cargas_db_handle wrongEngine{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, 7u, poison};
    const cargas_db_handle noConnection{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_POSTGRES, nullptr};
    EXPECT_EQ(errorOf([&] { platform::db::adoptConnection(&wrongEngine); }),
              QStringLiteral("Invalid database handle: engine 7 is not supported"));
    EXPECT_EQ(errorOf([&] { platform::db::adoptConnection(&noConnection); }),
              QStringLiteral("Invalid database handle: no connection"));
}

} // namespace
