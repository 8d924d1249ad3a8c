// The older match-mode dialog: where it differs from TF_PesquisaGlobal5.
#include "lookup/TF_PesquisaGlobal2.h"
#include "platform/ui/db_grid.h"
#include "tests/lookup/lookup_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace lookup_testing;
using platform::Variant;

// Drives the match-mode dialog through real modal runs and checks the list, the SQL text and the
// value handed back. Each test passes a script to open, which queues it, starts the dialog and
// returns the picked value once the script has closed it. A script must therefore end by
// confirming or cancelling.
class PesquisaGlobal2 : public LookupFixture {
protected:
    Variant open(std::function<void(TF_PesquisaGlobal2 &)> script, const QString &sql = Pessoas, pgStyle style = pgWordSearch)
    {
        testing_support::ScriptedUser user;
        // Must be queued before Open, which blocks while the dialog runs; capturing by reference
        // works because these locals outlive that call.
        user.onNextModal([&](QWidget *window) {
            activate(window);
            script(*F_PesquisaGlobal2);
        });
        // Result column 1 is the code in Pessoas, column 2 preselects NOME, and operator 1 means
        // "Contendo" here.
        return F_PesquisaGlobal2->Open(sql, 1, 2, 1, style);
    }
};

TEST_F(PesquisaGlobal2, aSearchOnlyListsEvenOneRow)
{
    const Variant picked = open([](TF_PesquisaGlobal2 &d) {
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));  // DefaultOperator 1
        EXPECT_EQ(d.ComboBox2->itemText(1), QStringLiteral("Iniciado"));
        EXPECT_EQ(focused(), d.Word_Search);
        EXPECT_TRUE(d.B_Pesquisa->isEnabled());
        typeInto(d.Word_Search, QStringLiteral("souza"));
        press(d.Word_Search, Qt::Key_Return);  // search, then the grid
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(codes(d.Query), (QList<qint64>{2}));
        // The default mode upper-cases both sides, so "souza" matches as SOUZA.
        EXPECT_EQ(d.Query.sql()[4], QStringLiteral("WHERE Upper(\"NOME\") LIKE '%SOUZA%' "));
        EXPECT_EQ(focused(), d.DBGrid1);
        press(d.DBGrid1, Qt::Key_Return);  // Enter in the grid confirms
    });
    EXPECT_EQ(picked, Variant(std::int64_t(2)));
}

TEST_F(PesquisaGlobal2, severalRowsAndTheSearchButton)
{
    const Variant picked = open([](TF_PesquisaGlobal2 &d) {
        click(d.RadioIdentico);
        typeInto(d.Word_Search, QStringLiteral("Pa"));
        click(d.B_Pesquisa);
        EXPECT_EQ(codes(d.Query), (QList<qint64>{10}));
        typeInto(d.Word_Search, QStringLiteral("a"));
        press(d.Word_Search, Qt::Key_F3);
        // The new value replaces the earlier filter: seven rows come back, not a subset of row 10.
        // OK then returns the first, code 1.
        EXPECT_EQ(codes(d.Query), (QList<qint64>{1, 2, 3, 4, 10, 11, 12}));
        click(d.B_OK);
    });
    EXPECT_EQ(picked, Variant(std::int64_t(1)));
}

TEST_F(PesquisaGlobal2, rowIdIsListedAndShown)
{
    open(
        [](TF_PesquisaGlobal2 &d) {
            EXPECT_EQ(d.ComboBox1->itemText(0), QStringLiteral("ROWID"));
            // The default column 2 counts ROWID, so it lands on CODIGO.
            EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("CODIGO"));
            EXPECT_FALSE(d.DBGrid1->isColumnHidden(0));
            click(d.B_Cancela);
        },
        QStringLiteral("select rowid, codigo, nome from pessoa"));
}

TEST_F(PesquisaGlobal2, singleStyleHidesThePanel)
{
    const Variant picked = open(
        [](TF_PesquisaGlobal2 &d) {
            EXPECT_FALSE(d.Panel1->isVisible());
            EXPECT_FALSE(d.Pesquisar1->isEnabled());
            d.DBGrid1->setFocus();
            // From the first row, code 1, down to code 2, which Enter returns.
            press(d.DBGrid1, Qt::Key_Down);
            press(d.DBGrid1, Qt::Key_Return);
        },
        Pessoas, pgSingle);
    EXPECT_EQ(picked, Variant(std::int64_t(2)));
}

} // namespace
