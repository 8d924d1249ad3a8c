#pragma once
// The inquiry's goals side by side on both engines: each period's inquiry beside its floor (what
// any inquiry of the period must at least read) and beside the reads of the rows its result is made
// of, the server beside the embedded engine, and the plan the server keeps for the inquiry it runs
// again and again, compared between database sizes.
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>
#include <map>

namespace bench {

// The period's loads, orders, items and invoices read through the indexes by a plain join with
// one count. Parameters CODIGO_EMPRESA, DATA_INICIAL and DATA_FINAL.
const QString &floorStatement();

// The rows the inquiry's result is made of, each read once and added up per load: the period's
// items with their products, its orders with their customers, invoices and order values, and its
// transport documents. Any statement that gives the inquiry's result reads at least these; how far
// the engines differ here bounds how close their inquiries can come. Same parameters.
const QString &readsStatement();

// One inquiry of a period, timed beside its floor.
struct PeriodFigures {
    int rows = 0;
    double seconds = 0;
    double floorSeconds = 0;
    double readsSeconds = 0;
};

// An engine's figures by the months of the period.
using PeriodsByMonths = std::map<int, PeriodFigures>;

// Prints the goals of the 36-month and one-month inquiries: each engine's time beside its floor
// and its reads, and PostgreSQL beside SQLite for the three. Returns whether every goal is met.
bool printPeriodGoals(const PeriodsByMonths &sqlite, const PeriodsByMonths &server);

// The plan the server keeps for `sql` once it has run it as a prepared statement as often as a
// window would (the plan cache chooses between generic and custom plans after five runs), without
// costs, and whether it is the generic plan.
struct CachedPlan {
    QStringList lines;
    bool generic = false;
};
CachedPlan cachedServerPlan(platform::db::Connection &connection, const QString &sql,
                            const platform::db::Bindings &bindings);

// Prints the plans of one statement on the small and the large database and whether they have one
// shape; returns whether they do.
bool printPlanShapes(const char *statement, const CachedPlan &small, const CachedPlan &large);

} // namespace bench
