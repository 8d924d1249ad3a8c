/*
 * Points paintChart at an SVG generator whose view box equals its size, so layout units map one to
 * one; the result comes from closing the painter.
 */
#include "platform/ui/chart_svg.h"

#include <QPainter>
#include <QSvgGenerator>

namespace platform::ui {

bool paintChartSvg(QIODevice &device, const QSize &size, const ChartData &chart)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(chart.title);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    paintChart(painter, QRect(QPoint(0, 0), size), chart);
    return painter.end();
}

} // namespace platform::ui
