// `cargas loads` and `cargas load-documents`: the shipped-loads inquiry and the documents of one
// load, running the statements the windows run, bound the way the windows bind them.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/result_output.h"
#include "erpdb/erpdb.h"
#include "loads/load_statements.h"
#include "platform/core/errors.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace cli {
namespace {

// The tool's session on the ERP database: a connection opened as a host does at login, lent to
// the database name the statements run on for as long as this object lives.
class LoginSession {
public:
    LoginSession(const QString &path, double company)
    {
        if (!QFileInfo(path).isFile())
            throw platform::Error(QStringLiteral("database file '%1' not found").arg(path));
        erpdb::registerServerObjects();
        connection_ = platform::db::openConnection(path);
        erpdb::login(*connection_, company);
        handle_ = connection_->handle();
        database_.attachHandle(&handle_);
    }
    ~LoginSession() { database_.detachHandle(); }
    LoginSession(const LoginSession &) = delete;
    LoginSession &operator=(const LoginSession &) = delete;

private:
    std::unique_ptr<platform::db::Connection> connection_;
    cargas_db_handle handle_{};
    platform::db::Database database_{QStringLiteral("Data_Base")};
};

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

// The query's rows as the export writers take them: one column per field, with its display format.
platform::exporting::ExportTable tableOf(platform::db::Query &query)
{
    platform::exporting::ExportTable table;
    table.title = QStringLiteral("Cargas");
    for (int c = 0; c < query.fieldCount(); ++c) {
        const platform::db::Field &field = query.field(c);
        platform::exporting::ExportColumn column;
        column.caption = field.fieldName();
        const platform::db::FieldType type = field.dataType();
        column.kind = type == platform::db::FieldType::DateTime ? platform::exporting::ColumnKind::Date
                      : type == platform::db::FieldType::Integer || type == platform::db::FieldType::Float
                          ? platform::exporting::ColumnKind::Number
                          : platform::exporting::ColumnKind::Text;
        column.mask = field.displayFormat();
        table.columns.push_back(column);
    }
    for (int r = 0; r < query.recordCount(); ++r) {
        std::vector<platform::Variant> row;
        for (int c = 0; c < query.fieldCount(); ++c)
            row.push_back(query.valueAt(r, c));
        table.rows.push_back(std::move(row));
    }
    return table;
}

void exportRows(platform::db::Query &query, const QString &file)
{
    query.open();
    if (file.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        platform::exporting::writeXls(tableOf(query), file);
    else
        platform::exporting::writeXlsx(tableOf(query), file);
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
    platform::db::Query query;
    query.setSql(loads::loadStatement());
    loads::bindLoadParameters(query, filter);
    if (args.has(QStringLiteral("--out"))) {
        exportRows(query, out);
        return 0;
    }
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
