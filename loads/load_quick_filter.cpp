/*
 * Turns the quick-filter choices into a row test for the grid's model and into a text for people.
 * The conditions add up: a row must meet each one that is set.
 */
#include "loads/load_quick_filter.h"

#include "platform/db/query.h"

#include <QStringList>

namespace loads {

platform::ui::DataSetModel::RowFilter LoadQuickFilter::rowFilter() const
{
    if (!isSet())
        return nullptr;
    // A copy, because the returned function may outlive this object.
    const LoadQuickFilter filter = *this;
    return [filter](platform::db::Query &query) -> std::function<bool(int)> {
        // Field positions are looked up once per query, not per row. The inner function keeps a
        // pointer to the query, which must outlive it.
        const int transport = query.fieldByName(QStringLiteral("DESCRICAO_TIPO_TRANSPORTE")).index();
        const int difference = query.fieldByName(QStringLiteral("DIFERENCA")).index();
        const int paid = query.fieldByName(QStringLiteral("VALOR_PAGO_CTE")).index();
        const platform::db::Query *rows = &query;
        return [filter, rows, transport, difference, paid](int row) {
            if (!filter.transport.isEmpty() && rows->valueAt(row, transport).asText() != filter.transport)
                return false;
            if (filter.onlyWithDifference && rows->valueAt(row, difference).asFloat() == 0)
                return false;
            return !filter.onlyWithoutCte || rows->valueAt(row, paid).asFloat() == 0;
        };
    };
}

// Empty when nothing is set; otherwise for example "Transporte: Próprio; sem CT-e".
QString LoadQuickFilter::description() const
{
    QStringList parts;
    if (!transport.isEmpty())
        parts << QStringLiteral("Transporte: %1").arg(transport);
    if (onlyWithDifference)
        parts << QStringLiteral("só com diferença");
    if (onlyWithoutCte)
        parts << QStringLiteral("sem CT-e");
    return parts.join(QStringLiteral("; "));
}

} // namespace loads
