#include "framework/export_grid.h"

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/ui/services.h"

#include <QFileInfo>

using namespace platform::ui;

namespace {

// The extension of the file's name, from its last dot on, in upper case ("" without a dot).
QString upperExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : platform::UpperCase(name.mid(dot));
}

using Writer = void (*)(const platform::exporting::ExportTable &, const QString &);

void exportGrid(const std::function<void(Writer, const QString &)> &writeGrid, QWidget *parent)
{
    const QString fileName = AskExportFile(parent);
    if (fileName.isEmpty())
        return;
    const QString extension = upperExtension(fileName);
    const Writer write = extension == QLatin1String(".XLS")    ? &platform::exporting::writeXls
                         : extension == QLatin1String(".XLSX") ? &platform::exporting::writeXlsx
                                                               : nullptr;
    if (!write)
        throw platform::Error(QStringLiteral("Extensão de arquivo não suportada!"));
    {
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
    const QFileInfo file(*chosen);
    if (file.exists()
        && services().messageBox(MessageKind::Confirmation, QStringLiteral("Arquivo já existe. Deseja substituí-lo?"),
                                 QString(), ButtonYes | ButtonNo, parent)
               != ButtonYes)
        return {};
    return file.absoluteFilePath();
}

void ExportGrid(const platform::exporting::ExportTable &grid, QWidget *parent)
{
    exportGrid([&grid](Writer write, const QString &fileName) { write(grid, fileName); }, parent);
}

void ExportGrid(const std::function<platform::exporting::ExportTable()> &buildGrid, QWidget *parent)
{
    exportGrid([&buildGrid](Writer write, const QString &fileName) { write(buildGrid(), fileName); }, parent);
}
