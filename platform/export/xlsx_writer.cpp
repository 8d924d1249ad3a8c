/*
 * Writes a table as an .xlsx workbook through libxlsxwriter. The workbook is built under the
 * temporary path of a ReplacingFile and takes the place of the target only after close() and
 * commit() have both succeeded. Formats makes the cell formats once per workbook, and SheetWriter
 * uses them to write headers, rows and footer of each sheet from top to bottom. Library errors are
 * turned into exceptions that name the target file, and the destructor of Workbook then frees what
 * was built.
 */
#include "platform/export/xlsx_writer.h"

#include "platform/export/excel_format.h"
#include "platform/core/replacing_file.h"
#include "platform/export/sheet_layout.h"

#include <QFile>
#include <QHash>
#include <cerrno>
#include <cstdio>
#include <vector>
#include <xlsxwriter.h>

namespace platform::exporting {
namespace {

constexpr lxw_color_t kBandFill = 0xD4D0C8, kCaptionFill = 0xDEDEBC;
constexpr std::size_t kMaxColumns = 16384;

// The workbook being written; freed on every path, written out only by close().
class Workbook {
public:
    Workbook(const QString &path, const QString &target) : target_(target)
    {
        lxw_workbook_options options{};
        // In this mode the library lets go of a row as soon as a later one begins, so each sheet
        // has to be filled in ascending row order.
        options.constant_memory = LXW_TRUE; // rows go to a temporary file as they are written
        // Cleared so that an older error is not reported as the cause; if the library sets none,
        // memory is assumed to have run out.
        errno = 0;
        workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!workbook_)
            throwWriteError(target_, errno ? errno : ENOMEM);
    }
    // Does its work only when an exception ends the export before close().
    ~Workbook()
    {
        if (workbook_)
            lxw_workbook_free(workbook_);
    }
    // A copy would free the same workbook a second time.
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    lxw_workbook *get() const { return workbook_; }

    // A refused cell or sheet: the library gives no system cause.
    void check(lxw_error error) const
    {
        // Returns quietly on success, so it can wrap every library call that yields an error code.
        if (error != LXW_NO_ERROR)
            throwWriteError(target_, error == LXW_ERROR_MEMORY_MALLOC_FAILED ? ENOMEM : 0);
    }

    // Packs the workbook into the file; a failure there comes from the system (disk full, ...).
    void close()
    {
        errno = 0;
        const lxw_error error = workbook_close(workbook_); // frees the workbook whatever happens
        // Set before any throw, as the destructor runs next and must not free the workbook again.
        workbook_ = nullptr;
        if (error != LXW_NO_ERROR)
            throwWriteError(target_, error == LXW_ERROR_MEMORY_MALLOC_FAILED ? ENOMEM : errno);
    }

private:
    QString target_;
    lxw_workbook *workbook_ = nullptr;
};

lxw_format *headerFormat(lxw_workbook *workbook, lxw_color_t fill)
{
    lxw_format *format = workbook_add_format(workbook);
    format_set_bold(format);
    format_set_align(format, LXW_ALIGN_CENTER);
    // Vertical alignment is kept apart from horizontal, so this adds to the previous call and does
    // not replace it.
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    format_set_border(format, LXW_BORDER_THIN);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, fill);
    return format;
}

// The formats every kind of cell of the table uses, made once. The library caches a format's index
// only in the first of several equal formats and hashes the others again for every cell, so each
// distinct format is made exactly once, and plain cells get none.
class Formats {
public:
    lxw_format *band = nullptr;
    lxw_format *caption = nullptr;
    std::vector<lxw_format *> number, date, footer;

    // The vectors are parallel to table.columns and hold pointers owned by the workbook, so they
    // are valid only until it is closed or freed.
    Formats(lxw_workbook *workbook, const ExportTable &table) : workbook_(workbook)
    {
        band = headerFormat(workbook, kBandFill);
        caption = headerFormat(workbook, kCaptionFill);
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const ExportColumn &column = table.columns[c];
            // Columns that are not numeric pass an empty format and get a null pointer, while each
            // column has a date entry in case a date turns up in it.
            number.push_back(cellFormat(column.kind == ColumnKind::Number ? excelNumberFormat(column.mask) : QString()));
            date.push_back(cellFormat(excelDateFormat(column.kind == ColumnKind::Date ? column.mask : QString())));
            const FooterSummary *summary = table.footer(c);
            footer.push_back(footerFormat(summary ? excelNumberFormat(summary->mask) : QString()));
        }
    }

private:
    lxw_format *cellFormat(const QString &excelFormat)
    {
        // A null format tells the library to use the default cell look.
        if (excelFormat.isEmpty())
            return nullptr;
        // operator[] inserts a null pointer for a new key, and the reference lets the branch below
        // fill it in place. Three columns with the same format thus share one object. Nothing may
        // be inserted into the hash while the reference is in use.
        lxw_format *&format = cells_[excelFormat];
        if (!format) {
            format = workbook_add_format(workbook_);
            format_set_num_format(format, excelFormat.toUtf8().constData());
        }
        return format;
    }

    lxw_format *footerFormat(const QString &excelFormat)
    {
        // Kept apart from cells_ because the same number format needs bold and fill here. An empty
        // format is a valid key too: all footer cells without a number format share one entry.
        lxw_format *&format = footers_[excelFormat];
        if (!format) {
            format = workbook_add_format(workbook_);
            if (!excelFormat.isEmpty())
                format_set_num_format(format, excelFormat.toUtf8().constData());
            format_set_bold(format);
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, kBandFill);
        }
        return format;
    }

    lxw_workbook *workbook_;
    QHash<QString, lxw_format *> cells_, footers_;
};

// Writes the cells of one sheet and throws on the first one the library refuses. It holds
// references only, so workbook and formats must outlive it.
class SheetWriter {
public:
    SheetWriter(const Workbook &workbook, lxw_worksheet *sheet, const Formats &formats)
        : workbook_(workbook), sheet_(sheet), formats_(formats)
    {
    }

    // A footer cell is written also when empty, so the footer row shows whole.
    void cell(lxw_row_t row, lxw_col_t col, const ExcelCell &value, lxw_format *numberFormat, lxw_format *dateFormat,
              bool footer = false)
    {
        // Only dates use dateFormat; every other kind, texts and logical values included, takes
        // numberFormat. Footer cells pass the same format for both, so they look alike whatever
        // they hold.
        switch (value.kind) {
        case ExcelCell::Empty:
            if (footer)
                workbook_.check(worksheet_write_blank(sheet_, row, col, numberFormat));
            return;
        case ExcelCell::Number:
            workbook_.check(worksheet_write_number(sheet_, row, col, value.number, numberFormat));
            return;
        case ExcelCell::Date:
            workbook_.check(worksheet_write_number(sheet_, row, col, value.number, dateFormat));
            return;
        case ExcelCell::Logical:
            workbook_.check(worksheet_write_boolean(sheet_, row, col, int(value.number), numberFormat));
            return;
        case ExcelCell::Text:
            workbook_.check(worksheet_write_string(sheet_, row, col, value.text.toUtf8().constData(), numberFormat));
            return;
        }
    }

    // Fills the rows from 0 up to layout.headerRows and must run before any data cell of the
    // sheet, given the row order the workbook requires.
    void headers(const ExportTable &table, const SheetLayout &layout)
    {
        lxw_row_t row = 0;
        if (!layout.bands.empty()) {
            for (const BandRange &band : layout.bands) {
                const QByteArray caption = cellText(band.caption).toUtf8();
                // The library refuses to merge a single cell, and check() would turn that into a
                // failed export, so a band over one column is written as a plain string.
                if (band.first == band.last)
                    workbook_.check(worksheet_write_string(sheet_, row, lxw_col_t(band.first), caption.constData(),
                                                           formats_.band));
                else
                    workbook_.check(worksheet_merge_range(sheet_, row, lxw_col_t(band.first), row,
                                                          lxw_col_t(band.last), caption.constData(), formats_.band));
            }
            ++row;
        }
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            workbook_.check(worksheet_write_string(sheet_, row, lxw_col_t(c),
                                                   cellText(table.columns[c].caption).toUtf8().constData(),
                                                   formats_.caption));
    }

private:
    const Workbook &workbook_;
    lxw_worksheet *sheet_;
    const Formats &formats_;
};

// The library streams the rows to a temporary file without checking its writes, and would pack
// a cut-off sheet into a workbook it reports as written; a full disk is caught here instead.
void checkRowsStored(lxw_worksheet *sheet, const QString &target)
{
    // fflush() brings out errors in rows still buffered, ferror() those of earlier writes. A sheet
    // without such a file has nothing to test.
    FILE *rows = sheet->optimize_tmpfile;
    if (rows && (std::fflush(rows) != 0 || std::ferror(rows)))
        throwWriteError(target, errno);
}

// The chart goes to the right of the columns, its ranges over the data rows below the headers.
void insertChart(const Workbook &workbook, lxw_worksheet *sheet, const QString &sheetName, const ExportTable &table,
                 const SheetLayout &layout)
{
    // The caller must have made sure that the table has a chart.
    const ExportChart &design = *table.chart;
    const std::size_t columns = table.columns.size();
    // Without rows the last row would come before the first, and with several sheets the ranges,
    // which name one sheet, could not cover all the data. In these cases, or when the category
    // column does not exist, the chart is left out without an error.
    if (table.rows.empty() || layout.sheets.size() != 1 || design.categoryColumn >= columns)
        return;
    lxw_chart *chart = workbook_add_chart(workbook.get(), LXW_CHART_COLUMN);
    if (!chart)
        workbook.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    const QByteArray name = sheetName.toUtf8();
    const QByteArray title = design.title.toUtf8();
    // Cannot go below zero: the category column exists at this point, so there is a caption row.
    // With two header rows and ten table rows, the captions are on row 1 and the data on rows 2 to
    // 11.
    const auto captionRow = lxw_row_t(layout.headerRows - 1);
    const auto firstRow = lxw_row_t(layout.headerRows);
    const auto lastRow = lxw_row_t(layout.headerRows + table.rows.size() - 1);
    const auto categories = lxw_col_t(design.categoryColumn);
    chart_title_set_name(chart, title.constData());
    for (const std::size_t c : design.seriesColumns) {
        // A series column the table does not have is skipped and the others are still drawn.
        if (c >= columns)
            continue;
        // Created without ranges, which the calls below set from row and column numbers, so no
        // range text has to be put together.
        lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
        if (!series)
            workbook.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        chart_series_set_categories(series, name.constData(), firstRow, categories, lastRow, categories);
        chart_series_set_values(series, name.constData(), firstRow, lxw_col_t(c), lastRow, lxw_col_t(c));
        chart_series_set_name_range(series, name.constData(), captionRow, lxw_col_t(c));
    }
    lxw_chart_options placement{};
    placement.x_scale = 1.6;
    placement.y_scale = 1.4;
    // Leaves one column free: with five columns, 0 to 4, the chart starts in column 6, on the
    // second row of the sheet.
    workbook.check(worksheet_insert_chart_opt(sheet, 1, lxw_col_t(columns + 1), chart, &placement));
}

} // namespace

void writeXlsx(const ExportTable &table, const QString &fileName) { writeXlsx(table, fileName, ExportProgress()); }

void writeXlsx(const ExportTable &table, const QString &fileName, const ExportProgress &progress)
{
    RowProgress rows(progress, table.rows.size());
    // Checked before the file object is made, so a table that is too wide leaves nothing behind.
    checkColumnCount(table, kMaxColumns, QStringLiteral(".xlsx"));
    const SheetLayout layout = layoutSheets(table, kXlsxSheetRows);
    ReplacingFile file(fileName);
    {
        // The library writes to the temporary path, while error messages name the file the user
        // asked for.
        Workbook workbook(file.temporaryPath(), fileName);
        const Formats formats(workbook.get(), table);

        for (const SheetSlice &slice : layout.sheets) {
            errno = 0;
            lxw_worksheet *sheet = workbook_add_worksheet(workbook.get(), slice.name.toUtf8().constData());
            if (!sheet) // no memory, or no temporary file for its rows
                throwWriteError(fileName, errno ? errno : ENOMEM);
            for (std::size_t c = 0; c < table.columns.size(); ++c)
                workbook.check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                                    excelColumnWidth(table.columns[c].widthPixels), nullptr));
            // Without header rows there is nothing to keep in view.
            if (layout.headerRows > 0)
                worksheet_freeze_panes(sheet, lxw_row_t(layout.headerRows), 0);

            SheetWriter writer(workbook, sheet, formats);
            writer.headers(table, layout);
            // Continues right below what headers() wrote. After the loop, row stands on the line
            // below the data, where the footer goes.
            lxw_row_t row = lxw_row_t(layout.headerRows);
            for (std::size_t r = slice.firstRow; r < slice.firstRow + slice.rowCount; ++r, ++row) {
                for (std::size_t c = 0; c < table.columns.size(); ++c)
                    writer.cell(row, lxw_col_t(c), excelCell(table.cell(r, c), table.columns[c]), formats.number[c],
                                formats.date[c]);
                // Counted once per table row, after all its cells; headers and footer do not
                // count.
                rows.rowWritten();
            }
            if (slice.withFooter)
                for (std::size_t c = 0; c < table.columns.size(); ++c)
                    writer.cell(row, lxw_col_t(c), excelFooterCell(table, c),
                                formats.footer[c], formats.footer[c], true);
            if (table.chart)
                insertChart(workbook, sheet, slice.name, table, layout);
            // Must follow the last cell of the sheet and come before close(), which packs the
            // stored rows into the workbook.
            checkRowsStored(sheet, fileName);
        }
        // The workbook has to be complete on disk before commit() puts it in place; an exception
        // up to here skips the commit.
        workbook.close();
    }
    file.commit();
}

} // namespace platform::exporting
