/*
 * Writes a grid's column order, widths, visibility and sort into a settings group, and applies
 * them again. Each column has a subgroup under its name and the sorted column is stored by name
 * too, so the stored data does not depend on column indexes. Restoring starts from the view's
 * present state: a missing value leaves that part as it is, and the new order is handed over in
 * one go at the end. Both functions leave the settings at the group level in which they found
 * them.
 */
#include "platform/ui/grid_layout.h"

#include "platform/ui/grid_view.h"

#include <QSettings>
#include <algorithm>

namespace platform::ui {
namespace {

const QString kPosition = QStringLiteral("position");
const QString kWidth = QStringLiteral("width");
const QString kVisible = QStringLiteral("visible");
const QString kSortColumn = QStringLiteral("sortColumn");
const QString kSortDescending = QStringLiteral("sortDescending");

// A stored whole number, or `fallback` when the key is missing or holds anything else.
int storedInt(const QSettings &settings, const QString &key, int fallback)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

std::unique_ptr<QSettings> userSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Cargas"),
                                       QStringLiteral("Cargas"));
}

void saveGridLayout(const GridView &view, QSettings &settings, const QString &group)
{
    // Cleared first, so that columns the view no longer has leave no entries behind.
    settings.remove(group);
    settings.beginGroup(group);
    const std::vector<int> &order = view.columnOrder();
    for (std::size_t position = 0; position < order.size(); ++position) {
        const GridColumn &column = view.column(order[position]);
        settings.beginGroup(column.name());
        settings.setValue(kPosition, int(position));
        settings.setValue(kWidth, column.width());
        settings.setValue(kVisible, column.visible());
        settings.endGroup();
    }
    const int sorted = view.dataModel()->sortColumn();
    settings.setValue(kSortColumn, sorted >= 0 ? view.column(sorted).name() : QString());
    settings.setValue(kSortDescending, view.dataModel()->sortOrder() == Qt::DescendingOrder);
    settings.endGroup();
}

void restoreGridLayout(GridView &view, QSettings &settings, const QString &group)
{
    settings.beginGroup(group);
    // Columns without a stored position keep theirs; ties keep the present order.
    std::vector<std::pair<int, int>> placed;  // (position, column)
    const std::vector<int> &order = view.columnOrder();
    for (std::size_t position = 0; position < order.size(); ++position) {
        GridColumn &column = view.column(order[position]);
        settings.beginGroup(column.name());
        // Present order A, B, C with A stored at 2, B at 0 and nothing for C: C falls back to its
        // place 2, ties with A and stays behind it, giving B, A, C.
        placed.emplace_back(storedInt(settings, kPosition, int(position)), column.index());
        const int width = storedInt(settings, kWidth, column.width());
        if (width > 0 && width != column.width())
            column.setWidth(width);
        if (column.customizable() && settings.contains(kVisible))
            column.setVisible(settings.value(kVisible).toBool());
        settings.endGroup();
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> restored;
    for (const auto &[position, column] : placed)
        restored.push_back(column);
    view.setColumnOrder(restored);  // an order that would split a band is refused

    // Without a stored sort the view keeps its present one; a name that finds no column passes -1
    // instead of an index.
    if (settings.contains(kSortColumn)) {
        const GridColumn *sorted = view.columnByName(settings.value(kSortColumn).toString());
        view.sortByColumn(sorted ? sorted->index() : -1,
                          settings.value(kSortDescending).toBool() ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    settings.endGroup();
}

} // namespace platform::ui
