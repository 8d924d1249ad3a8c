#pragma once
// The host's freight-bill window without widgets: the filter is a value and the grid's selection
// a list the caller fills. For scripted printing (`cargas print-bills`) through the same driver
// and layouts the host's window uses.
#include "cargas/fretes_ctrc.h"
#include "freight_print/bill_window_defaults.h"
#include "host/freight_bill_list.h"

#include <vector>

namespace host {

class HeadlessFreightBillWindow final : public TF_Fretes_CTRC {
public:
    explicit HeadlessFreightBillWindow(const QString &databaseName = QStringLiteral("Data_Base"));

    FreightBillFilter filter;

    // Selects every listed row, or the rows whose NUMERO_CTRC is among `numbers`. Returns how many
    // rows were selected.
    int selectAll();
    int selectBills(const std::vector<double> &numbers);
    void clearSelection() { selection_.rows.clear(); }

    void ReloadBillList() override { reloadFreightBillList(Q_Fretes, filter); }
    QString FlattenLineBreaks(const QString &text) override { return freight_print::flattenLineBreaks(text); }

private:
    struct Selection final : platform::db::RowSelection {
        std::vector<platform::db::Query::Bookmark> rows; // in list order
        std::vector<platform::db::Query::Bookmark> selectedRows() const override { return rows; }
    };
    Selection selection_;
};

} // namespace host
