/*
 * Asks for a target file, picks the .xls or .xlsx writer from its extension and writes a grid
 * table to it. Both ExportGrid overloads pass a callback to exportGrid, which settles the file and
 * the format before the callback may build or write anything. The callback ends in
 * writeWithProgress, which runs the writer under a BusyPanel when there is a parent window and
 * directly on the calling thread otherwise.
 */
#include "framework/export_grid.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/ui/busy_panel.h"
#include "platform/ui/services.h"

#include <QFileInfo>

using namespace platform::ui;

namespace {

// The extension of the file's name, from its last dot on, in upper case ("" without a dot).
QString upperExtension(const QString &fileName)
{
    // The folders are cut off first so that a dot in one of them does not count: "v1.2/dados"
    // gives "", "v1.2/dados.xlsx" gives ".XLSX".
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : platform::UpperCase(name.mid(dot));
}

using platform::exporting::ExportTable;
using Writer = void (*)(const ExportTable &, const QString &, const platform::exporting::ExportProgress &);

// Writes off the UI thread with a progress bar by rows on the window; a cancel (platform::Abort)
// leaves no file behind and the previous file as it was.
void writeWithProgress(Writer write, const ExportTable &table, const QString &fileName, QWidget *parent)
{
    // The lambda holds references to this function's arguments, so they must stay alive and
    // unchanged until the work has ended.
    const auto work = [&](platform::TaskControl &control) {
        write(table, fileName, [&control](std::size_t done, std::size_t total) {
            // The cancel check throws out of the writer, so a cancel takes effect at the next
            // progress report and not in between.
            control.checkCancelled();
            control.reportProgress(done, total);
        });
    };
    if (!parent) {
        platform::TaskControl control;
        work(control);
        return;
    }
    BusyPanel::of(parent).run(work, QStringLiteral("Exportando..."));
}

void exportGrid(const std::function<void(Writer, const QString &)> &writeGrid, QWidget *parent)
{
    const QString fileName = AskExportFile(parent);
    if (fileName.isEmpty())
        return;
    const QString extension = upperExtension(fileName);
    Writer write = nullptr;
    if (extension == QLatin1String(".XLS"))
        write = &platform::exporting::writeXls;
    else if (extension == QLatin1String(".XLSX"))
        write = &platform::exporting::writeXlsx;
    // Checked before writeGrid runs, so a costly table is not built for a name that cannot be
    // written, such as "dados" or "dados.csv".
    if (!write)
        throw platform::Error(QStringLiteral("Extensão de arquivo não suportada!"));
    {
        // The inner scope ends the busy cursor before the closing message appears. An exception
        // from writeGrid also restores it and skips the message.
        const BusyCursor busy;
        writeGrid(write, fileName);
    }
    services().messageBox(MessageKind::Information, QStringLiteral("Exportação do grid concluída."), QString(),
                          ButtonOk, parent);
}

} // namespace

QString AskExportFile(QWidget *parent)
{
    SaveFileRequest request;
    request.title = QStringLiteral("Exportar dados do grid");
    request.filter = QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS");
    request.filterIndex = 1;
    request.defaultExtension = QStringLiteral("Null");
    const std::optional<QString> chosen = services().saveFile(request, parent);
    if (!chosen || chosen->isEmpty())
        return {};
    // Declining gives the same empty text as cancelling the dialog, and exportGrid then ends
    // without a message.
    if (!AskReplaceFile(*chosen, parent))
        return {};
    return QFileInfo(*chosen).absoluteFilePath();
}

bool AskReplaceFile(const QString &fileName, QWidget *parent)
{
    // The question is asked only for an existing file, and any answer other than yes counts as no.
    return !QFileInfo::exists(fileName)
        || services().messageBox(MessageKind::Confirmation, QStringLiteral("Arquivo já existe. Deseja substituí-lo?"),
                                 QString(), ButtonYes | ButtonNo, parent)
               == ButtonYes;
}

void ExportGrid(const ExportTable &grid, QWidget *parent)
{
    exportGrid([&](Writer write, const QString &fileName) { writeWithProgress(write, grid, fileName, parent); }, parent);
}

void ExportGrid(const std::function<ExportTable()> &buildGrid, QWidget *parent)
{
    exportGrid(
        [&](Writer write, const QString &fileName) {
            const ExportTable grid = buildGrid();  // on the UI thread: the worker only reads the table
            writeWithProgress(write, grid, fileName, parent);
        },
        parent);
}
