// `cargas print-bills`: prints freight bills through the same driver and layouts the host's window
// uses, with a window that has no widgets, to an item listing (.txt), ESC/P (.prn) or PDF (.pdf),
// and/or as one raw ESC/P job to a print queue.
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/login_session.h"
#include "freight_print/layout_brantol.h"
#include "freight_print/layout_selvaris.h"
#include "freight_print/print_driver.h"
#include "host/headless_freight_bill_window.h"
#include "platform/core/errors.h"
#include "platform/print/print_queue.h"
#include "platform/print/document_file.h"
#include "platform/print/escp_output.h"

#include <cstdio>

namespace cli {
namespace {

// Pairs the page length handed to the print driver with the function that prints one bill. Both
// must belong to the same layout, as the driver counts lines by one while the other fills the
// page.
struct Layout {
    int linesPerPage;
    void (*printBill)(TF_Fretes_CTRC &);
};

// The match is exact, case included: "Brantol" is refused.
Layout parseLayout(const QString &name)
{
    if (name == QLatin1String("brantol"))
        return {freight_print::kBrantolLinesPerPage, freight_print::printBrantolBill};
    if (name == QLatin1String("selvaris"))
        return {freight_print::kSelvarisLinesPerPage, freight_print::printSelvarisBill};
    throw UsageError(QStringLiteral("--layout deve ser brantol ou selvaris, não '%1'").arg(name));
}

// "P", "I", "C" or any combination: the status check boxes of the window.
void parseStatus(const QString &picture, host::FreightBillFilter &filter)
{
    // An empty value would clear the three flags below and set none of them again.
    if (picture.isEmpty())
        throw UsageError(QStringLiteral("--status precisa de ao menos uma das letras P, I, C"));
    // Drops the filter's defaults, so only the letters given count: "pi" sets pending and printed
    // and leaves cancelled false. A repeated letter changes nothing.
    filter.pending = filter.printed = filter.cancelled = false;
    for (const QChar c : picture.toUpper()) {
        if (c == QLatin1Char('P'))
            filter.pending = true;
        else if (c == QLatin1Char('I'))
            filter.printed = true;
        else if (c == QLatin1Char('C'))
            filter.cancelled = true;
        else
            throw UsageError(QStringLiteral("--status aceita as letras P (pendente), I (impresso) e C (cancelado), não '%1'").arg(picture));
    }
}

// Turns " 12, 15" into 12 and 15. Empty parts are kept by the split and fail to parse, so
// "12,,15", a trailing comma and an empty list all raise UsageError; the result therefore holds at
// least one number.
std::vector<double> parseBills(const QString &list)
{
    std::vector<double> numbers;
    for (const QString &part : list.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 number = part.trimmed().toLongLong(&ok);
        if (!ok || number <= 0)
            throw UsageError(QStringLiteral("--bills deve ser uma lista de números de conhecimento separados por vírgula, não '%1'").arg(list));
        numbers.push_back(double(number));
    }
    return numbers;
}

} // namespace

// Checks every argument before opening the session, so a usage error touches neither database nor
// printer. The bills are then printed once into a document in memory, from which both the file and
// the print job are made.
int runPrintBills(const QStringList &argv)
{
    const Arguments args(argv);
    args.allowOnly({QStringLiteral("--db"), QStringLiteral("--layout"), QStringLiteral("--company"), QStringLiteral("--from"),
                    QStringLiteral("--to"), QStringLiteral("--status"), QStringLiteral("--bills"), QStringLiteral("--out"),
                    QStringLiteral("--printer")});
    if (!args.positional().isEmpty())
        throw UsageError(QStringLiteral("argumento inesperado '%1'").arg(args.positional().first()));
    const QString path = args.requiredText(QStringLiteral("--db"));
    const Layout layout = parseLayout(args.requiredText(QStringLiteral("--layout")));
    host::FreightBillFilter filter;
    filter.company = double(args.requiredInteger(QStringLiteral("--company")));
    filter.firstDate = args.requiredDate(QStringLiteral("--from"));
    filter.lastDate = args.requiredDate(QStringLiteral("--to"));
    if (filter.lastDate < filter.firstDate)
        throw UsageError(QStringLiteral("--to não pode ser anterior a --from"));
    parseStatus(args.text(QStringLiteral("--status"), QStringLiteral("P")), filter);
    // An empty vector stands for "all bills of the list". An empty --bills cannot end up meaning
    // that, because parseBills raises on it.
    const std::vector<double> bills =
        args.has(QStringLiteral("--bills")) ? parseBills(args.text(QStringLiteral("--bills"))) : std::vector<double>{};
    // One destination is required; both may be given together.
    if (!args.has(QStringLiteral("--out")) && !args.has(QStringLiteral("--printer")))
        throw UsageError(QStringLiteral("informe --out ou --printer"));
    const QString out = args.text(QStringLiteral("--out"));
    const QString queue = args.text(QStringLiteral("--printer"));
    // The sending step below is skipped for an empty queue name, so without this check the command
    // would end with status 0 and no job.
    if (args.has(QStringLiteral("--printer")) && queue.isEmpty())
        throw UsageError(QStringLiteral("--printer precisa do nome de uma fila de impressão"));
    if (args.has(QStringLiteral("--out")) && !platform::print::documentFileKind(out))
        throw UsageError(QStringLiteral("--out deve indicar um arquivo .txt, .prn ou .pdf, não '%1'").arg(out));

    // Declared before the window, so it is destroyed after it and the login outlasts the window's
    // use of it.
    LoginSession session(path, filter.company);
    checkCompany(session.connection(), filter.company);
    host::HeadlessFreightBillWindow window;
    window.filter = filter;
    // The filter must be set before this call, and the selection below works on the list it loads.
    window.ReloadBillList();
    const int selected = bills.empty() ? window.selectAll() : window.selectBills(bills);
    // All or nothing: with three bills asked for and two selected, the message says 1 of 3 and no
    // page is printed.
    if (!bills.empty() && selected < int(bills.size()))
        throw platform::Error(QStringLiteral("%1 dos %2 conhecimentos pedidos não estão na lista destes filtros")
                                  .arg(int(bills.size()) - selected)
                                  .arg(bills.size()));
    int printed = 0;
    // The driver calls back to have a bill printed; the counter only feeds the progress line,
    // which for 1200 bills appears at 500 and 1000.
    freight_print::runPrintDriver(window, layout.linesPerPage, [&](TF_Fretes_CTRC &w) {
        layout.printBill(w);
        if (++printed % 500 == 0)
            std::fprintf(stderr, "cargas: %d de %d conhecimentos impressos\n", printed, selected);
    });
    const platform::print::PrintDocument &document = window.RDprint1.document();
    // With nothing selected the messages report 0 pages, whatever the document itself counts.
    const int pages = selected ? document.pageCount() : 0;
    // The file goes first, so an exception while writing it leaves no job in the queue.
    if (!out.isEmpty()) {
        platform::print::writeDocumentFile(document, out, window.RDprint1.accents);
        std::fprintf(stderr, "cargas: %d conhecimento(s) em %d página(s) gravado(s) em %s\n", selected, pages, qPrintable(out));
    }
    if (!queue.isEmpty()) {
        const auto job = platform::print::sendRawJob(
            {queue, document.setup().title, platform::print::escpBytes(document, window.RDprint1.accents)});
        std::fprintf(stderr, "cargas: %d conhecimento(s) em %d página(s) enviado(s) à impressora %s como trabalho %d\n", selected, pages,
                     qPrintable(job->queue), job->id);
        // The job number alone goes to standard output; the messages go to standard error, so a
        // script can capture the number.
        std::printf("%d\n", job->id);
    }
    return 0;
}

} // namespace cli
