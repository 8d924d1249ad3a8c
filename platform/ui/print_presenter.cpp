/*
 * Sends a closed text printer's document to a modal preview or straight to output, looking up the
 * printer choice afresh for each print. Nothing here catches errors from printing, so they reach
 * the caller.
 */
#include "platform/ui/print_presenter.h"

#include "platform/print/painted_output.h"
#include "platform/ui/print_preview_window.h"
#include "platform/ui/print_progress.h"
#include "platform/ui/printer_choice.h"

#include <QPrinter>

namespace platform::ui {

void PrintPresenter::preview(const print::PrintDocument &document, const print::TextPrinter &printer)
{
    PrintPreviewWindow window(document, printer, parent_);
    window.exec();
}

void PrintPresenter::print(const print::PrintDocument &document, const print::TextPrinter &printer)
{
    const PrinterChoice choice = printerChoice(printer);
    if (choice.model == print::PrinterModel::TextMode) {
        sendWithProgress(document, choice, printer.accents, printer.showProgress, parent_);
        return;
    }
    QPrinter qprinter(QPrinter::HighResolution);
    print::setUpPrinter(qprinter, document, choice.copies);
    // An empty name leaves QPrinter on the system's default printer.
    if (!choice.printerName.isEmpty())
        qprinter.setPrinterName(choice.printerName);
    // Runs after copies and name are set, so the hook can override both.
    if (preparePrinter)
        preparePrinter(qprinter);
    printWithProgress(document, qprinter, printer.showProgress, parent_);
}

} // namespace platform::ui
