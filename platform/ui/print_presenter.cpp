#include "platform/ui/print_presenter.h"

#include "platform/print/painted_output.h"
#include "platform/ui/print_preview_window.h"
#include "platform/ui/print_progress.h"

#include <QPrinter>

namespace platform::ui {

void PrintPresenter::preview(const print::PrintDocument &document, const print::TextPrinter &printer)
{
    PrintPreviewWindow window(document, printer, parent_);
    window.exec();
}

void PrintPresenter::print(const print::PrintDocument &document, const print::TextPrinter &printer)
{
    QPrinter qprinter(QPrinter::HighResolution);
    print::setUpPrinter(qprinter, document, printer.copies);
    if (!printer.printerName.isEmpty())
        qprinter.setPrinterName(printer.printerName);
    if (preparePrinter)
        preparePrinter(qprinter);
    printWithProgress(document, qprinter, printer.showProgress, parent_);
}

} // namespace platform::ui
