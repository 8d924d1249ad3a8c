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
        testing_support::expectEveryStatementFailureReported(
            database.connection().handle().native, [&] { window.ReloadBillList(); },  // a failed run may close the list
            [&] {
                QStringList told;
                const int reloads = window.reloads;
                try {
                    window.select({4711, 4713});
                    print(&variable);
                } catch (const platform::Error &e) {
                    told << e.message();
                }
                EXPECT_EQ(window.reloads, reloads + 1) << "the list is reloaded on every path";
                return told;
            });
    }
}

} // namespace
