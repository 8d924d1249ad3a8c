/*
 * Holds one optional choice for the whole process, empty at first. Once set it replaces queue,
 * model and copies together; they are not merged with the printer's settings.
 */
#include "platform/ui/printer_choice.h"

namespace platform::ui {
namespace {

std::optional<PrinterChoice> &sessionChoice()
{
    static std::optional<PrinterChoice> choice;
    return choice;
}

} // namespace

PrinterChoice printerChoice(const print::TextPrinter &printer)
{
    if (sessionChoice())
        return *sessionChoice();
    return {printer.printerName, printer.printerModel, printer.copies};
}

void setSessionPrinterChoice(std::optional<PrinterChoice> choice) { sessionChoice() = std::move(choice); }

} // namespace platform::ui
