#pragma once
// The freight-bill window of a host that is not C++: the plain description of cargas.h
// (cargas_freight_window) checked and turned into a TF_Fretes_CTRC, so that the same print driver
// and layouts run for it.
#include "cargas/fretes_ctrc.h"

class QWidget;

namespace freight_print {

// A layout's run over a window: printBrantolBills or printSelvarisBills.
using BillsPrinter = void (*)(TF_Fretes_CTRC &);

// Whether a print entry point's second argument marks its first as a cargas_freight_window.
bool marksCFreightWindow(void *argument);

// Prints the bills selected in the host's description through `printBills`. The description, its
// texts and positions are checked and the bill list is opened on Data_Base before anything prints:
// a refusal raises platform::Error (platform::DatabaseError for the statement) and calls no
// callback. Preview and progress windows are owned by `dialogParent`. A failure is also left in the
// host's error_message buffer, once the description's header is accepted.
void printCFreightWindow(const void *description, BillsPrinter printBills, QWidget *dialogParent);

} // namespace freight_print
