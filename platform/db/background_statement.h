#pragma once
// Statements that run off the UI thread and can be cancelled.
//
// Why the same connection and not one of its own: the host hands over its connection, and the
// module's statements must see the host's uncommitted rows as they always did; a second connection
// would not. So the statement runs on a worker thread over the host's connection while the UI
// thread handles events and leaves the connection alone (the engine refuses anyone else meanwhile),
// and cancelling interrupts the engine (sqlite3_interrupt; SQLite's default serialized threading
// mode makes handing a connection to another thread safe, and an engine built without threads runs
// the statement on the calling thread instead).
#include "platform/core/background_task.h"
#include "platform/db/engine.h"

namespace platform::db {

class Query;

// Worker side: runs the statement, interrupted through the engine when `control` is cancelled.
ResultSet runCancellable(Connection &connection, const QString &sql, const Bindings &bindings, TaskControl &control);

// Runs work off the calling thread and waits for it, e.g. a window's busy panel
// (platform::ui::BusyPanel::run); raises what BackgroundTask::run raises.
using BackgroundRun = std::function<void(const BackgroundTask::Work &)>;

// Opens `query` again with its statement run through `runInBackground`. A cancelled run raises
// platform::Abort and leaves the query as it was, previous rows included; any other failure closes
// the query, as open() does, and propagates (a DatabaseError stays the same DatabaseError).
void reopenInBackground(Query &query, const BackgroundRun &runInBackground);

} // namespace platform::db
