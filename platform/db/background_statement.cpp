/*
 * Runs a statement so that a cancel reaches its connection as an interrupt, and reopens a query
 * through such a run. The runner given to Query::reopen picks the thread from what the connection
 * reports, waits for the work and hands the rows back.
 */
#include "platform/db/background_statement.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"

namespace platform::db {

ResultSet runCancellable(Connection &connection, const QString &sql, const Bindings &bindings, TaskControl &control)
{
    // The interrupt is dropped before the statement's end is reported, so it never reaches a
    // statement the UI thread runs afterwards.
    struct InterruptScope {
        TaskControl &control;
        ~InterruptScope() { control.setInterrupt({}); }
    } scope{control};
    control.setInterrupt([&connection] { connection.interrupt(); });
    // Checked once the interrupt is in place; the other way round, a cancel between the two steps
    // could pass unnoticed.
    control.checkCancelled();
    return connection.run(sql, bindings);
}

void reopenInBackground(Query &query, const BackgroundRun &runInBackground)
{
    try {
        query.reopen([&runInBackground](Connection &connection, const QString &sql, const Bindings &bindings) {
            const bool worker = connection.runsOnWorkerThreads();
            if (!worker && !connection.waitsHandlingEvents())
                return connection.run(sql, bindings);
            ResultSet result;
            // The work captures locals by reference, which holds because runInBackground returns
            // after the work has ended.
            runInBackground([&](TaskControl &control) { result = runCancellable(connection, sql, bindings, control); },
                            worker ? WorkThread::Worker : WorkThread::Caller);
            return result;
        });
    } catch (const Abort &) {
        // This handler must stand before the catch-all, which would close the query on a cancel
        // too.
        throw;
    } catch (...) {
        query.close();
        throw;
    }
}

} // namespace platform::db
