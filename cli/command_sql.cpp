// cargas sql --db FILE [--company N]: runs the dialect statements read from standard input, which
// lines holding a single '/' (or a ';', as in the schema scripts) separate, on a session opened as
// the host does at login, and prints the rows of each query tab-separated under a header of its
// column names. The schema scripts' splitter cuts the script: it reads literals and comments as
// the engine does, so their text reaches the engine untouched, CR and LF included.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/sqlite/server_objects.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace cli {
namespace {

// One value as a field of a tab-separated line: nulls empty, dates YYYY-MM-DD[ HH:MM:SS], and
// backslash, tab, CR and LF written as \\, \t, \r, \n.
QString field(const platform::Variant &value)
{
    QString text = value.type() == platform::Variant::Type::DateTime ? value.asDateTime().toIsoShort() : value.asText();
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

void print(const platform::db::ResultSet &result)
{
    QStringList header;
    for (const QString &column : result.columns)
        header << field(platform::Variant(column));
    QByteArray out = header.join(QLatin1Char('\t')).toUtf8() + '\n';
    for (const auto &row : result.rows) {
        QStringList fields;
        for (const platform::Variant &value : row)
            fields << field(value);
        out += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout);
}

} // namespace

int runSql(const QStringList &args)
{
    const Arguments arguments(args);
    arguments.allowOnly({QStringLiteral("--db"), QStringLiteral("--company")});
    if (!arguments.positional().isEmpty())
        throw UsageError(QStringLiteral("sql reads its statements from standard input"));
    const QString file = arguments.requiredText(QStringLiteral("--db"));
    const qint64 company = arguments.integer(QStringLiteral("--company"), 1);
    if (!QFileInfo(file).isFile())
        throw platform::Error(QStringLiteral("%1: no such database file").arg(file));

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("cannot read standard input"));
    const QStringList statements = platform::sqlite::splitScript(QString::fromUtf8(input.readAll()));

    erpdb::registerServerObjects();
    const std::unique_ptr<platform::db::Connection> connection = platform::db::openConnection(file);
    erpdb::login(*connection, double(company));
    for (qsizetype i = 0; i < statements.size(); ++i) {
        platform::db::ResultSet result;
        try {
            result = connection->run(statements[i], {});
        } catch (const platform::Error &e) {
            throw platform::Error(QStringLiteral("statement %1: %2").arg(i + 1).arg(e.message()));
        }
        if (!result.columns.isEmpty())
            print(result);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace cli
