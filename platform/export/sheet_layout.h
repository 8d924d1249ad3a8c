#pragma once
// Where the parts of an ExportTable go on the sheets: the band row, the caption row, the rows of
// each sheet and the footer. Both writers lay out the same way; only the rows a sheet holds differ.
#include "platform/export/export_table.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace platform::exporting {

// Rows of one sheet in each format.
inline constexpr std::size_t kXlsSheetRows = 65536;
inline constexpr std::size_t kXlsxSheetRows = 1048576;

// A band cut to the existing columns: columns first..last (inclusive).
struct BandRange {
    QString caption;
    int first = 0;
    int last = 0;
};

// One sheet: its name and the table rows [firstRow, firstRow + rowCount) below the headers; the
// footer follows the rows on the last sheet only.
struct SheetSlice {
    QString name;
    std::size_t firstRow = 0;
    std::size_t rowCount = 0;
    bool withFooter = false;
};

struct SheetLayout {
    std::vector<BandRange> bands; // empty: no band row
    int headerRows = 0;           // band row (when there are bands) + caption row (when there are columns)
    std::vector<SheetSlice> sheets; // at least one
};

// Raises platform::Error before anything is written when the table has more columns than a sheet
// of the format holds.
void checkColumnCount(const ExportTable &table, std::size_t maxColumns, const QString &format);

// Every sheet repeats the headers; a sheet that is not the last keeps its footer row free so the
// rows per sheet stay the same.
SheetLayout layoutSheets(const ExportTable &table, std::size_t sheetRows);

} // namespace platform::exporting
