// What only the embedded engine's adapter shows: SQLite's own error texts and the text it runs. The
// dialect's behaviour is checked on both engines by the suite in tests/platform/postgres.
#include "platform/core/errors.h"
#include "platform/db/engine.h"
#include "platform/sqlite/dialect_adapter.h"
#include "platform/sqlite/script.h"

#include <gtest/gtest.h>

using platform::DatabaseError;
using platform::db::ResultSet;

namespace {

class Dialect : public testing::Test {
protected:
    ResultSet run(const QString &sql) { return db->run(sql, {}); }

    // In memory and opened per test, so each test begins with an empty database.
    std::unique_ptr<platform::db::Connection> db = platform::db::openConnection(QStringLiteral(":memory:"));
};

TEST_F(Dialect, EngineErrorsAreDatabaseErrorsWithTheEnginesMessage)
{
    try {
        run(QStringLiteral("select from where"));
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("syntax error"))) << e.message().toStdString();
    }
    try {
        run(QStringLiteral("select * from quarv_ven.inexistente"));
        FAIL() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("no such table"))) << e.message().toStdString();
    }
    // One run call takes a single statement; text holding two is refused.
    EXPECT_THROW(run(QStringLiteral("select 1 from dual; select 2 from dual")), DatabaseError);
}

TEST(Adapter, RewritesEachDistinctTextOnce)
{
    const QString sql = QStringLiteral("select nvl(a, 0) from quarv.t where b = :b");
    const auto first = platform::sqlite::translate(sql);
    // Equal addresses show that the second call got the stored translation. Holding the first
    // result keeps its address from being reused by a new object.
    EXPECT_EQ(platform::sqlite::translate(sql).get(), first.get());
    // The alias keeps the heading of the original expression, upper-cased and without spaces,
    // because COALESCE would otherwise change the column's name. Schema and table become one
    // quoted name.
    EXPECT_EQ(first->statements.value(0),
              QStringLiteral("SELECT COALESCE(A, 0) AS \"NVL(A,0)\" FROM \"QUARV.T\" WHERE B = :B"));
}

TEST(Adapter, TextInsideLiteralsAndCommentsIsLeftAlone)
{
    // The literal holds things that look like binds (:b, :30), a doubled quote and a
    // schema-qualified name, all of which must come through unchanged. The quoted identifier keeps
    // its case while the bare y is upper-cased. The comment is dropped, so its :c must not turn
    // into a bind.
    const auto t = platform::sqlite::translateUncached(
        QStringLiteral("select 'a:b ''x'' 10:30 quarv.t' x, \"Mixed Case\".y -- :c quarv.t\nfrom dual"));
    EXPECT_EQ(t.statements.value(0),
              QStringLiteral("SELECT 'a:b ''x'' 10:30 quarv.t' X, \"Mixed Case\".Y FROM (SELECT 'X' AS DUMMY) AS DUAL"));
}

} // namespace
