/*
 * Turns the loads a grid currently accepts into chart data, by carrier or by month. The query's
 * rows are grouped first, then each group is cut down to the accepted rows and summarised by the
 * grid's model. Every group that keeps a row adds one category and one value to each series, which
 * keeps categories and values aligned.
 */
#include "loads/load_chart.h"

#include "loads/load_groupings.h"
#include "platform/ui/grid_view.h"

#include <unordered_set>

namespace loads {
namespace {

using platform::ui::ChartSeries;

// Gives the position of the first column bound to the field, or -1. The chart relies on the grid
// carrying all five fields it asks for.
int columnOf(const platform::ui::GridView &grid, const char *field)
{
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.column(c).binding().fieldName == QLatin1String(field))
            return c;
    }
    return -1;
}

ChartSeries series(const char *name, ChartSeries::Kind kind, bool rightAxis, QColor color)
{
    return {QString::fromUtf8(name), kind, rightAxis, color, {}};
}

} // namespace

platform::ui::ChartData loadChartData(const platform::ui::GridView &grid, LoadChartBy by)
{
    const bool byCarrier = by == LoadChartBy::Carrier;
    platform::ui::ChartData chart;
    chart.title = byCarrier ? QStringLiteral("Frete por transportadora") : QStringLiteral("Frete por mês");
    platform::ui::ChartPanel money{QStringLiteral("R$"), QString(),
                                   {series("Frete registrado", ChartSeries::Kind::Bar, false, QColor(58, 110, 165)),
                                    series("Frete pago", ChartSeries::Kind::Bar, false, QColor(230, 150, 50))}};
    platform::ui::ChartPanel ratios{QStringLiteral("%"), QStringLiteral("R$/t"),
                                    {series("% Frete s/ NF", ChartSeries::Kind::Line, false, QColor(180, 40, 40)),
                                     series("Custo Frete R$/Ton", ChartSeries::Kind::Line, true, QColor(90, 60, 150))}};
    // Occupancy has a scale of its own: its panel shows by carrier only.
    platform::ui::ChartPanel occupancy{QStringLiteral("%"), QString(),
                                       {series("% Ocupação", ChartSeries::Kind::Bar, false, QColor(170, 200, 120))}};

    // Same order as the series in the panel above: the loop pairs series s with column s, so
    // reordering one list means reordering the other.
    const int moneyColumns[] = {columnOf(grid, "VALOR_FRETE"), columnOf(grid, "VALOR_PAGO_CTE")};
    const int ratioColumns[] = {columnOf(grid, "PERCENTUAL_FRETE"), columnOf(grid, "CUSTO_FRETE_TON")};
    const int occupancyColumn = columnOf(grid, "PERCENTUAL_OCUPACAO");

    platform::ui::DataSetModel &model = *grid.dataModel();
    platform::db::Query *list = model.dataSet();
    // Without a data set the chart goes back with its title only, no panels.
    if (!list)
        return chart;
    const std::vector<int> accepted = model.acceptedRows();
    const std::unordered_set<int> shown(accepted.begin(), accepted.end());
    // The lookup gives null for an unknown name, so "carrier" and "month" must stay in the table
    // of groupings.
    const LoadGrouping &grouping = *loadGroupingNamed(byCarrier ? QStringLiteral("carrier") : QStringLiteral("month"));
    for (const platform::ui::RowGroup &group : platform::ui::groupRows(*list, grouping.key)) {
        std::vector<int> rows;
        // groupRows sees the whole list, filtered rows included. With a group of rows 0, 3 and 5
        // and rows 3 and 7 accepted, only 3 is left; a group left empty gets no category.
        for (const int row : group.rows) {
            if (shown.contains(row))
                rows.push_back(row);
        }
        if (rows.empty())
            continue;
        chart.categories << (group.text.isEmpty() ? QStringLiteral("(em branco)") : group.text);
        for (std::size_t s = 0; s < money.series.size(); ++s)
            money.series[s].values.push_back(model.summaryOver(moneyColumns[s], rows).asFloat());
        // Ratios can't be averaged: freight of 10 on goods of 100 and 10 on 400 is 4% together,
        // not 6.25%. The model therefore summarises the group's rows itself.
        for (std::size_t s = 0; s < ratios.series.size(); ++s)
            ratios.series[s].values.push_back(model.summaryOver(ratioColumns[s], rows).asFloat());
        occupancy.series[0].values.push_back(model.summaryOver(occupancyColumn, rows).asFloat());
    }
    // The panels are copied here, so this has to come after the loop that fills their values.
    chart.panels = {money, ratios};
    if (byCarrier)
        chart.panels.push_back(occupancy);
    return chart;
}

} // namespace loads
