#pragma once
// Printing a text-printer document with the progress window "Imprimindo...": painted on a printer
// through Qt, or sent in text mode as one raw job to a print queue.
#include "platform/print/print_queue.h"
#include "platform/print/print_document.h"
#include "platform/print/text_printer.h"

#include <memory>
#include <optional>

class QPrinter;
class QProgressDialog;
class QWidget;

namespace platform::ui {

struct PrinterChoice;

// Paints every page on `printer` (already set up by print::setUpPrinter and, if wanted, the print
// dialog). Raises platform::Error when the printer cannot be used.
void printWithProgress(const print::PrintDocument &document, QPrinter &printer, bool showProgress,
                       QWidget *parent = nullptr);

// Sends the document's ESC/P bytes as one raw job of the chosen copies to the chosen queue (the
// default one when none is named), titled with the document's title. The progress window has a "Cancelar"
// button: cancelling before the job is submitted returns nullopt and leaves nothing printed.
// Raises platform::Error (naming the printer and the cause) when the job cannot be sent.
std::optional<print::SentJob> sendWithProgress(const print::PrintDocument &document, const PrinterChoice &choice,
                                               print::Accents accents, bool showProgress, QWidget *parent = nullptr);

// The progress window itself, shown, counting up to `maximum`; application-modal when it can be
// cancelled.
std::unique_ptr<QProgressDialog> showPrintProgress(const print::PrintDocument &document, int maximum, bool cancellable,
                                                   QWidget *parent = nullptr);

} // namespace platform::ui
