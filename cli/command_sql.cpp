// cargas sql --db FILE [--company N]: runs the dialect statements read from standard input, which
// lines holding a single '/' separate, on a session opened as the host does at login, and prints
// the rows of each query tab-separated under a header of its column names.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "erpdb/erpdb.h"
#include "platform/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace cli {
namespace {

// Statements of a script: the text between lines that hold only '/', trimmed. A closing ';' is
// dropped, except after a block (BEGIN ... END;), where it belongs to the statement.
QStringList splitStatements(const QString &script)
{
    static const QRegularExpression kBlock(QStringLiteral("^(BEGIN|DECLARE)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QStringList lines;
    const auto flush = [&] {
        QString statement = lines.join(QLatin1Char('\n')).trimmed();
        lines.clear();
        if (statement.endsWith(QLatin1Char(';')) && !kBlock.match(statement).hasMatch())
            statement = statement.chopped(1).trimmed();
        if (!statement.isEmpty())
            statements << statement;
    };
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        if (line.trimmed() == QLatin1String("/"))
            flush();
        else
            lines << (line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line);
    }
    flush();
    return statements;
}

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
    const QStringList statements = splitStatements(QString::fromUtf8(input.readAll()));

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
