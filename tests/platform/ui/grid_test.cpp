// The data-aware grids over a real query: the model under Qt's model tester, the classic grid's
// selection and current row, and the table view's bands, formats, footer, styles, drawing,
// sorting, check boxes and export table.
#include "platform/core/errors.h"
#include "platform/core/format_settings.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/grid_export.h"
#include "platform/ui/grid_view.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/recording_services.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using platform::Variant;
using platform::ui::ColumnSpec;
using platform::ui::DataSetModel;
using platform::ui::DBGrid;
using platform::ui::FieldBinding;
using platform::ui::GridView;
using platform::ui::SummaryKind;
using ui_testing::LoadsFixture;
using ui_testing::ModelTesterFailures;

namespace {

using GridModelTest = LoadsFixture;

TEST_F(GridModelTest, PassesTheModelTesterThroughOpenSortEditAndClose)
{
    ModelTesterFailures failures;
    DataSetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setDataSource(&source);
    openLoads();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 8);  // default columns: every field

    std::vector<ColumnSpec> specs(3);
    specs[0].binding = FieldBinding::byName(QStringLiteral("placa"));
    specs[1].binding = FieldBinding::byPosition(2);
    specs[1].caption = QStringLiteral("Valor");
    specs[2].binding = FieldBinding::byName(QStringLiteral("SEL"));
    specs[2].checkBox = true;
    specs[2].editable = true;
    model.setColumns(specs);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("PLACA"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));

    model.sort(0, Qt::AscendingOrder);
    // Null first, then letters without regard to case.
    EXPECT_EQ(model.displayText(0, 0), QString());
    EXPECT_EQ(model.displayText(1, 0), QStringLiteral("abc1234"));
    EXPECT_EQ(model.displayText(2, 0), QStringLiteral("Bcd2222"));
    model.sort(1, Qt::DescendingOrder);
    EXPECT_DOUBLE_EQ(model.value(0, 1).asFloat(), 1000000);
    EXPECT_TRUE(model.value(4, 1).isNull());  // nulls last when descending

    query.setCachedUpdates(true);
    ASSERT_TRUE(model.setData(model.index(2, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(query.valueAt(model.dataRow(2), 7), Variant(std::int64_t(1)));

    model.sort(-1);
    query.close();
    EXPECT_EQ(model.rowCount(), 0);
    openLoads();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_TRUE(failures.failures().isEmpty()) << failures.failures().join(QLatin1Char('\n')).toStdString();
}

TEST_F(GridModelTest, FooterSummariesAndTheirFormats)
{
    DataSetModel model;
    model.setDataSource(&source);
    std::vector<ColumnSpec> specs(3);
    specs[0].binding = FieldBinding::byName(QStringLiteral("EMPRESA"));
    specs[0].summary = {SummaryKind::Count, QString(), QStringLiteral("Total:,0")};
    specs[1].binding = FieldBinding::byName(QStringLiteral("VALOR"));
    specs[1].summary = {SummaryKind::Sum, QString(), QStringLiteral("###,###,##0.00")};
    specs[2].binding = FieldBinding::byName(QStringLiteral("VALOR"));
    specs[2].summary = {SummaryKind::Sum, QStringLiteral("TOTAL"), QString()};  // another field's sum
    model.setColumns(specs);
    EXPECT_EQ(model.summaryText(1), QString());  // closed
    openLoads();
    EXPECT_EQ(model.summaryText(0), QStringLiteral("Total:4"));  // rows with a company
    EXPECT_EQ(model.summaryText(1), QStringLiteral("1.001.750,75"));
    EXPECT_EQ(model.summaryText(2), QStringLiteral("150"));

    // An edit in memory changes the sum.
    query.setCachedUpdates(true);
    query.setValueAt(0, 2, Variant(1.0));
    EXPECT_EQ(model.summaryText(1), QStringLiteral("1.000.251,25"));
}

TEST_F(GridModelTest, ClassicGridKeepsSelectedBookmarksInListOrder)
{
    DBGrid grid;
    grid.setDataSource(&source);
    grid.setMultiSelect(true);
    grid.resize(400, 300);
    grid.show();
    openLoads();
    ASSERT_EQ(grid.columnCount(), 8);
    EXPECT_EQ(grid.column(5).fieldName(), QStringLiteral("PLACA"));

    for (int row : {4, 0, 2})
        grid.selectRow(row, true);
    std::vector<platform::db::Query::Bookmark> expected;
    for (int row : {0, 2, 4})
        expected.push_back(query.bookmarkAt(row));
    EXPECT_EQ(grid.selectedRows(), expected);

    // Walking the bookmarks moves the query, and the grid with it, without losing the selection.
    for (auto bookmark : grid.selectedRows())
        query.gotoBookmark(bookmark);
    EXPECT_EQ(grid.currentIndex().row(), 4);
    EXPECT_EQ(grid.selectedRows(), expected);

    // A click on a row moves the query.
    const QRect second = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(query.recNo(), 1);
}

TEST_F(GridModelTest, ClassicGridTitleClickAndPersistentColumns)
{
    DBGrid grid;
    grid.setDataSource(&source);
    grid.addColumn(QStringLiteral("SEQ"), QStringLiteral("Romaneio"), 80);
    grid.addColumn(QStringLiteral("PLACA"));
    grid.resize(400, 300);
    grid.show();
    openLoads();
    ASSERT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.columnWidth(0), 80);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Romaneio"));
    QString clicked;
    QObject::connect(&grid, &DBGrid::titleClick, [&](platform::ui::DBGridColumn &column) { clicked = column.fieldName(); });
    const int x = grid.horizontalHeader()->sectionViewportPosition(1) + 5;
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(clicked, QStringLiteral("PLACA"));
    grid.setSelectedIndex(1);
    EXPECT_EQ(grid.selectedIndex(), 1);
}

class GridViewTest : public LoadsFixture {
protected:
    void SetUp() override
    {
        LoadsFixture::SetUp();
        view.setDataSource(&source);
        cargo = view.addBand(QStringLiteral("Carga"), 300);
        freight = view.addBand(QStringLiteral("Frete"), 0);
        seq = &view.addColumn(QStringLiteral("ViewSEQ"), FieldBinding::byName(QStringLiteral("SEQ")), QStringLiteral("Romaneio"), 70, cargo);
        plate = &view.addColumn(QStringLiteral("ViewPLACA"), FieldBinding::byName(QStringLiteral("PLACA")), QStringLiteral("Placa"), 90, cargo);
        value = &view.addColumn(QStringLiteral("ViewVALOR"), FieldBinding::byName(QStringLiteral("VALOR")), QStringLiteral("Valor"), 100, freight);
        perc = &view.addColumn(QStringLiteral("ViewPERC"), FieldBinding::byName(QStringLiteral("PERC")), QStringLiteral("% Frete"), 80, freight);
        hidden = &view.addColumn(QStringLiteral("ViewTOTAL"), FieldBinding::byName(QStringLiteral("TOTAL")), QString(), 50, freight);
        hidden->setVisible(false);
        hidden->setCustomizable(false);
        value->setSummary(SummaryKind::Sum, QStringLiteral("###,###,##0.00"));
        perc->setDisplayFormat(QStringLiteral(" ,0.00%;- ,0.00%"));
        view.setFooterVisible(true);
        view.setStyles(platform::ui::windowsStandardBandedSheet());
        view.resize(600, 300);
        view.show();
    }

    int rowOf(int seqValue) const
    {
        for (int r = 0; r < view.rowCount(); ++r)
            if (view.displayText(r, 0) == QString::number(seqValue))
                return r;
        return -1;
    }

    GridView view;
    int cargo = -1, freight = -1;
    platform::ui::GridColumn *seq, *plate, *value, *perc, *hidden;
};

TEST_F(GridViewTest, BandsWidthsFormatsAndHiddenColumns)
{
    openLoads();
    EXPECT_EQ(view.visibleColumns(), (std::vector<int>{0, 1, 2, 3}));
    // The band is at least its width: its last column takes the rest.
    EXPECT_EQ(view.shownWidth(0), 70);
    EXPECT_EQ(view.shownWidth(1), 300 - 70);
    EXPECT_EQ(view.shownWidth(2), 100);
    EXPECT_EQ(view.shownWidth(4), 0);
    EXPECT_EQ(view.displayText(0, 3), QStringLiteral(" 12,50%"));
    EXPECT_EQ(view.displayText(1, 3), QStringLiteral("- 3,00%"));
    EXPECT_EQ(view.displayText(3, 3), QStringLiteral(" 0,00%"));
    EXPECT_EQ(view.dataModel()->summaryText(2), QStringLiteral("1.001.750,75"));
    EXPECT_EQ(view.table()->model()->data(view.table()->model()->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));

    // Widths and hidden columns survive a reopen.
    seq->setWidth(60);
    query.close();
    openLoads();
    EXPECT_EQ(view.shownWidth(0), 60);
    EXPECT_EQ(view.shownWidth(1), 240);
    EXPECT_EQ(view.shownWidth(4), 0);
    EXPECT_GT(view.bandHeaderHeight(), 0);
}

TEST_F(GridViewTest, HeaderClickSortsInMemoryAndKeepsTheCurrentRecord)
{
    openLoads();
    query.moveTo(3);  // seq 4
    EXPECT_EQ(view.currentRow(), 3);
    QHeaderView *header = view.table()->horizontalHeader();
    const QPoint onValue(header->sectionViewportPosition(2) + 10, header->height() - 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onValue);
    EXPECT_EQ(view.displayText(0, 0), QStringLiteral("3"));  // null value first
    EXPECT_EQ(view.displayText(4, 0), QStringLiteral("4"));
    EXPECT_EQ(query.recNo(), 3);
    EXPECT_EQ(view.table()->currentIndex().row(), 4);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onValue);
    EXPECT_EQ(view.displayText(0, 0), QStringLiteral("4"));
    // A click on the band row sorts nothing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(onValue.x(), 3));
    EXPECT_EQ(view.dataModel()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(query.recNo(), 3);
    // The query's own order is untouched.
    EXPECT_EQ(query.valueAt(0, 0).asInteger(), 1);
}

TEST_F(GridViewTest, SelectingARowMovesTheQueryAndDoubleClickIsReported)
{
    openLoads();
    int doubleClicks = 0;
    QObject::connect(&view, &GridView::dblClick, [&] { ++doubleClicks; });
    const QRect cell = view.table()->visualRect(view.table()->model()->index(2, 1));
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_TRUE(view.table()->selectionModel()->isRowSelected(2, QModelIndex()));
    QTest::mouseDClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(GridViewTest, CheckBoxColumnEditsTheRowsInMemory)
{
    auto &sel = view.addColumn(QStringLiteral("ViewSEL"), FieldBinding::byName(QStringLiteral("SEL")), QString(), 41, cargo);
    sel.setCheckBox();
    query.setCachedUpdates(true);
    openLoads();
    const QRect cell = view.table()->visualRect(view.table()->model()->index(1, sel.index()));
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(query.valueAt(1, 7), Variant(std::int64_t(1)));
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(query.valueAt(1, 7), Variant(std::int64_t(0)));
}

TEST_F(GridViewTest, StylesAndCustomDrawing)
{
    openLoads();
    query.moveTo(0);
    std::vector<std::tuple<int, int, bool, QColor, QString>> seen;
    view.onCustomDrawCell = [&](platform::ui::GridCellDraw &cell) {
        seen.emplace_back(cell.row, cell.column, cell.selected, cell.background, cell.text);
        if (cell.row == 1 && cell.column == 1)
            cell.textColor = Qt::red;
    };
    const QImage image = view.table()->viewport()->grab().toImage();
    ASSERT_FALSE(seen.empty());
    for (const auto &[row, column, selected, background, text] : seen) {
        if (selected)
            EXPECT_EQ(background, QColor(10, 36, 106)) << row;
        else if (row % 2 == 0)
            EXPECT_EQ(background, QColor(241, 240, 237)) << row;
        else
            EXPECT_EQ(background, QColor(Qt::white)) << row;
        EXPECT_EQ(text, view.displayText(row, column));
    }
    EXPECT_EQ(view.styles().bandHeader.font->family(), QStringLiteral("Tahoma"));
    // The red text shows in its cell.
    const QRect red = view.table()->visualRect(view.table()->model()->index(1, 1));
    bool anyRed = false;
    for (int x = red.left(); x <= red.right(); ++x)
        for (int y = red.top(); y <= red.bottom(); ++y)
            anyRed = anyRed || (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80);
    EXPECT_TRUE(anyRed);
}

TEST_F(GridViewTest, FailingCustomDrawingIsReportedOnceAfterThePaint)
{
    openLoads();
    view.onCustomDrawCell = [](platform::ui::GridCellDraw &) { throw platform::Error(QStringLiteral("desenho")); };
    view.table()->viewport()->grab();
    EXPECT_TRUE(testing_support::services().messages.isEmpty());  // nothing opens while painting
    QCoreApplication::processEvents();
    view.table()->viewport()->grab();
    QCoreApplication::processEvents();
    ASSERT_EQ(testing_support::services().messages.size(), 1);
    EXPECT_EQ(testing_support::services().messages[0].text, QStringLiteral("desenho"));
}

TEST_F(GridViewTest, AutomaticWidthsBestFitAndAdaptiveHeaderHeight)
{
    openLoads();
    view.setColumnAutoWidth(true);
    const int available = view.table()->viewport()->width();
    int total = 0;
    for (int c : view.visibleColumns())
        total += view.shownWidth(c);
    EXPECT_EQ(total, available);
    EXPECT_EQ(view.table()->horizontalScrollBar()->maximum(), 0);

    view.applyBestFit();
    EXPECT_FALSE(view.columnAutoWidth());
    const QFontMetrics cells(*view.styles().content.font);
    EXPECT_GE(view.shownWidth(2), cells.horizontalAdvance(QStringLiteral("1000000")));

    const int oneLine = view.columnHeaderHeight();
    plate->setCaption(QStringLiteral("Capacidade Carga Veículo com um título bem longo"));
    plate->setWidth(60);
    view.setHeaderAutoHeight(true);
    EXPECT_GT(view.columnHeaderHeight(), oneLine);
    view.setHeaderAutoHeight(false);
    EXPECT_EQ(view.columnHeaderHeight(), oneLine);
}

TEST_F(GridViewTest, ExportTableShowsWhatTheGridShows)
{
    openLoads();
    view.sortByColumn(0, Qt::DescendingOrder);
    const auto table = platform::ui::exportTable(view);
    ASSERT_EQ(table.columns.size(), 4u);  // the hidden column stays out
    EXPECT_EQ(table.columns[0].caption, QStringLiteral("Romaneio"));
    EXPECT_EQ(table.columns[3].mask, QStringLiteral(" ,0.00%;- ,0.00%"));
    ASSERT_EQ(table.bands.size(), 2u);
    EXPECT_EQ(table.bands[0].caption, QStringLiteral("Carga"));
    EXPECT_EQ(table.bands[0].span, 2);
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(table.rows[0][0].asInteger(), 5);  // the view's order
    ASSERT_TRUE(table.footers[2].has_value());
    EXPECT_DOUBLE_EQ(table.footers[2]->value.asFloat(), 1001750.75);
    EXPECT_FALSE(table.footers[0].has_value());
}

} // namespace
