#pragma once
// The grid export to an Office Open XML workbook (.xlsx).
#include "platform/export/export_progress.h"
#include "platform/export/export_table.h"

#include <QString>

namespace platform::exporting {

// Writes `table` to `fileName`: band row (bands merged over their columns), caption row, every row,
// footer; headers frozen; numbers and dates as numbers with the Excel equivalent of the grid's
// masks. Rows are streamed (memory stays flat) and a table beyond one sheet's 1,048,576 rows goes
// on to further sheets with the headers repeated. The file is replaced only after a complete
// write; failures raise platform::Error with a Portuguese message.
void writeXlsx(const ExportTable &table, const QString &fileName);
// The same, reporting its progress by rows (export_progress.h).
void writeXlsx(const ExportTable &table, const QString &fileName, const ExportProgress &progress);

} // namespace platform::exporting
