#pragma once
// The layout routines behind the print entry points ex_impressao_frete_ctrc_brantol and
// ex_Impressao_Frete_CTRC_Selvaris. `windowVariable` is the entry point's first argument, passed on
// unchanged: the address of the host's variable that holds its freight-bill window
// (TF_Fretes_CTRC **). Each prints the bills selected in that window, shows the preview, reloads
// the window's list and returns; errors are raised (platform::Error, platform::DatabaseError)
// after the document has been closed and the list reloaded.
namespace freight_print {

void printFreightBillsBrantol(void *windowVariable);
void printFreightBillsSelvaris(void *windowVariable);

} // namespace freight_print
