/*
 * Gathers row numbers into groups by displayed key text, then sorts the groups through a list of
 * indexes. Rows with a null key are set aside and appended after the sort. Field names are
 * resolved first, so an unknown one raises an error before any row is read.
 */
#include "platform/ui/row_groups.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"

#include <QCollator>
#include <QHash>
#include <algorithm>

namespace platform::ui {
namespace {

db::Field &fieldNamed(db::Query &query, const QString &name)
{
    db::Field *field = query.findField(name);
    if (!field)
        throw Error(QStringLiteral("Campo %1 não encontrado para agrupar.").arg(name));
    return *field;
}

} // namespace

std::vector<RowGroup> groupRows(db::Query &query, const GroupKey &key)
{
    const int keyField = fieldNamed(query, key.field).index();
    const int orderField = key.orderField.isEmpty() ? -1 : fieldNamed(query, key.orderField).index();

    std::vector<RowGroup> groups;
    std::vector<Variant> orderValues;  // per group: its first row's order value
    QHash<QString, std::size_t> groupOfText;
    std::vector<int> keyless;
    for (int r = 0; r < query.recordCount(); ++r) {
        const Variant &value = query.valueAt(r, keyField);
        if (value.isNull()) {
            keyless.push_back(r);
            continue;
        }
        // Different values that display alike share one group.
        const QString text = query.field(keyField).displayTextOf(value);
        auto found = groupOfText.constFind(text);
        if (found == groupOfText.constEnd()) {
            found = groupOfText.insert(text, groups.size());
            groups.push_back({text, {}});
            // Only the first row of a group supplies its order value; orderValues stays parallel
            // to groups.
            orderValues.push_back(orderField >= 0 ? query.valueAt(r, orderField) : Variant());
        }
        groups[*found].rows.push_back(r);
    }

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Indexes are sorted rather than groups, because the comparison looks up both parallel vectors
    // by index, so neither may move meanwhile.
    std::vector<std::size_t> order(groups.size());
    for (std::size_t g = 0; g < order.size(); ++g)
        order[g] = g;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Variant &va = orderValues[a];
        const Variant &vb = orderValues[b];
        // Groups without an order value go after those with one.
        if (orderField >= 0 && va.isNull() != vb.isNull())
            return vb.isNull();
        if (orderField >= 0 && va.isNumeric() && vb.isNumeric() && va.asFloat() != vb.asFloat())
            return va.asFloat() < vb.asFloat();
        if (orderField >= 0 && va.type() == Variant::Type::DateTime && vb.type() == Variant::Type::DateTime &&
            va.asDateTime() != vb.asDateTime())
            return va.asDateTime() < vb.asDateTime();
        // Equal or otherwise incomparable order values fall back to the text, and the stable sort
        // keeps first-seen order for texts that compare equal.
        return collator.compare(groups[a].text, groups[b].text) < 0;
    });

    std::vector<RowGroup> sorted;
    sorted.reserve(groups.size() + 1);
    for (const std::size_t g : order)
        sorted.push_back(std::move(groups[g]));
    if (!keyless.empty())
        sorted.push_back({QString(), std::move(keyless)});
    return sorted;
}

} // namespace platform::ui
