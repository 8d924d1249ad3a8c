// One workstation of the many-workstations test: a process with one connection of its own, logged
// in as a host does, doing for a while what the people at a desk do: the shipped-loads inquiry
// over random companies and periods (checking its footers against its rows, and now and then
// twice inside one read-only transaction), the documents of a load, a print run of either bill
// layout to a listing, and the accounting inconsistencies noted, recorded and cleared.
//
//   cargas-test-workstation URI INDEX SECONDS
//
// Prints one line per action ("inquiry 12.5", the milliseconds it took) and exits 0; on the first
// fault it prints "fault: ..." and exits 1.
#include "cli/login_session.h"
#include "freight_print/layout_brantol.h"
#include "freight_print/layout_selvaris.h"
#include "freight_print/print_driver.h"
#include "host/headless_freight_bill_window.h"
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"
#include "loads/load_statements.h"
#include "platform/core/errors.h"
#include "platform/ui/grid_view.h"
#include "tests/support/offscreen_application.h"

#include <libpq-fe.h>

#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

using platform::db::Connection;
using platform::db::Query;

// Carries a failed expectation up to main, which prints its text after "fault: " and ends the
// process.
class Fault : public std::runtime_error {
public:
    explicit Fault(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// The caller builds the text before the call even when the condition holds, so whatever it reads
// for the message must be valid in both cases.
void check(bool condition, const QString &what)
{
    if (!condition)
        throw Fault(what);
}

// Transaction control goes to the server as it is: it is not a statement of the module's dialect.
void serverCommand(const Connection &connection, const char *command)
{
    auto *server = static_cast<PGconn *>(connection.handle().native);
    // The status is read before PQclear frees the result, and the result is freed before check can
    // throw. The error text belongs to the connection, so it can still be read afterwards.
    PGresult *result = PQexec(server, command);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    check(ok, QStringLiteral("%1: %2").arg(QLatin1String(command), QString::fromUtf8(PQerrorMessage(server))));
}

// Each action either returns its name for the timing line or throws. Nothing here catches a fault
// to go on, so the first one ends the run, with any open transaction left to end with the
// connection.
class Workstation {
public:
    // The index decides both the company and the random series, so the same index draws the same
    // numbers on every run. Index 4 works for company 2 (1 + 4 % 3). The session reads company_,
    // which is ready by then because it is declared earlier.
    Workstation(const QString &uri, int index)
        : index_(index), company_(1 + index % 3), random_(std::uint32_t(index) * 7919u + 1), session_(uri, company_)
    {
    }

    void runFor(int seconds)
    {
        QElapsedTimer clock;
        clock.start();
        // The time is looked at only between actions: one that has started runs to its end, past
        // the limit if need be, and with zero seconds none starts.
        while (clock.elapsed() < seconds * 1000) {
            QElapsedTimer timer;
            timer.start();
            // The time measured includes the company check made at the start of act. Nanoseconds
            // divided by 1e6 give milliseconds: 12,500,000 prints as 12.500.
            const char *action = act(std::uniform_int_distribution<int>(0, 9)(random_));
            std::printf("%s %.3f\n", action, double(timer.nsecsElapsed()) / 1e6);
        }
    }

private:
    const char *act(int choice)
    {
        // Checked before every action, so a company changed by the previous one is noticed before
        // more work is done under it. Of the ten choices, five are plain inquiries, 5, 6 and 7
        // take one action each, and 8 and 9 both go to the inconsistencies.
        checkCompany();
        if (choice < 5)
            return inquiry();
        if (choice == 5)
            return repeatedInquiry();
        if (choice == 6)
            return loadDocuments();
        if (choice == 7)
            return printRun();
        return inconsistencies();
    }

    // The period ends 0 to 40 days ago and starts up to 10 days earlier, so the start is not after
    // the end; length 0 asks for a single day. With daysBack 5 and length 3 it runs from 8 to 5
    // days ago. The company is drawn freely and need not be the session's own.
    loads::LoadFilter randomFilter()
    {
        loads::LoadFilter filter;
        filter.company = double(std::uniform_int_distribution<int>(1, 3)(random_));
        const int daysBack = std::uniform_int_distribution<int>(0, 40)(random_);
        const int length = std::uniform_int_distribution<int>(0, 10)(random_);
        filter.from = platform::DateTime::fromQDate(QDate::currentDate().addDays(-daysBack - length));
        filter.to = platform::DateTime::fromQDate(QDate::currentDate().addDays(-daysBack));
        return filter;
    }

    // The window's list over `filter`; checks every footer sum against the sum of its rows.
    static std::vector<std::vector<platform::Variant>> openInquiry(const loads::LoadFilter &filter)
    {
        TF_ConsultaCargasExpedidas window;
        // The hook holds the filter by reference, which works because the window ends with this
        // function while the caller still owns the filter.
        window.Qr_Romaneio.beforeOpen = [&filter](Query &query) { loads::bindLoadParameters(query, filter); };
        window.Qr_Romaneio.open();
        const Query &query = window.Qr_Romaneio;
        const platform::ui::DataSetModel &model = *window.View_Romaneio->dataModel();
        for (int column = 0; column < window.View_Romaneio->columnCount(); ++column) {
            const platform::ui::FooterSummary &summary = window.View_Romaneio->column(column).summary();
            if (summary.kind != platform::ui::SummaryKind::Sum)
                continue;
            // A footer may sum another field than the one its column shows; without a field name
            // of its own it sums the column's field.
            const int field = summary.fieldName.isEmpty() ? model.fieldIndex(column)
                                                          : window.Qr_Romaneio.fieldByName(summary.fieldName).index();
            // Nulls add nothing to the sum, and a null footer counts as 0, so an empty list passes
            // when its footers are null or zero.
            double rows = 0;
            for (int row = 0; row < query.recordCount(); ++row)
                rows += query.valueAt(row, field).isNull() ? 0 : query.valueAt(row, field).asFloat();
            const platform::Variant footer = model.summaryValue(column);
            const double shown = footer.isNull() ? 0 : footer.asFloat();
            // The tolerance grows with the sum, since adding doubles in another order can change
            // the last digits. It is 0.000001 for sums up to 1, and 2 for a sum of 2,000,000.
            check(std::abs(shown - rows) <= 1e-6 * std::max(1.0, std::abs(rows)),
                  QStringLiteral("footer of %1 is %2, its rows sum to %3")
                      .arg(window.View_Romaneio->column(column).name())
                      .arg(shown)
                      .arg(rows));
        }
        // The values are copied out because the window and its query are gone once this function
        // returns.
        std::vector<std::vector<platform::Variant>> rows;
        for (int row = 0; row < query.recordCount(); ++row) {
            rows.emplace_back();
            for (int field = 0; field < query.fieldCount(); ++field)
                rows.back().push_back(query.valueAt(row, field));
        }
        return rows;
    }

    const char *inquiry()
    {
        // The rows returned are dropped; what counts here is the footer check made while the list
        // is open.
        openInquiry(randomFilter());
        return "inquiry";
    }

    // The same inquiry twice in one read-only snapshot: the writer's loads in between never show.
    const char *repeatedInquiry()
    {
        // The filter is drawn once and used for both lists, as a second draw would compare
        // different periods.
        const loads::LoadFilter filter = randomFilter();
        // Under repeatable read the snapshot is taken by the first query after this command, and
        // the second inquiry reads from the same one. This holds only as long as both inquiries
        // run on the session's connection.
        serverCommand(session_.connection(), "begin transaction isolation level repeatable read read only");
        auto first = openInquiry(filter);
        auto second = openInquiry(filter);
        serverCommand(session_.connection(), "commit");
        // Loads of the same day and delivery day may come in either order: compared by load.
        for (auto *rows : {&first, &second})
            std::sort(rows->begin(), rows->end(), [](const auto &a, const auto &b) { return a[0].asFloat() < b[0].asFloat(); });
        // Whole rows are compared, field by field, while the message gives only the counts. Two
        // equal counts in it mean that some value differs.
        check(first == second, QStringLiteral("the same inquiry in one transaction gave %1 rows, then %2")
                                   .arg(first.size())
                                   .arg(second.size()));
        return "repeated-inquiry";
    }

    const char *loadDocuments()
    {
        // Takes the highest load number among this company's documents. An aggregate without
        // grouping returns one row even when nothing matches, so the first row can be read without
        // a test.
        const platform::db::ResultSet loads = session_.connection().run(
            QStringLiteral("select max(sequencial_romaneio) from quarv_mat.nota_saida where codigo_empresa = :empresa"),
            {{QStringLiteral("empresa"), platform::Variant(company_)}});
        const double load = loads.rows.at(0).at(0).asFloat();
        // The detail window is built on the inquiry window, so the inquiry is declared first and
        // destroyed last.
        TF_ConsultaCargasExpedidas inquiry;
        TF_ConsultaCargasExpedidasDetalhe window(inquiry);
        window.Qr_NotaSaida.beforeOpen = [load](Query &query) { loads::bindLoadDocumentsParameters(query, load); };
        window.Qr_NotaSaida.open();
        check(window.Qr_NotaSaida.recordCount() > 0, QStringLiteral("load %1 has no documents").arg(load));
        return "load-documents";
    }

    const char *printRun()
    {
        host::HeadlessFreightBillWindow window;
        window.filter.company = company_;
        window.filter.firstDate = platform::DateTime::fromQDate(QDate::currentDate().addDays(-30));
        window.filter.lastDate = platform::DateTime::fromQDate(QDate::currentDate());
        // The company and the dates must be set before this call, and the rows are read only after
        // it.
        window.ReloadBillList();
        const int number = window.Q_Fretes.fieldByName(QStringLiteral("NUMERO_CTRC")).index();
        std::vector<double> bills;
        // At most the first three bills are printed; an empty list selects none, and the driver
        // still runs.
        for (int row = 0; row < std::min(3, window.Q_Fretes.recordCount()); ++row)
            bills.push_back(window.Q_Fretes.valueAt(row, number).asFloat());
        window.selectBills(bills);
        // One draw picks both the page length and the print function, which have to belong to the
        // same layout.
        const bool brantol = std::uniform_int_distribution<int>(0, 1)(random_) == 0;
        freight_print::runPrintDriver(window, brantol ? freight_print::kBrantolLinesPerPage : freight_print::kSelvarisLinesPerPage,
                                      brantol ? freight_print::printBrantolBill : freight_print::printSelvarisBill);
        return brantol ? "print-brantol" : "print-selvaris";
    }

    // Notes three inconsistencies of this workstation's own: the on-line accounting then refuses
    // counting exactly these; recorded, they are all in the table; cleared, none is left noted.
    const char *inconsistencies()
    {
        Connection &connection = session_.connection();
        // Gives each call its own keys. For workstation 4 the first call uses 4000010 to 4000012
        // and the next starts at 4000020. The ranges of neighbouring workstations stay apart for
        // the first 100,000 calls.
        const std::int64_t first = std::int64_t(index_) * 1000000 + (++notes_) * 10;
        for (std::int64_t key = first; key < first + 3; ++key)
            connection.run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.registra_inconsistencia(:empresa, "
                                          ":data, :chave, 'CARGA', :documento, 'Conta contábil não informada'); END;"),
                           {{QStringLiteral("empresa"), platform::Variant(company_)},
                            {QStringLiteral("data"), platform::DateTime::fromQDate(QDate::currentDate())},
                            {QStringLiteral("chave"), platform::Variant(key)},
                            {QStringLiteral("documento"), QStringLiteral("W%1-%2").arg(index_).arg(key)}});
        // Stays empty if the accounting raises nothing, and then the first check below fails: here
        // the exception is the expected outcome.
        QString refusal;
        try {
            connection.run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.valida_contabilizacao; END;"), {});
        } catch (const platform::DatabaseError &error) {
            refusal = error.message();
        }
        check(refusal.startsWith(QLatin1String("ORA-20900")), QStringLiteral("the accounting did not refuse: '%1'").arg(refusal));
        // Only this connection's notes count: another workstation's never show here.
        check(refusal.contains(QLatin1String("encontrou 3 inconsist")),
              QStringLiteral("the refusal does not count exactly this workstation's notes: %1").arg(refusal));

        serverCommand(connection, "begin");
        connection.run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"), {});
        // The count runs in the transaction that wrote the rows, so it sees them before the
        // commit. Limiting it to this call's three keys, both ends included, leaves out what other
        // workstations recorded.
        const auto recorded = connection.run(QStringLiteral("select count(*) from quarv_fis.inconsistencia_contabilizacao "
                                                            "where chave between :primeira and :ultima"),
                                             {{QStringLiteral("primeira"), platform::Variant(first)}, {QStringLiteral("ultima"), platform::Variant(first + 2)}});
        connection.run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;"), {});
        serverCommand(connection, "commit");
        // Checked only after the commit, so a wrong count does not leave the transaction open.
        check(recorded.rows.at(0).at(0).asFloat() == 3,
              QStringLiteral("%1 of 3 recorded inconsistencies found").arg(recorded.rows.at(0).at(0).asFloat()));
        // The same call as above with the opposite expectation: after clearing, a refusal is the
        // fault, and its text is passed on.
        try {
            connection.run(QStringLiteral("BEGIN QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL.valida_contabilizacao; END;"), {});
        } catch (const platform::DatabaseError &error) {
            throw Fault(QStringLiteral("notes left after clearing: %1").arg(error.message()));
        }
        return "inconsistencies";
    }

    void checkCompany()
    {
        // The session logged in with company_, and the inquiries filter on other companies too, so
        // this asks the server whether the login's company is still the current one.
        const auto current = session_.connection().run(QStringLiteral("select QUARV.PKG_QUARV.GET_EMPRESA from dual"), {});
        check(current.rows.at(0).at(0).asFloat() == company_,
              QStringLiteral("the current company is %1, not %2").arg(current.rows.at(0).at(0).asFloat()).arg(company_));
    }

    int index_;
    // A double, so that it compares directly with the asFloat values from the server; it must stay
    // declared before session_, which is built from it.
    double company_;
    std::mt19937 random_;
    cli::LoginSession session_;
    // Counts the calls of inconsistencies, and so keeps the keys of one call apart from those of
    // the next.
    int notes_ = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Created before the workstation because Qt widgets need an application object, and it
    // outlives the windows the actions open.
    auto application = testing_support::offscreenApplication(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: cargas-test-workstation URI INDEX SECONDS\n");
        return 2;
    }
    try {
        // Built inside the try, so a login that throws is reported as a fault like any other. atoi
        // turns text that is not a number into 0, which as SECONDS means that no action runs and
        // the exit code is 0.
        Workstation workstation(QString::fromUtf8(argv[1]), std::atoi(argv[2]));
        workstation.runFor(std::atoi(argv[3]));
    } catch (const std::exception &error) {
        std::printf("fault: %s\n", error.what());
        return 1;
    }
    return 0;
}
