#pragma once
// The print driver both layouts run: page grid, document, the walk over the selected bills with a
// page per bill, and the exit actions (close, reload) on every path.
#include "cargas/fretes_ctrc.h"

#include <functional>

namespace freight_print {

using BillPrinter = std::function<void(TF_Fretes_CTRC &)>;

// Writes RDprint1's grid (6 lines per inch, 17 cpi default pitch, `linesPerPage`, 140 columns),
// opens the document and prints each selected bill, in list order, on a page of its own through
// `printBill` (which reads the current row of Q_Fretes). Then, whatever happened, closes the
// document (the preview shows what was printed) and reloads the window's list. An error of the
// walk is raised after that; an error of the close or of the reload replaces it.
void runPrintDriver(TF_Fretes_CTRC &window, int linesPerPage, const BillPrinter &printBill);

// The window behind a print entry point's argument (TF_Fretes_CTRC **). Raises platform::Error
// when the argument or the variable is null.
TF_Fretes_CTRC &windowOfArgument(void *windowVariable);

} // namespace freight_print
