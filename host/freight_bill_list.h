#pragma once
// The part of the host's freight-bill window that needs no widgets, shared by the window and the
// `cargas print-bills` command: its queries' statements, the design settings of its bill printer
// and the list reload from filter values.
#include "cargas/fretes_ctrc.h"
#include "platform/core/datetime.h"

#include <QString>

namespace host {

// The values of the window's filter controls.
struct FreightBillFilter {
    double company = 0;
    bool pending = true;   // "Pendentes": status P
    bool printed = false;  // "Impressos": status I
    bool cancelled = false; // "Cancelados": status C
    platform::DateTime firstDate;
    platform::DateTime lastDate;
};

// Gives the window's queries their statements and RDprint1 the window's design settings
// (freight_print::applyBillPrinterDesign).
void setUpFreightBillComponents(TF_Fretes_CTRC &window);

// Closes the list and opens it again under `filter`; an unchecked status binds a single blank.
void reloadFreightBillList(platform::db::Query &bills, const FreightBillFilter &filter);

} // namespace host
