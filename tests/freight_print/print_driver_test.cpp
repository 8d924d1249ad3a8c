// The print driver: order, page breaks, the exit actions on every path and how errors travel.
#include "freight_print/freight_print.h"
#include "freight_print/layout_brantol.h"
#include "freight_print/layout_selvaris.h"
#include "freight_print/print_driver.h"
#include "platform/core/errors.h"
#include "platform/db/data_source.h"
#include "platform/print/item_listing.h"
#include "platform/ui/db_grid.h"
#include "tests/freight_print/bill_fixture.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

using namespace freight_print_test;
using platform::print::PrintDocument;
using platform::print::TextPrinter;

namespace {

// Stands in for the preview: notes each close with the document it was shown.
class RecordingPreview : public platform::print::DocumentOutput {
public:
    // The log is kept by reference, so the strings of the preview and of the window land in one
    // list in the order the calls happened. The list must therefore outlive this object.
    explicit RecordingPreview(QStringList &log) : log_(log) {}
    void preview(const PrintDocument &document, const TextPrinter &) override
    {
        // The note and the copy of the document come before the throw, so a close that fails still
        // shows up in `log` and `shown`.
        log_ << QStringLiteral("preview");
        shown.push_back(document);
        if (fail)
            throw platform::Error(QStringLiteral("falha no fechamento"));
    }
    void print(const PrintDocument &, const TextPrinter &) override { log_ << QStringLiteral("print"); }
    std::vector<PrintDocument> shown;
    bool fail = false;

private:
    QStringList &log_;
};

// The window and the preview write to the same `log`, which lets a test compare the order of close
// and reload in one list. `log` is declared ahead of `preview` because the preview binds a
// reference to it while the members are built.
class Driver : public testing::Test {
protected:
    Driver()
    {
        window.log = &log;
        window.RDprint1.setOutput(&preview);
    }
    // Prints one item per bill: its number at line 1.
    static void printNumber(TF_Fretes_CTRC &w)
    {
        w.RDprint1.print(1, 1, w.Q_Fretes.fieldByName(QStringLiteral("NUMERO_CTRC")).asString());
    }

    BillDatabase database;
    QStringList log;
    TestBillWindow window;
    RecordingPreview preview{log};
};

// The window takes its selection at construction, before the grid exists, so the grid is filled in
// afterwards. It must be set before a run, since `selectedRows` follows the pointer without a
// check.
struct GridSelection : platform::db::RowSelection {
    platform::ui::DBGrid *grid = nullptr;
    std::vector<platform::db::Query::Bookmark> selectedRows() const override { return grid->selectedRows(); }
};

} // namespace

TEST(PrintDriverGrid, BillsPrintInListOrderWhateverTheOrderOfSelecting)
{
    BillDatabase database;
    GridSelection selection;
    TestBillWindow window(&selection);
    platform::db::DataSource source;
    source.setDataSet(&window.Q_Fretes);
    platform::ui::DBGrid grid;
    grid.setDataSource(&source);
    grid.setMultiSelect(true);
    selection.grid = &grid;
    // The rows are picked as 5, 0, 2 so that neither the order of clicking nor its reverse equals
    // the list order 0, 2, 5.
    for (int row : {5, 0, 2}) // bills 4716, 4711, 4713
        grid.selectRow(row, true);
    freight_print::printSelvarisBills(window);
    const PrintDocument &document = window.RDprint1.document();
    ASSERT_EQ(document.pageCount(), 3);
    QStringList numbers;
    // Pages count from 1. The first item of a Selvaris page is the bill number padded to six
    // digits, 4711 giving "004711".
    for (int page = 1; page <= 3; ++page)
        numbers << document.pageItems(page)[0].text;
    EXPECT_EQ(numbers, (QStringList{"004711", "004713", "004716"}));
    EXPECT_TRUE(grid.selectedRows().empty()); // the reload emptied the selection
    grid.setDataSource(nullptr);
}

TEST_F(Driver, OnePagePerBillAndAnEmptySelectionStillClosesAndReloads)
{
    // No bill selected still gives a document, of one page with no items; otherwise there is one
    // page per bill, so three bills give three pages.
    const struct { std::vector<int> bills; int pages; } cases[] = {{{}, 1}, {{4713}, 1}, {{4711, 4712, 4716}, 3}};
    for (const auto &c : cases) {
        log.clear();
        window.select(c.bills);
        freight_print::runPrintDriver(window, 36, printNumber);
        // `log` is cleared for each case but `shown` keeps growing, so the pointer difference
        // gives the count to expect: the second case has index 1 and must find 2 documents.
        ASSERT_EQ(preview.shown.size(), std::size_t(&c - cases + 1));
        const PrintDocument &document = preview.shown.back();
        EXPECT_EQ(document.pageCount(), c.pages);
        EXPECT_EQ(document.items().size(), c.bills.size());
        // Item pages count from 1 and the bills from 0: in the third case an item on page 2 must
        // read `bills[1]`, which is 4712.
        for (const auto &item : document.items())
            EXPECT_EQ(QString::number(c.bills[std::size_t(item.page - 1)]), item.text);
        EXPECT_EQ(log, (QStringList{"preview", "reload"}));
    }
    // Of these values only the 36 lines come from this test's call; the others are what the driver
    // sets by itself.
    const auto &setup = preview.shown.back().setup();
    EXPECT_EQ(setup.linesPerPage, 36);
    EXPECT_EQ(setup.columnsPerLine, 140);
    EXPECT_EQ(setup.defaultPitch, platform::print::Pitch::Cpi17);
    EXPECT_EQ(setup.linesPerInch, platform::print::LinesPerInch::Six);
    EXPECT_TRUE(testing_support::services().messages.isEmpty());
}

TEST_F(Driver, AnErrorOnTheSecondBillClosesWithWhatWasPrintedReloadsThenPassesOn)
{
    // The failure falls on the middle bill, so a page count of 2 proves both that the second page
    // was begun and that 4713 was not reached.
    window.select({4711, 4712, 4713});
    // Bill 4712's parties are rural properties: a broken property query fails it after its first
    // five items.
    window.Q_PropriedadeRural.setSql(QStringLiteral("SELECT * FROM QUARV_PEC.NAO_EXISTE WHERE 1 = :Propriedade"));
    EXPECT_THROW(freight_print::printBrantolBills(window), platform::DatabaseError);
    EXPECT_EQ(log, (QStringList{"preview", "reload"}));
    ASSERT_EQ(preview.shown.size(), 1u);
    const PrintDocument &document = preview.shown[0];
    EXPECT_EQ(document.pageCount(), 2);
    EXPECT_EQ(document.pageItems(1).size(), 48u); // bill 4711 complete
    // The listing has one line per item, so skipping 48 lines drops bill 4711 and leaves just the
    // five items that 4712 got onto page 2.
    const QString partial = platform::print::itemListing(document).section(QLatin1Char('\n'), 48);
    EXPECT_EQ(partial, QStringLiteral("2\t6\t86\t10\t5352.1\n2\t8\t83\t10\t06\n2\t8\t90\t10\t03\n2\t8\t97\t10\t2024\n"
                                      "2\t10\t11\t10\tAgropecuária Boa Vista Ltda\n"));
    EXPECT_FALSE(window.RDprint1.isOpen());
}

TEST_F(Driver, TheLastErrorOfTheExitActionsIsTheOneThatTravels)
{
    window.select({4711});
    const auto failing = [](TF_Fretes_CTRC &) { throw platform::Error(QStringLiteral("falha na impressão")); };
    // Returns the message of the error that leaves the driver, or an empty string when none does,
    // so a swallowed error fails the comparison.
    const auto message = [&](const freight_print::BillPrinter &printBill) {
        try {
            freight_print::runPrintDriver(window, 48, printBill);
        } catch (const platform::Error &e) {
            return e.message();
        }
        return QString();
    };
    // The printer callback and the close both fail here, and the close's message replaces the
    // first one.
    preview.fail = true;
    EXPECT_EQ(message(failing), QStringLiteral("falha no fechamento"));
    EXPECT_EQ(log, (QStringList{"preview", "reload"})); // reloaded although the close failed
    log.clear();
    // `preview.fail` is still set, so now the close and the reload both fail, and the reload,
    // being the later step, decides the message.
    window.onReload = [] { throw platform::Error(QStringLiteral("falha ao recarregar")); };
    EXPECT_EQ(message(printNumber), QStringLiteral("falha ao recarregar"));
    EXPECT_EQ(log, (QStringList{"preview", "reload"}));
}

TEST_F(Driver, ARefusalOfThePrintComponentShowsItsMessageAndTheRunGoesOn)
{
    window.select({4711, 4713});
    window.RDprint1.open(); // left open by someone before the run
    window.RDprint1.print(1, 1, QStringLiteral("antes"));
    freight_print::runPrintDriver(window, 48, [](TF_Fretes_CTRC &w) {
        printNumber(w);
        w.RDprint1.print(1, 200, QStringLiteral("fora da grade")); // dropped, reported to no one
    });
    // One message, for the driver's own refused opening. The run then prints into the document
    // already open, which is why "antes" and 4711 share page 1 in the listing below.
    ASSERT_EQ(testing_support::services().messages.size(), 1);
    EXPECT_EQ(testing_support::services().messages[0].text, QStringLiteral("Erro #01 - (ABRIR) Relatório já foi aberto..."));
    EXPECT_EQ(platform::print::itemListing(preview.shown.at(0)),
              QStringLiteral("1\t1\t1\tdefault\tantes\n1\t1\t1\tdefault\t4711\n2\t1\t1\tdefault\t4713\n"));
    EXPECT_EQ(log, (QStringList{"preview", "reload"}));
}

TEST_F(Driver, EntryArgumentIsTheAddressOfTheHostsVariable)
{
    window.select({4715});
    // The entry points take the address of the variable that holds the window pointer, so there
    // are two ways to be empty: a variable holding null and a null address. Both must raise.
    TF_Fretes_CTRC *variable = &window;
    freight_print::printFreightBillsSelvaris(&variable);
    EXPECT_EQ(preview.shown.at(0).pageItems(1)[0].text, QStringLiteral("004715"));
    TF_Fretes_CTRC *empty = nullptr;
    EXPECT_THROW(freight_print::printFreightBillsBrantol(&empty), platform::Error);
    EXPECT_THROW(freight_print::printFreightBillsBrantol(nullptr), platform::Error);
    EXPECT_EQ(window.reloads, 1); // nothing ran for the refused arguments
}
