/*
 * Checks how a grid table is turned into what an Excel sheet can hold, without writing a workbook.
 * Masks, dates, values and pixel widths go through the conversion functions and are compared with
 * worked results, mostly from tables of cases. The layout tests build small tables with tableWith,
 * pass them to layoutSheets and check how rows, bands and names are spread over sheets. The footer
 * tests go from the table's own summary values to the cells that show them.
 */
#include "platform/core/format.h"
#include "platform/export/excel_format.h"
#include "platform/export/sheet_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::exporting;
using platform::DateTime;
using platform::Variant;

namespace {

struct MaskCase {
    const char *platform;
    const char *excel;
};

TEST(ExcelFormat, NumberMasksBecomeExcelFormatsThatShowTheSame)
{
    // A comma among the digit marks only switches grouping on, so long masks shrink to #,##0 while
    // required zeros stay: ,000000 becomes 000,000. Literal text ends up in double quotes, and a
    // double quote inside it has to leave the quoted run and be escaped with a backslash.
    const MaskCase cases[] = {
        {"#,###,###,##0.00", "#,##0.00"},
        {"#,###,###,##0.000", "#,##0.000"},
        {"###,###,##0.00", "#,##0.00"},
        {"##,###,##0.00", "#,##0.00"},
        {" ,0.00%;- ,0.00%", "\" \"#,##0.00\"%\";\"- \"#,##0.00\"%\""}, // '%' is text: no "times 100"
        {"Total:,0", "\"Total:\"#,##0"},
        {"000000", "000000"},
        {"0.0", "0.0"},
        {"0", "0"},
        {"#", "#"},
        {"#.00", "#.00"},
        {"0.##", "0.##"},
        {",000000", "000,000"},
        {"'R$ '#,##0.00", "\"R$ \"#,##0.00"},
        {"0.00 \"kg\"", "0.00\" kg\""},
        {"0.00;", "0.00;0.00"},          // an empty section falls back to the first
        {"0;(0);-", "0;\"(\"0\")\";\"-\""},
        {"0;0;0;0", "0;0;0"},           // the platform reads three sections
        {"'say \"hi\"' 0", "\"say \"\\\"\"hi\"\\\"\" \"0"},
        {"", ""},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(excelNumberFormat(QString::fromUtf8(c.platform)), QString::fromUtf8(c.excel)) << c.platform;
    // The 300 literal characters alone exceed the 255 that Excel allows in a number format, so the
    // result is empty rather than a cut mask.
    EXPECT_EQ(excelNumberFormat(QString(300, QLatin1Char('x')) + QStringLiteral("0")), QString()) << "too long";
}

TEST(ExcelFormat, DateMasksBecomeExcelDateFormats)
{
    // Minutes are nn in the platform's masks but mm in Excel's. Three d's are reduced to two
    // because Excel would show a weekday name for ddd, and @ is quoted because Excel reads it as
    // the text placeholder.
    const MaskCase cases[] = {
        {"", "dd/mm/yyyy"},
        {"dd/mm/yyyy", "dd/mm/yyyy"},
        {"d/m/yy", "d/m/yy"},
        {"DD/MM/YYYY", "dd/mm/yyyy"},
        {"dd/mm/yyyy hh:nn:ss", "dd/mm/yyyy hh:mm:ss"},
        {"hh:nn", "hh:mm"},
        {"ddd", "dd"},
        {"yyyy-mm-dd", "yyyy-mm-dd"},
        {"'Dia' dd", "\"Dia\" dd"},
        {"dd@mm", "dd\"@\"mm"},
    };
    for (const MaskCase &c : cases)
        EXPECT_EQ(excelDateFormat(QString::fromUtf8(c.platform)), QString::fromUtf8(c.excel)) << c.platform;
}

TEST(ExcelFormat, DatesCountDaysAsExcelDoesAndRefuseWhatItCannotHold)
{
    // An accepted date compares equal to its serial, while a refused one tests false.
    EXPECT_EQ(excelSerial(DateTime::fromDate(2024, 5, 10)), 45422.0);
    EXPECT_EQ(excelSerial(DateTime(45422.75)), 45422.75);
    EXPECT_EQ(excelSerial(DateTime::fromDate(1900, 3, 1)), 61.0);
    // Counting days back from 1 March at 61 would give 60 here. Excel spends 60 on a leap day that
    // did not exist, so dates before March 1900 must come out one lower.
    EXPECT_EQ(excelSerial(DateTime::fromDate(1900, 2, 28)), 59.0); // Excel's 29/02/1900 sits at 60
    EXPECT_EQ(excelSerial(DateTime::fromDate(1900, 1, 1)), 1.0);
    EXPECT_EQ(excelSerial(DateTime::fromDate(9999, 12, 31)), 2958465.0);
    // The same shift would put this date at 0, just below the first serial accepted, 1.
    EXPECT_FALSE(excelSerial(DateTime::fromDate(1899, 12, 31)));
    EXPECT_FALSE(excelSerial(DateTime(0)));
    EXPECT_FALSE(excelSerial(DateTime(2958466)));
    // NaN makes every ordered comparison false, so a check that only rejects values too small or
    // too large would let it through.
    EXPECT_FALSE(excelSerial(DateTime(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ExcelFormat, CellsKeepNumbersAndDatesAndShowTheRestAsTheGridDoes)
{
    const ExportColumn dateColumn{{}, 64, ColumnKind::Date, QStringLiteral("dd/mm/yyyy")};
    // The value decides the kind of cell, not the column: 2.5 stays a number even under a date
    // column.
    EXPECT_EQ(excelCell(Variant(2.5), dateColumn).kind, ExcelCell::Number);
    EXPECT_EQ(excelCell(Variant(DateTime::fromDate(2024, 5, 10)), dateColumn).number, 45422.0);
    // A date without an Excel serial falls back to text written with the column's mask. The 1e300
    // below has no calendar date to show either, so it leaves the cell empty.
    const ExcelCell early = excelCell(Variant(DateTime::fromDate(1899, 12, 30)), dateColumn);
    EXPECT_EQ(early.kind, ExcelCell::Text);
    EXPECT_EQ(early.text, QStringLiteral("30/12/1899"));
    EXPECT_EQ(excelCell(Variant(DateTime(1e300)), dateColumn).kind, ExcelCell::Empty);
    EXPECT_EQ(excelCell(Variant(std::numeric_limits<double>::quiet_NaN()), dateColumn).kind, ExcelCell::Empty);
    EXPECT_EQ(excelCell(Variant(-std::numeric_limits<double>::infinity()), dateColumn).kind, ExcelCell::Empty);
    EXPECT_EQ(excelCell(Variant(QString()), dateColumn).kind, ExcelCell::Empty);
    EXPECT_EQ(excelCell(Variant(true), dateColumn).number, 1.0);
    const QString huge = QString(40000, QLatin1Char('a'));
    EXPECT_EQ(excelCell(Variant(huge), dateColumn).text.size(), kMaxCellText);
    // A cut never leaves half of a character made of two UTF-16 units.
    const QString emoji = QString(kMaxCellText - 1, QLatin1Char('a')) + QStringLiteral("😀");
    // The emoji takes two units, which makes the text one unit longer than the limit. Cutting
    // exactly at the limit would keep only its first half, so the result is one unit shorter.
    EXPECT_EQ(cellText(emoji).size(), kMaxCellText - 1);
    // What no file can hold shows as U+FFFD; a whole pair stays.
    const QString broken = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0) + QChar(0xFFFF) +
                           QChar(0xDC00) + QStringLiteral("😀");
    // Each bad unit is replaced one for one: the lone high half, the null, 0xFFFF and the lone low
    // half. The valid pair right after the lone low half must not be mistaken for part of it.
    EXPECT_EQ(cellText(broken), QStringLiteral("a\uFFFDb\uFFFD\uFFFD\uFFFD😀"));
}

// Builds three columns whose rows hold just one value and whose footers cover two columns at most,
// so the layout also meets rows and footers shorter than the column list.
ExportTable tableWith(std::size_t rows, bool bands, bool footer)
{
    ExportTable table;
    table.columns.resize(3);
    if (bands)
        table.bands = {{QStringLiteral("A"), 2}, {QStringLiteral("B"), 1}};
    if (footer)
        table.footers = {std::nullopt, FooterSummary{}};
    table.rows.resize(rows, std::vector<Variant>{Variant(1)});
    return table;
}

TEST(SheetLayout, RowsBeyondASheetGoOnFurtherSheetsWithTheHeadersRepeated)
{
    struct Case {
        std::size_t rows;
        bool bands, footer;
        std::size_t sheetRows;
        int headerRows;
        std::vector<std::size_t> perSheet;
    };
    // With bands and a footer, 10 sheet rows less 2 headers and 1 footer leave 7 for data. Eight
    // rows would fill the sheet and leave no place for the footer, so they split into 7 and 1. No
    // rows at all still give one sheet.
    const Case cases[] = {
        {0, true, true, 10, 2, {0}},
        {7, true, true, 10, 2, {7}},
        {8, true, true, 10, 2, {7, 1}},   // one footer row kept free on every sheet
        {14, true, true, 10, 2, {7, 7}},
        {15, true, true, 10, 2, {7, 7, 1}},
        {9, false, false, 10, 1, {9}},
        {10, false, false, 10, 1, {9, 1}},
        {65533, true, true, kXlsSheetRows, 2, {65533}},
        {65534, true, true, kXlsSheetRows, 2, {65533, 1}},
    };
    for (const Case &c : cases) {
        const SheetLayout layout = layoutSheets(tableWith(c.rows, c.bands, c.footer), c.sheetRows);
        EXPECT_EQ(layout.headerRows, c.headerRows);
        // This has to stop the test on a mismatch, because the loop below indexes perSheet by the
        // sheets found.
        ASSERT_EQ(layout.sheets.size(), c.perSheet.size()) << c.rows << " rows";
        std::size_t first = 0;
        for (std::size_t i = 0; i < layout.sheets.size(); ++i) {
            // Each slice must start where the one before it ended, so no row is lost or repeated
            // between sheets. Only the last slice shows the footer.
            EXPECT_EQ(layout.sheets[i].firstRow, first);
            EXPECT_EQ(layout.sheets[i].rowCount, c.perSheet[i]);
            EXPECT_EQ(layout.sheets[i].withFooter, c.footer && i + 1 == layout.sheets.size());
            first += c.perSheet[i];
        }
    }
}

TEST(SheetLayout, BandsAreCutToTheColumnsAndSheetNamesFollowExcelRules)
{
    ExportTable table = tableWith(0, false, false);
    // Bands take columns from the left: A gets 0 and 1, and B asks for five but gets only column
    // 2. The band of zero width and C, which finds no column left, disappear.
    table.bands = {{QStringLiteral("zero"), 0}, {QStringLiteral("A"), 2}, {QStringLiteral("B"), 5},
                   {QStringLiteral("C"), 1}};
    const SheetLayout layout = layoutSheets(table, 10);
    ASSERT_EQ(layout.bands.size(), 2u);
    EXPECT_EQ(layout.bands[0].caption, QStringLiteral("A"));
    EXPECT_EQ(layout.bands[0].first, 0);
    EXPECT_EQ(layout.bands[0].last, 1);
    EXPECT_EQ(layout.bands[1].first, 2);
    EXPECT_EQ(layout.bands[1].last, 2);

    struct NameCase {
        QString title;
        std::size_t rows;
        QStringList names;
    };
    // Twelve rows at nine a sheet need a second sheet. Names hold 31 characters at most, so the
    // suffix, four characters long, cuts the base to 27. Excel reserves the name history, which
    // therefore gives way to the default, as an empty title does.
    const NameCase names[] = {
        {QString(), 0, {QStringLiteral("Planilha")}},
        {QStringLiteral("Cargas"), 12, {QStringLiteral("Cargas"), QStringLiteral("Cargas (2)")}},
        {QStringLiteral("'[a]:b*?/\\c'"), 0, {QStringLiteral("abc")}},
        {QStringLiteral("history"), 0, {QStringLiteral("Planilha")}},
        {QString(40, QLatin1Char('x')), 12, {QString(31, QLatin1Char('x')), QString(27, QLatin1Char('x')) + " (2)"}},
    };
    for (const NameCase &c : names) {
        ExportTable named = tableWith(c.rows, false, false);
        named.title = c.title;
        QStringList got;
        for (const SheetSlice &s : layoutSheets(named, 10).sheets)
            got << s.name;
        EXPECT_EQ(got, c.names) << c.title.toStdString();
    }
}

TEST(ExcelFormat, ColumnWidthsStayWithinWhatExcelAccepts)
{
    const struct {
        int pixels;
        // The width is the pixels less 5, divided by 7, kept between 1 and 255: 64 gives 59 / 7
        // and 1790 gives 255. Subtracting 5 from the smallest int would overflow, so the extremes
        // guard the arithmetic as well as the limits.
        double width;
    } cases[] = {{64, 59 / 7.0}, {12, 1}, {0, 1}, {-10, 1}, {std::numeric_limits<int>::min(), 1},
                 {1790, 255}, {std::numeric_limits<int>::max(), 255}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(excelColumnWidth(c.pixels), c.width) << c.pixels;
}

TEST(ExportTable, FooterValuesAreTheGivenOnesOrComputedFromTheRows)
{
    ExportTable table;
    table.columns.resize(3);
    // The last row is one value short and some values are empty. The sum skips the empties, 1.5 +
    // 2 = 3.5, and the count takes only filled cells, x and y.
    table.rows = {{Variant(1.5), Variant("x"), Variant(3)},
                  {Variant(2), Variant(), Variant(4)},
                  {Variant(), Variant("y")}};
    // The third column would add up to 7, but the value already given, 99, wins over the rows.
    table.footers = {FooterSummary{SummaryKind::Sum, {}, {}}, FooterSummary{SummaryKind::Count, {}, {}},
                     FooterSummary{SummaryKind::Sum, {}, Variant(99)}};
    EXPECT_EQ(table.footerValue(0), Variant(3.5));
    EXPECT_EQ(table.footerValue(1), Variant(std::int64_t(2)));
    EXPECT_EQ(table.footerValue(2), Variant(99));
    // A column past the end gives an empty value instead of failing.
    EXPECT_EQ(table.footerValue(7), Variant());
    // A figure only the view can compute (a ratio of sums) is never replaced by the column's sum.
    table.footers[2] = FooterSummary{SummaryKind::Computed, {}, {}};
    EXPECT_EQ(table.footerValue(2), Variant());
    table.footers[2]->value = Variant(0.25);
    EXPECT_EQ(table.footerValue(2), Variant(0.25));
}

TEST(ExcelFormat, TheFooterLabelStandsInTheFirstCellUnlessItHoldsASummary)
{
    ExportTable table;
    table.columns.resize(2);
    table.footers = {std::nullopt, FooterSummary{SummaryKind::Computed, QStringLiteral("0.000"), Variant(1.5)}};
    table.footerLabel = QStringLiteral("Total");
    EXPECT_EQ(excelFooterCell(table, 0).kind, ExcelCell::Text);
    EXPECT_EQ(excelFooterCell(table, 0).text, QStringLiteral("Total"));
    EXPECT_EQ(excelFooterCell(table, 1).kind, ExcelCell::Number);
    EXPECT_DOUBLE_EQ(excelFooterCell(table, 1).number, 1.5);

    // A summary in the first column displaces the label. With both gone, the cell is empty.
    table.footers[0] = FooterSummary{SummaryKind::Sum, {}, Variant(7)};
    EXPECT_EQ(excelFooterCell(table, 0).kind, ExcelCell::Number);
    table.footers[0].reset();
    table.footerLabel.clear();
    EXPECT_EQ(excelFooterCell(table, 0).kind, ExcelCell::Empty);
}

} // namespace
