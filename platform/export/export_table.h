#pragma once
// What a grid shows, as plain values: the input of the Excel writers (xlsx_writer.h, xls_writer.h).
//
// Whoever exports a grid fills one ExportTable from the view as the user sees it: the visible
// columns left to right, every row (grouped rows expanded, not only the selected ones) with the
// raw field values, and the footer as the view computes it. The writers never look at a widget;
// they turn display masks into Excel number formats and keep numbers and dates as numbers.
//
// A plain value type: copy it, build it on any thread, no ownership rules.
#include "platform/core/variant.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace platform::exporting {

enum class ColumnKind {
    Text,   // values written as they are (numbers stay numbers, without a mask)
    Number, // `mask` is a number mask (FormatFloat's language)
    Date,   // `mask` is a date mask (FormatDateTime's language); empty means "dd/mm/yyyy"
};

// How a footer value missing from the table is computed from the column's rows. Computed: it
// cannot be (a ratio of two fields' sums, say); only the given value is written.
enum class SummaryKind { Sum, Count, Computed };

// A header band over consecutive visible columns. Bands are listed left to right and cover the
// columns in that order: the first band spans columns [0, span), the next the `span` after them.
// Columns past the last band have no band caption; a span running past the last column is cut.
struct ExportBand {
    QString caption;
    int span = 1;
};

struct ExportColumn {
    QString caption;
    int widthPixels = 64; // on-screen width; the writers turn it into Excel character units
    ColumnKind kind = ColumnKind::Text;
    // The column's display format as the grid uses it, e.g. "#,###,###,##0.00", " ,0.00%;- ,0.00%"
    // or "dd/mm/yyyy". Empty: numbers in Excel's General format, dates as "dd/mm/yyyy".
    QString mask;
};

// One footer cell. `value` is what the view's footer shows; the view may total a hidden field, so
// the filler hands the value over. A Null value is computed from the column's own rows (sum of
// its numbers, or count of its non-null cells); a Computed one without a value leaves the cell empty.
struct FooterSummary {
    SummaryKind kind = SummaryKind::Sum;
    QString mask; // number mask, e.g. "###,###,##0.00" or "Total:,0"; empty = plain number
    Variant value;
};

// A column chart beside the rows, one bar series per listed column (by index into `columns`) over
// the categories of `categoryColumn`; series are named by their columns' captions. Only the .xlsx
// writer draws it, and only when the rows fit on one sheet.
struct ExportChart {
    QString title;
    std::size_t categoryColumn = 0;
    std::vector<std::size_t> seriesColumns;
};

struct ExportTable {
    QString title; // sheet name (cut to Excel's rules); empty gives "Planilha"
    std::vector<ExportBand> bands; // none: no band row
    std::vector<ExportColumn> columns;
    // rows[r][c] is the raw value of visible column c. Integer and Float values become numeric
    // cells, DateTime values date cells, Text text cells, Boolean logical cells, Null no cell. A
    // row shorter than `columns` reads Null for the missing cells; extra values are ignored.
    std::vector<std::vector<Variant>> rows;
    // footers[c] for column c (missing entries mean no footer cell). No summary at all: no footer row.
    std::vector<std::optional<FooterSummary>> footers;
    // Written in the footer row's first cell when that column has no summary of its own ("Total").
    QString footerLabel;
    std::optional<ExportChart> chart;

    bool hasFooter() const;
    const FooterSummary *footer(std::size_t column) const;
    // The footer value to write for `column`: the given one, or the one computed from the rows.
    Variant footerValue(std::size_t column) const;
    // The value shown in row `row`, column `column` (Null outside the row).
    const Variant &cell(std::size_t row, std::size_t column) const;
};

} // namespace platform::exporting
