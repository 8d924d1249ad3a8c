/*
 * Lays a chart out in whole-pixel rectangles and paints it with QPainter. paintChart draws the
 * title, cuts the rest into equal bands and gives one to each panel, and paintPanel scales that
 * panel's two axes from its own series. The widget, the raster image and the SVG all go through
 * paintChart, so a change of layout shows in each of them. saveChart chooses the format by the
 * file's suffix and commits the file only after the drawing and the writing have been checked.
 */
#include "platform/ui/chart_view.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/replacing_file.h"
#include "platform/ui/chart_svg.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {

// Set by the build: whether Qt Svg is there to write charts as SVG.
constexpr bool kSvgAvailable = CARGAS_CHART_SVG;

constexpr int kMargin = 12;
// Reserved on both sides of the plot even without a right axis, so the plots of stacked panels
// line up and their categories share the same x positions.
constexpr int kAxisWidth = 70;
// Counts the intervals, not the lines: the loops run from 0 to kTicks inclusive and draw five.
constexpr int kTicks = 4;

// A round step for an axis from 0 to at least `top` (1, 2 or 5 times a power of ten).
double axisTop(double top)
{
    // Zero or less would break the logarithm below. Written as a negation so that NaN also lands
    // here, and the result stays usable as a divisor.
    if (!(top > 0))
        return 1;
    // For a top of 730 the raw step is 182.5 and the power 100: 1 x 100 is too small, 2 x 100 is
    // enough, so the axis ends at 800. The factor 10 serves steps such as 7.5, which become 10.
    const double raw = top / kTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return factor * power * kTicks;
    }
    return top;
}

QString tickText(double value) { return FormatFloat(value >= 100 ? QStringLiteral(",0") : QStringLiteral(",0.##"), value); }

// Starts from zero, so negative values never move the axis; a side without series gets the
// axisTop(0) scale of 1.
double largest(const ChartPanel &panel, bool right)
{
    double top = 0;
    for (const ChartSeries &series : panel.series) {
        if (series.rightAxis == right) {
            for (const double v : series.values)
                top = std::max(top, v);
        }
    }
    return axisTop(top);
}

// Draws from back to front: grid, frame and tick labels, legend, series, category labels. The font
// must already be set, since the heights of the legend and label strips come from its metrics.
void paintPanel(QPainter &painter, const QRect &area, const ChartPanel &panel, const QStringList &categories,
                bool withCategories)
{
    const QFontMetrics metrics = painter.fontMetrics();
    const int legendHeight = metrics.height() + 6;
    const int labelsHeight = withCategories ? metrics.height() + 6 : 4;
    const QRect plot(area.left() + kAxisWidth, area.top() + legendHeight, area.width() - 2 * kAxisWidth,
                     area.height() - legendHeight - labelsHeight);
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    const double leftTop = largest(panel, false);
    const double rightTop = largest(panel, true);
    // Only the caption decides whether the right axis is labelled. A series marked rightAxis is
    // scaled to rightTop either way.
    const bool hasRight = !panel.rightAxis.isEmpty();

    // Grid lines and axis captions.
    painter.setPen(QColor(220, 220, 220));
    for (int t = 0; t <= kTicks; ++t) {
        // Multiplying before dividing keeps the rounding of each line under a pixel, where adding
        // up a rounded step would drift. The label loop repeats the expression so that texts stay
        // centred on their lines.
        const int y = plot.bottom() - plot.height() * t / kTicks;
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    painter.setPen(Qt::black);
    painter.drawRect(plot);
    for (int t = 0; t <= kTicks; ++t) {
        const int y = plot.bottom() - plot.height() * t / kTicks;
        const QRect left(area.left(), y - metrics.height() / 2, kAxisWidth - 6, metrics.height());
        painter.drawText(left, Qt::AlignRight | Qt::AlignVCenter, tickText(leftTop * t / kTicks));
        if (hasRight) {
            const QRect right(plot.right() + 6, y - metrics.height() / 2, kAxisWidth - 6, metrics.height());
            painter.drawText(right, Qt::AlignLeft | Qt::AlignVCenter, tickText(rightTop * t / kTicks));
        }
    }
    painter.drawText(QRect(area.left(), area.top(), kAxisWidth, legendHeight), Qt::AlignCenter, panel.leftAxis);
    if (hasRight)
        painter.drawText(QRect(plot.right(), area.top(), kAxisWidth, legendHeight), Qt::AlignCenter, panel.rightAxis);

    // Legend along the top.
    int x = plot.left();
    for (const ChartSeries &series : panel.series) {
        const QRect swatch(x, area.top() + legendHeight / 2 - 5, 10, 10);
        painter.fillRect(swatch, series.color);
        painter.drawText(QPoint(swatch.right() + 4, swatch.bottom()), series.name);
        // Each entry starts after the measured width of the previous name: a swatch at 82 ends at
        // 91, its text starts at 95, and with a 40 pixel name the next swatch is at 151.
        x = swatch.right() + 4 + metrics.horizontalAdvance(series.name) + 16;
    }

    const int count = int(categories.size());
    // Without categories the panel keeps its frame, axes and legend; going on would divide by
    // zero.
    if (count == 0)
        return;
    const double slot = double(plot.width()) / count;
    // Clamped to the plot: a negative value sits on the baseline. The divisor is never zero
    // because axisTop returns at least a positive step.
    const auto yOf = [&](double value, bool right) {
        const double top = right ? rightTop : leftTop;
        return plot.bottom() - plot.height() * std::clamp(value / top, 0.0, 1.0);
    };
    int bars = 0;
    for (const ChartSeries &series : panel.series)
        bars += series.kind == ChartSeries::Kind::Bar ? 1 : 0;
    // The bars of a category share 80% of its slot, leaving 10% free on each side. With a slot of
    // 50 and two bar series each bar is 20 wide, and the second bar of category 1 starts 50 + 5 +
    // 20 = 75 from the left.
    const double barWidth = bars > 0 ? slot * 0.8 / bars : 0;
    int bar = 0;
    // Keeps the antialiasing, pen and brush of the series away from the labels below and from the
    // next panel.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const ChartSeries &series : panel.series) {
        if (series.kind == ChartSeries::Kind::Bar) {
            for (int c = 0; c < count && c < int(series.values.size()); ++c) {
                const double left = plot.left() + slot * c + slot * 0.1 + barWidth * bar;
                const double top = yOf(series.values[std::size_t(c)], series.rightAxis);
                painter.fillRect(QRectF(left, top, barWidth, plot.bottom() - top), series.color);
            }
            // Advances for bar series only, so a line between two bar series leaves no gap in the
            // group.
            ++bar;
        } else {
            // Points sit at the middle of each slot. A series with a single value has no line to
            // draw and shows as its dot alone.
            QPolygonF line;
            for (int c = 0; c < count && c < int(series.values.size()); ++c)
                line << QPointF(plot.left() + slot * (c + 0.5), yOf(series.values[std::size_t(c)], series.rightAxis));
            painter.setPen(QPen(series.color, 2));
            painter.drawPolyline(line);
            painter.setBrush(series.color);
            for (const QPointF &point : line)
                painter.drawEllipse(point, 3, 3);
        }
    }
    painter.restore();

    if (!withCategories)
        return;
    for (int c = 0; c < count; ++c) {
        const QRectF label(plot.left() + slot * c, plot.bottom() + 3, slot, metrics.height());
        painter.drawText(label, Qt::AlignCenter, metrics.elidedText(categories[c], Qt::ElideRight, int(slot) - 2));
    }
}

} // namespace

void paintChart(QPainter &painter, const QRect &area, const ChartData &chart)
{
    painter.save();
    painter.fillRect(area, Qt::white);
    QFont font = painter.font();
    font.setPointSize(11);
    font.setBold(true);
    painter.setFont(font);
    // Measured while the bold title font is set; after the switch to the small font it would come
    // out too low.
    const int titleHeight = painter.fontMetrics().height() + kMargin;
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), area.top() + kMargin / 2, area.width(), titleHeight), Qt::AlignHCenter | Qt::AlignTop,
                     chart.title);
    font.setPointSize(8);
    font.setBold(false);
    painter.setFont(font);
    const QRect body = area.adjusted(kMargin, titleHeight + kMargin / 2, -kMargin, -kMargin);
    const int panels = int(chart.panels.size());
    for (int p = 0; p < panels; ++p) {
        // The top is computed from the whole height, so rounding does not add up: a body of 500
        // with three panels gives tops at 0, 166 and 333. With no panels the loop never reaches
        // the division.
        const QRect slot(body.left(), body.top() + body.height() * p / panels, body.width(), body.height() / panels);
        paintPanel(painter, slot.adjusted(0, 0, 0, -kMargin / 2), chart.panels[std::size_t(p)], chart.categories, true);
    }
    painter.restore();
}

// The size is that of the layout too: a larger image gives the plots more room, while margins and
// font sizes stay the same.
QImage chartImage(const ChartData &chart, const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintChart(painter, image.rect(), chart);
    return image;
}

void saveChart(const ChartData &chart, const QSize &size, const QString &fileName)
{
    const bool svg = QFileInfo(fileName).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    // Refused before the ReplacingFile is created.
    if (svg && !kSvgAvailable)
        throwWriteError(fileName, QStringLiteral("esta instalação não grava gráficos em SVG; escolha PNG"));
    ReplacingFile file(fileName);
    bool drawn = false;
    if (svg) {
        // The discarded branch is still compiled but needs no definition of paintChartSvg, so a
        // build without Qt Svg links.
        if constexpr (kSvgAvailable)
            drawn = paintChartSvg(file, size, chart);
    } else {
        // Encoded in memory first: Qt's PNG writer loses its row buffer when the device fails mid-image.
        QByteArray png;
        QBuffer buffer(&png);
        drawn = buffer.open(QIODevice::WriteOnly) && QImageWriter(&buffer, "PNG").write(chartImage(chart, size))
                && file.write(png) == png.size();
    }
    // Both checks must come before commit(), so that a chart that was not fully drawn is not
    // committed.
    file.checkWritten();
    if (!drawn)
        throwWriteError(fileName, 0);
    file.commit();
}

bool chartSvgAvailable() { return kSvgAvailable; }

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(400, 300);
    // paintChart fills the whole widget rectangle with white itself.
    setAutoFillBackground(false);
}

void ChartView::setChart(ChartData chart)
{
    chart_ = std::move(chart);
    update();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChart(painter, rect(), chart_);
}

} // namespace platform::ui
