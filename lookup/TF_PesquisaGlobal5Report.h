#pragma once
// The multi-select lookup dialog: the caller's statement (parametrosPesquisa.Sql) searched by
// column, operator, letter case and value, optionally restricted to active or inactive rows by a
// 1/0 flag column (inactive rows drawn red), with one row picked or several ticked. Returns the
// picked values as text. Main (UI) thread only.
//
// Column layout of the caller's statement: multi-select mode first a column SEL (0 or 1, normally
// the constant 0), then at most nine display columns, then the flag column if any.
#include "lookup/TParametrosPesquisa.h"
#include "lookup/lookup_form.h"
#include "lookup/lookup_statements.h"

#include <QStringList>
#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace lookup {
class ControlMenu;
class SearchPanel;
}
namespace platform::ui {
class GridColumn;
class GridView;
struct GridCellDraw;
}

class TF_PesquisaGlobal5Report : public lookup::LookupForm {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *owner = nullptr);

    // Consumed by Open and reset to its defaults after every use, whatever the outcome.
    TParametrosPesquisa parametrosPesquisa;

    // Shows the rows and returns a new list, owned by the caller, of the ResultField values of the
    // picked rows: the current row in single mode; in multi-select mode every ticked row in list
    // order, or the only row when the list holds exactly one (ticked or not). A null value gives an
    // empty entry. No list (null) when the user cancels or closes the window, or when Open fails
    // (the error is reported through the application's error hook).
    std::unique_ptr<QStringList> Open();
    void LimpaParametros();
    // Closes the query, replaces its statement by the unfiltered wrapped one and opens it.
    void MontaConsulta();

    platform::ui::ToolButton *B_Localiza;
    lookup::SearchPanel *Panel1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QWidget *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QWidget *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    platform::ui::GridView *cxGrid1DBTableView1;
    platform::ui::GridColumn *grdColunSelecionado;                 // view column 0
    std::array<platform::ui::GridColumn *, 9> cxGrid1DBTableView1Columns;  // Column2 .. Column10
    platform::ui::GridColumn *grdAtivo;                            // view column 10
    QMenu *PopupMenu1;
    QAction *Localizar1;  // F3
    QAction *OK1;
    QAction *Cancela1;
    lookup::ControlMenu *PopupMenu2;  // the value box's

    // Search: returns false when it found several rows (the action that started it goes no
    // further); exactly one row confirms at once.
    bool B_LocalizaClick();
    // The value box's "Localizar" (Enter): search, then the grid takes the focus.
    void Localizar2Click();
    void Word_SearchChange();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1CustomDrawCell(platform::ui::GridCellDraw &cell) const;

protected:
    void formShow() override;

private:
    void applyLayout(const lookup::ReportLayout &layout, const QString &flagColumn, bool multiSelect);
    void collect(QStringList &list);
    template <class Next>
    void setSelections(Next next);

    int selField_ = -1;  // field index of SEL in multi-select mode
};

// The module-wide instance (ModuleStartup creates it, LibExit releases it).
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
