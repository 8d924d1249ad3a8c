#pragma once
// The grid export to a binary Excel 97-2003 workbook (.xls, BIFF8 in a compound file).
#include "platform/export/export_progress.h"
#include "platform/export/export_table.h"

#include <QString>

namespace platform::exporting {

// Writes `table` to `fileName` as the .xlsx writer does, within the format's limits: 256 columns
// (more raise platform::Error before anything is written) and 65,536 rows a sheet (further rows go
// on to further sheets with the headers repeated). Texts keep every character (UTF-16). The file
// is replaced only after a complete write; failures raise platform::Error with a Portuguese message.
void writeXls(const ExportTable &table, const QString &fileName);
// The same, reporting its progress by rows (export_progress.h).
void writeXls(const ExportTable &table, const QString &fileName, const ExportProgress &progress);

} // namespace platform::exporting
