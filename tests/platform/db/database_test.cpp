// Database objects: found by name, profile, own connection with its after-connect handler,
// attached host handles (also refused ones), closing what is open on them.
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

using platform::DatabaseError;
using platform::Error;
using platform::Variant;
using platform::db::Database;
using platform::db::Query;
using platform::db::Session;

namespace {

// Constructing the database is enough to make it findable by name, and queries built without a
// name work on it. The directory is declared first so that it is destroyed last, after the
// database has closed its files.
class DatabaseTest : public testing::Test {
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    Database database{QStringLiteral("Data_Base")};
};

// A host that opened the database file itself and hands its connection over.
class Host {
public:
    explicit Host(const QString &file)
    {
        sqlite3_open(file.toUtf8().constData(), &db);
        exec("create table t (a integer)");
        // The handle only carries the raw pointer; the host goes on owning the connection and
        // closes it itself.
        handle = cargas_db_handle{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_SQLITE, db};
    }
    // sqlite3_close refuses with SQLITE_BUSY while prepared statements remain, so this fails if a
    // query was left open. A test's local host is destroyed before the fixture's database, so the
    // test must detach or close an attached database first.
    ~Host() { EXPECT_EQ(sqlite3_close(db), SQLITE_OK) << "the module left statements open"; }
    // The assertion leaves only this function, so a test runs on after a failed statement.
    void exec(const char *sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }

    sqlite3 *db = nullptr;
    cargas_db_handle handle{};
};

// Returns the first column of the first row as a number, whatever the statement selects. Opening
// the query connects the database if needed, and the local query is gone on return.
int count(const QString &sql)
{
    Query q;
    q.setSql(sql);
    q.open();
    return int(q.field(0).asInteger());
}

TEST_F(DatabaseTest, FoundByNameWithoutRegardToCase)
{
    // findDatabase gives a pointer, while database() gives a reference and therefore throws for an
    // unknown name.
    EXPECT_EQ(Session::defaultSession().findDatabase(QStringLiteral("DATA_BASE")), &database);
    EXPECT_EQ(&Session::defaultSession().database(QStringLiteral("data_base")), &database);
    EXPECT_THROW(Session::defaultSession().database(QStringLiteral("Outra")), Error);
}

TEST_F(DatabaseTest, ProfileIsReadByKeyAndRefusesChangesWhileOpen)
{
    // LANGUAGE appears twice in different case to show that keys ignore case and the first line
    // wins, so 2 is read and not 3.
    database.setParams({QStringLiteral("SERVER NAME=") + file(QStringLiteral("a.db")), QStringLiteral("language=2"),
                        QStringLiteral("LANGUAGE=3"), QStringLiteral("EMPTY=")});
    EXPECT_EQ(database.param(QStringLiteral("Language")), QStringLiteral("2"));
    EXPECT_EQ(database.param(QStringLiteral("MISSING")), QString());
    database.open();
    try {
        database.setParams({});
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Cannot perform this operation on an open database"));
    }
    // The profile can change again only once the connection is closed.
    database.close();
    database.setParams({});
    EXPECT_TRUE(database.params().isEmpty());
}

TEST_F(DatabaseTest, OwnConnectionRunsAfterConnectAndClosesAgainWhenItFails)
{
    int calls = 0;
    // The handler runs a query on the very database that is being connected, so the connection
    // must already be usable here. Without DEFAULT COMPANY the parameter text is empty, toInt
    // gives 0 and the handler throws.
    database.afterConnect = [&](Database &db) {
        ++calls;
        Query q;
        q.setSql(QStringLiteral("select :x from dual"));
        q.paramByName(QStringLiteral("x")).setInteger(db.param(QStringLiteral("DEFAULT COMPANY")).toInt());
        q.open();
        if (q.field(0).asInteger() == 0)
            throw Error(QStringLiteral("falhou"));
    };
    database.setParams({QStringLiteral("SERVER NAME=") + file(QStringLiteral("own.db"))});
    EXPECT_THROW(count(QStringLiteral("select 1 from dual")), Error);
    // A failed handler must close the connection again; otherwise the setParams below would be
    // refused as a change to an open database.
    EXPECT_FALSE(database.connected());
    database.setParams({QStringLiteral("SERVER NAME=") + file(QStringLiteral("own.db")), QStringLiteral("DEFAULT COMPANY=5")});
    EXPECT_EQ(count(QStringLiteral("select 1 from dual")), 1);  // the first statement connects
    // One call for the failed attempt and one for the successful one.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(database.connected());
    EXPECT_FALSE(database.attached());
}

TEST_F(DatabaseTest, OwnConnectionOpensWithTheOptionsBeforeConnectChose)
{
    Host host(file(QStringLiteral("own.db")));
    // The exclusive lock keeps other connections from reading the file, so the query below has to
    // wait for its lock timeout.
    host.exec("begin exclusive");
    int calls = 0;
    // Runs before the connection is opened, the moment at which the lock timeout is still taken
    // into account.
    database.beforeConnect = [&](Database &db) {
        ++calls;
        db.openOptions.lockTimeout = std::chrono::milliseconds(200);
    };
    database.setParams({QStringLiteral("SERVER NAME=") + file(QStringLiteral("own.db"))});
    QElapsedTimer clock;
    clock.start();
    try {
        count(QStringLiteral("select count(*) from t"));
        FAIL() << "the read went through the host's exclusive lock";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O banco de dados está bloqueado por outra conexão"))) << e.message().toStdString();
    }
    // The lower bound shows that the connection really waited, with 10 ms of slack for the clock;
    // the wide upper bound allows for a slow machine but not for a much longer timeout.
    EXPECT_GE(clock.elapsed(), 190);
    EXPECT_LT(clock.elapsed(), 3000) << "the connection did not take the chosen lock timeout";
    EXPECT_EQ(calls, 1);
    host.exec("rollback");
}

TEST_F(DatabaseTest, MissingServerNameIsAClearError)
{
    EXPECT_THROW(database.open(), DatabaseError);
}

TEST_F(DatabaseTest, AttachedHostConnectionShowsTheHostsUncommittedRows)
{
    Host host(file(QStringLiteral("host.db")));
    bool connected = false;
    database.afterConnect = [&](Database &) { connected = true; };
    // The row is left uncommitted, so only the host's own connection can see it. Reading 41 + 1 =
    // 42 below shows that the module shares that connection and has not opened the file a second
    // time.
    host.exec("begin");
    host.exec("insert into t values (41)");
    database.attachHandle(&host.handle);
    EXPECT_TRUE(database.attached());
    EXPECT_EQ(count(QStringLiteral("select a + 1 from t")), 42);
    Query q;
    // SQLite's own grammar requires "delete from"; the query accepts the statement without it.
    q.setSql(QStringLiteral("delete t where a = :a"));
    q.paramByName(QStringLiteral("a")).setInteger(41);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    EXPECT_FALSE(connected);  // attaching runs no after-connect handler
    // Detaching neither commits nor closes anything: the host can still roll back its transaction
    // afterwards.
    database.detachHandle();
    EXPECT_FALSE(database.connected());
    host.exec("rollback");  // the host still owns its session
}

TEST_F(DatabaseTest, RefusedHandlesAreClearErrorsAndLeaveTheDatabaseAsItWas)
{
    Host host(file(QStringLiteral("host.db")));
    // A good handle is attached first, so that each refusal can be shown to leave it in place.
    database.attachHandle(&host.handle);
    // The native pointer of a refused handle is never touched: these would crash if it were.
    void *poison = reinterpret_cast<void *>(std::uintptr_t(0x10));
    // Each handle is wrong in one field besides the pointer, so every check is met on its own:
    // magic, version, engine, and lastly a null connection.
    const cargas_db_handle wrongMagic{0x12345678u, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_SQLITE, poison};
    const cargas_db_handle wrongVersion{CARGAS_DB_HANDLE_MAGIC, 99u, CARGAS_ENGINE_SQLITE, poison};
    const cargas_db_handle wrongEngine{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, 7u, poison};
    const cargas_db_handle noConnection{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_SQLITE, nullptr};
    // The cast gives the list a common element type, which a bare nullptr beside the pointers
    // would prevent.
    for (const cargas_db_handle *handle : {static_cast<const cargas_db_handle *>(nullptr), &wrongMagic, &wrongVersion,
                                           &wrongEngine, &noConnection}) {
        try {
            database.attachHandle(handle);
            // Records the failure without leaving the test, so the remaining handles are tried as
            // well.
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String("Invalid database handle"))) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(database.attached());
    // The query runs on the first handle still; zero is the row count of the host's empty table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from t")), 0);
    database.detachHandle();
}

TEST_F(DatabaseTest, ClosingTheDatabaseClosesItsDataSets)
{
    Host host(file(QStringLiteral("host.db")));
    database.attachHandle(&host.handle);
    Query a, b;
    a.setSql(QStringLiteral("select 1 from dual"));
    b.setSql(QStringLiteral("select 2 from dual"));
    a.open();
    b.open();
    // Closes both queries but keeps the attachment, so a query can be opened again at once. The
    // close() further down ends both.
    database.closeDataSets();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    EXPECT_TRUE(database.attached());
    a.open();
    database.close();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(database.attached());
}

TEST_F(DatabaseTest, HandleOfAnOwnConnectionCanBeHandedOn)
{
    database.setParams({QStringLiteral("SERVER NAME=") + file(QStringLiteral("own.db"))});
    // Asking for the connection opens it, with no call to open() before. The handle borrows that
    // connection, and the second database, being a local, is destroyed before the fixture's
    // database that owns it.
    const cargas_db_handle handle = database.connection().handle();
    EXPECT_EQ(handle.magic, CARGAS_DB_HANDLE_MAGIC);
    Database other(QStringLiteral("Outra"));
    other.attachHandle(&handle);
    EXPECT_EQ(other.connection().run(QStringLiteral("select 3 from dual"), {}).rows[0][0], Variant(3));
}

// A program may keep a connection in a static that it filled after the library's first
// connection: the connection then closes at exit after the library's own statics.
TEST(ConnectionLifetime, AConnectionHeldInAStaticClosesCleanlyAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no connection opened before
    // The static vector exists before the first connection is opened, so it is destroyed after
    // whatever statics that opening creates. std::exit runs those destructors, and a crash among
    // them would end the child process without exit code 0.
    EXPECT_EXIT(
        {
            static std::vector<std::unique_ptr<platform::db::Connection>> held;
            held.push_back(platform::db::openConnection(QStringLiteral(":memory:")));
            held.back()->run(QStringLiteral("select 1 from dual"), {});
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
