#pragma once
// The accounting inconsistency window: the inconsistencies the server's on-line accounting
// recorded, listed in a grid and printable on A4. Only the error window opens it (modally, when
// the list has rows) and releases it afterwards. Main (UI) thread only.
#include "framework/single_form5.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/report/report_definition.h"

namespace platform::ui {
class GridColumn;
class GridView;
class ToolButton;
class ToolDivider;
}

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Opens the list at once (a failure raises and no window exists), then fills the report
    // header's company and period from the server; a failing look-up goes to the error hook and
    // leaves its line empty.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *owner = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Components, in declaration order.
    platform::db::DataSource DS_Inconsistencia;
    platform::db::Query Q_Inconsistencia;
    platform::ui::ToolDivider *ToolButton1;
    platform::ui::ToolButton *B_Imprime;
    platform::report::ReportDefinition Relatorio;
    // The grid and its one table view are one control here.
    platform::ui::GridView *cxGrid1DBTableView1;
    platform::ui::GridColumn *cxGrid1DBTableView1CODIGO_EMPRESA;
    platform::ui::GridColumn *cxGrid1DBTableView1CHAVE;
    platform::ui::GridColumn *cxGrid1DBTableView1ESPECIE;
    platform::ui::GridColumn *cxGrid1DBTableView1DOCUMENTO;
    platform::ui::GridColumn *cxGrid1DBTableView1DATA;
    platform::ui::GridColumn *cxGrid1DBTableView1DESCRICAO;

    // Prints the report through the print dialog (printer or PDF), the rows in the list's order.
    void B_ImprimeClick();
    // Copies the header fields into the report just before it is produced.
    void RelatorioBeforePrint();

    const QString &companyLine() const { return sEmpresaContabil; }
    const QString &periodLine() const { return sPeriodoContabil; }

protected:
    void FormCreate();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildGrid();
    void fitDescriptionColumn();

    QString sEmpresaContabil;
    QString sPeriodoContabil;
};

// The window an accounting error opened, while it exists.
extern TF_ProcessarContabilizacaoInconsistencia *F_ProcessarContabilizacaoInconsistencia;
