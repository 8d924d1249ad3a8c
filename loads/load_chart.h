#pragma once
// The chart of the inquiry's loads as the grid lists them (after its quick filters), summed by
// month or by carrier: freight recorded against freight paid as bars; the freight's share of the
// goods' value and its cost per tonne as lines; by carrier also the occupancy as bars (a third
// panel, on a scale of its own). Figures are
// the grid's own summaries over each month's or carrier's loads, weighted as the footers are.
#include "platform/ui/chart_view.h"

namespace platform::ui {
class GridView;
}

namespace loads {

enum class LoadChartBy { Month, Carrier };

platform::ui::ChartData loadChartData(const platform::ui::GridView &grid, LoadChartBy by);

} // namespace loads
