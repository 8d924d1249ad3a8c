// cargas: the module's work from the command line.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

const char kUsage[] =
    "usage: cargas <command> [options]\n"
    "\n"
    "commands:\n"
    "  erpdb init FILE                      create an empty ERP database\n"
    "  erpdb demo FILE [--loads N] [--seed S]  create a database filled with demo data\n"
    "  sql --db FILE                        run statements from standard input ('/' lines separate them)\n"
    "  loads --db FILE --company N --from D --to D [--carrier N] [--vehicle N]\n"
    "        [--format table|csv|json] [--out FILE.xlsx|FILE.xls]\n"
    "                                       the shipped-loads inquiry\n"
    "  load-documents --db FILE --load N [--format table|csv|json]\n"
    "                                       the documents of one load\n"
    "  print-bills --db FILE --layout brantol|selvaris --company N --from D --to D\n"
    "        [--status PIC] [--bills N,N,...] --out FILE.txt|FILE.prn|FILE.pdf\n"
    "                                       print freight bills\n"
    "\n"
    "Dates are YYYY-MM-DD. Exit status: 0 success, 1 error, 2 bad arguments.\n";

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    std::fprintf(stderr, "cargas: '%s' is not available yet\n", qPrintable(args[0]));
    return 2;
}
