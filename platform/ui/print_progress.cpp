/*
 * Runs a print job while keeping a progress window current, through callbacks that the output code
 * calls as it works. Painted output counts pages and cannot be cancelled; a raw job counts bytes
 * and can. When progress is turned off the same callbacks run without a window. The window belongs
 * to the printing function and disappears when that function returns or throws.
 */
#include "platform/ui/print_progress.h"

#include "platform/print/escp_output.h"
#include "platform/print/painted_output.h"
#include "platform/ui/printer_choice.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QProgressDialog>

namespace platform::ui {

std::unique_ptr<QProgressDialog> showPrintProgress(const print::PrintDocument &document, int maximum, bool cancellable,
                                                   QWidget *parent)
{
    // A null cancel text makes QProgressDialog show no button.
    auto progress = std::make_unique<QProgressDialog>(QStringLiteral("Imprimindo..."),
                                                      cancellable ? QStringLiteral("Cancelar") : QString(), 0, maximum, parent);
    progress->setObjectName(QStringLiteral("printProgress"));
    progress->setWindowTitle(document.setup().title.isEmpty() ? QStringLiteral("Imprimindo...") : document.setup().title);
    if (cancellable) // the window's button is then the only one the user can press meanwhile
        progress->setWindowModality(Qt::ApplicationModal);
    // Without this the dialog would wait, four seconds by default, before appearing.
    progress->setMinimumDuration(0);
    // Reaching the maximum must neither hide nor reset the window, since the total can still grow
    // during a raw job.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->show();
    return progress;
}

void printWithProgress(const print::PrintDocument &document, QPrinter &printer, bool showProgress, QWidget *parent)
{
    std::unique_ptr<QProgressDialog> progress;
    if (showProgress)
        progress = showPrintProgress(document, document.pageCount(), false, parent);
    const print::PageProgress pages = [&](int page, int) {
        if (progress) {
            // Counts the pages before this one as done: page 3 shows 2. The full count is set only
            // after the output call returns.
            progress->setValue(page - 1);
            // Lets the window repaint but holds back clicks and keys, so the user cannot start
            // another action in the middle of printing.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    };
    // Printing to a PDF file replaces the previous file only once the new one is complete.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        print::writePdf(document, printer.outputFileName(), pages);
    else
        print::paintDocument(document, printer, pages);
    if (progress)
        progress->setValue(document.pageCount());
}

std::optional<print::SentJob> sendWithProgress(const print::PrintDocument &document, const PrinterChoice &choice,
                                               print::Accents accents, bool showProgress, QWidget *parent)
{
    print::RawJob job;
    job.queue = choice.printerName;
    job.title = document.setup().title;
    // The bytes are built before the window opens because their number is its first maximum.
    job.data = print::escpBytes(document, accents);
    job.copies = choice.copies;
    std::unique_ptr<QProgressDialog> progress;
    if (showProgress)
        progress = showPrintProgress(document, int(job.data.size()), true, parent);
    return print::sendRawJob(job, [&](qint64 sent, qint64 total) {
        // With no window there is nothing to cancel, so sending goes on.
        if (!progress)
            return true;
        if (progress->maximum() != total) // the copies of a raw job may be sent one after the other
            progress->setMaximum(int(total));
        progress->setValue(int(sent));
        QCoreApplication::processEvents(); // lets "Cancelar" be pressed
        return !progress->wasCanceled();
    });
}

} // namespace platform::ui
