/*
 * Finds a cell through its column's position in `fields`, ignoring case; the first match wins, and
 * a short row gives empty text.
 */
#include "platform/report/report_data.h"

namespace platform::report {

QString TableRows::text(int row, const QString &field) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const QStringList &values = rows[std::size_t(row)];
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return values.value(i);
    return {};
}

} // namespace platform::report
