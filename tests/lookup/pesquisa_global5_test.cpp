// The match-mode lookup dialog driven as a user drives it: typed values, picked lists, Enter, F3,
// title clicks, on the embedded engine.
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/core/errors.h"
#include "platform/ui/db_grid.h"
#include "tests/lookup/lookup_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>

namespace {

using namespace lookup_testing;
using platform::Variant;

class PesquisaGlobal5 : public LookupFixture {
protected:
    TF_PesquisaGlobal5 &dialog() { return *F_PesquisaGlobal5; }

    // Opens the people list (result: the code; column list on NOME, operator "Contendo") and runs
    // `script` inside the modal run.
    Variant openPessoas(std::function<void(TF_PesquisaGlobal5 &)> script, int defaultField = 2, int defaultOperator = 3,
                        const QString &sql = Pessoas)
    {
        testing_support::ScriptedUser user;
        user.onNextModal([&](QWidget *window) {
            activate(window);
            script(dialog());
        });
        return dialog().Open(sql, 1, defaultField, defaultOperator, pgWordSearch, QString());
    }

    // Picks column, operator and letter case, types the value and presses F3.
    void search(const QString &column, const QString &op, QRadioButton *letterCase, const QString &value)
    {
        TF_PesquisaGlobal5 &d = dialog();
        choose(d.ComboBox1, column);
        choose(d.ComboBox2, op);
        click(letterCase);
        typeInto(d.Word_Search, value);
        press(d.Word_Search, Qt::Key_F3);
    }
};

TEST_F(PesquisaGlobal5, showsTheFullListAndItsChoices)
{
    openPessoas([this](TF_PesquisaGlobal5 &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa "));
        EXPECT_EQ(d.frameGeometry().center(), d.screen()->availableGeometry().center());  // not over the owner
        EXPECT_EQ(d.Query.recordCount(), 8);
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("NOME"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(d.Tag, 1);
        EXPECT_EQ(focused(), d.Word_Search);
        EXPECT_FALSE(d.B_Localiza->isEnabled());  // nothing typed yet
        typeInto(d.Word_Search, QStringLiteral("x"));
        EXPECT_TRUE(d.B_Localiza->isEnabled());
        typeInto(d.Word_Search, QString());
        EXPECT_FALSE(d.B_Localiza->isEnabled());
        EXPECT_EQ(d.Query.sql(), (QStringList{"SELECT * FROM (", Pessoas, ")", "/* Clausula WHERE */",
                                              "/* Clausula ORDER BY */"}));
        press(d.Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog().Query.active());  // closed when Open returns
}

TEST_F(PesquisaGlobal5, oneRowConfirmsAtOnce)
{
    const Variant picked = openPessoas([this](TF_PesquisaGlobal5 &d) {
        choose(d.ComboBox2, QStringLiteral("Iniciado"));
        typeInto(d.Word_Search, QStringLiteral("maria"));
        click(d.B_Localiza);
        EXPECT_EQ(d.Query.sql()[4], QStringLiteral("WHERE Upper(\"NOME\") LIKE 'MARIA%' "));
    });
    EXPECT_EQ(picked, Variant(std::int64_t(2)));
}

TEST_F(PesquisaGlobal5, confirmingAnEmptyListOrCancellingReturnsNull)
{
    EXPECT_TRUE(openPessoas([this](TF_PesquisaGlobal5 &d) {
                    typeInto(d.Word_Search, QStringLiteral("ninguém"));
                    press(d.Word_Search, Qt::Key_Return);
                    EXPECT_EQ(d.Query.recordCount(), 0);
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_EQ(focused(), d.DBGrid1);  // an empty result lets the action go on
                    press(d.DBGrid1, Qt::Key_Return);
                }).isNull());
    EXPECT_TRUE(openPessoas([](TF_PesquisaGlobal5 &d) { click(d.B_Cancela); }).isNull());
}

TEST_F(PesquisaGlobal5, severalRowsStayOpenOnTheFirstWithTheFocusInTheValueBox)
{
    const Variant picked = openPessoas([this](TF_PesquisaGlobal5 &d) {
        choose(d.ComboBox1, QStringLiteral("CIDADE"));
        typeInto(d.Word_Search, QStringLiteral("chapec"));
        press(d.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(codes(d.Query), (QList<qint64>{1, 3, 9}));
        EXPECT_EQ(d.Query.recNo(), 0);
        EXPECT_EQ(focused(), d.Word_Search);
        // Down in the value box goes into the list, one row down; Enter in the grid confirms.
        press(d.Word_Search, Qt::Key_Down);
        EXPECT_EQ(focused(), d.DBGrid1);
        EXPECT_EQ(d.Query.recNo(), 1);
        press(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(picked, Variant(std::int64_t(3)));
}

TEST_F(PesquisaGlobal5, letterCaseModesAndTypedValues)
{
    struct Case {
        const char *column;
        const char *op;
        int letterCase;  // 0 Maiúsculas, 1 Minúsculas, 2 Idêntico
        const char *value;
        QList<qint64> rows;
    } cases[] = {
        // A quote in the value is data: the row that holds it is found.
        {"NOME", "Contendo", 0, "o'brien", {12}},
        {"NOME", "Contendo", 2, "D'Ávila", {3}},
        // "=" with an empty value compares with null: nothing.
        {"NOME", "=", 0, "", {}},
        // "Iniciado" with an empty value: every row with a name.
        {"NOME", "Iniciado", 0, "", {1, 2, 3, 4, 9, 10, 11, 12}},
        // Upper-cased, a numeric column compares as text; as typed, as numbers.
        {"CODIGO", "<", 0, "9", {1, 2, 3, 4, 10, 11, 12}},
        {"CODIGO", "<", 2, "9", {1, 2, 3, 4}},
        {"CODIGO", ">=", 2, "10", {10, 11, 12}},
        // Only a to z are upper-cased in the value, every letter in the column.
        {"NOME", "Iniciado", 0, "joão", {}},
        {"NOME", "Iniciado", 0, "JOÃO", {1}},
        {"NOME", "Iniciado", 2, "João", {1}},
        {"NOME", "Iniciado", 1, "JOANA", {11}},
        {"NOME", "Finalizado", 2, "Reis", {10}},
        // Wildcards typed keep their meaning.
        {"NOME", "Iniciado", 0, "_oana", {11}},
        // Hostile text finds nothing and changes nothing.
        {"NOME", "Contendo", 2, "x' OR '1'='1", {}},
        {"NOME", "=", 2, "'; DELETE FROM pessoa; --", {}},
        {"NOME", "Contendo", 2, "*/ OR 1=1 /*", {}},
        {"NOME", "Contendo", 2, ":WordSearch", {}},
        {"NOME", "=", 2, "/* Clausula WHERE */", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const Variant picked = openPessoas([&](TF_PesquisaGlobal5 &d) {
            QRadioButton *modes[] = {d.RadioMaiuscula, d.RadioMinuscula, d.RadioIdentico};
            search(QString::fromUtf8(c.column), QString::fromUtf8(c.op), modes[c.letterCase], QString::fromUtf8(c.value));
            if (c.rows.size() == 1)
                return;  // confirmed by the search itself
            EXPECT_EQ(codes(d.Query), c.rows);
            click(d.B_Cancela);
        });
        if (c.rows.size() == 1)
            EXPECT_EQ(picked, Variant(std::int64_t(c.rows.front())));
        else
            EXPECT_TRUE(picked.isNull());
    }
    EXPECT_TRUE(testing_support::services().messages.isEmpty());
    EXPECT_EQ(run(QStringLiteral("select count(*) as n from pessoa")).rows[0][0].asInteger(), 8);
}

TEST_F(PesquisaGlobal5, valueBoxAndLetterCaseCarryOverToTheNextCall)
{
    openPessoas([this](TF_PesquisaGlobal5 &d) {
        click(d.RadioIdentico);
        typeInto(d.Word_Search, QStringLiteral("Seara"));
        click(d.B_Cancela);
    });
    openPessoas([](TF_PesquisaGlobal5 &d) {
        EXPECT_EQ(d.Word_Search->text(), QStringLiteral("Seara"));
        EXPECT_EQ(d.Word_Search->selectedText(), QStringLiteral("Seara"));
        EXPECT_TRUE(d.RadioIdentico->isChecked());
        EXPECT_EQ(d.Query.recordCount(), 8);  // the first list is never filtered
        click(d.B_Cancela);
    });
}

TEST_F(PesquisaGlobal5, rowIdIsNeitherListedNorShownButCountsForDefaultField)
{
    const QString sql = QStringLiteral("select rowid, codigo, nome, cidade from pessoa");
    // DefaultField 3 counts ROWID: it picks NOME.
    const Variant picked = openPessoas(
        [this](TF_PesquisaGlobal5 &d) {
            EXPECT_EQ(d.Query.field(0).fieldName().toUpper(), QStringLiteral("ROWID"));
            EXPECT_EQ(d.ComboBox1->count(), 3);
            EXPECT_EQ(d.ComboBox1->findText(QStringLiteral("ROWID")), -1);
            EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("NOME"));
            EXPECT_TRUE(d.DBGrid1->isColumnHidden(0));
            EXPECT_FALSE(d.DBGrid1->isColumnHidden(1));
            // Still hidden after a search and a sort open the query again.
            typeInto(d.Word_Search, QStringLiteral("a"));
            press(d.Word_Search, Qt::Key_F3);
            clickTitle(d.DBGrid1->horizontalHeader(), 2);
            EXPECT_TRUE(d.DBGrid1->isColumnHidden(0));
            click(d.B_OK);
        },
        3, 3, sql);
    // ResultField 1 is the row identifier itself.
    EXPECT_FALSE(picked.isNull());

    // DefaultField on ROWID itself: no column is selected.
    openPessoas([](TF_PesquisaGlobal5 &d) {
        EXPECT_EQ(d.ComboBox1->currentIndex(), -1);
        click(d.B_Cancela);
    },
                1, 3, sql);
}

TEST_F(PesquisaGlobal5, titleClickKeepsTheFilterAndASearchKeepsTheOrder)
{
    openPessoas([this](TF_PesquisaGlobal5 &d) {
        choose(d.ComboBox1, QStringLiteral("CIDADE"));
        typeInto(d.Word_Search, QStringLiteral("e"));
        press(d.Word_Search, Qt::Key_F3);
        EXPECT_EQ(codes(d.Query), (QList<qint64>{1, 3, 4, 9, 10, 11}));

        clickTitle(d.DBGrid1->horizontalHeader(), 1);  // NOME
        EXPECT_EQ(d.Query.sql().mid(3), (QStringList{"/* Clausula WHERE */", "WHERE Upper(\"CIDADE\") LIKE '%E%' ",
                                                     "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
        EXPECT_EQ(codes(d.Query), (QList<qint64>{4, 3, 1, 10, 9, 11}));
        clickTitle(d.DBGrid1->horizontalHeader(), 1);  // always ascending
        EXPECT_EQ(codes(d.Query), (QList<qint64>{4, 3, 1, 10, 9, 11}));

        typeInto(d.Word_Search, QStringLiteral("seara"));
        press(d.Word_Search, Qt::Key_F3);
        EXPECT_EQ(d.Query.sql().mid(3), (QStringList{"/* Clausula WHERE */", "WHERE Upper(\"CIDADE\") LIKE '%SEARA%' ",
                                                     "/* Clausula ORDER BY */", "ORDER BY \"NOME\""}));
        EXPECT_EQ(codes(d.Query), (QList<qint64>{10, 11}));
        click(d.B_Cancela);
    });
}

TEST_F(PesquisaGlobal5, firstOrderAndQuotedAliases)
{
    const QString sql = QStringLiteral("select codigo as \"Código\", nome as \"Nome Fantasia\" from pessoa");
    testing_support::ScriptedUser user;
    user.onNextModal([this](QWidget *window) {
        activate(window);
        TF_PesquisaGlobal5 &d = dialog();
        EXPECT_EQ(d.Query.sql().last(), QStringLiteral("ORDER BY \"Nome Fantasia\""));
        EXPECT_EQ(codes(d.Query).first(), 4);
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Código"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Iniciado"));
        typeInto(d.Word_Search, QStringLiteral("1"));
        press(d.Word_Search, Qt::Key_F3);
        EXPECT_EQ(codes(d.Query), (QList<qint64>{1, 12, 10, 11}));  // Código as text, still by name
        click(d.B_Cancela);
    });
    dialog().Open(sql, 1, 1, 1, pgWordSearch, QStringLiteral(" Nome Fantasia "));
}

TEST_F(PesquisaGlobal5, singleStyleListsOnly)
{
    testing_support::ScriptedUser user;
    user.onNextModal([this](QWidget *window) {
        activate(window);
        TF_PesquisaGlobal5 &d = dialog();
        EXPECT_EQ(d.Tag, 0);
        EXPECT_FALSE(d.Panel1->isVisible());
        EXPECT_FALSE(d.B_Localiza->isVisible());
        EXPECT_FALSE(d.Localizar1->isEnabled());
        EXPECT_EQ(focused(), d.DBGrid1);
        press(d.DBGrid1, Qt::Key_F3);  // no search
        EXPECT_EQ(d.Query.sql().size(), 5);
        d.DBGrid1->setFocus();
        press(d.DBGrid1, Qt::Key_End, Qt::ControlModifier);
        press(d.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog().Open(Pessoas, 2, 1, 1, pgSingle, QString()), Variant(QStringLiteral("O'Brien Transportes")));
}

TEST_F(PesquisaGlobal5, rejectedSearchesAreReportedAndTheDialogStaysOpen)
{
    openPessoas(
        [this](TF_PesquisaGlobal5 &d) {
            // DefaultField outside the list: no column selected.
            EXPECT_EQ(d.ComboBox1->currentIndex(), -1);
            typeInto(d.Word_Search, QStringLiteral("o"));
            click(d.B_Localiza);
            ASSERT_EQ(testing_support::services().messages.size(), 1);
            EXPECT_EQ(testing_support::services().messages[0].kind, platform::ui::MessageKind::Error);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(testing_support::services().busyDepth, 0);
            // The next search works.
            choose(d.ComboBox1, QStringLiteral("NOME"));
            click(d.B_Localiza);
            EXPECT_EQ(d.Query.recordCount(), 6);
            click(d.B_Cancela);
        },
        9, 3);
    // A statement the database rejects fails before anything is shown.
    EXPECT_THROW(dialog().Open(QStringLiteral("select nada from lugar_nenhum"), 1, 1, 1, pgWordSearch, QString()),
                 platform::DatabaseError);
    // A result column outside the statement is the caller's error.
    testing_support::ScriptedUser user;
    user.onNextModal([](QWidget *) { click(F_PesquisaGlobal5->B_OK); });
    EXPECT_THROW(dialog().Open(Pessoas, 5, 1, 1, pgWordSearch, QString()), platform::Error);
    EXPECT_FALSE(dialog().Query.active());
}

TEST_F(PesquisaGlobal5, doubleClickAndMenuItemsConfirm)
{
    EXPECT_EQ(openPessoas([](TF_PesquisaGlobal5 &d) { doubleClickCell(d.DBGrid1, 3, 1); }), Variant(std::int64_t(4)));
    EXPECT_EQ(openPessoas([](TF_PesquisaGlobal5 &d) {
                  choose(d.ComboBox1, QStringLiteral("CIDADE"));
                  press(d.ComboBox1, Qt::Key_Return);  // the window's "OK"
              }),
              Variant(std::int64_t(1)));
    EXPECT_TRUE(openPessoas([](TF_PesquisaGlobal5 &d) { press(d.Word_Search, Qt::Key_Escape); }).isNull());
}

} // namespace
