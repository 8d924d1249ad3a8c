#pragma once
// The older lookup dialog with match mode: like TF_PesquisaGlobal5, but its search only lists the
// matches (it never confirms by itself), every column is listed and shown, the search button sits
// in the search panel and there is no first sort column. Main (UI) thread only.
#include "lookup/match_mode_lookup.h"

class QAction;
class QPushButton;

namespace lookup {
class ControlMenu;
}

class TF_PesquisaGlobal2 : public lookup::MatchModeLookup {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *owner = nullptr);

    // Shows the rows of `SQL` and returns column `ResultField` (1-based) of the row the user
    // confirms; null when the user cancels, closes the window or confirms on an empty list.
    // `DefaultField` and `DefaultOperator` are the 1-based entries selected at first.
    platform::Variant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    QPushButton *B_Pesquisa;
    QAction *Pesquisar1;  // F3 on the window and the grid
    QAction *OK1;
    QAction *Cancela1;
    lookup::ControlMenu *PopupMenu2;  // the search panel's

    void B_PesquisaClick();
    // The search panel's "&Localizar" (Enter): search, then the grid takes the focus.
    void Localizar1Click();

protected:
    void formShow() override;
    void showSearch(bool on) override;
};

// The module-wide instance (ModuleStartup creates it, LibExit releases it).
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
