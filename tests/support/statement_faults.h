#pragma once
// Checks how an action copes with a database error in each of its statements, one at a time.
//
// SQLite's authoriser sees each statement while it is prepared (and again when a cached one is
// re-prepared after a new authoriser is set); one call of the kinds counted is made per statement
// and per sub-select, so refusing the n-th such call fails the n-th statement the action prepares,
// counting sub-selects.
#include <QStringList>
#include <functional>

namespace testing_support {

// Runs `run` once on `db` (the native connection, cargas_db_handle::native) to count its
// statements, then once per statement with that statement failing. `run` returns what the user
// was told. The clean runs must tell nothing; every failed run must tell something that is not
// blank and change no data. `prepare` runs, without faults, before every run.
void expectEveryStatementFailureReported(void *db, const std::function<void()> &prepare,
                                         const std::function<QStringList()> &run);

// A fingerprint of every row of every table of the connection's databases, to show that nothing was
// changed.
QString databaseFingerprint(void *db);

} // namespace testing_support
