#pragma once
// Layout Brantol: freight bills on the customer's 48-line pre-printed continuous form, items at
// 10 cpi except the cargo nature, the remarks, the freight weight and four fees at 17 cpi.
#include "cargas/fretes_ctrc.h"

namespace freight_print {

inline constexpr int kBrantolLinesPerPage = 48;

// The items of the current bill of the window's list, in print order.
void printBrantolBill(TF_Fretes_CTRC &window);

// Prints the bills selected in the window through the print driver.
void printBrantolBills(TF_Fretes_CTRC &window);

} // namespace freight_print
