// A database error in any statement of a print run: the run raises it, after the document was
// closed and the list reloaded, and no data is changed by the failed run.
#include "freight_print/freight_print.h"
#include "platform/core/errors.h"
#include "platform/print/text_printer.h"
#include "tests/freight_print/bill_fixture.h"
#include "tests/support/statement_faults.h"

#include <gtest/gtest.h>

using namespace freight_print_test;

namespace {

// The preview, closed at once.
class ClosedPreview : public platform::print::DocumentOutput {
public:
    void preview(const platform::print::PrintDocument &, const platform::print::TextPrinter &) override {}
    void print(const platform::print::PrintDocument &, const platform::print::TextPrinter &) override {}
};

TEST(PrintFaults, EveryStatementOfAPrintRunFailsWithAnErrorAndChangesNothing)
{
    for (auto print : {&freight_print::printFreightBillsBrantol, &freight_print::printFreightBillsSelvaris}) {
        BillDatabase database;
        ClosedPreview preview;
        TestBillWindow window;
        window.RDprint1.setOutput(&preview);
        TF_Fretes_CTRC *variable = &window;
        void *native = database.connection().handle().native;
        const auto printSelected = [&] {
            window.select({4711, 4713});
            print(&variable);
        };

        testing_support::StatementFaults faults(native);
        printSelected();
        const int statements = faults.seen();
        ASSERT_GT(statements, 0);
        for (int failing = 1; failing <= statements; ++failing) {
            SCOPED_TRACE(failing);
            faults.arm(0);
            window.ReloadBillList();  // a failed run may have left the list closed
            const QString before = testing_support::databaseFingerprint(native);
            const int reloads = window.reloads;
            faults.arm(failing);
            try {
                printSelected();
                ADD_FAILURE() << "a failed statement went unreported";
            } catch (const platform::Error &e) {
                EXPECT_FALSE(e.message().trimmed().isEmpty());
            }
            EXPECT_TRUE(faults.fired());
            EXPECT_EQ(window.reloads, reloads + 1) << "the list is reloaded on every path";
            faults.arm(0);
            EXPECT_EQ(testing_support::databaseFingerprint(native), before);
        }
        faults.arm(0);
        window.ReloadBillList();
        EXPECT_NO_THROW(printSelected());
    }
}

} // namespace
