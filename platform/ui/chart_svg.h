#pragma once
// The chart as SVG, in a file of its own: built only where Qt Svg is (chartSvgAvailable()).
#include "platform/ui/chart_view.h"

class QIODevice;

namespace platform::ui {

// Draws `chart` as an SVG image of `size` onto `device`; false when the drawing could not be
// finished (a write to the device failed).
bool paintChartSvg(QIODevice &device, const QSize &size, const ChartData &chart);

} // namespace platform::ui
