// The multi-select lookup dialog: the search of the show step, the active/inactive filter and its
// drawing, ticking rows and what Open hands back.
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "lookup/search_panel.h"
#include "platform/ui/grid_view.h"
#include "tests/lookup/lookup_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

using namespace lookup_testing;

const QString Selecionaveis = QStringLiteral("select 0 as sel, codigo, nome, cidade, ativo from pessoa");

class PesquisaGlobal5Report : public LookupFixture {
protected:
    TF_PesquisaGlobal5Report &dialog() { return *F_PesquisaGlobal5Report; }

    std::unique_ptr<QStringList> open(const QString &sql, bool multi, std::function<void(TF_PesquisaGlobal5Report &)> script)
    {
        dialog().parametrosPesquisa.Sql = sql;
        dialog().parametrosPesquisa.utilizaMultiplasSelecao = multi;
        testing_support::ScriptedUser user;
        if (script)
            user.onNextModal([&](QWidget *window) {
                activate(window);
                script(dialog());
            });
        return dialog().Open();
    }

    QTableView *table() { return dialog().cxGrid1DBTableView1->table(); }
    // Clicks the check box of a row (view order).
    void tick(int row)
    {
        const QRect cell = table()->visualRect(table()->model()->index(row, 0));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(PesquisaGlobal5Report, theShowStepSearchesActiveRows)
{
    const auto picked = open(Pessoas, false, [](TF_PesquisaGlobal5Report &d) {
        EXPECT_TRUE(d.pnlAtivo->isVisible());  // ATIVO found in the statement
        EXPECT_FALSE(d.pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(d.grdColunSelecionado->visible());
        EXPECT_TRUE(d.chkAtivos->isChecked());
        EXPECT_FALSE(d.chkInativos->isChecked());
        EXPECT_EQ(d.ComboBox1->count(), 3);  // the flag column is no choice
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("NOME"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(focused(), d.Word_Search);
        EXPECT_EQ(d.Query.sql(), (QStringList{"SELECT T.*  FROM (", Pessoas, ") T ", "/* Clausula WHERE */",
                                              "WHERE Upper(\"NOME\") LIKE '%%' ", "/* Clausula ORDER BY */",
                                              " AND ATIVO = 1 "}));
        EXPECT_EQ(codes(d.Query), (QList<qint64>{1, 2, 4, 9, 11, 12}));
        EXPECT_TRUE(d.cxGrid1DBTableView1->columnAutoWidth());  // three display columns

        click(d.chkInativos);  // both: no condition
        EXPECT_EQ(d.Query.sql().last(), QString());
        EXPECT_EQ(d.Query.recordCount(), 8);
        click(d.chkAtivos);  // only inactive
        EXPECT_EQ(d.Query.sql().last(), QStringLiteral(" AND ATIVO = 0 "));
        EXPECT_EQ(codes(d.Query), (QList<qint64>{3, 10}));
        click(d.chkInativos);  // neither: a message, the list as it was
        ASSERT_EQ(testing_support::services().messages.size(), 1);
        EXPECT_EQ(testing_support::services().messages[0].text,
                  QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        EXPECT_EQ(testing_support::services().messages[0].kind, platform::ui::MessageKind::Information);
        EXPECT_EQ(codes(d.Query), (QList<qint64>{3, 10}));

        click(d.chkAtivos);
        d.Word_Search->setFocus();
        press(d.Word_Search, Qt::Key_Down);  // into the list, one row down
        EXPECT_EQ(focused(), d.cxGrid1DBTableView1->table());
        press(d.cxGrid1DBTableView1->table(), Qt::Key_Return);
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList{"2"});
    // The parameters are back to their defaults.
    const TParametrosPesquisa &p = dialog().parametrosPesquisa;
    EXPECT_TRUE(p.Sql.isEmpty());
    EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
    EXPECT_EQ(p.ResultField, platform::Variant(1));
    EXPECT_EQ(p.DefaultField, platform::Variant(2));
    EXPECT_EQ(p.DefaultOperator, platform::Variant(3));
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
    EXPECT_FALSE(dialog().Query.active());
}

TEST_F(PesquisaGlobal5Report, exactlyOneRowConfirmsAtOnceAlsoOnShow)
{
    dialog().parametrosPesquisa.ResultField = 2;
    auto picked = open(Pessoas, false, [](TF_PesquisaGlobal5Report &d) {
        typeInto(d.Word_Search, QStringLiteral("maria"));
        press(d.Word_Search, Qt::Key_Return);
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList{"Maria Souza"});
    // The value box keeps "maria": the next show step's search finds one row and closes at once
    // (the parameters are back to their defaults: the code).
    picked = open(Pessoas, false, nullptr);
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList{"2"});
}

TEST_F(PesquisaGlobal5Report, multiSelectCollection)
{
    // Several rows, none ticked: an empty list, not a null one.
    auto picked = open(Selecionaveis, true, [](TF_PesquisaGlobal5Report &d) {
        EXPECT_TRUE(d.pnlMultiplasSelecao->isVisible());
        EXPECT_TRUE(d.grdColunSelecionado->visible());
        EXPECT_EQ(d.ComboBox1->count(), 3);  // neither SEL nor ATIVO
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("NOME"));
        EXPECT_FALSE(d.cxGrid1DBTableView1->columnAutoWidth());  // four entries with SEL
        click(d.chkInativos);
        click(d.B_OK);
    });
    ASSERT_TRUE(picked);
    EXPECT_TRUE(picked->isEmpty());

    // Ticked rows come back in list order.
    picked = open(Selecionaveis, true, [this](TF_PesquisaGlobal5Report &d) {
        tick(4);
        tick(1);
        EXPECT_EQ(d.Query.valueAt(1, 0), platform::Variant(std::int64_t(1)));
        click(d.B_OK);
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (QStringList{"2", "11"}));

    // A double click ticks its row and confirms.
    picked = open(Selecionaveis, true, [this](TF_PesquisaGlobal5Report &d) {
        tick(0);
        doubleClickCell(d.cxGrid1DBTableView1->table(), 2, 2);
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (QStringList{"1", "4"}));

    // In list order also after the view was sorted by a header click.
    picked = open(Selecionaveis, true, [this](TF_PesquisaGlobal5Report &d) {
        clickTitle(table()->horizontalHeader(), 2);  // NOME: Ana, joana, João, Maria, O'Brien, Pedro
        tick(5);
        tick(2);
        click(d.B_OK);
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (QStringList{"1", "9"}));

    // Confirming an empty list: an empty list.
    picked = open(Selecionaveis, true, [](TF_PesquisaGlobal5Report &d) {
        typeInto(d.Word_Search, QStringLiteral("ninguém"));
        press(d.Word_Search, Qt::Key_Return);
        click(d.B_OK);
    });
    ASSERT_TRUE(picked);
    EXPECT_TRUE(picked->isEmpty());

    // Cancel: no list (the value box still holds "ninguém": an empty list on show).
    EXPECT_FALSE(open(Selecionaveis, true, [](TF_PesquisaGlobal5Report &d) {
        EXPECT_EQ(d.Query.recordCount(), 0);
        click(d.B_Cancela);
    }));

    // Exactly one row: it is returned although nobody ticked it.
    picked = open(Selecionaveis, true, [](TF_PesquisaGlobal5Report &d) {
        typeInto(d.Word_Search, QStringLiteral("souza"));
        press(d.Word_Search, Qt::Key_Return);
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList{"2"});
}

TEST_F(PesquisaGlobal5Report, selectAllNoneAndInvert)
{
    auto ticked = [](TF_PesquisaGlobal5Report &d) {
        QList<qint64> out;
        for (int row = 0; row < d.Query.recordCount(); ++row)
            if (d.Query.valueAt(row, 0).asText() == QLatin1String("1"))
                out << d.Query.valueAt(row, 1).asInteger();
        return out;
    };
    const auto picked = open(Selecionaveis, true, [&](TF_PesquisaGlobal5Report &d) {
        typeInto(d.Word_Search, QStringLiteral("a"));
        press(d.Word_Search, Qt::Key_Return);
        ASSERT_EQ(codes(d.Query, 1), (QList<qint64>{1, 2, 4, 9, 11, 12}));
        d.Query.moveTo(2);
        click(d.b_SelecionarTodos);
        EXPECT_EQ(ticked(d), (QList<qint64>{1, 2, 4, 9, 11, 12}));
        click(d.b_DesmarcarTodos);
        EXPECT_TRUE(ticked(d).isEmpty());
        tick(0);
        tick(3);
        click(d.b_InverterSelecao);
        EXPECT_EQ(ticked(d), (QList<qint64>{2, 4, 11, 12}));
        EXPECT_EQ(d.Query.recNo(), 2);  // the current row stays
        click(d.B_OK);
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (QStringList{"2", "4", "11", "12"}));
}

TEST_F(PesquisaGlobal5Report, inactiveRowsAreDrawnRed)
{
    auto colourOf = [](TF_PesquisaGlobal5Report &d, int row, bool selected) {
        platform::ui::GridCellDraw cell{nullptr, QRect(), row, 1, selected, Qt::white, Qt::black, QFont(), QString(),
                                        Qt::AlignLeft, d.cxGrid1DBTableView1};
        d.cxGrid1DBTableView1CustomDrawCell(cell);
        return std::make_pair(cell.textColor, cell.background);
    };
    open(Pessoas, false, [&](TF_PesquisaGlobal5Report &d) {
        click(d.chkInativos);
        ASSERT_EQ(codes(d.Query), (QList<qint64>{1, 2, 3, 4, 9, 10, 11, 12}));
        EXPECT_EQ(colourOf(d, 0, false).first, QColor(Qt::black));
        EXPECT_EQ(colourOf(d, 2, false).first, QColor(Qt::red));
        EXPECT_EQ(colourOf(d, 5, false).first, QColor(Qt::red));
        EXPECT_EQ(colourOf(d, 2, true), std::make_pair(QColor(Qt::white), QColor(10, 36, 106)));
        click(d.B_Cancela);
    });
    // Without the active panel every row is black.
    open(QStringLiteral("select codigo, nome from pessoa"), false, [&](TF_PesquisaGlobal5Report &d) {
        EXPECT_FALSE(d.pnlAtivo->isVisible());
        EXPECT_EQ(d.Query.recordCount(), 8);
        EXPECT_EQ(colourOf(d, 2, false).first, QColor(Qt::black));
        click(d.B_Cancela);
    });
}

TEST_F(PesquisaGlobal5Report, aFlagNameInLowerCaseStaysListedButFilters)
{
    dialog().parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ativo");
    open(Pessoas, false, [](TF_PesquisaGlobal5Report &d) {
        EXPECT_EQ(d.ComboBox1->count(), 4);
        EXPECT_TRUE(d.cxGrid1DBTableView1Columns[3]->visible());
        EXPECT_EQ(d.Query.sql().last(), QStringLiteral(" AND ativo = 1 "));
        EXPECT_EQ(d.Query.recordCount(), 6);
        click(d.B_Cancela);
    });
}

TEST_F(PesquisaGlobal5Report, failuresBeforeShowingReturnNoList)
{
    // Ten display columns do not fit the view's nine.
    const QString wide = QStringLiteral("select codigo c1, codigo c2, codigo c3, codigo c4, codigo c5, codigo c6, "
                                        "codigo c7, codigo c8, codigo c9, codigo c10 from pessoa");
    dialog().parametrosPesquisa.DefaultField = 1;
    EXPECT_FALSE(open(wide, false, nullptr));
    EXPECT_EQ(testing_support::services().messages.size(), 1);
    EXPECT_TRUE(dialog().parametrosPesquisa.Sql.isEmpty());
    EXPECT_EQ(dialog().parametrosPesquisa.DefaultField, platform::Variant(2));

    // A statement the database rejects.
    EXPECT_FALSE(open(QStringLiteral("select nada from lugar_nenhum"), false, nullptr));
    EXPECT_EQ(testing_support::services().messages.size(), 2);
    EXPECT_TRUE(dialog().parametrosPesquisa.Sql.isEmpty());
}

} // namespace
