#pragma once
// A grid printed as it shows, through the report writer: A4 landscape, the title and the caller's
// header lines (company, period, filters), the visible columns in their order, their captions and
// display texts; when grouped, each group's row (bold: its label and its subtotals) before its
// rows, every group expanded; the footer as a last bold row; the print date and "Pág. N de M" at
// the bottom of every page.
//
// No value is cut: a column is as wide as its longest text and the longest word of its caption
// (captions wrap between words), up to a limit past which its texts wrap. A grid wider than the
// paper prints in bands of columns: all the rows with the columns that fit, then all the rows
// again with the next columns, the first column repeated to tell the rows apart. Main (UI) thread
// only (texts are measured with the report's fonts).
#include "platform/report/report_data.h"
#include "platform/report/report_definition.h"

#include <QStringList>
#include <vector>

namespace platform::ui {

class GridView;

struct GridReport {
    std::vector<report::ReportDefinition> definitions;  // one per band of columns, in print order
    report::TableRows rows;
};

GridReport gridReport(const GridView &view, const QString &title, const QStringList &headerLines);

} // namespace platform::ui
