/*
 * Resolves the host's window variable to the window object, raising an error before any printing
 * if it is null, then runs the chosen layout.
 */
#include "freight_print/freight_print.h"

#include "freight_print/layout_brantol.h"
#include "freight_print/layout_selvaris.h"
#include "freight_print/print_driver.h"

namespace freight_print {

void printFreightBillsBrantol(void *windowVariable) { printBrantolBills(windowOfArgument(windowVariable)); }

void printFreightBillsSelvaris(void *windowVariable) { printSelvarisBills(windowOfArgument(windowVariable)); }

} // namespace freight_print
