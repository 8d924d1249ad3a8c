#pragma once
// The host's freight-bill window: the bills of a company in a period and status, listed in a grid
// with multi-row selection, and two buttons that print the selected bills through the module's
// print entry points (layouts Brantol and Selvaris). The module receives the address of the
// variable that holds this window and works through the TF_Fretes_CTRC contract.
#include "cargas/cargas.h"
#include "cargas/fretes_ctrc.h"
#include "freight_print/bill_window_defaults.h"
#include "host/freight_bill_list.h"
#include "platform/db/data_source.h"
#include "platform/ui/form.h"
#include "platform/ui/print_presenter.h"

class QCheckBox;
class QPushButton;

namespace platform::ui {
class DBGrid;
class DBLookupComboBox;
class DateEdit;
} // namespace platform::ui

namespace host {

class FreightBillWindow final : public platform::ui::Form, public TF_Fretes_CTRC {
    Q_OBJECT
public:
    // The queries run on `databaseName` (the host's own database); `company` is chosen at first.
    // The two entry points are the module's print entry points as the host resolved them.
    FreightBillWindow(const QString &databaseName, double company, cargas_entry_point printBrantol,
                      cargas_entry_point printSelvaris, QWidget *parent = nullptr);
    ~FreightBillWindow() override;

    // Opens a window that deletes itself when closed; shown modelessly. Raises platform::Error
    // (platform::DatabaseError) when the lists cannot be read.
    static FreightBillWindow *open(const QString &databaseName, double company, cargas_entry_point printBrantol,
                                   cargas_entry_point printSelvaris, QWidget *parent = nullptr);

    void ReloadBillList() override;
    QString FlattenLineBreaks(const QString &text) override { return freight_print::flattenLineBreaks(text); }

    // The filter as the controls hold it.
    FreightBillFilter filter() const;

    platform::ui::DBGrid *grid() const { return grid_; }
    platform::ui::DBLookupComboBox *DBLookupComboBox1;
    QCheckBox *cbPendentes;
    QCheckBox *cbImpressos;
    QCheckBox *cbCancelados;
    platform::ui::DateEdit *AdrockDateTimeEdit1;
    platform::ui::DateEdit *AdrockDateTimeEdit2;
    QPushButton *B_Localizar;
    QPushButton *B_ImprimirBrantol;
    QPushButton *B_ImprimirSelvaris;

private:
    // The grid's selection as the contract's DBGrid1.
    struct GridSelection final : platform::db::RowSelection {
        platform::ui::DBGrid *grid = nullptr;
        std::vector<platform::db::Query::Bookmark> selectedRows() const override;
    };

    void print(cargas_entry_point entryPoint);
    void guarded(const std::function<void()> &handler);

    GridSelection selection_;
    platform::db::Query Q_Empresa;
    platform::db::DataSource DS_Empresa;
    platform::db::DataSource DS_Fretes;
    platform::ui::PrintPresenter presenter_;
    platform::ui::DBGrid *grid_;
    // The variable whose address the print entry points receive.
    TF_Fretes_CTRC *self_ = this;
    cargas_entry_point printBrantol_;
    cargas_entry_point printSelvaris_;
};

} // namespace host
