#pragma once
// `cargas loads --group-by`: one row per group of the inquiry's loads, the group's count, the sums
// of the load columns and their weighted ratios, computed by the grid's own group summaries.
#include "platform/db/engine.h"
#include "platform/export/export_table.h"

#include <QString>
#include <functional>

namespace platform::ui {
class GridView;
struct GroupKey;
}

namespace cli {

struct LoadGroupRows {
    // GRUPO, QUANTIDADE_CARGAS, then the summed and the ratio columns under their fields' names.
    platform::db::ResultSet rows;
    // The text the grid's group rows show for a number of `column`.
    std::function<QString(int column, const platform::Variant &value)> numberText;
    // Each column's number mask in the grid (empty: a plain number).
    QStringList masks;
    // The rows as a workbook with a chart of the freight recorded against the freight paid.
    platform::exporting::ExportTable workbook() const;
};

// Groups the grid's open list by `key`; the grid keeps that grouping.
LoadGroupRows loadGroupRows(platform::ui::GridView &grid, const platform::ui::GroupKey &key);

} // namespace cli
