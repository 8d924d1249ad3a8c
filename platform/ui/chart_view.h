#pragma once
// A small chart drawn with QPainter: categories along the bottom, one or more panels stacked over
// them, each with bar and line series on a left axis and, optionally, a right one; a legend per
// panel. One renderer serves the screen, the clipboard image, PNG and SVG (where the build has Qt
// Svg). Main (UI) thread only.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QPainter;

namespace platform::ui {

struct ChartSeries {
    enum class Kind { Bar, Line };
    QString name;
    Kind kind = Kind::Bar;
    bool rightAxis = false;
    QColor color;
    std::vector<double> values;  // one per category
};

struct ChartPanel {
    QString leftAxis;   // the left axis' caption ("R$")
    QString rightAxis;  // empty: no right axis
    std::vector<ChartSeries> series;
};

struct ChartData {
    QString title;
    QStringList categories;
    std::vector<ChartPanel> panels;
};

// Paints `chart` into `area`.
void paintChart(QPainter &painter, const QRect &area, const ChartData &chart);

// Writes the chart as an image file: .svg as vectors, anything else as a raster image (PNG);
// raises platform::Error naming the file when it cannot be written, or is .svg in a build
// without SVG.
void saveChart(const ChartData &chart, const QSize &size, const QString &fileName);
// Whether this build writes charts as SVG: it needs Qt Svg, which the Windows build has not.
bool chartSvgAvailable();
QImage chartImage(const ChartData &chart, const QSize &size);

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget *parent = nullptr);

    const ChartData &chart() const { return chart_; }
    void setChart(ChartData chart);

    QSize sizeHint() const override { return {900, 560}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ChartData chart_;
};

} // namespace platform::ui
