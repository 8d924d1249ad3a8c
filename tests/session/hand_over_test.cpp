/*
 * Checks how a host program hands its session to the module: the host writes rows into a session
 * table, and binding turns the prefixed ones into connection parameters, deletes them and picks
 * the language. Rows are written and read back through the host's side, while the outcome is read
 * from the module's database and language dispatcher. A refused handle must leave both the rows
 * and the parameters as they were.
 */
#include "platform/core/entry_status.h"
#include "session/data_module_library.h"
#include "tests/support/module_fixture.h"

#include "platform/db/query.h"

#include <sqlite3.h>

namespace {

using testing_support::ModuleFixture;

class HandOver : public ModuleFixture {
protected:
    // The position goes into n_value, which sets the order in which the hand-over reads the rows,
    // whatever the order of insertion.
    void addRow(const QString &name, const QString &value, int position)
    {
        hostRun(QStringLiteral("insert into quarv.quarv_session (name, c_value, n_value) values (:n, :v, :p)"),
                {{QStringLiteral("n"), name}, {QStringLiteral("v"), value}, {QStringLiteral("p"), position}});
    }
    QStringList remainingRows()
    {
        QStringList names;
        for (const auto &row : hostRun(QStringLiteral("select name from quarv.quarv_session order by n_value")).rows)
            names << row[0].asText();
        return names;
    }
    platform::db::Database &dataBase() { return DataModule_Library->Database1; }
    int language() { return DataModule_Library->siLangDispatcher_Main.activeLanguage(); }
};

TEST_F(HandOver, TakesPrefixedRowsInOrderConsumesThemAndPicksTheLanguage)
{
    // Inserted out of order on purpose: position 1 is the company, so it must come first in the
    // parameters.
    addRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 2);
    addRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1);
    // The prefix is removed wherever it occurs, not just at the start, so this name becomes AB
    // with an empty value.
    addRow(QStringLiteral("*BDE*A*BDE*B"), QString(), 3);
    // These two must stay behind: one has the prefix later in the name, the other has it in lower
    // case.
    addRow(QStringLiteral("X*BDE*"), QStringLiteral("no"), 4);
    addRow(QStringLiteral("*bde*X"), QStringLiteral("no"), 5);
    addRow(QStringLiteral("*BDE*language"), QStringLiteral("3"), 6);
    bind();

    EXPECT_EQ(dataBase().params(), (QStringList{QStringLiteral("DEFAULT COMPANY=5"), QStringLiteral("LANGUAGE=2"),
                                                QStringLiteral("AB="), QStringLiteral("language=3")}));
    EXPECT_EQ(language(), 2);  // the smaller n_value decides
    EXPECT_TRUE(dataBase().attached());
    EXPECT_EQ(remainingRows(), (QStringList{QStringLiteral("X*BDE*"), QStringLiteral("*bde*X")}));

    // The rows were consumed: a second hand-over finds none.
    bind();
    // With no rows left, the parameters are emptied rather than kept from the first binding, and
    // the language falls back to 1.
    EXPECT_TRUE(dataBase().params().isEmpty());
    EXPECT_EQ(language(), 1);
    EXPECT_TRUE(dataBase().attached());
}

TEST_F(HandOver, LanguageValues)
{
    const struct {
        const char *name;
        const char *value;
        int expected;
    } cases[] = {{"*BDE*language", "3", 3}, {"*BDE*LANGUAGE", "abc", 1}, {"*BDE*LANGUAGE", "", 1}, {"*BDE*LANGUAGE", "7", 7}};
    // Each binding consumes its row, so the cases don't affect each other. Text that is not a
    // number, or is empty, gives language 1.
    for (const auto &c : cases) {
        addRow(QString::fromUtf8(c.name), QString::fromUtf8(c.value), 1);
        bind();
        EXPECT_EQ(language(), c.expected) << c.name << "=" << c.value;
    }
}

TEST_F(HandOver, ModuleStatementsSeeTheHostsUncommittedRows)
{
    // The host's transaction stays open during the test. A separate connection would not see the
    // new row, so a count of 1 shows that the module works on the host's own connection.
    ASSERT_EQ(sqlite3_exec(static_cast<sqlite3 *>(handle.native), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    addRow(QStringLiteral("HOST ROW"), QStringLiteral("uncommitted"), 1);
    bind();
    platform::db::Query query;
    query.setSql(QStringLiteral("select count(*) n from quarv.quarv_session where name = 'HOST ROW'"));
    query.open();
    EXPECT_EQ(query.fieldByName(QStringLiteral("N")).asInteger(), 1);
}

TEST_F(HandOver, RefusedHandleStopsBeforeTouchingTheProfile)
{
    addRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    const QStringList profile = dataBase().params();
    // A copy that differs only in its engine number, so the refusal can only come from that field.
    cargas_db_handle foreign = handle;
    foreign.engine = 99;
    DBSync(nullptr, &foreign, nullptr);
    EXPECT_TRUE(platform::entryPointStatus().failed);
    EXPECT_FALSE(platform::entryPointStatus().message.isEmpty());
    EXPECT_EQ(dataBase().params(), profile);
    EXPECT_EQ(remainingRows(), QStringList{QStringLiteral("*BDE*LANGUAGE")});

    // A null handle is reported through the same status instead of crashing.
    DBSync(nullptr, nullptr, nullptr);
    EXPECT_TRUE(platform::entryPointStatus().failed);
}

} // namespace
