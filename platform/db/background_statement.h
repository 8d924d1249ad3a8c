#pragma once
// Statements that run off the UI thread and can be cancelled.
//
// Why the same connection and not one of its own: the host hands over its connection, and the
// module's statements must see the host's uncommitted rows as they always did; a second connection
// would not. The host may use its connection while the window waits (a timer, another window), so
// no connection is ever used by two threads at once:
// - the server's statement stays on the UI thread: it is sent with libpq's asynchronous calls and
//   the UI thread handles events while it waits for the socket; a host command meanwhile meets
//   libpq's own "another command is already in progress" or waits for ours; cancelling sends
//   PQcancel;
// - the embedded engine's statement runs on a worker thread over a connection in SQLite's
//   serialized mode, whose mutex makes a host's call wait for the step in progress; cancelling
//   calls sqlite3_interrupt. A connection without that mutex runs on the calling thread, not
//   cancellable.
#include "platform/core/background_task.h"
#include "platform/db/engine.h"

namespace platform::db {

class Query;

// Worker side: runs the statement, interrupted through the engine when `control` is cancelled.
ResultSet runCancellable(Connection &connection, const QString &sql, const Bindings &bindings, TaskControl &control);

// Runs work off the calling thread and waits for it, e.g. a window's busy panel
// (platform::ui::BusyPanel::run); raises what BackgroundTask::run raises.
using BackgroundRun = std::function<void(const BackgroundTask::Work &, WorkThread)>;

// Opens `query` again with its statement run through `runInBackground`. A cancelled run raises
// platform::Abort and leaves the query as it was, previous rows included; any other failure closes
// the query, as open() does, and propagates (a DatabaseError stays the same DatabaseError).
void reopenInBackground(Query &query, const BackgroundRun &runInBackground);

} // namespace platform::db
