// cargas sql --db FILE|URI [--company N]: runs the dialect statements read from standard input, which
// lines holding a single '/' (or a ';', as in the schema scripts) separate, on a session opened as
// the host does at login, and prints the rows of each query tab-separated under a header of its
// column names, values in the plain form of result_output.h. The schema scripts' splitter cuts the
// script: it reads literals and comments as the engine does, so their text reaches the engine
// untouched, CR and LF included.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/login_session.h"
#include "cli/result_output.h"
#include "platform/core/errors.h"
#include "platform/sqlite/script.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace cli {

int runSql(const QStringList &args)
{
    const Arguments arguments(args);
    arguments.allowOnly({QStringLiteral("--db"), QStringLiteral("--company")});
    if (!arguments.positional().isEmpty())
        throw UsageError(QStringLiteral("sql lê os comandos da entrada padrão"));
    const QString database = arguments.requiredText(QStringLiteral("--db"));
    const qint64 company = arguments.integer(QStringLiteral("--company"), 1);

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        throw platform::Error(QStringLiteral("não foi possível ler a entrada padrão"));
    const QStringList statements = platform::sqlite::splitScript(QString::fromUtf8(input.readAll()));

    const std::unique_ptr<platform::db::Connection> connection = openLoggedIn(database, double(company));
    if (arguments.has(QStringLiteral("--company")))
        checkCompany(*connection, double(company));
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (qsizetype i = 0; i < statements.size(); ++i) {
        platform::db::ResultSet result;
        try {
            result = connection->run(statements[i], {});
        } catch (const platform::Error &e) {
            throw platform::Error(QStringLiteral("comando %1: %2").arg(i + 1).arg(e.message()));
        }
        if (!result.columns.isEmpty())
            writeRows(RowView(result), OutputFormat::TabSeparated, out);
        out.flush();
    }
    return 0;
}

} // namespace cli
