#pragma once
// How the grid's values and display masks become Excel cell values and number formats. Shared by
// the .xlsx and .xls writers so both files show the same thing.
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/export/export_table.h"

#include <QString>
#include <optional>

namespace platform::exporting {

// The Excel number format that shows a number as the platform mask does (FormatFloat's language):
// "#,###,###,##0.00" -> "#,##0.00", "Total:,0" -> "\"Total:\"#,##0", " ,0.00%" -> "\" \"#,##0.00\"%\""
// (the platform's '%' is plain text, never Excel's "times 100"). Empty: General (also for a format
// longer than the 255 characters Excel takes).
QString excelNumberFormat(const QString &mask);

// The Excel format of a platform date mask (FormatDateTime's language): "dd/mm/yyyy hh:nn" ->
// "dd/mm/yyyy hh:mm". Empty mask: "dd/mm/yyyy".
QString excelDateFormat(const QString &mask);

// What one cell of the workbook holds.
struct ExcelCell {
    enum Kind { Empty, Number, Date, Text, Logical } kind = Empty;
    double number = 0; // Number: the value; Date: the Excel day number; Logical: 0 or 1
    QString text;      // Text
};

// A grid value as a workbook cell: numbers and dates stay numbers (a number that is not finite,
// which Excel cannot hold, leaves the cell empty); a date Excel cannot hold becomes the text the
// grid shows; texts are cut to what a cell holds; an empty text is no cell.
ExcelCell excelCell(const Variant &value, const ExportColumn &column);
// The footer cell of a column: its summary value as a number in the summary's own format; in the
// first column without a summary, the table's footer label.
ExcelCell excelFooterCell(const ExportTable &table, std::size_t column);

// The day number Excel (1900 date system) shows as this date, or nullopt when Excel cannot hold it
// (before 1900-01-01, after 9999-12-31, not a number).
std::optional<double> excelSerial(DateTime value);

// The characters a cell holds at most, and the text cut to them (never inside a surrogate pair),
// with NUL, U+FFFE, U+FFFF and unpaired surrogates shown as U+FFFD.
inline constexpr qsizetype kMaxCellText = 32767;
QString cellText(const QString &text);

// Column width in Excel character units for an on-screen width in pixels (Excel's 7-pixel digit
// and 5 pixels of padding), kept within what Excel accepts.
double excelColumnWidth(int pixels);

} // namespace platform::exporting
