// `cargas loads` and `cargas load-documents`: the shipped-loads inquiry and the documents of one
// load, through the windows' own queries and grids, bound the way the windows bind them.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/load_group_rows.h"
#include "cli/login_session.h"
#include "cli/result_output.h"
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"
#include "loads/load_groupings.h"
#include "loads/load_statements.h"
#include "platform/db/query.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/ui/grid_export.h"
#include "platform/ui/grid_view.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <vector>

namespace cli {
namespace {

// Prints the rows of a window's query; the table shows numbers as the window's grid does (its
// display formats, the query's field formats), so the terminal and the screen agree.
void print(platform::db::Query &query, const platform::ui::GridView &grid, OutputFormat format)
{
    RowView rows(query);
    const platform::ui::DataSetModel &model = *grid.dataModel();
    std::vector<int> gridColumn(std::size_t(query.fieldCount()), -1);
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (const int field = model.fieldIndex(column); field >= 0)
            gridColumn[std::size_t(field)] = column;
    }
    rows.numberDisplay = [&](int row, int field) {
        const int column = gridColumn[std::size_t(field)];
        return column >= 0 ? grid.displayText(model.viewRow(row), column)
                           : query.field(field).displayTextOf(query.valueAt(row, field));
    };
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    writeRows(rows, format, out);
    out.flush();
}

// Codes are whole numbers, as the window's code fields hold them; 0 means "all".
double code(const Arguments &args, const QString &option)
{
    const qint64 value = args.integer(option, 0);
    if (value < 0)
        throw UsageError(QStringLiteral("%1 não pode ser negativo").arg(option));
    return double(value);
}

void checkExportFile(const QString &file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("xls"))
        throw UsageError(QStringLiteral("--out deve indicar um arquivo .xlsx ou .xls, não '%1'").arg(file));
}

// The workbook the window's export button writes: the window's own grid (bands, captions, display
// formats, footer sums).
void exportGrid(const platform::ui::GridView &grid, const QString &file)
{
    const platform::exporting::ExportTable table = platform::ui::exportTable(grid);
    if (QFileInfo(file).suffix().toLower() == QLatin1String("xls"))
        platform::exporting::writeXls(table, file);
    else
        platform::exporting::writeXlsx(table, file);
}

const loads::LoadGrouping *grouping(const Arguments &args)
{
    if (!args.has(QStringLiteral("--group-by")))
        return nullptr;
    const QString name = args.text(QStringLiteral("--group-by"));
    if (const loads::LoadGrouping *found = loads::loadGroupingNamed(name))
        return found;
    QStringList names;
    for (const loads::LoadGrouping &known : loads::loadGroupings())
        names << known.name;
    throw UsageError(QStringLiteral("--group-by deve ser um de %1, não '%2'").arg(names.join(QLatin1Char('|')), name));
}

// One row per group; the workbook holds the rows and a chart of the freight recorded against paid.
void printGroups(platform::ui::GridView &grid, const loads::LoadGrouping &grouping, OutputFormat format,
                 const QString &out)
{
    const LoadGroupRows groups = loadGroupRows(grid, grouping.key);
    if (!out.isEmpty()) {
        platform::exporting::writeXlsx(groups.workbook(), out);
        std::fprintf(stderr, "%d grupo(s) gravado(s) em %s\n", int(groups.rows.rows.size()), qPrintable(out));
        return;
    }
    RowView rows(groups.rows);
    rows.numberDisplay = [&](int row, int column) { return groups.numberText(column, rows.value(row, column)); };
    QTextStream stream(stdout);
    stream.setEncoding(QStringConverter::Utf8);
    writeRows(rows, format, stream);
    stream.flush();
}

} // namespace

int runLoads(const QStringList &argv)
{
    const Arguments args(argv);
    args.allowOnly({QStringLiteral("--db"), QStringLiteral("--company"), QStringLiteral("--from"),
                    QStringLiteral("--to"), QStringLiteral("--carrier"), QStringLiteral("--vehicle"),
                    QStringLiteral("--format"), QStringLiteral("--out"), QStringLiteral("--group-by")});
    if (!args.positional().isEmpty())
        throw UsageError(QStringLiteral("argumento inesperado '%1'").arg(args.positional().first()));
    const QString path = args.requiredText(QStringLiteral("--db"));
    loads::LoadFilter filter;
    filter.company = double(args.requiredInteger(QStringLiteral("--company")));
    filter.from = args.requiredDate(QStringLiteral("--from"));
    filter.to = args.requiredDate(QStringLiteral("--to"));
    filter.carrier = code(args, QStringLiteral("--carrier"));
    filter.vehicle = code(args, QStringLiteral("--vehicle"));
    if (filter.to < filter.from)
        throw UsageError(QStringLiteral("--to não pode ser anterior a --from"));
    const OutputFormat format = parseOutputFormat(args.text(QStringLiteral("--format"), QStringLiteral("table")));
    const QString out = args.text(QStringLiteral("--out"));
    if (args.has(QStringLiteral("--out")) && args.has(QStringLiteral("--format")))
        throw UsageError(QStringLiteral("--out e --format não podem ser usados juntos"));
    if (args.has(QStringLiteral("--out")))
        checkExportFile(out);
    const loads::LoadGrouping *groupBy = grouping(args);
    if (groupBy && args.has(QStringLiteral("--out")) && QFileInfo(out).suffix().toLower() != QLatin1String("xlsx"))
        throw UsageError(QStringLiteral("--group-by grava somente pastas de trabalho .xlsx, não '%1'").arg(out));

    LoginSession session(path, filter.company);
    checkCompany(session.connection(), filter.company);
    // The window's list over the filter, bound through the window's binding. The window is built
    // but never shown, so none of its start-up runs.
    TF_ConsultaCargasExpedidas window;
    // The tool's totals and groups hold every weighted figure, the percentages' too.
    window.setOptions({.percentFooters = true});
    window.Qr_Romaneio.beforeOpen = [&filter](platform::db::Query &query) { loads::bindLoadParameters(query, filter); };
    window.Qr_Romaneio.open();
    if (groupBy) {
        printGroups(*window.View_Romaneio, *groupBy, format, out);
    } else if (args.has(QStringLiteral("--out"))) {
        exportGrid(*window.View_Romaneio, out);
        std::fprintf(stderr, "%d carga(s) gravada(s) em %s\n", window.Qr_Romaneio.recordCount(), qPrintable(out));
    } else {
        print(window.Qr_Romaneio, *window.View_Romaneio, format);
    }
    return 0;
}

int runLoadDocuments(const QStringList &argv)
{
    const Arguments args(argv);
    args.allowOnly({QStringLiteral("--db"), QStringLiteral("--load"), QStringLiteral("--format")});
    if (!args.positional().isEmpty())
        throw UsageError(QStringLiteral("argumento inesperado '%1'").arg(args.positional().first()));
    const QString path = args.requiredText(QStringLiteral("--db"));
    const double load = double(args.requiredInteger(QStringLiteral("--load")));
    const OutputFormat format = parseOutputFormat(args.text(QStringLiteral("--format"), QStringLiteral("table")));

    LoginSession session(path, 1);
    // The details window reads its load from the inquiry's current row; here the load comes from
    // the command line, bound through the details' binding instead. Neither window is shown.
    TF_ConsultaCargasExpedidas inquiry;
    TF_ConsultaCargasExpedidasDetalhe window(inquiry);
    window.Qr_NotaSaida.beforeOpen = [load](platform::db::Query &query) { loads::bindLoadDocumentsParameters(query, load); };
    window.Qr_NotaSaida.open();
    warnIfLoadMissing(session.connection(), load);
    print(window.Qr_NotaSaida, *window.View_NotaSaida, format);
    return 0;
}

} // namespace cli
