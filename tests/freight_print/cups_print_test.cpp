// Printing in text mode through a real CUPS scheduler: the preview's set-up and print buttons,
// printing without preview, the refusals of the print manager and `cargas print-bills --printer`.
// Every job lands on a printer of the test's own behind a raw queue, byte for byte.
#include "erpdb/erpdb.h"
#include "freight_print/freight_print.h"
#include "freight_print/layout_brantol.h"
#include "freight_print/layout_selvaris.h"
#include "platform/core/errors.h"
#include "platform/print/print_queue.h"
#include "platform/print/document_file.h"
#include "platform/print/escp_output.h"
#include "platform/ui/print_presenter.h"
#include "platform/ui/printer_choice.h"
#include "tests/freight_print/bill_fixture.h"
#include "tests/support/cups_scheduler.h"
#include "tests/support/process_run.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"
#include "tests/support/statement_faults.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <optional>

using freight_print_test::BillDatabase;
using freight_print_test::TestBillWindow;
using platform::ui::PrinterChoice;
using testing_support::CupsScheduler;
using testing_support::ListeningPrinter;
using testing_support::ScriptedUser;

namespace {

// One scheduler for the whole run: the default queue "matricial", a second one "expedicao", one
// stopped and one refusing jobs.
struct Cups {
    ListeningPrinter printer;       // behind "matricial"
    ListeningPrinter otherPrinter;  // behind "expedicao"
    // Members are destroyed in reverse order, so the scheduler goes away before the two printers
    // its queues deliver to.
    CupsScheduler scheduler;
};
// Set by CupsEnvironment before the first test runs and null again after the last one. The tests
// use it without checking, because a set-up that fails fatally keeps googletest from running them.
Cups *cups = nullptr;

class CupsEnvironment : public testing::Environment {
    void SetUp() override
    {
        // An exception from starting the scheduler or from a CUPS command becomes a fatal failure
        // with its text. googletest then runs no test at all, rather than letting each one fail on
        // a missing queue.
        try {
            cups = new Cups;
            const CupsScheduler &s = cups->scheduler;
            s.addRawQueue(QStringLiteral("matricial"), cups->printer.deviceUri(), QStringLiteral("Matricial da expedição"));
            s.addRawQueue(QStringLiteral("expedicao"), cups->otherPrinter.deviceUri());
            // The stopped and the refusing queue lead to the same printer as "matricial". Their
            // tests therefore look at the queue's own job list and not at what the printer
            // received.
            s.addRawQueue(QStringLiteral("parada"), cups->printer.deviceUri());
            s.addRawQueue(QStringLiteral("recusa"), cups->printer.deviceUri());
            // These three commands name queues, so they come after the queues have been added.
            s.admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("matricial")});
            s.admin(QStringLiteral("cupsdisable"), {QStringLiteral("parada")});
            s.admin(QStringLiteral("cupsreject"), {QStringLiteral("recusa")});
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override
    {
        delete cups;
        cups = nullptr;
    }
};
// Initialising this variable registers the environment before the tests are run; nothing reads it
// afterwards. googletest owns the object and deletes it.
[[maybe_unused]] testing::Environment *const environment = testing::AddGlobalTestEnvironment(new CupsEnvironment);

// Finds a widget by its object name. A missing one is reported with that name, and null is still
// returned, since the ASSERT_ macros cannot be used in a function that returns a value.
template <typename T> T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A file that cannot be opened is reported as a failure with its path, and the result is then
// empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

struct Layout {
    const char *name;
    // Takes the window itself, unlike the printFreightBills entry points, which take the address
    // of a variable pointing to it.
    void (*printBills)(TF_Fretes_CTRC &);
};
const Layout kLayouts[] = {{"brantol", freight_print::printBrantolBills}, {"selvaris", freight_print::printSelvarisBills}};

class CupsPrint : public testing::Test {
protected:
    // The body runs once every member is constructed, so the presenter already exists when the
    // window's print component is given its address.
    CupsPrint() { window.RDprint1.setOutput(&presenter); }

    // Prints bills 4711 to 4713 in `layout`; `inPreview` runs in the preview once it shows.
    void printBills(const Layout &layout, const ScriptedUser::Action &inPreview)
    {
        // The action is queued before printing starts, because the preview is modal: printBills
        // returns only after it has been closed, so nothing placed after the call could act on it.
        ScriptedUser user;
        user.onNextModal(inPreview);
        window.select({4711, 4712, 4713});
        layout.printBills(window);
    }

    // The ESC/P file of the last document, as the preview's save button writes it.
    QByteArray prnFile()
    {
        // Renders whatever document and accent setting the window holds now. Call it before the
        // next print run replaces the document, or the comparison is made with the wrong bills.
        // Each call overwrites the same file.
        const QString path = dir.filePath(QStringLiteral("bills.prn"));
        platform::print::writeDocumentFile(window.RDprint1.document(), path, window.RDprint1.accents);
        return readFile(path);
    }

    BillDatabase database;
    TestBillWindow window;
    platform::ui::PrintPresenter presenter;
    QTemporaryDir dir;
};

// The status is copied out while the preview is still open, because its label is a child of that
// window. The caller can then check the text after the modal loop has ended.
void clickPrintThenClose(QWidget *preview, QString *status)
{
    child<QPushButton>(preview, "print")->click();
    *status = child<QLabel>(preview, "printStatus")->text();
    testing_support::closeModal(preview);
}

} // namespace

TEST_F(CupsPrint, ThePreviewsPrintButtonSendsTheEscpFileAsOneRawJobToTheDefaultQueue)
{
    for (const Layout &layout : kLayouts) {
        QString status;
        printBills(layout, [&](QWidget *preview) { clickPrintThenClose(preview, &status); });
        // One job is taken from the printer for each layout, so the second pass does not read the
        // job of the first.
        const std::optional<QByteArray> job = cups->printer.nextJob();
        ASSERT_TRUE(job) << layout.name;
        EXPECT_EQ(*job, prnFile()) << layout.name;
        // The job just sent is the last in the queue's list. Its id is assigned by the scheduler,
        // so the expected status text is built from it rather than from a fixed number.
        const CupsScheduler::Job last = cups->scheduler.jobs(QStringLiteral("matricial")).back();
        EXPECT_EQ(last.title, QStringLiteral("Emissão dos Fretes"));
        EXPECT_EQ(status, QStringLiteral("Enviado para a impressora \"matricial\" (trabalho %1).").arg(last.id));
    }
    EXPECT_TRUE(testing_support::services().messages.isEmpty());
}

TEST_F(CupsPrint, TheSetUpListsTheQueuesAndItsChoiceHoldsForTheProcess)
{
    QStringList rows;
    printBills(kLayouts[1], [&](QWidget *preview) {
        auto *setup = child<QPushButton>(preview, "setup");
        EXPECT_EQ(setup->text(), QStringLiteral("Configuração"));
        // A second scripted user is needed here: the outer one is still busy with the preview, and
        // the set-up opens as another modal window on top of it.
        ScriptedUser inSetup;
        inSetup.onNextModal([&](QWidget *dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Configuração"));
            auto *queues = child<QTreeWidget>(dialog, "queues");
            for (int i = 0; i < queues->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = queues->topLevelItem(i);
                // The three columns are joined into one string per queue, so a single comparison
                // below covers names, descriptions, states and order.
                rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
            }
            EXPECT_EQ(queues->currentItem()->text(0), QStringLiteral("matricial (padrão)"));
            // Row 0 is "expedicao" because the list is in name order and does not put the default
            // queue first. Moving away from the preselected default is what shows that the choice
            // takes effect.
            queues->setCurrentItem(queues->topLevelItem(0)); // expedicao
            child<QSpinBox>(dialog, "copies")->setValue(2);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        setup->click();
        QString status;
        clickPrintThenClose(preview, &status);
    });
    // Only "matricial" was added with a description; the others show the text CUPS gives a raw
    // queue. The refusing queue is still ready, so its state has to mention both facts.
    EXPECT_EQ(rows, (QStringList{"expedicao|Local Raw Printer|Pronta", "matricial (padrão)|Matricial da expedição|Pronta",
                                 "parada|Local Raw Printer|Parada", "recusa|Local Raw Printer|Pronta, não aceita trabalhos"}));
    const std::optional<QByteArray> job = cups->otherPrinter.nextJob();
    ASSERT_TRUE(job);
    // Two copies are one job holding the document's bytes twice in a row, not two jobs: a document
    // of 1000 bytes arrives as 2000.
    EXPECT_EQ(*job, prnFile().repeated(2));

    // Another document of the same process goes where the user chose, without asking again.
    window.RDprint1.OpcoesPreview.Preview = false;
    // Nothing sets a printer or a number of copies from here on, so the second queue and the
    // doubled bytes below can only come from the choice made in the dialog. prnFile() now renders
    // the new document, with bill 4714 alone.
    window.select({4714});
    freight_print::printBrantolBills(window);
    ASSERT_EQ(cups->otherPrinter.nextJob(), prnFile().repeated(2));
}

TEST_F(CupsPrint, WithoutPreviewTheProgressWindowSendsAndCancellingSubmitsNothing)
{
    window.RDprint1.OpcoesPreview.Preview = false;
    // Earlier tests leave their jobs in the scheduler's list, so the count is compared with this
    // starting value and not with zero.
    const std::size_t jobsBefore = cups->scheduler.jobs(QStringLiteral("matricial")).size();
    {
        // The block ends the scripted user before the second run, which must print with nobody
        // pressing its cancel button.
        ScriptedUser user;
        user.onNextModal([](QWidget *progress) {
            EXPECT_EQ(static_cast<QProgressDialog *>(progress)->labelText(), QStringLiteral("Imprimindo..."));
            EXPECT_EQ(progress->windowTitle(), QStringLiteral("Emissão dos Fretes"));
            progress->findChild<QPushButton *>()->click(); // its only button: "Cancelar"
        });
        window.select({4711, 4712, 4713});
        freight_print::printSelvarisBills(window);
    }
    EXPECT_EQ(cups->scheduler.jobs(QStringLiteral("matricial")).size(), jobsBefore); // no job was even created

    window.select({4711, 4712, 4713});
    freight_print::printSelvarisBills(window);
    // An empty optional never equals a value, so this also fails when no job arrives.
    EXPECT_EQ(cups->printer.nextJob(), prnFile()); // the first job the printer receives is this one
}

TEST_F(CupsPrint, RefusalsNameThePrinterAndTheCauseAndSendNothing)
{
    // The three causes are a stopped queue, a queue rejecting jobs and a name that was never
    // installed. Each has its own wording, so the whole message is compared.
    const struct {
        const char *queue;
        const char *message;
    } cases[] = {
        {"parada", "Não foi possível imprimir na impressora \"parada\": a impressora está parada."},
        {"recusa", "Não foi possível imprimir na impressora \"recusa\": a impressora não está aceitando trabalhos."},
        {"sumida", "Não foi possível imprimir na impressora \"sumida\": a impressora não existe no serviço de impressão (CUPS)."},
    };
    // Without preview a refusal leaves the print call as an exception. In the preview the same
    // text is shown as a message instead.
    window.RDprint1.OpcoesPreview.Preview = false;
    for (const auto &c : cases) {
        window.RDprint1.printerName = QString::fromUtf8(c.queue);
        window.select({4711});
        try {
            freight_print::printBrantolBills(window);
            // Reached only when printing did not throw. It records the failure without leaving the
            // loop, so the remaining queues are still tried.
            ADD_FAILURE() << c.queue << " printed";
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        // The refusal must come before a job is created: none may be left waiting in the stopped
        // queue, to print once it is enabled again.
        EXPECT_TRUE(cups->scheduler.jobs(QString::fromUtf8(c.queue)).empty()) << c.queue;
    }

    // The scheduler not running.
    const QByteArray gone = QFile::encodeName(dir.filePath(QStringLiteral("cups.sock")));
    // CUPS takes a server name starting with a slash as the path of a local socket. Nothing
    // creates this one in the test's own directory, so connecting fails.
    cupsSetServer(gone.constData());
    try {
        platform::print::sendRawJob({QStringLiteral("matricial"), QStringLiteral("x"), "x"});
        ADD_FAILURE() << "sent without a scheduler";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível imprimir na impressora \"matricial\": o serviço de impressão "
                                              "(CUPS) não está em execução ou não responde em %1.")
                                   .arg(QString::fromUtf8(gone)));
    }
    // The server set in the CUPS library outlasts the test, so it is pointed back at the shared
    // scheduler for the tests that follow.
    cupsSetServer(cups->scheduler.server().toUtf8().constData());
}

TEST_F(CupsPrint, GivingUpHalfWayCancelsTheJobAndTheNextOnePrintsWhole)
{
    // 204800 bytes, enough to be sent in more than one piece, so that the sending can be given up
    // with part of the job already handed over.
    const QByteArray large(200 * 1024, 'x');
    int calls = 0; // the first call comes before the job is created; the second after its first piece
    // Returning true goes on and false gives up. The counter makes the first call return true, so
    // the job is created, and the second return false, so it is abandoned half way.
    const auto sent = platform::print::sendRawJob({QStringLiteral("matricial"), QStringLiteral("grande"), large},
                                                  [&](qint64, qint64) { return ++calls == 1; });
    EXPECT_FALSE(sent);
    const CupsScheduler::Job cancelled = cups->scheduler.jobs(QStringLiteral("matricial")).back();
    // The title shows that the cancelled job is the one from this call and not an older one in the
    // same queue.
    EXPECT_EQ(cancelled.title, QStringLiteral("grande"));
    EXPECT_EQ(cancelled.state, IPP_JSTATE_CANCELED);

    // An empty queue name asks for the default queue, and the result names the queue that was
    // really used.
    const auto whole = platform::print::sendRawJob({QString(), QStringLiteral("inteiro"), "ESC/P"});
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->queue, QStringLiteral("matricial")); // the default queue
    // The first job to come out of the printer is the short one, so no part of the 200 KB job was
    // printed ahead of it.
    EXPECT_EQ(cups->printer.nextJob(), QByteArray("ESC/P"));
}

TEST_F(CupsPrint, InThePreviewARefusalIsAMessageAndThePreviewStaysOpen)
{
    // Sets the choice the set-up dialog would otherwise make, so the preview's print button goes
    // straight to the stopped queue.
    platform::ui::setSessionPrinterChoice(PrinterChoice{QStringLiteral("parada"), platform::print::PrinterModel::TextMode, 1});
    printBills(kLayouts[0], [&](QWidget *preview) {
        child<QPushButton>(preview, "print")->click();
        // These checks run inside the preview's modal loop, before the test closes it; afterwards
        // the window would be hidden in either case. The empty status shows that the preview does
        // not claim to have sent anything.
        EXPECT_TRUE(preview->isVisible());
        EXPECT_TRUE(child<QLabel>(preview, "printStatus")->text().isEmpty());
        testing_support::closeModal(preview);
    });
    const auto &messages = testing_support::services().messages;
    // Exactly one message: the refusal is neither swallowed nor reported a second time once the
    // preview has closed.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Não foi possível imprimir na impressora \"parada\": a impressora está parada."));
    EXPECT_TRUE(cups->scheduler.jobs(QStringLiteral("parada")).empty());
}

// Without preview a failed run still closes its document, which sends what was printed: always as
// one whole job, exactly the ESC/P of the closed document.
TEST_F(CupsPrint, AStatementFailingInARunWithoutPreviewSendsTheClosedDocumentWhole)
{
    window.RDprint1.OpcoesPreview.Preview = false;
    // With neither preview nor progress window the runs open no modal window, so they can be
    // repeated without a scripted user.
    window.RDprint1.showProgress = false;
    for (auto print : {&freight_print::printFreightBillsBrantol, &freight_print::printFreightBillsSelvaris}) {
        // The entry points receive the address of this variable, as the host passes it, and not
        // the address of the window.
        TF_Fretes_CTRC *variable = &window;
        testing_support::expectEveryStatementFailureReported(
            database.connection().handle().native, [&] { window.ReloadBillList(); },
            [&] {
                // Collects what the run reported for the helper to judge; it stays empty when no
                // error was thrown.
                QStringList told;
                try {
                    window.select({4711, 4712});
                    print(&variable);
                } catch (const platform::Error &e) {
                    told << e.message();
                }
                // Checked inside every run, failed or not. Taking the job here also empties the
                // printer, so a run is never compared with the job of the one before.
                EXPECT_EQ(cups->printer.nextJob(), platform::print::escpBytes(window.RDprint1.document(), window.RDprint1.accents));
                return told;
            });
    }
}

// Without queues, or without a print manager at all, the set-up still opens: its list is empty,
// it says why, and graphics mode and the copies can be chosen.
TEST_F(CupsPrint, WithoutQueuesOrSchedulerTheSetUpOpensSayingWhyItsListIsEmpty)
{
    const struct {
        const char *name;
        const char *problem;  // how the explanation starts
        bool scheduler;
    } cases[] = {
        {"no queues", "Nenhuma impressora está instalada no serviço de impressão (CUPS).", true},
        {"no scheduler", "Não foi possível consultar as impressoras", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the choice of the pass before. Otherwise the graphics mode and 3 copies checked
        // at the end could be left over from it.
        platform::ui::setSessionPrinterChoice(std::nullopt);
        printBills(kLayouts[1], [&](QWidget *preview) {
            std::optional<CupsScheduler> empty;
            // Copied into a byte array because cupsServer() returns a pointer into the library's
            // own storage, which the cupsSetServer call below may overwrite.
            const QByteArray server = cupsServer();
            if (c.scheduler)
                empty.emplace();
            else
                cupsSetServer(qPrintable(dir.filePath(QStringLiteral("no-cups.sock"))));
            // The checks on the dialog sit in a callback that would be skipped silently if the
            // set-up never opened. This flag turns that into a failure.
            bool opened = false;
            ScriptedUser inSetup;
            inSetup.onNextModal([&](QWidget *dialog) {
                opened = true;
                EXPECT_EQ(child<QTreeWidget>(dialog, "queues")->topLevelItemCount(), 0);
                const QLabel *problem = child<QLabel>(dialog, "problem");
                EXPECT_FALSE(problem->isHidden());
                EXPECT_TRUE(problem->text().startsWith(QString::fromUtf8(c.problem))) << problem->text().toStdString();
                auto *model = child<QComboBox>(dialog, "model");
                // The entry is found by its stored model value, so the test does not depend on the
                // order or the wording of the list.
                model->setCurrentIndex(model->findData(int(platform::print::PrinterModel::Graphics)));
                child<QSpinBox>(dialog, "copies")->setValue(3);
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            });
            child<QPushButton>(preview, "setup")->click();
            // Undoes the cupsSetServer call above, which only the case without a scheduler makes.
            if (!c.scheduler)
                cupsSetServer(server.constData());
            EXPECT_TRUE(opened);
            EXPECT_TRUE(preview->isVisible());
            testing_support::closeModal(preview);
        });
        // Read after the preview has closed: accepting the dialog must have stored the choice even
        // though there was no queue to choose.
        const PrinterChoice chosen = platform::ui::printerChoice(window.RDprint1);
        EXPECT_EQ(chosen.model, platform::print::PrinterModel::Graphics);
        EXPECT_EQ(chosen.copies, 3);
        EXPECT_TRUE(testing_support::services().messages.isEmpty());
    }
    // Graphics mode and 3 copies must not reach later tests in this process, which expect one
    // plain text job.
    platform::ui::setSessionPrinterChoice(std::nullopt);
}

TEST_F(CupsPrint, TheToolSendsTheSameRawJobAndPrintsItsId)
{
    erpdb::registerServerObjects();
    erpdb::TemporaryDatabase file;
    freight_print_test::fillBills(*file.open());
    for (const Layout &layout : kLayouts) {
        const QString prn = dir.filePath(QStringLiteral("%1.prn").arg(QLatin1String(layout.name)));
        // Giving both --out and --printer makes a single run produce the file and the job, so the
        // two can be compared byte for byte.
        const auto run = testing_support::runProcess(
            QStringLiteral(CARGAS_CLI),
            {"print-bills", "--db", file.path(), "--layout", layout.name, "--company", "1", "--from", "2024-03-01", "--to",
             "2024-03-31", "--status", "PIC", "--bills", "4711,4712,4713", "--out", prn, "--printer", "matricial"});
        ASSERT_EQ(run.status, 0) << qPrintable(run.err);
        const std::optional<QByteArray> job = cups->printer.nextJob();
        ASSERT_TRUE(job) << layout.name;
        EXPECT_EQ(*job, readFile(prn)) << layout.name;
        // toInt() gives 0 for anything that is not purely a number, so this also checks that
        // standard output holds the id and nothing else.
        EXPECT_EQ(run.out.trimmed().toInt(), cups->scheduler.jobs(QStringLiteral("matricial")).back().id);
    }

    // The common arguments name no destination. The first run below adds a printer, the second
    // runs with them as they are.
    const QStringList bills = {"print-bills", "--db", file.path(), "--layout", "brantol", "--company", "1",
                               "--from", "2024-03-01", "--to", "2024-03-31"};
    const auto refused = testing_support::runProcess(QStringLiteral(CARGAS_CLI), bills + QStringList{"--printer", "parada"});
    // Exit code 1 means that valid arguments led to a failed run. The call without a destination
    // ends with 2, for wrong usage.
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Não foi possível imprimir na impressora \"parada\": a impressora está parada")))
        << qPrintable(refused.err);
    const auto nowhere = testing_support::runProcess(QStringLiteral(CARGAS_CLI), bills);
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_TRUE(nowhere.err.contains(QStringLiteral("informe --out ou --printer"))) << qPrintable(nowhere.err);
}
