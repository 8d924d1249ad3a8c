/*
 * Runs a modal lookup over a statement that the caller has placed on Query, and hands back the
 * confirmed row. formShow binds the empty search word when the search panel is in use and opens
 * the query; later searches bind the word again and reopen it. A title click rewrites the
 * statement itself, so its parameters are saved and put back around the change. On confirmation
 * Open copies the row while the query is still open, and the closer then closes it.
 */
#include "lookup/TF_PesquisaGlobal.h"

#include "lookup/control_menu.h"
#include "lookup/lookup_grid.h"
#include "lookup/lookup_statements.h"
#include "platform/core/errors.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;

namespace {

// The parameters of a statement with their values, to put back after its text is replaced.
using SavedParams = std::vector<std::pair<QString, platform::Variant>>;

// Parameters without a value are left out, so there is nothing to put back for them.
SavedParams saveParams(platform::db::Query &query)
{
    SavedParams saved;
    for (int i = 0; i < query.paramCount(); ++i)
        if (query.param(i).bound())
            saved.emplace_back(query.param(i).name(), query.param(i).value());
    return saved;
}

// Matches by name without regard to case, not by position, because the new text may list its
// parameters differently. A saved name that no longer occurs is ignored.
void restoreParams(platform::db::Query &query, const SavedParams &saved)
{
    for (int i = 0; i < query.paramCount(); ++i) {
        platform::db::Param &param = query.param(i);
        for (const auto &[name, value] : saved)
            if (name.compare(param.name(), Qt::CaseInsensitive) == 0)
                param.setValue(value);
    }
}

} // namespace

// Members are initialised in the order the header declares them: Panel1 has to stay ahead of its
// child controls, and DBGrid1 ahead of PopupMenu1, which is built on it.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner)
    : lookup::LookupForm(owner),
      Panel1(new QWidget(this)),
      Label1(new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1)),
      RadioButton1(new QRadioButton(QStringLiteral("Conteúdo"), Panel1)),
      RadioButton2(new QRadioButton(QStringLiteral("Iniciado por"), Panel1)),
      RadioButton3(new QRadioButton(QStringLiteral("Finalizado por"), Panel1)),
      Word_Search(new QLineEdit(Panel1)),
      B_Pesquisa(new QPushButton(QStringLiteral("&Pesquisar"), Panel1)),
      DBGrid1(lookup::makeLookupGrid(DataSource1, this)),
      PopupMenu1(new lookup::ControlMenu(DBGrid1)),
      PopupMenu2(new lookup::ControlMenu(Panel1))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    // In a dialog an auto-default button can be pressed by Enter, a key that the menus below
    // already use.
    B_Pesquisa->setAutoDefault(false);
    RadioButton1->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);

    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(Label1);
    row->addWidget(RadioButton1);
    row->addWidget(RadioButton2);
    row->addWidget(RadioButton3);
    row->addWidget(Word_Search, 1);
    row->addWidget(B_Pesquisa);
    body()->addWidget(Panel1);
    body()->addWidget(DBGrid1, 1);

    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("&Pesquisar"), {QKeySequence(Qt::Key_F3)}, [this] { B_PesquisaClick(); });
    // Enter has two meanings here: on the grid's menu it confirms, on the search panel's menu it
    // searches.
    OK1 = PopupMenu1->addItem(QStringLiteral("OK"), lookup::enterKeys(), [this] { B_OKClick(); });
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela"), {QKeySequence(Qt::Key_Escape)}, [this] { B_CancelaClick(); });
    PopupMenu2->addItem(QStringLiteral("&Localizar"), lookup::enterKeys(), [this] { Localizar1Click(); });

    lookup::moveIntoListOnDown(Word_Search, DBGrid1);
    connect(B_Pesquisa, &QPushButton::clicked, this, platform::ui::guarded([this] { B_PesquisaClick(); }));
    connect(DBGrid1, &platform::ui::DBGrid::dblClick, this, platform::ui::guarded([this] { B_OKClick(); }));
    connect(DBGrid1, &platform::ui::DBGrid::titleClick, this, platform::ui::guarded([this](platform::ui::DBGridColumn &column) {
                OrdenaGridPorColuna(*DBGrid1, column);
            }));
}

platform::Variant TF_PesquisaGlobal::Open()
{
    // Closes the query on every way out, exceptions included, but only after the return value has
    // been built.
    QueryCloser closer{Query};
    if (showModal() != platform::ui::ModalResult::Ok)
        return platform::Variant();
    std::vector<platform::Variant> row;
    if (Query.active())
        for (int i = 0; i < Query.fieldCount(); ++i)
            row.push_back(Query.field(i).value());
    const platform::Variant result = lookup::resultValue(Query, ResultField);
    // Assigned last, so if resultValue throws, Results still holds the previously confirmed row.
    Results = std::move(row);
    return result;
}

platform::Variant TF_PesquisaGlobal::GetResults(int index) const
{
    // Index 1 is Results[0]. Until a row has been confirmed Results is empty and every index
    // raises.
    if (index < 1 || index > int(Results.size()))
        throw platform::Error(QStringLiteral("Coluna %1 inexistente no resultado da pesquisa.").arg(index));
    return Results[std::size_t(index - 1)];
}

void TF_PesquisaGlobal::formShow()
{
    Pesquisar1->setEnabled(WordSearch);
    // The word is cleared before it is bound, so the first list does not depend on the last
    // search. The match mode is not reset and keeps the user's last choice.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        bindWordSearch();
    } else {
        DBGrid1->setFocus();
    }
    Query.close();
    Query.open();
}

// Call it only while WordSearch is set, since the statement need not have the parameter otherwise.
// RadioButton1 is the case left when neither of the others is checked.
void TF_PesquisaGlobal::bindWordSearch()
{
    lookup::MatchMode mode = lookup::MatchMode::Contains;
    if (RadioButton2->isChecked())
        mode = lookup::MatchMode::StartsWith;
    else if (RadioButton3->isChecked())
        mode = lookup::MatchMode::EndsWith;
    Query.paramByName(QStringLiteral("WordSearch")).setText(lookup::SearchPattern(Word_Search->text(), mode));
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    if (WordSearch)
        bindWordSearch();
    // A new parameter value takes effect only when the statement is run again. The text is not
    // touched, so a sort made by a title click stays.
    Query.close();
    Query.open();
}

void TF_PesquisaGlobal::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::OrdenaGridPorColuna(platform::ui::DBGrid &grid, platform::ui::DBGridColumn &column)
{
    platform::ui::BusyCursor busy;
    platform::db::DataSource *source = grid.dataSource();
    platform::db::Query *query = source ? source->dataSet() : nullptr;
    if (!query)
        return;
    // Text and parameters are taken before setSql, for both the rewritten statement and the way
    // back. The form keeps no sort direction of its own: TitleSortStatement gets only the current
    // text and the clicked field.
    const QStringList original = query->sql();
    const SavedParams params = saveParams(*query);
    query->setSql(lookup::TitleSortStatement(original, column.fieldName()));
    restoreParams(*query, params);
    try {
        query->open();
    } catch (const platform::Error &) {
        platform::ui::services().messageBox(platform::ui::MessageKind::Error, QStringLiteral("Erro no filtro!"), QString(),
                                            platform::ui::ButtonOk, this);
        // The old text gets its parameters back before it is reopened. An error from this second
        // open is not caught here and reaches the caller.
        query->setSql(original);
        restoreParams(*query, params);
        query->open();
    }
}
