// The host's freight-bill window: its filters reload the list, and its buttons hand the address of
// the variable holding it to the print entry points.
#include "freight_print/freight_print.h"
#include "host/freight_bill_window.h"
#include "host/headless_freight_bill_window.h"
#include "platform/core/entry_status.h"
#include "platform/core/errors.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/db_grid.h"
#include "tests/freight_print/bill_fixture.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Entry points as the module exports them: errors are left for the host, never thrown.
template <void (*print)(void *)> void CARGAS_CALL entryPoint(void *window, void *, void *)
{
    // Clears what an earlier call left, so a successful run is not taken for a failed one. The
    // host reads this status after the call returns.
    platform::entryPointStatus() = {};
    try {
        print(window);
    } catch (const platform::Error &e) {
        platform::entryPointStatus() = {true, e.message()};
    }
}

// Reads the bill numbers in list order, looking the column up only once. An empty result gives an
// empty vector.
std::vector<int> listed(platform::db::Query &bills)
{
    std::vector<int> numbers;
    const int column = bills.fieldByName(QStringLiteral("NUMERO_CTRC")).index();
    for (int row = 0; row < bills.recordCount(); ++row)
        numbers.push_back(int(bills.valueAt(row, column).asInteger()));
    return numbers;
}

} // namespace

TEST(FreightBillList, StatusBoxesAndFlattening)
{
    freight_print_test::BillDatabase database;
    host::HeadlessFreightBillWindow window;
    // The loop below replaces the three flags in each case; the first value and the two dates stay
    // as set here.
    window.filter = {1, true, true, true, platform::DateTime::fromDate(2024, 3, 1), platform::DateTime::fromDate(2024, 3, 31)};
    // Each status is told apart by its bills: 4712 is the printed one and 4713 the cancelled one,
    // which leaves the other four as pending.
    const struct { bool pending, printed, cancelled; std::vector<int> bills; } cases[] = {
        {true, true, true, {4711, 4712, 4713, 4714, 4715, 4716}},
        {false, true, false, {4712}},
        {false, false, true, {4713}},
        {false, false, false, {}}, // three blanks: nothing is listed
    };
    for (const auto &c : cases) {
        window.filter.pending = c.pending;
        window.filter.printed = c.printed;
        window.filter.cancelled = c.cancelled;
        window.ReloadBillList();
        EXPECT_EQ(listed(window.Q_Fretes), c.bills);
    }
    // Depends on the last case above, where every box is off: a cleared box is passed to the query
    // as one blank, not as null.
    EXPECT_EQ(window.Q_Fretes.paramByName(QStringLiteral("Pendentes")).value(), platform::Variant(QStringLiteral(" ")));
    // Each line-break character becomes one space, so "\r\n" gives two and the text keeps its
    // length of 8 characters.
    EXPECT_EQ(window.FlattenLineBreaks(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a  b c d"));
}

TEST(FreightBillWindow, PrintsTheSelectedBillsThroughTheEntryPoint)
{
    freight_print_test::BillDatabase database;
    host::FreightBillWindow window(QStringLiteral("Data_Base"), 1, entryPoint<freight_print::printFreightBillsBrantol>,
                                   entryPoint<freight_print::printFreightBillsSelvaris>);
    window.AdrockDateTimeEdit1->setDate(platform::DateTime::fromDate(2024, 3, 1));
    window.AdrockDateTimeEdit2->setDate(platform::DateTime::fromDate(2024, 3, 31));
    // Only the printed box is ticked here, yet the pending bills are listed below as well: that
    // box starts out ticked. The cancelled bill 4713 stays out.
    window.cbImpressos->setChecked(true);
    QTest::mouseClick(window.B_Localizar, Qt::LeftButton);
    EXPECT_EQ(listed(window.Q_Fretes), (std::vector<int>{4711, 4712, 4714, 4715, 4716}));

    // Rows count from 0 in the list above, so row 4 is 4716 and row 1 is 4712. They are selected
    // in reverse to show that printing follows the list: page 1 below holds 4712.
    window.grid()->selectRow(4, true); // 4716
    window.grid()->selectRow(1, true); // 4712
    QString pages;
    testing_support::ScriptedUser user;
    // Queued before the click, which does not return until the preview is closed.
    user.onNextModal([&](QWidget *preview) {
        pages = preview->findChild<QLabel *>(QStringLiteral("pageCount"))->text();
        testing_support::closeModal(preview);
    });
    QTest::mouseClick(window.B_ImprimirSelvaris, Qt::LeftButton);
    EXPECT_EQ(pages, QStringLiteral("de 2"));
    EXPECT_EQ(window.RDprint1.document().pageItems(1)[0].text, QStringLiteral("004712"));
    EXPECT_TRUE(window.grid()->selectedRows().empty()); // reloaded
    EXPECT_TRUE(testing_support::services().messages.isEmpty());

    // A failing run: the module's message is shown after the preview closed.
    window.Q_PropriedadeRural.setSql(QStringLiteral("SELECT * FROM QUARV_PEC.NAO_EXISTE WHERE 1 = :Propriedade"));
    // Selected again because the reload after the first print cleared the selection.
    window.grid()->selectRow(1, true); // 4712, a rural-property sender
    // The preview opens even though a statement fails, and would hold up the click if nobody
    // closed it.
    user.closeNextModal();
    QTest::mouseClick(window.B_ImprimirBrantol, Qt::LeftButton);
    ASSERT_EQ(testing_support::services().messages.size(), 1);
    EXPECT_EQ(testing_support::services().messages[0].kind, platform::ui::MessageKind::Error);
    // No action left over proves that the preview really did open in the failing run.
    EXPECT_EQ(user.pendingActions(), 0);
}
