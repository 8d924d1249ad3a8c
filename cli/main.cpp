// cargas: the module's work from the command line, for scripts, nightly jobs and checks.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/interruption.h"
#include "platform/core/errors.h"
#include "platform/ui/session_environment.h"

#include <QApplication>
#include <cstdio>

namespace {

const char kUsage[] =
    "usage: cargas <command> [options]\n"
    "\n"
    "commands:\n"
    "  erpdb init DB                        create an empty ERP database\n"
    "  erpdb demo DB [--loads N] [--seed S]  create a database filled with demo data\n"
    "  sql --db DB                          run statements from standard input ('/' lines or ';' end them)\n"
    "  loads --db DB --company N --from D --to D [--carrier N] [--vehicle N]\n"
    "        [--format table|csv|json] [--out FILE.xlsx|FILE.xls]\n"
    "        [--group-by carrier|vehicle|region|uf|transport|month]\n"
    "                                       the shipped-loads inquiry; grouped: one row per group\n"
    "                                       (with --out FILE.xlsx, and a chart of freight recorded vs paid)\n"
    "  load-documents --db DB --load N [--format table|csv|json]\n"
    "                                       the documents of one load\n"
    "  print-bills --db DB --layout brantol|selvaris --company N --from D --to D\n"
    "        [--status PIC] [--bills N,N,...] [--out FILE.txt|FILE.prn|FILE.pdf] [--printer QUEUE]\n"
    "                                       print freight bills to a file and/or as one raw ESC/P\n"
    "                                       job to a CUPS queue (prints the job id)\n"
    "\n"
    "DB is a database file, or a PostgreSQL URI (postgresql://user@host:port/database) or\n"
    "key=value connection string; give its password through PGPASSWORD or ~/.pgpass.\n"
    "Dates are YYYY-MM-DD. Exit status: 0 success, 1 error, 2 bad arguments.\n";

const cli::Command kCommands[] = {
    {"erpdb", cli::runErpdb},
    {"sql", cli::runSql},
    {"loads", cli::runLoads},
    {"load-documents", cli::runLoadDocuments},
    {"print-bills", cli::runPrintBills},
};

int usageError(const QString &message)
{
    std::fprintf(stderr, "cargas: %s\n%s", qPrintable(message), kUsage);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const cli::Interruption interruption;  // first: before any thread starts
    // The windows the commands run through and the PDF output need a GUI application, but the tool
    // never shows anything: it runs offscreen, also inside a desktop session, and stays quiet outside one.
    platform::ui::useOffscreenPlatform();
    platform::ui::provideRuntimeFolder();
    const QStringList args = platform::ui::hidePasswordsFromProcessList(argc, argv).mid(1);
    QApplication app(argc, argv);
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    if (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h") || args[0] == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (const cli::Command &command : kCommands) {
        if (args[0] != QLatin1String(command.name))
            continue;
        try {
            return interruption.exitStatus(command.run(args.mid(1)));
        } catch (const cli::UsageError &e) {
            return usageError(QString::fromStdString(e.what()));
        } catch (const platform::Error &e) {
            if (interruption.happened())  // the statement's own "interrupted" is told as such
                return interruption.exitStatus(1);
            std::fprintf(stderr, "cargas: %s\n", qPrintable(e.message()));
            return 1;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "cargas: %s\n", e.what());
            return 1;
        }
    }
    return usageError(QStringLiteral("unknown command '%1'").arg(args[0]));
}
