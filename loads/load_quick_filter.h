#pragma once
// The quick filters over the inquiry's loads: by transport type, only the loads whose recorded
// freight differs from the freight paid, only the loads without a transport document paid. They
// narrow the rows the grid shows, sums and charts; the statement is not run again.
#include "platform/ui/data_set_model.h"

#include <QString>

namespace loads {

struct LoadQuickFilter {
    QString transport;  // "Próprio" or "Terceiros"; empty: both
    bool onlyWithDifference = false;  // DIFERENCA not 0
    bool onlyWithoutCte = false;      // VALOR_PAGO_CTE 0

    bool isSet() const { return !transport.isEmpty() || onlyWithDifference || onlyWithoutCte; }
    // The grid's row filter; none when no filter is set.
    platform::ui::DataSetModel::RowFilter rowFilter() const;
    // "Transporte: Próprio; só com diferença": what a printout says it lists.
    QString description() const;
};

} // namespace loads
