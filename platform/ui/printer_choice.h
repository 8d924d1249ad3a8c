#pragma once
// Where a text printer's pages go: queue, printer model and copies. A printer's design settings
// give them until the user picks others in the preview's set-up dialog; that pick then holds for
// every document of the process. Main (UI) thread only.
#include "platform/print/text_printer.h"

#include <QString>
#include <optional>

namespace platform::ui {

struct PrinterChoice {
    QString printerName; // empty: the system's default printer
    print::PrinterModel model = print::PrinterModel::Graphics;
    int copies = 1;
};

// What `printer` prints on now: the user's pick of this process, else its own settings.
PrinterChoice printerChoice(const print::TextPrinter &printer);

// Keeps `choice` for every later document of the process; nullopt returns to the printers' own
// settings.
void setSessionPrinterChoice(std::optional<PrinterChoice> choice);

} // namespace platform::ui
