/*
 * Makes an action's statements fail one after the other and checks that each failure is reported
 * and leaves the data as it was. A clean run counts the statements, and each later run starts from
 * a prepared state with one of them refused by SQLite's authoriser. A hash of the tables'
 * contents, taken before and after, shows whether anything changed. The fault must be disarmed
 * around preparation and hashing, since their own selects pass through the same authoriser.
 */
#include "tests/support/statement_faults.h"

#include <QCryptographicHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace testing_support {

namespace {

// Counts the statements prepared on a connection and can make one of them fail.
class StatementFaults {
public:
    explicit StatementFaults(sqlite3 *db) : db_(db) { arm(0); }
    // SQLite keeps a raw pointer to this object, so the callback must be removed before the object
    // goes.
    ~StatementFaults() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
    StatementFaults(const StatementFaults &) = delete;
    StatementFaults &operator=(const StatementFaults &) = delete;

    // Starts counting again; `failing` > 0 makes that statement (1-based) fail, 0 fails none.
    void arm(int failing)
    {
        failing_ = failing;
        seen_ = 0;
        fired_ = false;
        // A new authoriser expires the prepared statements, so cached ones are seen again.
        sqlite3_set_authorizer(db_, &StatementFaults::authorize, this);
    }
    int seen() const { return seen_; }
    bool fired() const { return fired_; }

private:
    static int authorize(void *self, int action, const char *, const char *, const char *, const char *)
    {
        auto *faults = static_cast<StatementFaults *>(self);
        switch (action) {
        case SQLITE_SELECT:
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            break;
        default:
            // Other actions, such as column reads and transactions, pass uncounted, which keeps
            // the numbering to statements and sub-selects.
            return SQLITE_OK;
        }
        // With failing_ at 3, only the third counted call is refused; the fourth makes seen_ 4 and
        // passes. With 0 nothing matches, as seen_ is already 1 at the first comparison.
        if (++faults->seen_ != faults->failing_)
            return SQLITE_OK;
        faults->fired_ = true;
        return SQLITE_DENY;
    }

    sqlite3 *db_;
    int failing_ = 0;
    int seen_ = 0;
    bool fired_ = false;
};

} // namespace

void expectEveryStatementFailureReported(void *native, const std::function<void()> &prepare,
                                         const std::function<QStringList()> &run)
{
    StatementFaults faults(static_cast<sqlite3 *>(native));
    prepare();
    // Restarts the count, so that statements from prepare() are not included.
    faults.arm(0);
    const QStringList clean = run();
    ASSERT_TRUE(clean.isEmpty()) << clean.join(QLatin1Char('\n')).toStdString();
    const int statements = faults.seen();
    // With no statements counted, the loop below would pass without testing anything.
    ASSERT_GT(statements, 0);
    for (int failing = 1; failing <= statements; ++failing) {
        SCOPED_TRACE(testing::Message() << "statement " << failing << " of " << statements);
        faults.arm(0);
        prepare();
        const QString before = databaseFingerprint(native);
        // Armed only after the fingerprint, so that statement 1 is again the first one of run().
        faults.arm(failing);
        const QStringList told = run();
        // A run that never reaches the chosen statement has tested no failure.
        EXPECT_TRUE(faults.fired());
        EXPECT_FALSE(told.isEmpty()) << "a failed statement went unreported";
        for (const QString &text : told)
            EXPECT_FALSE(text.trimmed().isEmpty());
        // A fault that did not fire could otherwise hit the fingerprint's own selects.
        faults.arm(0);
        EXPECT_EQ(databaseFingerprint(native), before);
    }
    // Once the database works again, so does the action.
    faults.arm(0);
    prepare();
    const QStringList again = run();
    EXPECT_TRUE(again.isEmpty()) << again.join(QLatin1Char('\n')).toStdString();
}

// Hashes table names and row values in a fixed order, tables by name within a schema and rows by
// rowid, so equal contents give equal hashes. A table without a rowid makes the select fail and
// raises.
QString databaseFingerprint(void *native)
{
    auto *db = static_cast<sqlite3 *>(native);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables;
    sqlite3_stmt *list = nullptr;
    // Attached schemas (the ERP's owners) and main; sqlite_schema of each names its tables.
    sqlite3_prepare_v2(db, "select name from pragma_database_list", -1, &list, nullptr);
    QStringList schemas;
    while (sqlite3_step(list) == SQLITE_ROW)
        schemas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const QString &schema : schemas) {
        const QByteArray sql = QStringLiteral("select name from \"%1\".sqlite_schema where type = 'table' order by name")
                                   .arg(schema)
                                   .toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            tables << QStringLiteral("\"%1\".\"%2\"").arg(schema, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0))));
        sqlite3_finalize(list);
    }
    for (const QString &table : tables) {
        sqlite3_stmt *rows = nullptr;
        const QByteArray sql = QStringLiteral("select * from %1 order by rowid").arg(table).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &rows, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        hash.addData(table.toUtf8());
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(rows, c));
                // NULL is hashed as a mark, so a NULL replaced by an empty text changes the
                // result.
                hash.addData(QByteArray(text ? text : "\\N"));
                // The tab keeps neighbouring values apart: "ab", "c" and "a", "bc" hash
                // differently.
                hash.addData(QByteArrayView("\t"));
            }
        }
        sqlite3_finalize(rows);
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace testing_support
