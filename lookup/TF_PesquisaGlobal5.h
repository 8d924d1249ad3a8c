#pragma once
// Lookup dialog with match mode: the caller's statement, searched by column, operator, letter case
// and value, sorted by title click; a search that finds exactly one row confirms it at once. The
// row identifier (a column named ROWID) is neither listed nor shown. The shipped-loads window
// picks carrier and vehicle codes with it. Main (UI) thread only.
#include "lookup/match_mode_lookup.h"

class QAction;

namespace lookup {
class ControlMenu;
}

class TF_PesquisaGlobal5 : public lookup::MatchModeLookup {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *owner = nullptr);

    // Shows the rows of `SQL` and returns column `ResultField` (1-based, in the statement's column
    // order, the row identifier counted) of the row the user confirms; null when the user cancels,
    // closes the window or confirms on an empty list. `DefaultField` and `DefaultOperator` are the
    // 1-based entries selected at first (`DefaultField` counted with the row identifier);
    // `OrderField` the column sorted by at first (blank: none). A statement that cannot be opened
    // raises its DatabaseError before anything is shown.
    platform::Variant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                           const QString &OrderField);

    platform::ui::ToolButton *B_Localiza;
    QAction *Localizar1;  // F3 on the window and the grid
    QAction *OK1;
    QAction *Cancela1;
    lookup::ControlMenu *PopupMenu2;  // the value box's
    int Tag = 0;                      // 1 while running with the search panel

    // Search: returns false when it found several rows, so the action that started it goes no
    // further; exactly one row confirms at once.
    bool B_LocalizaClick();
    // The value box's "Localizar" (Enter): search, then the grid takes the focus.
    void Localizar2Click();
    void Word_SearchChange();

protected:
    void formShow() override;
    void showSearch(bool on) override;

private:
    void hideRowIdColumns();
};

// The module-wide instance (ModuleStartup creates it, LibExit releases it).
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
