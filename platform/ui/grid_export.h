#pragma once
// What a grid view shows, as the plain table the Excel writers take: its bands over the visible
// columns, the captions, every row in the view's order with raw values (grouped: each group's row, labelled in its first
// cell and with its summaries, before its rows, every group expanded), the display formats and
// the footer as the view computes it, labelled "Total" in its first cell. Main (UI) thread only.
#include "platform/export/export_table.h"

namespace platform::ui {

class GridView;

platform::exporting::ExportTable exportTable(const GridView &view);

} // namespace platform::ui
