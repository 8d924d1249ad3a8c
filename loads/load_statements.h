#pragma once
// The two statements of the shipped-loads inquiry, each held in this one place, and the parameter
// binding that every user of them applies: the shipped-loads window (Qr_Romaneio), its detail
// window (Qr_NotaSaida), the command-line tool and the benchmarks. Both texts are written in the
// ERP server's Oracle dialect and run unchanged on every engine.
#include "platform/core/datetime.h"

#include <QString>

namespace platform::db {
class Query;
}

namespace loads {

// The filters of the shipped-loads inquiry as the window collects them. A carrier or vehicle of 0
// means "all"; `from` and `to` are whole days, both included.
struct LoadFilter {
    double company = 0;
    platform::DateTime from;
    platform::DateTime to;
    double carrier = 0;
    double vehicle = 0;
};

// Qr_Romaneio: one row per load of a company dispatched in a period, with capacity, weight,
// occupancy, deliveries, goods value, recorded freight, freight paid through transport documents
// and the freight ratios. Parameters CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL,
// SEQUENCIAL_TRANSPORTADORA and CODIGO_VEICULO; ordered by DATA_ENTREGA, then DATA.
const QString &loadStatement();

// Qr_NotaSaida: one row per (outgoing invoice, transport document) pair of one load. Parameter
// SEQUENCIAL_ROMANEIO; ordered by the loading sequence as the configuration value
// ORDEM_CARREGAMENTO_ROMANEIO asks (0 upward, anything else downward), rows without one last.
const QString &loadDocumentsStatement();

// Binds the five filter parameters of a query holding loadStatement(): codes as floats, dates as
// date-times. The query's text must already be set (setting the text clears the parameters).
void bindLoadParameters(platform::db::Query &query, const LoadFilter &filter);

// Binds the load number of a query holding loadDocumentsStatement(), as a float.
void bindLoadDocumentsParameters(platform::db::Query &query, double load);

} // namespace loads
