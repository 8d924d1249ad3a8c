#pragma once
// ExportGrid for a grid view: the workbook gets what the view shows (exportTable reads the same
// columns, captions, formats, order and footer the screen uses), built only once a file is chosen.
#include "framework/export_grid.h"
#include "platform/ui/grid_export.h"
#include "platform/ui/grid_view.h"

inline void ExportGrid(const platform::ui::GridView &view, QWidget *parent = nullptr)
{
    ExportGrid(std::function<platform::exporting::ExportTable()>([&view] { return platform::ui::exportTable(view); }),
               parent ? parent : view.window());
}
