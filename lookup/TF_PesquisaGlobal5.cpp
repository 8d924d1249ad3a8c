/*
 * Runs a match-mode lookup whose search can end the dialog by itself. Open wraps the statement
 * with its first sort column and passes it to run; showSearch records in Tag whether there is a
 * search panel, and formShow reads it to place the focus, so showSearch has to come first. A
 * search applies the filter and then lets settleSearch judge the number of rows found.
 */
#include "lookup/TF_PesquisaGlobal5.h"

#include "lookup/control_menu.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/tool_bar.h"

#include <QLineEdit>
#include <QMenu>

TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner)
    : lookup::MatchModeLookup(lookup::operatorsPesquisa5(), lookup::SearchPanel::CaseButtons::Beside, owner),
      B_Localiza(new platform::ui::ToolButton(QStringLiteral("&Localizar"), this)),
      PopupMenu2(new lookup::ControlMenu(Word_Search))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    B_Localiza->setObjectName(QStringLiteral("B_Localiza"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // Only the button depends on the text in the value box; F3 and Enter still search with an
    // empty box.
    B_Localiza->setEnabled(false);
    ToolBar1->addControl(B_Localiza);

    Localizar1 = addItem(PopupMenu1, QStringLiteral("&Localizar"), {QKeySequence(Qt::Key_F3)}, [this] { B_LocalizaClick(); });
    OK1 = addItem(PopupMenu1, QStringLiteral("OK"), lookup::enterKeys(), [this] { B_OKClick(); });
    Cancela1 = addItem(PopupMenu1, QStringLiteral("Cancela"), {QKeySequence(Qt::Key_Escape)}, [this] { B_CancelaClick(); });
    PopupMenu2->addItem(QStringLiteral("Localizar"), lookup::enterKeys(), [this] { Localizar2Click(); });

    connect(B_Localiza, &QToolButton::clicked, this, platform::ui::guarded([this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this, platform::ui::guarded([this] { Word_SearchChange(); }));
    // Hung on the query's opening, so the columns are checked again whenever a filter or another
    // statement reopens it.
    Query.afterOpen = [this](platform::db::Query &) { hideRowIdColumns(); };
}

platform::Variant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                           pgStyle Style, const QString &OrderField)
{
    return run(lookup::WrappedStatement(SQL, OrderField), ResultField, DefaultField, DefaultOperator, Style, true);
}

void TF_PesquisaGlobal5::showSearch(bool on)
{
    B_Localiza->setVisible(on);
    Panel1->setVisible(on);
    Localizar1->setEnabled(on);
    Tag = on ? 1 : 0;
}

void TF_PesquisaGlobal5::formShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

bool TF_PesquisaGlobal5::B_LocalizaClick()
{
    applyFilter();
    return settleSearch();
}

void TF_PesquisaGlobal5::Localizar2Click()
{
    // With several matches the search returns false and the focus stays in the value box.
    if (B_LocalizaClick())
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::hideRowIdColumns()
{
    // Sets both states, so a column hidden for one statement is shown again when the next one has
    // another field in its place.
    for (int i = 0; i < DBGrid1->columnCount(); ++i)
        DBGrid1->setColumnHidden(i, lookup::IsRowIdName(DBGrid1->column(i).fieldName()));
}
