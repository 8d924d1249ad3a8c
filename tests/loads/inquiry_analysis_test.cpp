// The inquiry's analysis: off by default (the window as designed), and when an installation
// switches it on, grouping with subtotals, collapsing groups, quick filters and the export of the
// groups. Real widgets offscreen on the demo database.
#include "loads/LoadChartWindow.h"
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "loads/inquiry_analysis_bar.h"
#include "platform/core/decimal.h"
#include "platform/db/query.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_text.h"
#include "platform/ui/chart_view.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/group_by_box.h"
#include "platform/ui/grid_report.h"
#include "platform/ui/grid_view.h"
#include "tests/loads/inquiry_fixture.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/platform/report/pdf_text.h"
#include "tests/support/recording_services.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QJsonObject>
#include <QMenu>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

using loads_testing::InquiryWindow;
using platform::DateTime;
using testing_support::services;

// The two parts of a weighted ratio, summed over the loads where both are greater than 0.
struct RatioParts {
    double above = 0, below = 0;

    // A load lacking either part is left out of both sums. A freight of 500 with weight 0 adds
    // nothing, so it cannot push the ratio up.
    void add(double numerator, double denominator)
    {
        if (numerator > 0 && denominator > 0) {
            above += numerator;
            below += denominator;
        }
    }
    // The quotient is rounded to four places before the factor is applied, and the order matters.
    // Freight 500 over weight 12000 gives 0.041666…, rounded to 0.0417, times 1000 is 41.7;
    // rounding last would give 41.6667. If either sum is 0 the result is 0, which also avoids the
    // division.
    double value(double factor) const
    {
        return above > 0 && below > 0 ? platform::roundDecimal(above / below, 4) * factor : 0;
    }
};

// Two row numberings meet in these tests. `list()` counts the records of the query, while
// `model()` counts the rows on view, group rows included and filtered or collapsed loads left out.
// `dataRow` leads from the second to the first.
class InquiryAnalysis : public InquiryWindow {
protected:
    void SetUp() override
    {
        InquiryWindow::SetUp();
        window->setOptions({.analysis = true});
        // The early start date widens the period, so that the list has enough loads for groups and
        // filters. The options are set first, and the search then fills the window with the
        // analysis already on.
        window->EdtDataInicial->setDate(DateTime::fromDate(2000, 1, 1));
        window->B_LocalizaClick();
        ASSERT_GT(list().recordCount(), 20);
    }
    platform::db::Query &list() { return window->Qr_Romaneio; }
    platform::ui::GridView &grid() { return *window->View_Romaneio; }
    platform::ui::DataSetModel &model() { return *grid().dataModel(); }
    // Looks the column up by the field it shows, so the tests do not depend on column positions.
    // An unknown field fails the test, yet returns 0 so that the calls built on it still get an
    // index.
    int column(const char *field)
    {
        for (int c = 0; c < grid().columnCount(); ++c) {
            if (grid().column(c).binding().fieldName == QLatin1String(field))
                return c;
        }
        ADD_FAILURE() << "no column shows " << field;
        return 0;
    }
    // `row` is a record number of the query, not a row on view; pass view rows through
    // `model().dataRow` first.
    double value(int row, const char *field) { return list().valueAt(row, list().fieldByName(QLatin1String(field)).index()).asFloat(); }
    QString text(int row, const char *field) { return list().valueAt(row, list().fieldByName(QLatin1String(field)).index()).asText(); }

    // Drags a column's header onto the group-by box and drops it there.
    void dropHeaderOnBox(int column)
    {
        // The three mouse events all go to the header, even the release over the box. The centre
        // of the box is therefore converted through screen coordinates into the header's own.
        QHeaderView *header = grid().table()->horizontalHeader();
        const QPoint start(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                           header->height() - 5);
        const QWidget *box = grid().groupByBox();
        const QPoint drop = header->viewport()->mapFromGlobal(box->mapToGlobal(box->rect().center()));
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(header->viewport(), drop);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, drop);
    }
    QAction *menuAction(QMenu &menu, const char *text)
    {
        // A missing entry gives null without failing the test, because some tests check that an
        // entry is not offered.
        for (QAction *action : menu.actions()) {
            if (action->text() == QString::fromUtf8(text))
                return action;
        }
        return nullptr;
    }
    // The view row of a group row, or -1.
    int groupRow(int group)
    {
        // The position has to be searched for, since it moves as groups collapse. With three loads
        // in group 0, group 1 stands at row 4 while group 0 is open and at row 1 once it is
        // collapsed.
        for (int r = 0; r < model().rowCount(); ++r) {
            if (model().groupAt(r) == group)
                return r;
        }
        return -1;
    }
};

// Uses the plain fixture, which leaves the options alone; the analysis fixture would already have
// switched them on.
TEST_F(InquiryWindow, WithoutTheSettingTheWindowIsAsDesigned)
{
    EXPECT_TRUE(window->options() == loads::InquiryOptions());
    EXPECT_TRUE(window->b_imprime->isHidden());
    EXPECT_TRUE(window->b_grafico->isHidden());
    EXPECT_TRUE(window->analysisBar->isHidden());
    platform::ui::GridView &grid = *window->View_Romaneio;
    EXPECT_FALSE(grid.groupByBoxVisible());
    const int carrier = grid.columnByName(QStringLiteral("View_RomaneioRAZAO_SOCIAL_TRANSPORTADORA"))->index();
    // The menu is checked on the carrier column because that one offers grouping when the analysis
    // is on, so its absence here comes from the setting.
    const std::unique_ptr<QMenu> menu = grid.headerMenu(carrier);
    for (QAction *action : menu->actions())
        EXPECT_NE(action->text(), QStringLiteral("Agrupar por esta coluna"));
    // A direct call must be ignored too, not just the menu entry hidden.
    grid.groupByColumn(carrier);
    EXPECT_EQ(grid.groupedColumn(), -1);
    EXPECT_TRUE(grid.dataModel()->groups().empty());
    // Nor the other additions an installation may ask for.
    EXPECT_TRUE(window->loadCountLabel->isHidden());
    EXPECT_FALSE(grid.table()->horizontalHeader()->sectionsMovable());
    for (const char *name : {"View_RomaneioPERCENTUAL_OCUPACAO", "View_RomaneioPERCENTUAL_FRETE"})
        EXPECT_EQ(grid.columnByName(QLatin1String(name))->summary().kind, platform::ui::SummaryKind::None) << name;

    // One option set by itself: the columns become movable at once, with no new search.
    window->setOptions({.movableColumns = true});
    EXPECT_TRUE(grid.table()->horizontalHeader()->sectionsMovable());
}

TEST_F(InquiryAnalysis, AHeaderDroppedOnTheBoxGroupsWithSubtotalsComputedAsTheFootersAre)
{
    // Order and sorting are noted before the drag, because pressing and releasing on a header
    // could also move the column or sort by it.
    const std::vector<int> order = grid().columnOrder();
    const int sortedBefore = model().sortColumn();
    dropHeaderOnBox(column("RAZAO_SOCIAL_TRANSPORTADORA"));
    ASSERT_EQ(grid().groupedColumn(), column("RAZAO_SOCIAL_TRANSPORTADORA"));
    EXPECT_EQ(grid().groupByBox()->text(), QStringLiteral("Agrupado por: Transportadora"));
    EXPECT_EQ(grid().columnOrder(), order);        // the header went back where it was
    EXPECT_EQ(model().sortColumn(), sortedBefore);  // and the drop was no click

    // The test's own totals per carrier.
    struct Totals {
        int count = 0;
        double freight = 0;
        RatioParts costPerWeight, occupancy;
    };
    // Keyed by the carrier's code, so walking the map gives ascending codes, the order in which
    // the groups are expected.
    std::map<double, Totals> byCarrier;
    for (int r = 0; r < list().recordCount(); ++r) {
        Totals &totals = byCarrier[value(r, "SEQUENCIAL_TRANSPORTADORA")];
        ++totals.count;
        totals.freight += value(r, "VALOR_FRETE");
        // The ratio is built from summed parts and not as a mean of the loads' own ratios, so
        // heavy loads weigh more.
        totals.costPerWeight.add(value(r, "VALOR_FRETE"), value(r, "PESO_BRUTO"));
        totals.occupancy.add(value(r, "PESO_BRUTO"), value(r, "CAPACIDADE_CARGA"));
    }
    const auto &groups = model().groups();
    // Has to hold before the loop, which advances the map's iterator once per group and would run
    // past the end if there were more groups than carriers.
    ASSERT_EQ(groups.size(), byCarrier.size());
    auto expected = byCarrier.begin();  // carriers in the order of their codes
    for (int g = 0; g < int(groups.size()); ++g, ++expected) {
        SCOPED_TRACE(groups[std::size_t(g)].text.toStdString());
        const Totals &totals = expected->second;
        EXPECT_TRUE(groups[std::size_t(g)].text.startsWith(QString::number(expected->first) + QStringLiteral(" - ")));
        EXPECT_EQ(int(groups[std::size_t(g)].rows.size()), totals.count);
        const int row = groupRow(g);
        ASSERT_GE(row, 0);
        // A group row stands for no record, and -1 is how the model says so.
        EXPECT_EQ(model().dataRow(row), -1);
        EXPECT_EQ(model().groupLabel(g), QStringLiteral("Transportadora: %1 (%2)").arg(groups[std::size_t(g)].text).arg(totals.count));
        // The freight is compared with a tolerance, as the two sums may add the loads in a
        // different order. The ratios below are rounded to four places first.
        EXPECT_NEAR(model().value(row, column("VALOR_FRETE")).asFloat(), totals.freight, 1e-6);
        EXPECT_DOUBLE_EQ(model().value(row, column("CUSTO_FRETE_TON")).asFloat(), totals.costPerWeight.value(1000));
        EXPECT_DOUBLE_EQ(model().value(row, column("PERCENTUAL_OCUPACAO")).asFloat(), totals.occupancy.value(100));
        // The plate has no subtotal, so its cell in a group row stays blank.
        EXPECT_EQ(grid().displayText(row, column("PLACA_VEICULO")), QString());
    }
    grid().table()->viewport()->repaint();  // group rows paint without fault
}

TEST_F(InquiryAnalysis, GroupsCollapseAndExpandByClickAndKeys)
{
    // There are two kinds of transport, so collapsing the first leaves one other group to see move
    // up.
    grid().groupByColumn(column("DESCRICAO_TIPO_TRANSPORTE"));
    ASSERT_EQ(model().groups().size(), 2u);
    const int all = model().rowCount();
    const int first = int(model().groups()[0].rows.size());
    QTableView *table = grid().table();
    table->scrollToTop();
    // The point lies just inside the top left corner of the group row's cell in this column.
    // Scrolling to the top first keeps that row within the viewport, where the click can reach it.
    const QPoint onFirstGroup(table->columnViewportPosition(column("SEQUENCIAL_ROMANEIO")) + 5,
                              table->rowViewportPosition(groupRow(0)) + 3);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, onFirstGroup);
    EXPECT_FALSE(model().isExpanded(0));
    // Only the group's loads vanish and its own row stays. With groups of 12 and 18 loads there
    // are 32 rows, and 20 after collapsing the first.
    EXPECT_EQ(model().rowCount(), all - first);
    EXPECT_EQ(model().groupAt(1), 1);  // the second group right below the first
    // The click also makes the group row the current one, and the arrow keys below act on the
    // current row.
    EXPECT_EQ(table->currentIndex().row(), 0);
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_TRUE(model().isExpanded(0));
    EXPECT_EQ(model().rowCount(), all);
    QTest::keyClick(table, Qt::Key_Left);
    EXPECT_FALSE(model().isExpanded(0));
    // A collapsed group stays collapsed when the list runs again.
    window->B_LocalizaClick();
    // The new search reads the loads again, so the collapsed state has to survive the rebuilding
    // of the groups.
    EXPECT_FALSE(model().isExpanded(0));
    EXPECT_EQ(model().rowCount(), all - first);
}

TEST_F(InquiryAnalysis, TheHeaderMenuGroupsByMonthInCalendarOrderAndUngroups)
{
    // Months whose names sort otherwise: Mar/2025, Jan/2026, Jun/2026.
    const char *months[] = {"2025-03-15", "2026-01-10", "2026-06-05"};
    // The remainder by 3 spreads the loads over the three months. By name they would come out as
    // Jan, Jun, Mar, so calendar order cannot be met by accident.
    for (int m = 0; m < 3; ++m)
        hostRun(QStringLiteral("update quarv_ven.pedido set data_entrega = to_date('%1', 'YYYY-MM-DD') "
                               "where mod(sequencial_romaneio, 3) = %2").arg(QLatin1String(months[m])).arg(m));
    window->B_LocalizaClick();
    // The menu owns its actions, so it has to stay alive until the chosen one has been triggered.
    std::unique_ptr<QMenu> menu = grid().headerMenu(column("MES_ANO_EXTENSO"));
    QAction *group = menuAction(*menu, "Agrupar por esta coluna");
    ASSERT_NE(group, nullptr);
    group->trigger();
    ASSERT_EQ(grid().groupedColumn(), column("MES_ANO_EXTENSO"));
    const auto &groups = model().groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].text, QStringLiteral("Mar/2025"));
    EXPECT_EQ(groups[1].text, QStringLiteral("Jan/2026"));
    EXPECT_EQ(groups[2].text, QStringLiteral("Jun/2026"));
    // The first load of each group stands for its month. The strict comparison checks the order on
    // the dates themselves, apart from the captions above.
    for (std::size_t g = 1; g < groups.size(); ++g) {
        const int earlier = groups[g - 1].rows.front();
        const int later = groups[g].rows.front();
        EXPECT_LT(list().valueAt(earlier, list().fieldByName("DATA_ENTREGA").index()).asDateTime(),
                  list().valueAt(later, list().fieldByName("DATA_ENTREGA").index()).asDateTime());
    }
    // Columns that name no grouping offer none.
    EXPECT_EQ(menuAction(*grid().headerMenu(column("VALOR_FRETE")), "Agrupar por esta coluna"), nullptr);
    // Assigning the new menu destroys the old one and its actions, so `group` must not be used
    // from here on. The freight column cannot be grouped by, yet its menu still offers to ungroup.
    menu = grid().headerMenu(column("VALOR_FRETE"));
    QAction *ungroup = menuAction(*menu, "Desagrupar");
    ASSERT_NE(ungroup, nullptr);
    ungroup->trigger();
    EXPECT_EQ(grid().groupedColumn(), -1);
    // With the group rows gone, the view has one row per record again.
    EXPECT_EQ(model().rowCount(), list().recordCount());
    EXPECT_EQ(grid().groupByBox()->text(), QStringLiteral("Arraste o cabeçalho de uma coluna para cá para agrupar por ela"));
}

TEST_F(InquiryAnalysis, ExportWritesEveryGroupExpandedWithItsSubtotals)
{
    grid().groupByColumn(column("UF_DO_CLIENTE"));
    const auto &groups = model().groups();
    ASSERT_GT(groups.size(), 1u);
    // One group is collapsed on purpose: the export has to write its loads all the same.
    model().setExpanded(0, false);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("grupos.xlsx"));
    // The answer must be queued before the click, which asks for the file name.
    services().saveAnswers.push_back(file);
    window->SpB_ExcelClick();
    const QJsonObject sheet = export_testing::sheetAt(export_testing::readWorkbook(file), 0);
    // Band row, caption row, a row per group and per load, the footer.
    ASSERT_EQ(sheet["nrows"].toInt(), 2 + int(groups.size()) + list().recordCount() + 1);
    // Rows count from 0, so the first group follows the band and caption rows at 2.
    int row = 2;
    for (int g = 0; g < int(groups.size()); ++g) {
        EXPECT_EQ(export_testing::cellAt(sheet, row, 0)["v"].toString(), model().groupLabel(g));
        double freight = 0;
        for (const int load : groups[std::size_t(g)].rows)
            freight += value(load, "VALOR_FRETE");
        EXPECT_NEAR(export_testing::cellAt(sheet, row, column("VALOR_FRETE"))["v"].toDouble(), freight, 1e-6);
        // The first load comes right below its group's row, with the load's number in column 0.
        // This also fails if the loads of the collapsed group were left out.
        EXPECT_EQ(export_testing::cellAt(sheet, row + 1, 0)["v"].toDouble(), value(groups[std::size_t(g)].rows.front(), "SEQUENCIAL_ROMANEIO"));
        // Steps over the group's row and its loads: a group of 5 loads at row 2 puts the next
        // group at row 8.
        row += 1 + int(groups[std::size_t(g)].rows.size());
    }
}

TEST_F(InquiryAnalysis, QuickFiltersNarrowTheRowsTheFootersAndTheGroups)
{
    // Each case pairs a setting of the bar with the same condition worked out from the record's
    // fields, so the expectation does not come from the filter being tested.
    const struct {
        const char *name;
        std::function<void(loads::InquiryAnalysisBar &)> set;
        std::function<bool(int)> keeps;
    } cases[] = {
        {"transport", [](loads::InquiryAnalysisBar &bar) { bar.transport->setCurrentIndex(2); },
         [this](int r) { return text(r, "DESCRICAO_TIPO_TRANSPORTE") == QStringLiteral("Terceiros"); }},
        {"difference", [](loads::InquiryAnalysisBar &bar) { bar.onlyWithDifference->setChecked(true); },
         [this](int r) { return value(r, "DIFERENCA") != 0; }},
        {"no CT-e", [](loads::InquiryAnalysisBar &bar) { bar.onlyWithoutCte->setChecked(true); },
         [this](int r) { return value(r, "VALOR_PAGO_CTE") == 0; }},
    };
    // The analysis is named again because the options are replaced as a whole: left out, it would
    // fall back to its default, off. The load count is added for the label checked below.
    window->setOptions({.analysis = true, .loadCount = true});
    grid().groupByColumn(column("UF_DO_CLIENTE"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All three filters are cleared before one is set, since they would otherwise add up from
        // case to case.
        window->analysisBar->transport->setCurrentIndex(0);
        window->analysisBar->onlyWithDifference->setChecked(false);
        window->analysisBar->onlyWithoutCte->setChecked(false);
        c.set(*window->analysisBar);
        int kept = 0;
        double freight = 0;
        for (int r = 0; r < list().recordCount(); ++r) {
            if (c.keeps(r)) {
                ++kept;
                freight += value(r, "VALOR_FRETE");
            }
        }
        // A filter that kept nothing, or kept everything, would pass the checks below without
        // proving anything, so both are ruled out.
        ASSERT_GT(kept, 0);
        ASSERT_LT(kept, list().recordCount());
        int shown = 0;
        for (int row = 0; row < model().rowCount(); ++row) {
            // Group rows give -1 here and are not counted as loads.
            const int load = model().dataRow(row);
            if (load >= 0) {
                ++shown;
                EXPECT_TRUE(c.keeps(load)) << "load row " << load;
            }
        }
        EXPECT_EQ(shown, kept);
        // The query still holds all the loads, as the filter narrows just the view. With 12 of 30
        // kept, the label reads "12 de 30 cargas".
        EXPECT_EQ(window->loadCountLabel->text(), QStringLiteral("%1 de %2 cargas").arg(kept).arg(list().recordCount()));
        EXPECT_NEAR(model().summaryValue(column("VALOR_FRETE")).asFloat(), freight, 1e-6);
        // Adds up the groups' own lists of loads, which would be too long if a filtered load
        // stayed in its group.
        std::size_t grouped = 0;
        for (const auto &group : model().groups())
            grouped += group.rows.size();
        EXPECT_EQ(int(grouped), kept);
    }
}

// The chart follows the grid's filter; its series are the grid's summaries per month or carrier.
TEST_F(InquiryAnalysis, TheChartSumsTheListedLoadsByMonthOrCarrier)
{
    // Even load numbers get January 2026 and odd ones November 2025, so there are exactly two
    // months, in two years, whose order by month number alone would be wrong.
    hostRun(QStringLiteral("update quarv_ven.pedido set data_entrega = to_date('2026-01-10', 'YYYY-MM-DD') "
                           "where mod(sequencial_romaneio, 2) = 0"));
    hostRun(QStringLiteral("update quarv_ven.pedido set data_entrega = to_date('2025-11-20', 'YYYY-MM-DD') "
                           "where mod(sequencial_romaneio, 2) = 1"));
    window->B_LocalizaClick();
    // Filter and grouping are set before the chart is built, because the chart takes its loads and
    // its starting choice from the grid.
    window->analysisBar->transport->setCurrentIndex(2);  // Terceiros
    grid().groupByColumn(column("RAZAO_SOCIAL_TRANSPORTADORA"));
    struct Totals {
        double freight = 0, paid = 0;
        RatioParts share, costPerWeight, occupancy;
    };
    // By month the totals are looked up by caption, since the map's own order is alphabetical. By
    // carrier the key is the code, so the map can be walked in step with the chart's categories.
    std::map<QString, Totals> byMonth;
    std::map<double, Totals> byCarrier;
    for (int r = 0; r < list().recordCount(); ++r) {
        // The filter is repeated by hand because the query's records are not reduced by it.
        if (text(r, "DESCRICAO_TIPO_TRANSPORTE") != QStringLiteral("Terceiros"))
            continue;
        // Adds each load to its month and its carrier in one pass, through pointers to the two
        // entries; `operator[]` creates an entry the first time it is asked for.
        for (Totals *totals : {&byMonth[text(r, "MES_ANO_EXTENSO")], &byCarrier[value(r, "SEQUENCIAL_TRANSPORTADORA")]}) {
            totals->freight += value(r, "VALOR_FRETE");
            totals->paid += value(r, "VALOR_PAGO_CTE");
            totals->share.add(value(r, "VALOR_FRETE"), value(r, "VALOR_CARGA"));
            totals->costPerWeight.add(value(r, "VALOR_FRETE"), value(r, "PESO_BRUTO"));
            totals->occupancy.add(value(r, "PESO_BRUTO"), value(r, "CAPACIDADE_CARGA"));
        }
    }

    LoadChartWindow chart(grid());
    // Grouped by carrier, the chart starts by carrier: bars of freight and occupancy, lines of
    // the freight's share and cost per tonne.
    ASSERT_EQ(chart.summariseBy->currentText(), QStringLiteral("Transportadora"));
    platform::ui::ChartData data = chart.chartView->chart();
    ASSERT_EQ(data.panels.size(), 3u);
    // Guards the loop below, which advances the carrier iterator once per category.
    ASSERT_EQ(data.categories.size(), qsizetype(byCarrier.size()));
    auto carrier = byCarrier.begin();
    for (int c = 0; c < data.categories.size(); ++c, ++carrier) {
        SCOPED_TRACE(data.categories[c].toStdString());
        EXPECT_TRUE(data.categories[c].startsWith(QString::number(carrier->first) + QStringLiteral(" - ")));
        const Totals &t = carrier->second;
        EXPECT_NEAR(data.panels[0].series[0].values[std::size_t(c)], t.freight, 1e-6);
        EXPECT_NEAR(data.panels[0].series[1].values[std::size_t(c)], t.paid, 1e-6);
        EXPECT_DOUBLE_EQ(data.panels[1].series[0].values[std::size_t(c)], t.share.value(100));
        EXPECT_DOUBLE_EQ(data.panels[1].series[1].values[std::size_t(c)], t.costPerWeight.value(1000));
        // The cost per tonne gets an axis of its own because it shares the panel with a
        // percentage, whose scale is different.
        EXPECT_TRUE(data.panels[1].series[1].rightAxis);
        EXPECT_EQ(data.panels[2].series[0].name, QStringLiteral("% Ocupação"));
        EXPECT_DOUBLE_EQ(data.panels[2].series[0].values[std::size_t(c)], t.occupancy.value(100));
    }

    // The first choice is the summary by month. `data` is read again afterwards, as it holds the
    // chart as it was before the change.
    chart.summariseBy->setCurrentIndex(0);
    data = chart.chartView->chart();
    EXPECT_EQ(data.title, QStringLiteral("Frete por mês"));
    ASSERT_EQ(data.categories, (QStringList{QStringLiteral("Nov/2025"), QStringLiteral("Jan/2026")}));
    ASSERT_EQ(data.panels.size(), 2u);  // no occupancy by month
    for (int c = 0; c < 2; ++c) {
        const Totals &t = byMonth[data.categories[c]];
        EXPECT_NEAR(data.panels[0].series[0].values[std::size_t(c)], t.freight, 1e-6);
        EXPECT_DOUBLE_EQ(data.panels[1].series[1].values[std::size_t(c)], t.costPerWeight.value(1000));
    }

    // The clipboard image and the saved PNG share a fixed size of 1200 by 800, whatever the size
    // of the window.
    chart.copyChart();
    EXPECT_EQ(services().clipboardImage.size(), QSize(1200, 800));
    QTemporaryDir folder;
    for (const char *name : {"grafico.png", "grafico.svg"}) {
        const QString file = folder.filePath(QLatin1String(name));
        // One answer is queued per save, and the extension of the name decides whether a picture
        // or a drawing is written.
        services().saveAnswers.push_back(file);
        chart.saveChart();
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = saved.readAll();
        if (file.endsWith(QLatin1String(".png"))) {
            EXPECT_EQ(QImage::fromData(bytes).size(), QSize(1200, 800));
        } else {
            EXPECT_TRUE(bytes.contains("<svg"));
            // The text searched for stops before the accented letter of "mês", so the check does
            // not depend on how the drawing encodes it.
            EXPECT_TRUE(bytes.contains("Frete por m")) << "the title is in the drawing";
        }
    }
    EXPECT_EQ(services().saveRequests.back().filter, QStringLiteral("Imagem PNG (*.png)|*.png|Imagem SVG (*.svg)|*.svg"));
    EXPECT_TRUE(services().messages.isEmpty()) << "new files need no question";

    // An existing file: the question the export asks; "Não" keeps the file, "Sim" replaces it.
    const QString existing = folder.filePath(QStringLiteral("grafico.png"));
    // Emptying the saved picture makes its size tell the outcome: still 0 when the file was kept,
    // above 0 when it was written anew.
    QFile::resize(existing, 0);
    // "Não" has to come first, while the file is still empty. After "Sim" it has content, and a
    // refusal could no longer be told from a replacement.
    for (const platform::ui::MessageButton answer : {platform::ui::ButtonNo, platform::ui::ButtonYes}) {
        services().saveAnswers.push_back(existing);
        services().messageAnswers.push_back(answer);
        chart.saveChart();
        ASSERT_FALSE(services().messages.isEmpty());
        EXPECT_EQ(services().messages.back().text, QStringLiteral("Arquivo já existe. Deseja substituí-lo?"));
        EXPECT_EQ(QFileInfo(existing).size() > 0, answer == platform::ui::ButtonYes);
    }
}

// The grid printed as it shows: header, groups with their subtotals, the footer, on A4 landscape.
TEST_F(InquiryAnalysis, ThePrintoutShowsTheHeaderTheGroupsAndTheirSubtotals)
{
    grid().groupByColumn(column("DESCRICAO_TIPO_TRANSPORTE"));
    // The filter is there to be named in the printed heading, next to the grouping.
    window->analysisBar->onlyWithDifference->setChecked(true);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cargas.pdf"));
    // Answers the print dialog by sending the output to a PDF file; returning true accepts the
    // dialog. The path is captured by copy because the hook is kept by the shared services.
    services().onPrintDialog = [file](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    window->b_imprime->click();
    EXPECT_EQ(services().printDialogs, 1);
    EXPECT_TRUE(services().messages.isEmpty());
    const QStringList pages = testing_support::pdfPages(file);
    ASSERT_FALSE(pages.isEmpty());
    const QString first = pages.first();
    EXPECT_TRUE(first.contains(QStringLiteral("Consulta Cargas Expedidas")));
    EXPECT_TRUE(first.contains(QStringLiteral("Empresa: ")));
    EXPECT_TRUE(first.contains(QStringLiteral("Período: 01/01/2000 a ")));
    EXPECT_TRUE(first.contains(QStringLiteral("Filtros: Transportadora: <Todas>; Veículo: <Todos>; só com diferença; "
                                              "Agrupado por: Transporte")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Pág. 1 de ")));
    // The first group's row: its label and its freight subtotal side by side (on the first page
    // of the band of columns that holds the freight).
    const QString label = model().groupLabel(0);
    // The expected texts are taken from the model, so the paper is compared with what the grid
    // shows.
    const QString freight = model().groupSummaryText(0, column("VALOR_FRETE"));
    EXPECT_TRUE(testing_support::pdfPages(file, QStringLiteral("-raw")).first().contains(label));
    const QList<testing_support::PdfWord> words = testing_support::pdfWords(file);
    // The PDF is read back word by word, so the label is found by the part before its first space.
    const QString labelWord = label.section(QLatin1Char(' '), 0, 0);
    // Looks for the label's first word and the subtotal on the same page with tops less than 1.5
    // points apart, which makes them one printed row. The limit of 60 passes over words at the top
    // of the page, where the heading could repeat the label's word.
    const bool sideBySide = std::any_of(words.begin(), words.end(), [&](const testing_support::PdfWord &w) {
        return w.text == labelWord && w.yMin > 60 && std::any_of(words.begin(), words.end(), [&](const testing_support::PdfWord &f) {
                   return f.page == w.page && f.text == freight && std::abs(f.yMin - w.yMin) < 1.5;
               });
    });
    EXPECT_TRUE(sideBySide) << freight.toStdString();
    const QString all = pages.join(QLatin1Char('\f'));
    EXPECT_TRUE(all.contains(QStringLiteral("Total")));
    EXPECT_TRUE(all.contains(model().summaryText(column("VALOR_FRETE"))));

    // Landscape A4.
    double right = 0;
    // The rightmost edge of the printed words shows the page's orientation without asking for its
    // size.
    for (const auto &word : words)
        right = std::max(right, word.xMax);
    EXPECT_GT(right, 600);  // points: beyond a portrait page's width (595)
}

// Nothing printed is cut: every text of the grid and every word of the captions reads back whole
// from the PDF; the columns that do not fit the paper continue on the following pages with the
// first column again; every page says "Pág. N de M".
TEST_F(InquiryAnalysis, ThePrintoutCutsNoValueAndNumbersItsPages)
{
    // Builds the report straight from the grid, with no dialog, so the layout can be measured
    // before it is written. More than one definition means the columns were split into several
    // bands.
    const platform::ui::GridReport report = platform::ui::gridReport(grid(), window->windowTitle(), {});
    ASSERT_GT(report.definitions.size(), 1u) << "the inquiry is wider than the paper";
    const platform::report::ReportLayout layout = platform::report::layOut(report.definitions, report.rows);
    for (const auto &page : layout.pages) {
        for (const auto &item : page.items) {
            if (item.kind != platform::report::PlacedItem::Kind::Text || item.rect.width() <= 0)
                continue;
            // The measure uses the item's own font, and each line of a wrapped text is checked by
            // itself against the width of its box.
            const platform::report::TextMetrics metrics(item.font);
            for (const QString &line : item.lines)
                EXPECT_LE(metrics.width(line), item.rect.width() + 1e-6) << line.toStdString() << " on page " << page.number;
        }
    }

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cargas.pdf"));
    platform::report::writePdf(layout, file);
    // The words of all pages go into one set, so the checks below prove that a text was printed
    // whole somewhere, not where it stands.
    QSet<QString> words;
    for (const auto &word : testing_support::pdfWords(file))
        words.insert(word.text);
    // Returns the words that were not found, joined by spaces, or an empty string when all are
    // there. A failure then names the missing words, and an amount that lost its last digit counts
    // as missing.
    const auto wholeWords = [&](const QString &text) {
        QStringList missing;
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!words.contains(word))
                missing << word;
        }
        return missing.join(QLatin1Char(' ')).toStdString();
    };
    // Goes through the caption, the entries and the footer of each visible column, so a band of
    // columns left off the paper would fail here.
    for (const int c : grid().visibleColumns()) {
        EXPECT_EQ(wholeWords(grid().column(c).caption()), "") << "caption of column " << c;
        for (const int entry : model().entriesExpanded())
            EXPECT_EQ(wholeWords(model().entryText(entry, c)), "") << "row " << entry << ", column " << c;
        EXPECT_EQ(wholeWords(model().summaryText(c)), "") << "footer of column " << c;
    }

    const QStringList pages = testing_support::pdfPages(file, QStringLiteral("-raw"));
    // The file must have as many pages as the layout, because the page total checked below is
    // taken from the file.
    ASSERT_EQ(pages.size(), qsizetype(layout.pages.size()));
    // A caption can be broken over several lines, so runs of white space are reduced to single
    // blanks here and in the page text before the two are compared.
    const QString firstCaption = grid().column(grid().visibleColumns().front()).caption().simplified();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QString page = pages[p].simplified();
        // `p` counts from 0 and the printed number from 1: with six pages, the first must say
        // "Pág. 1 de 6".
        EXPECT_TRUE(page.contains(QStringLiteral("Pág. %1 de %2").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(firstCaption)) << "page " << p + 1;
    }
}

} // namespace
