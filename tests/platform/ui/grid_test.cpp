// The data-aware grids over a real query: the model under Qt's model tester, the classic grid's
// selection and current row, and the table view's bands, formats, footer, styles, drawing,
// sorting, check boxes and export table.
#include "platform/core/errors.h"
#include "platform/core/format_settings.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/grid_export.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/grid_view.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/recording_services.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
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
    // In Warning mode the tester reports a broken model rule without stopping the program, so the
    // failures are gathered here and checked at the end of the test.
    ModelTesterFailures failures;
    DataSetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // The source is attached while the query is closed, so that the tester also watches the change
    // from no rows to five.
    model.setDataSource(&source);
    openLoads();
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 8);  // default columns: every field

    std::vector<ColumnSpec> specs(3);
    specs[0].binding = FieldBinding::byName(QStringLiteral("placa"));
    // Positions count from zero: 2 is the VALOR field. Its caption is given, whereas the first
    // column has none and shows the field's own name, PLACA, although it was bound in lower case.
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
    // Row numbers given to the model are those of the sorted view, so the largest value is in row
    // 0.
    EXPECT_DOUBLE_EQ(model.value(0, 1).asFloat(), 1000000);
    EXPECT_TRUE(model.value(4, 1).isNull());  // nulls last when descending

    // With cached updates the edit stays in the query's memory, which is what lets the check box
    // be set here.
    query.setCachedUpdates(true);
    ASSERT_TRUE(model.setData(model.index(2, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(model.data(model.index(2, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // View row 2 is not the query's row 2 after the sort, so dataRow translates it before the
    // value is read. Field 7 is SEL.
    EXPECT_EQ(query.valueAt(model.dataRow(2), 7), Variant(std::int64_t(1)));

    // Column -1 takes the sort away. The close and reopen then run under the tester once more,
    // this time with columns set.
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
    // The parts are the kind, the field and the mask. An empty field means the column's own, and
    // the text in front of the mask is shown as it stands.
    specs[0].summary = {SummaryKind::Count, QString(), QStringLiteral("Total:,0")};
    specs[1].binding = FieldBinding::byName(QStringLiteral("VALOR"));
    specs[1].summary = {SummaryKind::Sum, QString(), QStringLiteral("###,###,##0.00")};
    specs[2].binding = FieldBinding::byName(QStringLiteral("VALOR"));
    specs[2].summary = {SummaryKind::Sum, QStringLiteral("TOTAL"), QString()};  // another field's sum
    model.setColumns(specs);
    EXPECT_EQ(model.summaryText(1), QString());  // closed
    openLoads();
    // Five rows are loaded but one has no company, and Count passes over nulls.
    EXPECT_EQ(model.summaryText(0), QStringLiteral("Total:4"));  // rows with a company
    EXPECT_EQ(model.summaryText(1), QStringLiteral("1.001.750,75"));
    // This column shows VALOR in its cells but sums TOTAL. An empty mask gives the plain number.
    EXPECT_EQ(model.summaryText(2), QStringLiteral("150"));

    // An edit in memory changes the sum.
    query.setCachedUpdates(true);
    // Row 0 held 1500.50, so writing 1 lowers the sum by 1499.50: 1001750.75 becomes 1000251.25.
    // The footer reads the rows in memory and needs no reopen.
    query.setValueAt(0, 2, Variant(1.0));
    EXPECT_EQ(model.summaryText(1), QStringLiteral("1.000.251,25"));
}

TEST_F(GridModelTest, RatioFootersDivideTheSumsOfTheRowsWithBothPartsRoundedAsTheRowsAre)
{
    DataSetModel model;
    model.setDataSource(&source);
    // Each case gives a numerator field, a denominator field, the factor applied after rounding
    // and the expected figure. For TOTAL over VALOR, 120 / 1001750.75 is about 0.00012, which
    // rounds to 0.0001, and times 1000 gives 0.1.
    const struct {
        const char *numerator;
        const char *denominator;
        double factor;
        double expected;
    } cases[] = {
        {"VALOR", "TOTAL", 1, 8347.9229},     // 1001750.75 / 120: the row without VALOR weighs nothing
        {"VALOR", "TOTAL", 1000, 8347922.9},  // rounded to 4 decimals before the factor
        {"TOTAL", "VALOR", 1000, 0.1},        // 0.000119..., not 0.1198
        {"PERC", "TOTAL", 100, 187.5},        // 112.5 / 60: the rows with PERC -3 and 0 left out of both
        {"TOTAL", "SEL", 100, 0},             // every denominator 0: 0, no division by zero
        {"PERC", "SEL", 1, 0},
    };
    std::vector<ColumnSpec> specs(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The columns are bound to SEQ, which takes no part in the result: the figure comes from
        // the two fields named in the summary. The 4 is the number of decimals the quotient is
        // rounded to.
        specs[i].binding = FieldBinding::byName(QStringLiteral("SEQ"));
        specs[i].summary = {SummaryKind::Ratio, QLatin1String(cases[i].numerator), QStringLiteral("#,##0.000"),
                            QLatin1String(cases[i].denominator), 4, cases[i].factor};
    }
    model.setColumns(specs);
    openLoads();
    // The small tolerance only absorbs binary fractions; it is far too narrow to hide a missing
    // rounding step.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(model.summaryValue(int(i)).asFloat(), cases[i].expected, 1e-9) << i;
    EXPECT_EQ(model.summaryText(2), QStringLiteral("0,100"));
    EXPECT_EQ(model.summaryText(4), QStringLiteral("0,000"));

    // A denominator the data set does not have gives no figure at all.
    specs[0].summary.denominatorField = QStringLiteral("NO_SUCH_FIELD");
    // Replaces one column while the data is open. The result is null and not 0, which keeps a
    // missing field apart from denominators that are all zero.
    model.setColumn(0, specs[0]);
    EXPECT_TRUE(model.summaryValue(0).isNull());
}

TEST_F(GridModelTest, AColumnSortsByItsSortField)
{
    DataSetModel model;
    model.setDataSource(&source);
    std::vector<ColumnSpec> specs(2);
    specs[0].binding = FieldBinding::byName(QStringLiteral("SEQ"));
    specs[1].binding = FieldBinding::byName(QStringLiteral("PLACA"));
    specs[1].sortField = QStringLiteral("DATA");  // as a month name sorts by its date
    model.setColumns(specs);
    model.sort(1, Qt::AscendingOrder);  // before the rows come: they are sorted when they do
    openLoads();
    std::vector<std::int64_t> seqs;
    for (int r = 0; r < model.rowCount(); ++r)
        seqs.push_back(model.value(r, 0).asInteger());
    // Seq 2 and 5 share a date and keep the order they have in the query, so the sort has to be
    // stable.
    EXPECT_EQ(seqs, (std::vector<std::int64_t>{3, 2, 5, 1, 4}));  // no date, 1 May (twice), 2 May, 3 May
}

TEST_F(GridModelTest, ClassicGridKeepsSelectedBookmarksInListOrder)
{
    DBGrid grid;
    grid.setDataSource(&source);
    grid.setMultiSelect(true);
    grid.resize(400, 300);
    grid.show();
    openLoads();
    // No columns were added, so the grid makes one for each of the eight fields.
    ASSERT_EQ(grid.columnCount(), 8);
    EXPECT_EQ(grid.column(5).fieldName(), QStringLiteral("PLACA"));

    // The rows are selected out of order on purpose: the bookmarks must come back as 0, 2, 4, not
    // in the order of selection.
    for (int row : {4, 0, 2})
        grid.selectRow(row, true);
    std::vector<platform::db::Query::Bookmark> expected;
    for (int row : {0, 2, 4})
        expected.push_back(query.bookmarkAt(row));
    EXPECT_EQ(grid.selectedRows(), expected);

    // Walking the bookmarks moves the query, and the grid with it, without losing the selection.
    for (auto bookmark : grid.selectedRows())
        query.gotoBookmark(bookmark);
    // The last bookmark visited belongs to row 4, so the grid's current row ends there.
    EXPECT_EQ(grid.currentIndex().row(), 4);
    EXPECT_EQ(grid.selectedRows(), expected);

    // A click on a row moves the query.
    const QRect second = grid.visualRect(grid.model()->index(1, 1));
    // The click goes to the viewport, because that is the widget that receives a table's mouse
    // events and whose coordinates visualRect uses.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(query.recNo(), 1);
}

TEST_F(GridModelTest, ClassicGridTitleClickAndPersistentColumns)
{
    DBGrid grid;
    grid.setDataSource(&source);
    // Columns added before the open are kept when the rows arrive, instead of being replaced by
    // one for each field.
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
    // Five pixels into the second section, so that the click lands on the PLACA title and not on
    // the border where a column is resized.
    const int x = grid.horizontalHeader()->sectionViewportPosition(1) + 5;
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(clicked, QStringLiteral("PLACA"));
    grid.setSelectedIndex(1);
    EXPECT_EQ(grid.selectedIndex(), 1);
}

// A grid view with two bands and five columns, set up before the query opens. The tests open it
// themselves, so they can also check what a reopen keeps.
class GridViewTest : public LoadsFixture {
protected:
    void SetUp() override
    {
        // The base class goes first, since the view is attached to its data source.
        LoadsFixture::SetUp();
        view.setDataSource(&source);
        // "Carga" is given a width of 300 and "Frete" 0, so "Frete" is just as wide as its
        // columns.
        cargo = view.addBand(QStringLiteral("Carga"), 300);
        freight = view.addBand(QStringLiteral("Frete"), 0);
        // The order of these calls sets the column numbers the tests use: 0 SEQ, 1 PLACA, 2 VALOR,
        // 3 PERC, 4 TOTAL. The addresses are kept while more columns are added, so a column must
        // not move in memory.
        seq = &view.addColumn(QStringLiteral("ViewSEQ"), FieldBinding::byName(QStringLiteral("SEQ")), QStringLiteral("Romaneio"), 70, cargo);
        plate = &view.addColumn(QStringLiteral("ViewPLACA"), FieldBinding::byName(QStringLiteral("PLACA")), QStringLiteral("Placa"), 90, cargo);
        value = &view.addColumn(QStringLiteral("ViewVALOR"), FieldBinding::byName(QStringLiteral("VALOR")), QStringLiteral("Valor"), 100, freight);
        perc = &view.addColumn(QStringLiteral("ViewPERC"), FieldBinding::byName(QStringLiteral("PERC")), QStringLiteral("% Frete"), 80, freight);
        hidden = &view.addColumn(QStringLiteral("ViewTOTAL"), FieldBinding::byName(QStringLiteral("TOTAL")), QString(), 50, freight);
        hidden->setVisible(false);
        // Not customizable means that a saved layout cannot make the column visible either.
        hidden->setCustomizable(false);
        value->setSummary(SummaryKind::Sum, QStringLiteral("###,###,##0.00"));
        // The part after the semicolon is for negative numbers: 12.5 shows as " 12,50%" and -3 as
        // "- 3,00%". Zero uses the first part.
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

    // As a member of the derived class, the view is destroyed before the base class's query and
    // source, which it refers to.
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
    // PLACA asked for 90 but gets 230, as SEQ takes only 70 of the band's 300.
    EXPECT_EQ(view.shownWidth(1), 300 - 70);
    EXPECT_EQ(view.shownWidth(2), 100);
    // A hidden column has a shown width of 0 and is left out of visibleColumns, yet keeps its
    // number.
    EXPECT_EQ(view.shownWidth(4), 0);
    EXPECT_EQ(view.displayText(0, 3), QStringLiteral(" 12,50%"));
    EXPECT_EQ(view.displayText(1, 3), QStringLiteral("- 3,00%"));
    EXPECT_EQ(view.displayText(3, 3), QStringLiteral(" 0,00%"));
    EXPECT_EQ(view.dataModel()->summaryText(2), QStringLiteral("1.001.750,75"));
    // The alignment value combines flags, so only the right-hand bit is compared. Nothing sets an
    // alignment for VALOR, so it comes from the number field.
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
    // A hidden column keeps its width for when it shows again.
    perc->setVisible(false);
    EXPECT_EQ(perc->width(), 80);
    perc->setVisible(true);
    EXPECT_EQ(view.shownWidth(3), 80);
}

TEST_F(GridViewTest, HeaderClickSortsInMemoryAndKeepsTheCurrentRecord)
{
    openLoads();
    query.moveTo(3);  // seq 4
    EXPECT_EQ(view.currentRow(), 3);
    QHeaderView *header = view.table()->horizontalHeader();
    // Measured from the bottom of the header, because the band titles lie above the column titles
    // and a click on them must not sort.
    const QPoint onValue(header->sectionViewportPosition(2) + 10, header->height() - 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onValue);
    EXPECT_EQ(view.displayText(0, 0), QStringLiteral("3"));  // null value first
    EXPECT_EQ(view.displayText(4, 0), QStringLiteral("4"));
    // The query stays on its own row 3 while the view shows that record in row 4: sorting moves
    // the rows in the view, not the current record.
    EXPECT_EQ(query.recNo(), 3);
    EXPECT_EQ(view.table()->currentIndex().row(), 4);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onValue);
    EXPECT_EQ(view.displayText(0, 0), QStringLiteral("4"));
    // A click on the band row sorts nothing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(onValue.x(), 3));
    // If the click on the band had counted, the order would have turned from descending to
    // ascending again.
    EXPECT_EQ(view.dataModel()->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(query.recNo(), 3);
    // The query's own order is untouched.
    EXPECT_EQ(query.valueAt(0, 0).asInteger(), 1);
}

TEST_F(GridViewTest, ColumnsMoveOnlyWithinTheirBand)
{
    openLoads();
    view.setColumnsMovable(true);
    // A refused order returns false and changes nothing; the accepted one below swaps the columns
    // inside both bands.
    EXPECT_FALSE(view.setColumnOrder({0, 2, 1, 3, 4}));  // would split "Carga"
    EXPECT_FALSE(view.setColumnOrder({1, 0, 2}));        // not every column
    EXPECT_TRUE(view.setColumnOrder({1, 0, 3, 2, 4}));
    EXPECT_EQ(view.visibleColumns(), (std::vector<int>{1, 0, 3, 2}));

    // What the user drags: out of the band it goes back, within it it stays.
    QHeaderView *header = view.table()->horizontalHeader();
    // Sections are moved by visual position, while the columns know their own number, hence the
    // translation. SEQ would land among the "Frete" columns, so the view restores the previous
    // order.
    header->moveSection(header->visualIndex(seq->index()), header->visualIndex(perc->index()));
    EXPECT_EQ(view.columnOrder(), (std::vector<int>{1, 0, 3, 2, 4}));
    // VALOR and PERC share a band, so this move is kept and columnOrder reports it.
    header->moveSection(header->visualIndex(value->index()), header->visualIndex(perc->index()));
    EXPECT_EQ(view.columnOrder(), (std::vector<int>{1, 0, 2, 3, 4}));

    // The order survives a reopen, and the export follows it.
    query.close();
    openLoads();
    EXPECT_EQ(view.visibleColumns(), (std::vector<int>{1, 0, 2, 3}));
    const auto table = platform::ui::exportTable(view);
    EXPECT_EQ(table.columns[0].caption, QStringLiteral("Placa"));
    ASSERT_EQ(table.bands.size(), 2u);
    EXPECT_EQ(table.bands[0].span, 2);
}

TEST_F(GridViewTest, LayoutIsSavedAndPutBackByColumnName)
{
    openLoads();
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("layout.ini")), QSettings::IniFormat);
    const QString group = QStringLiteral("Window/View");
    // Order, width, visibility and sorting are changed from the initial set-up before saving, so
    // that each can be recognised when it comes back.
    view.setColumnOrder({1, 0, 3, 2, 4});
    plate->setWidth(120);
    perc->setVisible(false);
    view.sortByColumn(value->index(), Qt::DescendingOrder);
    platform::ui::saveGridLayout(view, settings, group);

    // Moves every saved property away from its saved value; otherwise the restore could do nothing
    // and still pass.
    view.setColumnOrder({0, 1, 2, 3, 4});
    plate->setWidth(90);
    perc->setVisible(true);
    view.sortByColumn(-1, Qt::AscendingOrder);
    platform::ui::restoreGridLayout(view, settings, group);
    EXPECT_EQ(view.columnOrder(), (std::vector<int>{1, 0, 3, 2, 4}));
    EXPECT_EQ(plate->width(), 120);
    EXPECT_FALSE(perc->visible());
    EXPECT_EQ(view.dataModel()->sortColumn(), value->index());
    EXPECT_EQ(view.dataModel()->sortOrder(), Qt::DescendingOrder);

    // Damaged or foreign entries cost only themselves; a column the user cannot show stays hidden.
    settings.setValue(group + QStringLiteral("/ViewPLACA/position"), QStringLiteral("x"));
    settings.setValue(group + QStringLiteral("/ViewPLACA/width"), -5);
    settings.setValue(group + QStringLiteral("/ViewTOTAL/visible"), true);
    settings.setValue(group + QStringLiteral("/ViewGONE/position"), 0);
    settings.setValue(group + QStringLiteral("/sortColumn"), QStringLiteral("ViewGONE"));
    view.setColumnOrder({0, 1, 2, 3, 4});
    platform::ui::restoreGridLayout(view, settings, group);
    // PERC still goes before VALOR, as saved. PLACA has no usable position and therefore does not
    // go ahead of SEQ as the saved order had it.
    EXPECT_EQ(view.columnOrder(), (std::vector<int>{0, 1, 3, 2, 4}));
    // The negative width is passed over and the column keeps the width it has.
    EXPECT_EQ(plate->width(), 120);
    EXPECT_FALSE(hidden->visible());
    // The view was sorted by VALOR until now. A sort column that does not exist leaves it unsorted
    // rather than with the former sort.
    EXPECT_EQ(view.dataModel()->sortColumn(), -1);
}

TEST_F(GridViewTest, SelectingARowMovesTheQueryAndDoubleClickIsReported)
{
    openLoads();
    int doubleClicks = 0;
    QObject::connect(&view, &GridView::dblClick, [&] { ++doubleClicks; });
    const QRect cell = view.table()->visualRect(view.table()->model()->index(2, 1));
    // A click in one cell selects the whole row and makes it the query's current record; record
    // numbers count from zero.
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_TRUE(view.table()->selectionModel()->isRowSelected(2, QModelIndex()));
    QTest::mouseDClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(GridViewTest, CheckBoxColumnEditsTheRowsInMemory)
{
    // Added last, so its number is 5, but it belongs to the first band. The test therefore asks
    // for its index instead of assuming a position.
    auto &sel = view.addColumn(QStringLiteral("ViewSEL"), FieldBinding::byName(QStringLiteral("SEL")), QString(), 41, cargo);
    sel.setCheckBox();
    query.setCachedUpdates(true);
    openLoads();
    const QRect cell = view.table()->visualRect(view.table()->model()->index(1, sel.index()));
    // One click is enough to change the value, without opening an editor first; the second click
    // turns it back from 1 to 0.
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(query.valueAt(1, 7), Variant(std::int64_t(1)));
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(query.valueAt(1, 7), Variant(std::int64_t(0)));
}

TEST_F(GridViewTest, StylesAndCustomDrawing)
{
    openLoads();
    // Row 0 becomes the current one, so that the paint includes a selected row.
    query.moveTo(0);
    std::vector<std::tuple<int, int, bool, QColor, QString>> seen;
    // The handler gets the cell by reference before it is drawn: what it reads is what the styles
    // chose, and the colour it writes is used for the text.
    view.onCustomDrawCell = [&](platform::ui::GridCellDraw &cell) {
        seen.emplace_back(cell.row, cell.column, cell.selected, cell.background, cell.text);
        if (cell.row == 1 && cell.column == 1)
            cell.textColor = Qt::red;
    };
    // grab paints at once, so the list is filled when the call returns, with no need to wait for a
    // paint event.
    const QImage image = view.table()->viewport()->grab().toImage();
    ASSERT_FALSE(seen.empty());
    // Selection is tested first because it wins over the bands: row 0 is even but has the
    // selection's colour.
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
    // right() and bottom() are the last pixels inside a QRect, hence the <=. The limits on red and
    // green allow for smoothed edges of the letters, which are seldom pure red.
    for (int x = red.left(); x <= red.right(); ++x)
        for (int y = red.top(); y <= red.bottom(); ++y)
            anyRed = anyRed || (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80);
    EXPECT_TRUE(anyRed);
}

TEST_F(GridViewTest, FailingCustomDrawingIsReportedOnceAfterThePaint)
{
    openLoads();
    // Throws for each cell drawn, so a single paint fails many times.
    view.onCustomDrawCell = [](platform::ui::GridCellDraw &) { throw platform::Error(QStringLiteral("desenho")); };
    view.table()->viewport()->grab();
    EXPECT_TRUE(testing_support::services().messages.isEmpty());  // nothing opens while painting
    // The report waits in the event queue until the paint is over, and this delivers it. The
    // second paint fails too, but must not add another message.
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
    // Taken from the viewport, not the view, as that leaves out the frame and a vertical scroll
    // bar. The column widths must add up to it exactly, without a remainder from rounding.
    const int available = view.table()->viewport()->width();
    int total = 0;
    for (int c : view.visibleColumns())
        total += view.shownWidth(c);
    EXPECT_EQ(total, available);
    EXPECT_EQ(view.table()->horizontalScrollBar()->maximum(), 0);

    view.applyBestFit();
    // Best fit sets widths from the contents, which cannot hold together with stretching to the
    // window, so it turns the automatic width off.
    EXPECT_FALSE(view.columnAutoWidth());
    const QFontMetrics cells(*view.styles().content.font);
    // A lower limit only: the shown text also has separators and decimals, and the cell has
    // margins.
    EXPECT_GE(view.shownWidth(2), cells.horizontalAdvance(QStringLiteral("1000000")));

    const int oneLine = view.columnHeaderHeight();
    plate->setCaption(QStringLiteral("Capacidade Carga Veículo com um título bem longo"));
    // At 60 pixels the long caption needs several lines, so the header grows; with the automatic
    // height off it goes back to one line though the caption is still long.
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
    // The mask travels with the column and the cells keep their typed values, which is why the
    // rows below are read as numbers.
    EXPECT_EQ(table.columns[3].mask, QStringLiteral(" ,0.00%;- ,0.00%"));
    ASSERT_EQ(table.bands.size(), 2u);
    EXPECT_EQ(table.bands[0].caption, QStringLiteral("Carga"));
    EXPECT_EQ(table.bands[0].span, 2);
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(table.rows[0][0].asInteger(), 5);  // the view's order
    // Footers are optional for each column, and VALOR is the one with a summary. The has_value
    // check must come before the value is read.
    ASSERT_TRUE(table.footers[2].has_value());
    EXPECT_DOUBLE_EQ(table.footers[2]->value.asFloat(), 1001750.75);
    EXPECT_FALSE(table.footers[0].has_value());
}

} // namespace

namespace {

using platform::ui::GroupKey;

// Groups by company: rows of company 1, of company 2, then the row without one.
TEST_F(GridModelTest, GroupsSortFilterAndCollapseUnderTheModelTester)
{
    ModelTesterFailures failures;
    DataSetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.setDataSource(&source);
    std::vector<ColumnSpec> specs(2);
    specs[0].binding = FieldBinding::byName(QStringLiteral("SEQ"));
    specs[1].binding = FieldBinding::byName(QStringLiteral("TOTAL"));
    specs[1].summary.kind = SummaryKind::Sum;
    model.setColumns(specs);
    // The parts are the label, the field to group by and an optional field to order by. It is set
    // before the open, so the groups are built when the rows arrive.
    model.setGrouping(GroupKey{QStringLiteral("Empresa"), QStringLiteral("EMPRESA"), QString()});
    openLoads();

    // Writes the view as one line: a group row as its label and the TOTAL sum in brackets, a data
    // row as its SEQ. groupAt is negative for data rows.
    const auto shown = [&] {
        QStringList rows;
        for (int r = 0; r < model.rowCount(); ++r)
            rows << (model.groupAt(r) >= 0 ? QStringLiteral("[%1 %2]").arg(model.groupLabel(model.groupAt(r)), model.displayText(r, 1))
                                           : model.displayText(r, 0));
        return rows.join(QLatin1Char(' ')).toStdString();
    };
    EXPECT_EQ(shown(), "[Empresa: 1 (2) 30] 1 2 [Empresa: 2 (2) 90] 4 5 [Empresa: (em branco) (1) 30] 3");
    // A group row stands for no record. The group rows also shift the data: query row 3, seq 4,
    // comes after two of them and is in view row 4.
    EXPECT_EQ(model.dataRow(0), -1);
    EXPECT_EQ(model.viewRow(3), 4);

    model.sort(1, Qt::DescendingOrder);  // inside each group
    EXPECT_EQ(shown(), "[Empresa: 1 (2) 30] 2 1 [Empresa: 2 (2) 90] 5 4 [Empresa: (em branco) (1) 30] 3");

    // Groups are numbered from zero, so this closes company 2. Its group row stays, with the same
    // count and sum.
    model.setExpanded(1, false);
    EXPECT_EQ(shown(), "[Empresa: 1 (2) 30] 2 1 [Empresa: 2 (2) 90] [Empresa: (em branco) (1) 30] 3");
    EXPECT_EQ(model.viewRow(4), -1);  // in a collapsed group
    // Lists the rows as if each group were open. Query rows appear as their number and group g as
    // -1 - g, so that group 0 differs from row 0: -1, -2 and -3 are the three groups.
    EXPECT_EQ(model.entriesExpanded(), (std::vector<int>{-1, 1, 0, -2, 4, 3, -3, 2}));

    // Only goods worth more than 1: the row without a value and the 0.25 one go, and so does the
    // group left empty; the footer sums what is shown.
    model.setRowFilter([](platform::db::Query &q) -> std::function<bool(int)> {
        const int value = q.fieldByName(QStringLiteral("VALOR")).index();
        return [&q, value](int row) { return q.valueAt(row, value).asFloat() > 1; };
    });
    EXPECT_EQ(shown(), "[Empresa: 1 (2) 30] 2 1 [Empresa: 2 (1) 40]");
    // TOTAL of the rows left: 30 for company 1 and 40 for seq 4.
    EXPECT_DOUBLE_EQ(model.summaryValue(1).asFloat(), 70);

    model.setRowFilter(nullptr);
    // An empty key ends the grouping. The descending sort by TOTAL remains and now runs over the
    // whole list, and the rows of the collapsed group are back.
    model.setGrouping(GroupKey());
    EXPECT_EQ(shown(), "5 4 3 2 1");
    EXPECT_DOUBLE_EQ(model.summaryValue(1).asFloat(), 150);
    EXPECT_TRUE(failures.failures().isEmpty()) << failures.failures().join(QLatin1Char('\n')).toStdString();
}

// Keys in text order, numbers inside the text compared as numbers; or in the order field's order.
TEST_F(GridModelTest, GroupsComeInTheOrderOfTheirKeys)
{
    // '10 - Beta' comes first and last, so its rows must be brought together although they are not
    // adjacent.
    query.setSql(QStringList{QStringLiteral("select '10 - Beta' chave, 1 ordem from dual union all"),
                             QStringLiteral("select '7 - Gama', 3 from dual union all"),
                             QStringLiteral("select '7 - Alfa', 2 from dual union all"),
                             QStringLiteral("select '10 - Beta', 0 from dual")});
    query.open();
    // Writes each group as its text and its number of rows, for example "10 - Beta/2".
    const auto texts = [](const std::vector<platform::ui::RowGroup> &groups) {
        QStringList list;
        for (const auto &group : groups)
            list << QStringLiteral("%1/%2").arg(group.text).arg(group.rows.size());
        return list.join(QLatin1Char(',')).toStdString();
    };
    // Compared character by character, "10" would come before "7"; compared as numbers, 7 comes
    // first and the text after it decides between Alfa and Gama.
    EXPECT_EQ(texts(platform::ui::groupRows(query, {QString(), QStringLiteral("CHAVE"), QString()})),
              "7 - Alfa/1,7 - Gama/1,10 - Beta/2");
    // The first Beta row has order 1, ahead of Alfa with 2 and Gama with 3.
    EXPECT_EQ(texts(platform::ui::groupRows(query, {QString(), QStringLiteral("CHAVE"), QStringLiteral("ORDEM")})),
              "10 - Beta/2,7 - Alfa/1,7 - Gama/1");  // by the first row's order value
    // An unknown group field is an error, not a single group without a key.
    EXPECT_THROW(platform::ui::groupRows(query, {QString(), QStringLiteral("NADA"), QString()}), platform::Error);
}

} // namespace
