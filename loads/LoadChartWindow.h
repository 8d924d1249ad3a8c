#pragma once
// The chart of the shipped-loads inquiry ("&Gráfico"): the loads the grid lists, after its quick
// filters, summed by month or by carrier (it starts on the carrier when the grid is grouped by
// carrier); the chart is copied to the clipboard as an image or saved as PNG, or SVG where the
// build writes it (chartSvgAvailable()).
#include "framework/single_form5.h"
#include "loads/load_chart.h"

class QComboBox;
class QToolButton;

namespace platform::ui {
class ChartView;
class GridView;
}

class LoadChartWindow : public TF_Single_Form5 {
    Q_OBJECT
public:
    // `grid` must outlive the window.
    explicit LoadChartWindow(const platform::ui::GridView &grid, QWidget *parent = nullptr);

    QComboBox *summariseBy;
    platform::ui::ChartView *chartView;
    QToolButton *copyButton;
    QToolButton *saveButton;

    void showChart();
    void copyChart();
    void saveChart();

private:
    const platform::ui::GridView &grid_;
};
