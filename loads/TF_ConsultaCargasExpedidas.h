#pragma once
// The shipped-loads inquiry: the loads a company dispatched in a period, optionally for one
// carrier and one vehicle, with capacity, weight, occupancy, goods value and recorded against paid
// freight; a detail window per load and export of the grid to Excel.
#include "framework/consult_form5.h"
#include "loads/inquiry_options.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/grid_styles.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

class TNumEdit;
namespace loads {
class InquiryAnalysisBar;
}
namespace platform::ui {
class DBLookupComboBox;
class DateEdit;
class GridView;
} // namespace platform::ui

class TF_ConsultaCargasExpedidas : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaCargasExpedidas(QWidget *owner = nullptr);
    ~TF_ConsultaCargasExpedidas() override;

    // Filter panel, in tab order.
    QWidget *Pn_Top;
    platform::ui::DBLookupComboBox *cmbEmpresa;
    platform::ui::DateEdit *EdtDataInicial;
    platform::ui::DateEdit *EdtDataFinal;
    TNumEdit *Edt_Transportadora;
    QToolButton *Spb_Transportadora;
    QLabel *Lbl_Transportadora;
    TNumEdit *Edt_Veiculo;
    QToolButton *Spb_Veiculo;
    QLabel *Lbl_Veiculo;
    // The load grid and the export button.
    platform::ui::GridView *View_Romaneio;
    QToolButton *SpB_Excel;
    // Beside the export button (installation option): how many loads the open list holds.
    QLabel *loadCountLabel;
    // The quick filters over the grid (analysis only).
    loads::InquiryAnalysisBar *analysisBar;

    platform::db::Query Q_Empresa;
    platform::db::DataSource DS_Empresa;
    platform::db::Query Qr_Romaneio;
    platform::db::DataSource DS_Romaneio;
    // The style sheets of the grids: Default for plain table views, Default2 for banded ones.
    platform::ui::GridStyleSheet Default;
    platform::ui::GridStyleSheet Default2;

    // What the installation adds to the window (nothing by default: the window as designed). Set
    // before the window is shown: the grid's layout is put back when it shows.
    const loads::InquiryOptions &options() const { return options_; }
    void setOptions(const loads::InquiryOptions &options);

    void B_LocalizaClick() override;
    void cmbEmpresaCloseUp();
    void Edt_TransportadoraExit();
    void Edt_VeiculoExit();
    void Spb_TransportadoraClick();
    void Spb_VeiculoClick();
    void b_detalheClick();
    void SpB_ExcelClick();
    // Analysis only: the chart of the listed loads, and the grid printed as it shows.
    void b_graficoClick();
    void b_imprimeClick();

protected:
    // With the option, also puts back the grid's layout as the user left it (columns, widths,
    // sort) ...
    void FormShow() override;
    // ... which closing the window keeps.
    void hideEvent(QHideEvent *event) override;

private:
    void buildFilterPanel();
    void buildGrid();
    void showAnalysis(bool on);
    void showPercentFooters(bool on);
    void Qr_RomaneioBeforeOpen();
    void Qr_RomaneioAfterOpen();
    void showLoadCount();
    // Company, period and filters of the open list, for the printout's header.
    QStringList reportHeaderLines() const;
    bool listHasRows() const { return Qr_Romaneio.active() && !Qr_Romaneio.isEmpty(); }

    platform::DateTime V_DataInicial_OLD;
    platform::DateTime V_DataFinal_OLD;
    double V_SequencialTransportadora_OLD = 0;
    double V_CodigoVeiculo_OLD = 0;
    loads::InquiryOptions options_;
};

// The window most recently created by Ex_F_ConsultaCargasExpedidas (null once it is destroyed).
extern QPointer<TF_ConsultaCargasExpedidas> F_ConsultaCargasExpedidas;
