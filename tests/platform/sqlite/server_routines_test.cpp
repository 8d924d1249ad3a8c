// Server routines, anonymous blocks, roles, the SYSDATE clock and per-connection state.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/db/server_clock.h"
#include "platform/sqlite/schema_names.h"
#include "platform/sqlite/script.h"
#include "platform/sqlite/server_routines.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::DatabaseError;
using platform::DateTime;
using platform::Variant;
using namespace platform::sqlite;
using platform::db::setClock;
using platform::db::sysdate;

namespace {

// Key under which the setter and getter routines share the company in the session.
const QString kCompany = QStringLiteral("EMPRESA");

// Registers a small set of routines for each test and removes them afterwards. The routines are
// registered without naming a connection, while the values they store belong to the session of the
// connection that calls them.
class ServerRoutines : public testing::Test {
protected:
    void SetUp() override
    {
        // The number after the name is the argument count a call must have.
        registerProcedure(QStringLiteral("QUARV.PKG_TESTE.SET_EMPRESA"), 1, [](ServerSession &s, const Arguments &a) {
            s.setValue(kCompany, a[0]);
        });
        // Registered in lower case but called and unregistered in other cases, as routine names
        // ignore case.
        registerFunction(QStringLiteral("quarv.pkg_teste.get_empresa"), 0,
                         [](ServerSession &s, const Arguments &) { return s.value(kCompany); });
        // Inserts through the caller's session, so the row belongs to the calling block and is
        // undone with it.
        registerProcedure(QStringLiteral("QUARV.PKG_TESTE.LOG"), 1, [](ServerSession &s, const Arguments &a) {
            s.run(QStringLiteral("insert into quarv.log (texto) values (:t)"), {{"t", a[0]}});
        });
        // Takes any number of arguments; without one the pattern is "%", which counts every row
        // whose text is not null.
        registerFunction(QStringLiteral("QUARV_VEN.CONTA_LOG"), -1, [](ServerSession &s, const Arguments &a) {
            const auto r = s.run(QStringLiteral("select count(*) from quarv.log where texto like :p"),
                                 {{"p", a.empty() ? Variant("%") : a[0]}});
            return r.rows[0][0];
        });
        registerProcedure(QStringLiteral("QUARV.PKG_TESTE.FALHA"), 0, [](ServerSession &, const Arguments &) {
            raiseApplicationError(20001, QStringLiteral("Empresa não permitida"));
        });
        runScript(*db, QStringLiteral("create table quarv.log (texto varchar2(100));"));
    }
    void TearDown() override
    {
        // Routines, password check and clock are not tied to this fixture's connection, so they
        // would carry over into later tests if left set.
        for (const char *name : {"QUARV.PKG_TESTE.SET_EMPRESA", "QUARV.PKG_TESTE.GET_EMPRESA", "QUARV.PKG_TESTE.LOG",
                                 "QUARV_VEN.CONTA_LOG", "QUARV.PKG_TESTE.FALHA"})
            unregisterRoutine(QLatin1String(name));
        setRolePasswordCheck({});
        setClock({});
    }

    Variant scalar(const QString &sql, const platform::db::Bindings &b = {}) { return db->run(sql, b).rows.at(0).at(0); }
    sqlite3 *native() const { return static_cast<sqlite3 *>(db->handle().native); }

    // Opened before SetUp runs, so the routines are registered while the connection is already
    // open and must still be callable on it.
    std::unique_ptr<platform::db::Connection> db = platform::db::openConnection(QStringLiteral(":memory:"));
};

TEST_F(ServerRoutines, PackageFunctionIsCalledWithOrWithoutParentheses)
{
    db->run(QStringLiteral("BEGIN QUARV.PKG_TESTE.SET_EMPRESA(:empresa); END;"), {{"empresa", Variant(5.0)}});
    // Bound as a floating-point number, the company stays one (Oracle's NUMBER has no integer type).
    EXPECT_EQ(scalar(QStringLiteral("select QUARV.PKG_TESTE.Get_Empresa from dual")), Variant(5.0));
    EXPECT_EQ(scalar(QStringLiteral("select quarv.pkg_teste.get_empresa() + 1 from dual")), Variant(6.0));
    const auto r = db->run(QStringLiteral("select QUARV.PKG_TESTE.Get_Empresa from dual"), {});
    EXPECT_EQ(r.columns, QStringList{"QUARV.PKG_TESTE.GET_EMPRESA"});
    EXPECT_TRUE(isRoutine(QStringLiteral("Quarv.Pkg_Teste.Get_Empresa")));
}

TEST_F(ServerRoutines, BlockRunsItsCallsAndDmlInOrder)
{
    // Order matters: 'um' is logged before the DELETE removes it, leaving only 'dois'. Were the
    // DELETE run first, both rows would remain. The bind inside the block is filled from the same
    // bindings as for a plain statement.
    db->run(QStringLiteral("BEGIN\n  QUARV.PKG_TESTE.LOG('um');\n  quarv.pkg_teste.log('dois');\n"
                           "  DELETE quarv.log WHERE texto = :t;\nEND;"),
            {{"t", Variant("um")}});
    const auto r = db->run(QStringLiteral("select texto from quarv.log"), {});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], Variant("dois"));
    EXPECT_EQ(scalar(QStringLiteral("select quarv_ven.conta_log('d%') from dual")), Variant(1));
    db->run(QStringLiteral("begin null; end;"), {});
}

TEST_F(ServerRoutines, FailingBlockIsRolledBackWithTheApplicationError)
{
    // This row is written by a block that finishes, so the rollback of the next one must not touch
    // it.
    db->run(QStringLiteral("BEGIN QUARV.PKG_TESTE.LOG('antes'); END;"), {});
    try {
        // The block adds a row, empties the table and then fails. Finding 'antes' again afterwards
        // shows that both changes were undone.
        db->run(QStringLiteral("BEGIN QUARV.PKG_TESTE.LOG('x'); DELETE quarv.log; QUARV.PKG_TESTE.FALHA; END;"), {});
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        // The routine raises the bare number 20001; the message gains the ORA- prefix while the
        // code stays positive.
        EXPECT_EQ(e.message(), QStringLiteral("ORA-20001: Empresa não permitida"));
        EXPECT_EQ(e.code(), 20001);
    }
    EXPECT_EQ(scalar(QStringLiteral("select texto from quarv.log")), Variant("antes"));
}

TEST_F(ServerRoutines, UnknownRoutineAndWrongArgumentCountAreErrors)
{
    EXPECT_THROW(db->run(QStringLiteral("BEGIN QUARV.NAO_EXISTE; END;"), {}), DatabaseError);
    try {
        // SET_EMPRESA is registered with one argument, so two are refused before the routine runs.
        db->run(QStringLiteral("BEGIN QUARV.PKG_TESTE.SET_EMPRESA(1, 2); END;"), {});
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("PLS-00306"))) << e.message().toStdString();
    }
}

// A routine's statements are kept prepared with its caller's; one that runs the very statement
// it is called from, still stepping, gets a statement of its own.
TEST_F(ServerRoutines, ARoutineRunningTheStatementItIsCalledFromGetsItsOwn)
{
    const QString nested = QStringLiteral("select quarv.pkg_teste.profundidade(:n - 1) + 1 from quarv.log");
    registerFunction(QStringLiteral("QUARV.PKG_TESTE.PROFUNDIDADE"), 1, [&](ServerSession &s, const Arguments &a) {
        // With n = 3 the query calls the routine with 2, which runs the same query with 2, and so
        // on until the argument is 0 and returns 0. Each level then adds 1 on the way back, giving
        // 1, 2 and 3. The table's two rows keep the outer statement stepping after the first call,
        // so sharing it with the inner run would disturb the second row.
        return a[0].asInteger() <= 0 ? Variant(0) : s.run(nested, {{"n", a[0]}}).rows.at(0).at(0);
    });
    db->run(QStringLiteral("insert into quarv.log (texto) select 'a' from dual union all select 'b' from dual"), {});
    // The second pass runs with the statements kept from the first.
    for (int run = 0; run < 2; ++run) {
        const auto r = db->run(nested, {{"n", Variant(3)}});
        ASSERT_EQ(r.rows.size(), 2u);
        EXPECT_EQ(r.rows[0][0].asInteger(), 3);
        EXPECT_EQ(r.rows[1][0].asInteger(), 3);
    }
    // TearDown's list does not hold this name, and the routine refers to the local query text, so
    // it has to go before the test ends.
    unregisterRoutine(QStringLiteral("QUARV.PKG_TESTE.PROFUNDIDADE"));
}

TEST_F(ServerRoutines, StateBelongsToEachConnection)
{
    auto other = platform::db::openConnection(QStringLiteral(":memory:"));
    db->run(QStringLiteral("BEGIN QUARV.PKG_TESTE.SET_EMPRESA(7); END;"), {});
    EXPECT_EQ(scalar(QStringLiteral("select quarv.pkg_teste.get_empresa from dual")), Variant(7));
    // A session in which the value was never set yields null, not the other connection's 7.
    EXPECT_TRUE(other->run(QStringLiteral("select quarv.pkg_teste.get_empresa from dual"), {}).rows[0][0].isNull());
    // The value was stored under EMPRESA, so session keys ignore case too.
    EXPECT_EQ(serverSession(native()).value(QStringLiteral("empresa")), Variant(7));
    EXPECT_EQ(serverSession(native()).dateLanguage(), QStringLiteral("AMERICAN"));
}

TEST_F(ServerRoutines, SetRoleChecksThePasswordWithTheDatabasesOwnSettings)
{
    const QString setRole = QStringLiteral("SET ROLE QUARV_USER IDENTIFIED BY ABC123");
    EXPECT_THROW(db->run(setRole, {}), DatabaseError);  // no role is known without a check
    // The check decides both whether the role exists and whether the password fits; the role
    // arrives in upper case even when the statement writes it in lower case.
    setRolePasswordCheck([](ServerSession &, const QString &role, const QString &password) {
        if (role != QLatin1String("QUARV_USER"))
            return RoleCheck::UnknownRole;
        return password == QLatin1String("ABC123") ? RoleCheck::Granted : RoleCheck::WrongPassword;
    });
    try {
        db->run(QStringLiteral("set role quarv_user identified by errada"), {});
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01979"))) << e.message().toStdString();
        // The rejected password must not be repeated in the error text, which may end up in logs
        // or on screen.
        EXPECT_FALSE(e.message().contains(QLatin1String("errada")));
    }
    db->run(setRole, {});
    EXPECT_TRUE(serverSession(native()).roleEnabled(QStringLiteral("quarv_user")));
}

TEST_F(ServerRoutines, SysdateReadsAClockTestsCanMove)
{
    setClock([] { return DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30))); });
    EXPECT_EQ(scalar(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")),
              Variant(DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30)))));
    // Truncating drops 23:59:30, and one day after 29 February in a leap year is 1 March.
    EXPECT_EQ(scalar(QStringLiteral("select trunc(sysdate) + 1 from dual")), Variant(DateTime::fromDate(2024, 3, 1)));
    // Callers in C++ read the same moved clock as SQL does.
    EXPECT_EQ(sysdate(), DateTime::fromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30))));
}

TEST_F(ServerRoutines, HostsOwnConnectionCarriesTheEngine)
{
    // A connection opened with SQLite's own API gets the built-ins through the auto extension.
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    const cargas_db_handle handle{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_SQLITE, raw};
    {
        // The inner scope destroys the adopted connection before the raw handle is closed; the
        // handle itself still belongs to the test.
        auto adopted = platform::db::adoptConnection(&handle);
        // SQLite's standard upper changes only ASCII letters, so the accented result shows that
        // the engine's own function is in place.
        EXPECT_EQ(adopted->run(QStringLiteral("select upper('ção') from dual"), {}).rows[0][0], Variant("ÇÃO"));
    }
    // SQLite refuses to close with SQLITE_BUSY while prepared statements remain, so SQLITE_OK
    // proves they were finalized.
    EXPECT_EQ(sqlite3_close(raw), SQLITE_OK);  // the adopted connection left nothing open
}

TEST(SchemaNames, FlattenToOneQuotedName)
{
    // The dot sits inside the quotes, so SQLite sees one table name instead of a schema and a
    // table.
    EXPECT_EQ(sqliteName(QStringLiteral("quarv_ven.romaneio")), QStringLiteral("\"QUARV_VEN.ROMANEIO\""));
    EXPECT_TRUE(isKnownSchema(QStringLiteral("Quarv_Pec")));
    // SQLite's own schema name does not count as one of the application's schemas.
    EXPECT_FALSE(isKnownSchema(QStringLiteral("main")));
}

} // namespace
