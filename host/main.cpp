// cargas-host: a small stand-in for the ERP. It opens the ERP database, logs in, writes the session
// rows, loads libcargas.so, hands its connection over with DBSync and offers the module's windows
// from its menu. Usage: cargas-host [DATABASE_FILE | --db DB] [--company N] [--cycle N [--out DIR]]
// DB is a database file or a PostgreSQL connection string; the module then gets a PostgreSQL handle.
// With --cycle it shows nothing and runs the module's whole life N times instead (host_cycle.h).
#include "host/freight_bill_window.h"
#include "host/host_cycle.h"
#include "host/host_main_window.h"
#include "host/host_session.h"
#include "host/module_library.h"
#include "platform/core/errors.h"
#include "platform/postgres/postgres_engine.h"
#include "platform/ui/services.h"
#include "platform/ui/session_environment.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <memory>

namespace {

void declareOptions(QCommandLineParser &parser)
{
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("database"), QStringLiteral("ERP database file (default var/demo.db)"));
    parser.addOption({QStringLiteral("db"),
                      QStringLiteral("ERP database: a file, or a PostgreSQL URI or key=value connection string (its "
                                     "password through PGPASSWORD or ~/.pgpass)."),
                      QStringLiteral("DB")});
    parser.addOption({QStringLiteral("company"), QStringLiteral("Company to log in with."), QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("cycle"), QStringLiteral("Run the module's headless cycle N times, then quit."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the bills the cycle prints."), QStringLiteral("DIR")});
}

QString databaseOption(const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("db")))
        return parser.value(QStringLiteral("db"));
    return parser.positionalArguments().value(0, QStringLiteral("var/demo.db"));
}

} // namespace

int main(int argc, char **argv)
{
    QCommandLineParser parser;
    declareOptions(parser);
    // A first reading before the application object exists: help, bad options and the cycle show
    // no window, so they run offscreen and need no display.
    const auto helpAsked = [&parser] { return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")); };
    // The arguments as given; the process list shows them without passwords from here on.
    const QStringList given = platform::ui::hidePasswordsFromProcessList(argc, argv);
    const bool parsed = parser.parse(given);
    const QString givenDatabase = databaseOption(parser);
    if (!parsed || helpAsked() || parser.isSet(QStringLiteral("cycle"))) {
        platform::ui::useOffscreenPlatform();
    } else if (!platform::ui::displayConfigured()) {
        std::fputs("cargas-host: nenhuma tela disponível (DISPLAY não definido). Rode com xvfb-run -a, ou use --cycle.\n",
                   stderr);
        return 1;
    }
    platform::ui::provideRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cargas-host"));
    if (!parser.parse(QApplication::arguments())) {
        std::fprintf(stderr, "cargas-host: %s\n%s", qPrintable(parser.errorText()), qPrintable(parser.helpText()));
        return 2;
    }
    if (helpAsked()) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    // The second reading sees the hidden passwords: the database comes from the first one.
    const QString database = parsed ? givenDatabase : databaseOption(parser);
    const bool server = platform::postgres::isConnectionString(database);

    try {
        if (!server && !QFile::exists(database))
            throw platform::Error(
                QStringLiteral("Banco de dados %1 não encontrado. Crie-o com: cargas erpdb demo %1").arg(database));
        const double company = parser.value(QStringLiteral("company")).toDouble();
        HostSession session(server ? database : QDir(database).absolutePath(), company);
        if (parser.isSet(QStringLiteral("cycle"))) {
            HostCycleOptions options;
            bool ok = false;
            options.rounds = parser.value(QStringLiteral("cycle")).toInt(&ok);
            if (!ok || options.rounds < 1)
                throw platform::Error(QStringLiteral("--cycle precisa de um número de voltas maior que zero."));
            options.company = company;
            options.outputDir = parser.value(QStringLiteral("out"));
            return runHostCycle(session, options);
        }
        session.writeSessionRows(1);
        auto module = std::make_unique<ModuleLibrary>(ModuleLibrary::besideExecutable());
        module->dbSync(session.handle());

        HostMainWindow window(*module, [&module, company, &window] {
            host::FreightBillWindow::open(QString::fromLatin1(HostSession::kDatabaseName), company,
                                          module->printBrantolEntry(), module->printSelvarisEntry(), &window);
        });
        window.show();
        const int status = app.exec();
        module->libExit();
        return status;
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "cargas-host: %s\n", qPrintable(e.message()));
        if (!parser.isSet(QStringLiteral("cycle"))) // nobody could answer it
            platform::ui::services().messageBox(platform::ui::MessageKind::Error, e.message(), QStringLiteral("cargas-host"),
                                                platform::ui::ButtonOk);
        return 1;
    }
}
