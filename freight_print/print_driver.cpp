#include "freight_print/print_driver.h"

#include "platform/core/errors.h"

#include <exception>

namespace freight_print {

using platform::print::LinesPerInch;
using platform::print::Pitch;

void runPrintDriver(TF_Fretes_CTRC &window, int linesPerPage, const BillPrinter &printBill)
{
    std::exception_ptr failure;
    try {
        platform::print::TextPrinter &printer = window.RDprint1;
        printer.TamanhoQteLPP = LinesPerInch::Six;
        printer.FonteTamanhoPadrao = Pitch::Cpi17;
        printer.TamanhoQteLinhas = linesPerPage;
        printer.TamanhoQteColunas = 140;
        printer.open();
        // The selection is taken once: moving through the list must not change what is printed.
        const auto bookmarks = window.DBGrid1.selectedRows();
        for (std::size_t i = 0; i < bookmarks.size(); ++i) {
            window.Q_Fretes.gotoBookmark(bookmarks[i]);
            if (i > 0)
                printer.newPage();
            printBill(window);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Exit actions. The reload runs even when the close fails, so the list always shows the
    // database as it is; the last error raised is the one passed on.
    try {
        window.RDprint1.close();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        window.ReloadBillList();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

TF_Fretes_CTRC &windowOfArgument(void *windowVariable)
{
    auto *variable = static_cast<TF_Fretes_CTRC **>(windowVariable);
    if (!variable || !*variable)
        throw platform::Error(QStringLiteral("A janela de conhecimentos de frete não foi informada."));
    return **variable;
}

} // namespace freight_print
