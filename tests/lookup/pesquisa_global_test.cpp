// The simple lookup dialog: a search word bound to the caller's statement, the title-click sort
// with its direction cycle and its failure path, and the confirmed row's columns.
#include "lookup/TF_PesquisaGlobal.h"
#include "platform/core/errors.h"
#include "platform/ui/db_grid.h"
#include "tests/lookup/lookup_fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace lookup_testing;
using platform::Variant;

const QString Searched = QStringLiteral("select codigo, nome, cidade from pessoa where upper(nome) like :WordSearch");

class PesquisaGlobal : public LookupFixture {
protected:
    TF_PesquisaGlobal &dialog() { return *F_PesquisaGlobal; }

    Variant open(const QString &sql, bool wordSearch, std::function<void(TF_PesquisaGlobal &)> script, int resultField = 1)
    {
        dialog().Query.setSql(sql);
        dialog().WordSearch = wordSearch;
        dialog().ResultField = resultField;
        testing_support::ScriptedUser user;
        user.onNextModal([&](QWidget *window) {
            activate(window);
            script(dialog());
        });
        return dialog().Open();
    }

    QString boundWord() { return dialog().Query.paramByName(QStringLiteral("WordSearch")).value().asText(); }
};

TEST_F(PesquisaGlobal, theSearchWordIsBoundWithTheMatchMode)
{
    const Variant picked = open(Searched, true, [this](TF_PesquisaGlobal &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
        EXPECT_TRUE(d.Panel1->isVisible());
        EXPECT_TRUE(d.Pesquisar1->isEnabled());
        EXPECT_EQ(focused(), d.Word_Search);
        EXPECT_EQ(boundWord(), QStringLiteral("%%"));  // an empty box: every row with a name
        EXPECT_EQ(d.Query.recordCount(), 8);

        click(d.RadioButton2);  // "Iniciado por"
        typeInto(d.Word_Search, QStringLiteral(" joão "));
        click(d.B_Pesquisa);
        EXPECT_EQ(boundWord(), QStringLiteral("JOãO%"));  // the accented letter stays as typed
        EXPECT_EQ(d.Query.recordCount(), 0);

        // A quote is only ever a bound value.
        click(d.RadioButton1);
        typeInto(d.Word_Search, QStringLiteral("d'"));
        press(d.Word_Search, Qt::Key_Return);  // the panel's "&Localizar": search, then the grid
        EXPECT_EQ(boundWord(), QStringLiteral("%D'%"));
        EXPECT_EQ(codes(d.Query), (QList<qint64>{3}));
        EXPECT_EQ(focused(), d.DBGrid1);
        EXPECT_TRUE(d.isVisible());  // no confirmation by itself

        click(d.RadioButton3);  // "Finalizado por"
        typeInto(d.Word_Search, QStringLiteral("es"));
        press(d.Word_Search, Qt::Key_Return);
        EXPECT_EQ(codes(d.Query), (QList<qint64>{9, 12}));
        d.Word_Search->setFocus();
        press(d.Word_Search, Qt::Key_Down);  // into the list, one row down
        EXPECT_EQ(focused(), d.DBGrid1);
        press(d.DBGrid1, Qt::Key_Return);  // the grid's "OK"
    });
    EXPECT_EQ(picked, Variant(std::int64_t(12)));
    ASSERT_EQ(dialog().Results.size(), 3u);
    EXPECT_EQ(dialog().GetResults(2), Variant(QStringLiteral("O'Brien Transportes")));
    EXPECT_EQ(dialog().GetResults(3), Variant(QStringLiteral("Xaxim")));
    EXPECT_THROW(dialog().GetResults(4), platform::Error);
    EXPECT_THROW(dialog().GetResults(0), platform::Error);
    EXPECT_FALSE(dialog().Query.active());
}

TEST_F(PesquisaGlobal, resultsOfConfirmsAndCancels)
{
    EXPECT_EQ(open(Searched, true, [](TF_PesquisaGlobal &d) { doubleClickCell(d.DBGrid1, 1, 0); }, 2),
              Variant(QStringLiteral("Maria Souza")));
    const std::vector<Variant> maria = dialog().Results;
    EXPECT_EQ(maria.front(), Variant(std::int64_t(2)));

    // A cancel leaves the last confirmed row; the search box starts empty each time.
    EXPECT_TRUE(open(Searched, true, [](TF_PesquisaGlobal &d) {
                    EXPECT_TRUE(d.Word_Search->text().isEmpty());
                    d.DBGrid1->setFocus();
                    press(d.DBGrid1, Qt::Key_Escape);
                }).isNull());
    EXPECT_EQ(dialog().Results, maria);

    // Confirming on an empty list: null, and one null per column.
    EXPECT_TRUE(open(Searched, true, [](TF_PesquisaGlobal &d) {
                    typeInto(d.Word_Search, QStringLiteral("ninguém"));
                    click(d.B_Pesquisa);
                    click(d.B_OK);
                }).isNull());
    EXPECT_EQ(dialog().Results, (std::vector<Variant>{Variant(), Variant(), Variant()}));
}

TEST_F(PesquisaGlobal, titleClicksCycleTheDirectionAndKeepTheSearch)
{
    open(Searched + QStringLiteral("\norder by codigo desc"), true, [this](TF_PesquisaGlobal &d) {
        QHeaderView *titles = d.DBGrid1->horizontalHeader();
        EXPECT_EQ(codes(d.Query), (QList<qint64>{12, 11, 10, 9, 4, 3, 2, 1}));
        typeInto(d.Word_Search, QStringLiteral("o"));
        click(d.B_Pesquisa);
        EXPECT_EQ(codes(d.Query), (QList<qint64>{12, 11, 9, 3, 2, 1}));

        clickTitle(titles, 1);  // NOME: ascending; the caller's order is gone, the search stays
        const QString base =
            QStringLiteral("select codigo, nome, cidade from pessoa  where upper(nome) like :WordSearch order by \"NOME\"");
        EXPECT_EQ(d.Query.sql(), QStringList{base + QStringLiteral(" ASC /* ORDER ASC */")});
        EXPECT_EQ(codes(d.Query), (QList<qint64>{3, 1, 2, 12, 9, 11}));
        clickTitle(titles, 1);  // descending
        EXPECT_TRUE(d.Query.sql().first().endsWith(QStringLiteral("order by \"NOME\" DESC /* ORDER DESC */")));
        EXPECT_EQ(codes(d.Query), (QList<qint64>{11, 9, 12, 2, 1, 3}));
        clickTitle(titles, 1);  // ascending again
        EXPECT_EQ(codes(d.Query), (QList<qint64>{3, 1, 2, 12, 9, 11}));
        clickTitle(titles, 2);  // another column starts ascending
        EXPECT_EQ(texts(d.Query, 2), (QStringList{"Chapecó", "Chapecó", "Chapecó", "Concórdia", "Seara", "Xaxim"}));

        // A search after a sort keeps the order: only the bound value changes.
        typeInto(d.Word_Search, QStringLiteral("s"));
        click(d.B_Pesquisa);
        EXPECT_EQ(texts(d.Query, 2), (QStringList{"Chapecó", "Chapecó", "Chapecó", "Concórdia", "Seara", "Xaxim"}));
        EXPECT_EQ(d.Query.recordCount(), 6);
        EXPECT_TRUE(d.Query.sql().first().endsWith(QStringLiteral("order by \"CIDADE\" ASC /* ORDER ASC */")));
        EXPECT_TRUE(testing_support::services().messages.isEmpty());
        click(d.B_Cancela);
    });
}

TEST_F(PesquisaGlobal, aSortThatCannotRunRestoresTheList)
{
    // The statement is cut at the first "where", also inside a longer word: here that gives a
    // statement the database rejects.
    const QString sql = QStringLiteral("select codigo, cidade as nowhere from pessoa where codigo >= :minimo");
    dialog().Query.setSql(sql);
    dialog().Query.paramByName(QStringLiteral("minimo")).setInteger(9);
    dialog().WordSearch = false;
    testing_support::ScriptedUser user;
    user.onNextModal([&](QWidget *window) {
        activate(window);
        TF_PesquisaGlobal &d = dialog();
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_FALSE(d.Pesquisar1->isEnabled());
        clickTitle(d.DBGrid1->horizontalHeader(), 1);
        ASSERT_EQ(testing_support::services().messages.size(), 1);
        EXPECT_EQ(testing_support::services().messages[0].text, QStringLiteral("Erro no filtro!"));
        EXPECT_EQ(testing_support::services().messages[0].kind, platform::ui::MessageKind::Error);
        EXPECT_EQ(d.Query.sql(), QStringList{sql});
        EXPECT_EQ(codes(d.Query), (QList<qint64>{9, 10, 11, 12}));  // reloaded, its parameter kept
        EXPECT_EQ(testing_support::services().busyDepth, 0);
        click(d.B_OK);
    });
    EXPECT_EQ(dialog().Open(), Variant(std::int64_t(9)));
}

TEST_F(PesquisaGlobal, parametersSurviveASort)
{
    dialog().Query.setSql(QStringLiteral("select codigo, nome from pessoa where codigo >= :minimo and codigo < :maximo"));
    dialog().Query.paramByName(QStringLiteral("minimo")).setInteger(9);
    dialog().Query.paramByName(QStringLiteral("maximo")).setInteger(12);
    dialog().WordSearch = false;
    testing_support::ScriptedUser user;
    user.onNextModal([&](QWidget *window) {
        activate(window);
        TF_PesquisaGlobal &d = dialog();
        clickTitle(d.DBGrid1->horizontalHeader(), 0);
        EXPECT_EQ(codes(d.Query), (QList<qint64>{9, 10, 11}));
        clickTitle(d.DBGrid1->horizontalHeader(), 0);
        EXPECT_EQ(codes(d.Query), (QList<qint64>{11, 10, 9}));
        click(d.B_OK);
    });
    EXPECT_EQ(dialog().Open(), Variant(std::int64_t(11)));
    EXPECT_TRUE(testing_support::services().messages.isEmpty());
}

TEST_F(PesquisaGlobal, aStatementThatFailsToOpenIsReportedAndTheDialogStays)
{
    // WordSearch off, yet the statement uses it: nothing is bound, so it cannot open.
    EXPECT_TRUE(open(Searched, false, [](TF_PesquisaGlobal &d) {
                    EXPECT_EQ(testing_support::services().messages.size(), 1);
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0);
                    click(d.B_OK);
                }).isNull());
}

} // namespace
