#pragma once
// The simple lookup dialog: the rows of the caller's own statement (set on Query, with its
// parameters), narrowed by a search word bound to the statement's parameter WordSearch with a
// match mode, sorted by title click (ascending, then descending on the same title). Confirming
// returns one column of the current row and keeps all its columns in Results.
// Main (UI) thread only.
#include "lookup/lookup_form.h"
#include "platform/core/variant.h"

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lookup {
class ControlMenu;
}
namespace platform::ui {
class DBGrid;
class DBGridColumn;
}

class TF_PesquisaGlobal : public lookup::LookupForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *owner = nullptr);

    // Set by the caller before Open: the statement on Query (and its parameters other than
    // WordSearch), the 1-based column Open returns, and whether the search panel is shown (then the
    // statement must use the parameter WordSearch).
    int ResultField = 1;
    bool WordSearch = false;
    // Every column of the last confirmed row; untouched by a cancel.
    std::vector<platform::Variant> Results;

    // Shows the window modally; returns column ResultField of the confirmed row, or null when the
    // user cancels or closes the window. The query is closed before it returns.
    platform::Variant Open();
    // Column `index` (1-based) of the last confirmed row; raises platform::Error outside Results.
    platform::Variant GetResults(int index) const;

    QWidget *Panel1;
    QLabel *Label1;
    QRadioButton *RadioButton1;  // "Conteúdo"
    QRadioButton *RadioButton2;  // "Iniciado por"
    QRadioButton *RadioButton3;  // "Finalizado por"
    QLineEdit *Word_Search;
    QPushButton *B_Pesquisa;
    platform::ui::DBGrid *DBGrid1;
    lookup::ControlMenu *PopupMenu1;  // the grid's
    QAction *Pesquisar1;              // F3
    QAction *OK1;
    QAction *Cancela1;
    lookup::ControlMenu *PopupMenu2;  // the search panel's

    void B_PesquisaClick();
    // The search panel's "&Localizar" (Enter): search, then the grid takes the focus.
    void Localizar1Click();
    // Title click: sorts by the clicked column, ascending first, then descending on the same title.
    // When the rewritten statement cannot be opened: "Erro no filtro!" and the list as it was.
    void OrdenaGridPorColuna(platform::ui::DBGrid &grid, platform::ui::DBGridColumn &column);

protected:
    void formShow() override;

private:
    void bindWordSearch();
};

// The module-wide instance (ModuleStartup creates it, LibExit releases it).
extern TF_PesquisaGlobal *F_PesquisaGlobal;
