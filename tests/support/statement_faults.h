#pragma once
// Makes one statement on a connection fail, for tests that check how every statement of an action
// copes with a database error. SQLite's authoriser sees each statement while it is prepared (and
// again when a cached one is re-prepared after a new authoriser is set); one call of the first kind
// below is made per statement and per sub-select, so failing the n-th such call fails the n-th
// statement an action prepares, counting sub-selects.
#include <QString>

struct sqlite3;

namespace testing_support {

class StatementFaults {
public:
    // `db` is the native connection (cargas_db_handle::native). Counts statements, fails none.
    explicit StatementFaults(void *db);
    ~StatementFaults();  // removes the authoriser
    StatementFaults(const StatementFaults &) = delete;
    StatementFaults &operator=(const StatementFaults &) = delete;

    // Starts counting again; `failing` > 0 makes that statement (1-based) fail, 0 fails none.
    void arm(int failing);
    // Statements seen since the last arm().
    int seen() const { return seen_; }
    // Whether the armed statement was reached (and refused).
    bool fired() const { return fired_; }

private:
    static int authorize(void *self, int action, const char *, const char *, const char *, const char *);

    sqlite3 *db_;
    int failing_ = 0;
    int seen_ = 0;
    bool fired_ = false;
};

// A fingerprint of every row of every table of the connection's databases, to show that nothing was
// changed.
QString databaseFingerprint(void *db);

} // namespace testing_support
