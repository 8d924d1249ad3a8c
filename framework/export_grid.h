#pragma once
// Export of a grid to an Excel file the user picks (.xlsx or .xls).
#include "platform/export/export_table.h"

#include <QString>
#include <functional>

class QWidget;

// Asks for the file to export to: the save dialog "Exportar dados do grid" offering .xlsx (first)
// and .xls; when the chosen file exists, asks whether to replace it. Returns the chosen file with
// its full path, or empty text when the user cancels or declines to replace the file.
QString AskExportFile(QWidget *parent = nullptr);

// When `fileName` exists, asks "Arquivo já existe. Deseja substituí-lo?"; true when it does not
// exist or the user answers yes.
bool AskReplaceFile(const QString &fileName, QWidget *parent = nullptr);

// Writes every row of the grid, with its bands, captions, display formats and footer, to the file
// AskExportFile returns, as .xls or .xlsx after the name's extension (any letter case), then tells
// the user it is done. Any other extension raises Error("Extensão de arquivo não suportada!") and
// writes nothing. Write errors are not caught; the previous file then stays as it was. With a
// parent, the file is written off the UI thread while the parent's window shows a progress bar by
// rows and "Cancelar"; a cancel (a silent abort) leaves no file and the previous file untouched.
void ExportGrid(const platform::exporting::ExportTable &grid, QWidget *parent = nullptr);
// The same for a grid whose table is costly to build: `buildGrid` runs only once a file is chosen.
void ExportGrid(const std::function<platform::exporting::ExportTable()> &buildGrid, QWidget *parent = nullptr);
