#pragma once
// Printing a text-printer document on a printer, with the progress window "Imprimindo...".
#include "platform/print/print_document.h"

class QPrinter;
class QWidget;

namespace platform::ui {

// Paints every page on `printer` (already set up by print::setUpPrinter and, if wanted, the print
// dialog). Raises platform::Error when the printer cannot be used.
void printWithProgress(const print::PrintDocument &document, QPrinter &printer, bool showProgress,
                       QWidget *parent = nullptr);

} // namespace platform::ui
