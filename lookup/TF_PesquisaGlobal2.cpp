/*
 * Adds a search button, menus and keys to the match-mode lookup and leaves wrapping, showing and
 * filtering to its base class. Open passes the wrapped statement to run; the button, F3 and the
 * panel's Enter all end in applyFilter, and only Enter then moves the focus to the grid.
 */
#include "lookup/TF_PesquisaGlobal2.h"

#include "lookup/control_menu.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/error_hook.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner)
    : lookup::MatchModeLookup(lookup::operatorsPesquisa2(), lookup::SearchPanel::CaseButtons::Below, owner),
      B_Pesquisa(new QPushButton(QStringLiteral("&Pesquisar"))),
      PopupMenu2(new lookup::ControlMenu(Panel1))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    Panel1->addTrailing(B_Pesquisa);

    Pesquisar1 = addItem(PopupMenu1, QStringLiteral("&Pesquisar"), {QKeySequence(Qt::Key_F3)}, [this] { B_PesquisaClick(); });
    OK1 = addItem(PopupMenu1, QStringLiteral("OK"), lookup::enterKeys(), [this] { B_OKClick(); });
    Cancela1 = addItem(PopupMenu1, QStringLiteral("Cancela"), {QKeySequence(Qt::Key_Escape)}, [this] { B_CancelaClick(); });
    PopupMenu2->addItem(QStringLiteral("&Localizar"), lookup::enterKeys(), [this] { Localizar1Click(); });

    connect(B_Pesquisa, &QPushButton::clicked, this, platform::ui::guarded([this] { B_PesquisaClick(); }));
}

platform::Variant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                           pgStyle Style)
{
    return run(lookup::WrappedStatement(SQL), ResultField, DefaultField, DefaultOperator, Style, false);
}

void TF_PesquisaGlobal2::showSearch(bool on)
{
    // Panel and F3 are switched together; otherwise F3 could still filter by a panel the user
    // cannot see.
    Panel1->setVisible(on);
    Pesquisar1->setEnabled(on);
}

void TF_PesquisaGlobal2::formShow()
{
    // isVisibleTo asks whether the box would show along with the window, so it also answers
    // correctly while the window itself is still hidden.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() { applyFilter(); }

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}
