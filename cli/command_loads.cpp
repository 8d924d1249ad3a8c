// `cargas loads` and `cargas load-documents`: the shipped-loads inquiry and the documents of one
// load, running the statements the windows run, bound the way the windows bind them.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/login_session.h"
#include "cli/result_output.h"
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "loads/load_statements.h"
#include "platform/db/query.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/ui/grid_export.h"
#include "platform/ui/grid_view.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace cli {
namespace {

void print(platform::db::Query &query, OutputFormat format)
{
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    writeRows(RowView(query), format, out);
    out.flush();
}

// Codes are whole numbers, as the window's code fields hold them; 0 means "all".
double code(const Arguments &args, const QString &option)
{
    const qint64 value = args.integer(option, 0);
    if (value < 0)
        throw UsageError(QStringLiteral("%1 must not be negative").arg(option));
    return double(value);
}

void checkExportFile(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("xls"))
        throw UsageError(QStringLiteral("--out must name a .xlsx or .xls file, not '%1'").arg(file));
}

// The workbook the window's export button writes: the window's own grid (bands, captions, display
// formats, footer sums) over the same statement, bound to the given filter through the same
// binding. The window is built but never shown, so none of its start-up runs.
void exportLoads(const loads::LoadFilter &filter, const QString &file)
{
    TF_ConsultaCargasExpedidas window;
    window.Qr_Romaneio.beforeOpen = [&filter](platform::db::Query &query) { loads::bindLoadParameters(query, filter); };
    window.Qr_Romaneio.open();
    const platform::exporting::ExportTable table = platform::ui::exportTable(*window.View_Romaneio);
    if (QFileInfo(file).suffix().toLower() == QLatin1String("xls"))
        platform::exporting::writeXls(table, file);
    else
        platform::exporting::writeXlsx(table, file);
    std::fprintf(stderr, "%d loads written to %s\n", window.Qr_Romaneio.recordCount(), qPrintable(file));
}

} // namespace

int runLoads(const QStringList &argv)
{
    const Arguments args(argv);
    args.allowOnly({QStringLiteral("--db"), QStringLiteral("--company"), QStringLiteral("--from"),
                    QStringLiteral("--to"), QStringLiteral("--carrier"), QStringLiteral("--vehicle"),
                    QStringLiteral("--format"), QStringLiteral("--out")});
    if (!args.positional().isEmpty())
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(args.positional().first()));
    const QString path = args.requiredText(QStringLiteral("--db"));
    loads::LoadFilter filter;
    filter.company = double(args.requiredInteger(QStringLiteral("--company")));
    filter.from = args.requiredDate(QStringLiteral("--from"));
    filter.to = args.requiredDate(QStringLiteral("--to"));
    filter.carrier = code(args, QStringLiteral("--carrier"));
    filter.vehicle = code(args, QStringLiteral("--vehicle"));
    if (filter.to < filter.from)
        throw UsageError(QStringLiteral("--to must not be before --from"));
    const OutputFormat format = parseOutputFormat(args.text(QStringLiteral("--format"), QStringLiteral("table")));
    const QString out = args.text(QStringLiteral("--out"));
    if (args.has(QStringLiteral("--out")) && args.has(QStringLiteral("--format")))
        throw UsageError(QStringLiteral("--out and --format exclude each other"));
    if (args.has(QStringLiteral("--out")))
        checkExportFile(out);

    LoginSession session(path, filter.company);
    if (args.has(QStringLiteral("--out"))) {
        exportLoads(filter, out);
        return 0;
    }
    platform::db::Query query;
    query.setSql(loads::loadStatement());
    loads::bindLoadParameters(query, filter);
    query.open();
    print(query, format);
    return 0;
}

int runLoadDocuments(const QStringList &argv)
{
    const Arguments args(argv);
    args.allowOnly({QStringLiteral("--db"), QStringLiteral("--load"), QStringLiteral("--format")});
    if (!args.positional().isEmpty())
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(args.positional().first()));
    const QString path = args.requiredText(QStringLiteral("--db"));
    const double load = double(args.requiredInteger(QStringLiteral("--load")));
    const OutputFormat format = parseOutputFormat(args.text(QStringLiteral("--format"), QStringLiteral("table")));

    LoginSession session(path, 1);
    platform::db::Query query;
    query.setSql(loads::loadDocumentsStatement());
    loads::bindLoadDocumentsParameters(query, load);
    query.open();
    print(query, format);
    return 0;
}

} // namespace cli
