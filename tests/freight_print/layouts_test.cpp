// The two layouts, item by item, against reviewed reference listings, and the cases that the
// listings show most plainly checked on their own.
#include "freight_print/layout_brantol.h"
#include "freight_print/layout_selvaris.h"
#include "platform/core/errors.h"
#include "platform/print/item_listing.h"
#include "tests/freight_print/bill_fixture.h"

#include <gtest/gtest.h>

using namespace freight_print_test;

namespace {

class Layouts : public testing::Test {
protected:
    // The items printed at `line` on `page`, as "column:text".
    QStringList itemsAt(int page, int line) const
    {
        QStringList out;
        for (const auto &item : window.RDprint1.document().pageItems(page))
            if (item.line == line)
                out << QStringLiteral("%1:%2").arg(item.column).arg(item.text);
        return out;
    }

    BillDatabase database;
    TestBillWindow window;
};

} // namespace

TEST_F(Layouts, BrantolReference)
{
    window.select({4711, 4712, 4713, 4714, 4715, 4716});
    freight_print::printBrantolBills(window);
    const auto &document = window.RDprint1.document();
    EXPECT_EQ(document.pageCount(), 6);
    EXPECT_EQ(document.setup().linesPerPage, 48);
    expectMatchesReference(platform::print::itemListing(document), QStringLiteral("brantol"));

    // Bill 4711: the date split by position, 1234,50 at 10 cpi ending before column 94.
    EXPECT_EQ(itemsAt(1, 8), (QStringList{"83:05", "90:03", "97:2024"}));
    EXPECT_TRUE(itemsAt(1, 32).contains(QStringLiteral("83:1234,50")));
    EXPECT_EQ(itemsAt(1, 24), (QStringList{"12:X", "63:Dourados"}));
    EXPECT_EQ(itemsAt(1, 34), QStringList{"82:Carga viva.  Entregar até 18h."});
    // Bill 4712: a property recipient with a typed city: typed city, property state and tax id;
    // the entity's city beside the payment mark; null amounts print as zero.
    EXPECT_EQ(itemsAt(2, 20), (QStringList{"11:Ponta Porã", "76:MS"}));
    EXPECT_EQ(itemsAt(2, 21), QStringList{"11:12.345.678/0001-90"});
    EXPECT_EQ(itemsAt(2, 24), (QStringList{"24:X", "63:Ponta Porã"}));
    EXPECT_TRUE(itemsAt(2, 28).contains(QStringLiteral("77:12,5"))); // 4 characters at 10 cpi: 6 columns
    // Bill 4713: no carrier or driver: lines 36 to 40 hold nothing.
    for (int line = 36; line <= 40; ++line)
        EXPECT_TRUE(itemsAt(3, line).isEmpty()) << line;
    // Bill 4716: a property recipient without typed city: the property's city on line 20, the
    // entity's beside the payment mark.
    EXPECT_EQ(itemsAt(6, 20), (QStringList{"11:Ponta Porã", "76:MS"}));
    EXPECT_EQ(itemsAt(6, 24), (QStringList{"24:X", "63:Dourados"}));
}

TEST_F(Layouts, SelvarisReference)
{
    window.select({4711, 4712, 4713, 4714, 4715, 4716});
    freight_print::printSelvarisBills(window);
    const auto &document = window.RDprint1.document();
    EXPECT_EQ(document.pageCount(), 6);
    EXPECT_EQ(document.setup().linesPerPage, 36);
    expectMatchesReference(platform::print::itemListing(document), QStringLiteral("selvaris"));

    // The payment mark: no receivable and paid (24); bank slip and to pay (57); a kind without
    // TIPO and "pago por" (57); no invoice, QUEMPAGA null (24); bank slip and paid (50); receivable
    // of kind AV and to pay (30).
    const int marks[] = {24, 57, 57, 24, 50, 30};
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(itemsAt(page, 17), QStringList{QStringLiteral("%1:X").arg(marks[page - 1])}) << page;
    EXPECT_EQ(itemsAt(1, 3), QStringList{"120:004711"});
    EXPECT_EQ(itemsAt(6, 25), QStringList{"3:000000"});
    EXPECT_EQ(itemsAt(1, 20).mid(2, 2), (QStringList{"39:0,00", "52:0,00"})); // always the fixed zeros
    // A property recipient's registration stands at column 80, an entity's at 81.
    EXPECT_EQ(itemsAt(2, 11).last(), QStringLiteral("80:28.555.444-3"));
    EXPECT_EQ(itemsAt(1, 11).last(), QStringLiteral("81:28.999.111-2"));
    // A property whose postal code has no city prints none of its items; the rest of the bill does.
    EXPECT_EQ(itemsAt(4, 9), QStringList{"81:Avenida das Indústrias 1500"});
    EXPECT_EQ(itemsAt(4, 8).size(), 2);
}

TEST_F(Layouts, ReceivablesQueryFailureEndsTheRunAfterCloseAndReload)
{
    database.run(QStringLiteral("DROP TABLE quarv_fin.especie_cobranca"));
    window.select({4711, 4712});
    EXPECT_THROW(freight_print::printSelvarisBills(window), platform::DatabaseError);
    EXPECT_FALSE(window.RDprint1.isOpen());
    EXPECT_TRUE(window.RDprint1.document().items().empty()); // the query comes before any item
    EXPECT_EQ(window.reloads, 1);
}
