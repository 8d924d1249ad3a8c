/*
 * Reads report cells directly from a query; a query that is not active counts zero rows, so every
 * cell then reads as empty.
 */
#include "platform/report/query_rows.h"

#include "platform/db/query.h"

namespace platform::report {

int QueryRows::rowCount() const { return query_.active() ? query_.recordCount() : 0; }

QString QueryRows::text(int row, const QString &field) const
{
    db::Field *column = query_.findField(field);
    if (!column || row < 0 || row >= rowCount())
        return {};
    return column->displayTextOf(query_.valueAt(row, column->index()));
}

} // namespace platform::report
