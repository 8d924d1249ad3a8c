#pragma once
// Layout Selvaris: freight bills on the customer's 36-line pre-printed continuous form, every item
// in the default font (17 cpi); the payment mark depends on the kind of the receivables raised for
// the bill's freight invoice.
#include "cargas/fretes_ctrc.h"

#include <QString>

namespace freight_print {

inline constexpr int kSelvarisLinesPerPage = 36;

// The collection kind of the receivables of the freight invoice `invoice` (a key of
// QUARV_MAT.NOTA_SAIDA), read on Data_Base: "AV" without receivables, else the TIPO of the first
// row, a null TIPO as empty text.
QString paymentKind(double invoice);

// The items of the current bill of the window's list, in print order.
void printSelvarisBill(TF_Fretes_CTRC &window);

// Prints the bills selected in the window through the print driver.
void printSelvarisBills(TF_Fretes_CTRC &window);

} // namespace freight_print
