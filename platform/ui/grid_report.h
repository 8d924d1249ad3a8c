#pragma once
// A grid printed as it shows, through the report writer: A4 landscape, the title and the caller's
// header lines (company, period, filters), the visible columns in their order with widths scaled
// to the page, their captions and display texts; when grouped, each group's row (bold: its label
// and its subtotals) before its rows, every group expanded; the footer as a last bold row; the
// print date and the page number at the bottom of every page. Main (UI) thread only.
#include "platform/report/report_data.h"
#include "platform/report/report_definition.h"

#include <QStringList>

namespace platform::ui {

class GridView;

struct GridReport {
    report::ReportDefinition definition;
    report::TableRows rows;
};

GridReport gridReport(const GridView &view, const QString &title, const QStringList &headerLines);

} // namespace platform::ui
