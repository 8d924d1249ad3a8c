/*
 * Sums the grid's loads into chart data and shows it in a chart view, beside a selector for the
 * grouping and two buttons. The constructor takes the first grouping from the grid and draws once;
 * after that a change of the selector recomputes the chart from the same grid. Copying and saving
 * use the chart the view holds instead of computing it again, so they give the chart on screen,
 * drawn at a fixed size.
 */
#include "loads/LoadChartWindow.h"

#include "framework/export_grid.h"
#include "loads/load_groupings.h"
#include "platform/ui/chart_view.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/services.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ui::guarded;

namespace {

// Saved and copied charts are this size, whatever the window's.
constexpr QSize kImageSize(1200, 800);

QToolButton *textButton(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

} // namespace

LoadChartWindow::LoadChartWindow(const platform::ui::GridView &grid, QWidget *parent)
    : TF_Single_Form5(parent), grid_(grid)
{
    setObjectName(QStringLiteral("F_GraficoCargas"));
    setWindowTitle(QStringLiteral("Gráfico da Consulta Cargas Expedidas"));
    setClientSize(960, 640);

    auto *layout = new QVBoxLayout(clientArea());
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Resumir por"), clientArea()));
    summariseBy = new QComboBox(clientArea());
    summariseBy->addItem(QStringLiteral("Mês"), int(loads::LoadChartBy::Month));
    summariseBy->addItem(QStringLiteral("Transportadora"), int(loads::LoadChartBy::Carrier));
    top->addWidget(summariseBy);
    top->addStretch();
    copyButton = textButton(QStringLiteral("Copiar"), clientArea());
    copyButton->setToolTip(QStringLiteral("Copiar o gráfico como imagem"));
    saveButton = textButton(QStringLiteral("Salvar..."), clientArea());
    saveButton->setToolTip(platform::ui::chartSvgAvailable() ? QStringLiteral("Salvar o gráfico em PNG ou SVG")
                                                             : QStringLiteral("Salvar o gráfico em PNG"));
    top->addWidget(copyButton);
    top->addWidget(saveButton);
    layout->addLayout(top);
    chartView = new platform::ui::ChartView(clientArea());
    layout->addWidget(chartView, 1);

    // A negative index means the grid is not grouped, so it is tested before column() is called.
    // The 1 is the position of the carrier entry added above and must follow a reordering of the
    // entries.
    const int grouped = grid.groupedColumn();
    const loads::LoadGrouping *carrier = loads::loadGroupingNamed(QStringLiteral("carrier"));
    if (grouped >= 0 && grid.column(grouped).groupKey() == carrier->key)
        summariseBy->setCurrentIndex(1);
    // Drawn before the selector is connected, so preselecting the carrier does not draw the chart
    // a first time.
    showChart();

    connect(summariseBy, &QComboBox::currentIndexChanged, this, guarded([this] { showChart(); }));
    connect(copyButton, &QToolButton::clicked, this, guarded([this] { copyChart(); }));
    connect(saveButton, &QToolButton::clicked, this, guarded([this] { saveChart(); }));
}

void LoadChartWindow::showChart()
{
    // The grouping is read from the entry's data, an enum value, so the captions can change
    // without touching this.
    chartView->setChart(loads::loadChartData(grid_, loads::LoadChartBy(summariseBy->currentData().toInt())));
}

void LoadChartWindow::copyChart()
{
    platform::ui::services().setClipboardImage(platform::ui::chartImage(chartView->chart(), kImageSize));
}

void LoadChartWindow::saveChart()
{
    platform::ui::SaveFileRequest request;
    request.title = QStringLiteral("Salvar o gráfico");
    request.filter = QStringLiteral("Imagem PNG (*.png)|*.png");
    if (platform::ui::chartSvgAvailable())
        request.filter += QStringLiteral("|Imagem SVG (*.svg)|*.svg");
    request.defaultExtension = QStringLiteral("png");
    // Without a file name neither the replace question nor the write runs. A refusal to replace
    // also ends here, with nothing written.
    const std::optional<QString> file = platform::ui::services().saveFile(request, this);
    if (file && AskReplaceFile(*file, this))
        platform::ui::saveChart(chartView->chart(), kImageSize, *file);
}
