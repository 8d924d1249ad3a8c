#include "platform/ui/print_progress.h"

#include "platform/print/painted_output.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QProgressDialog>
#include <memory>

namespace platform::ui {

void printWithProgress(const print::PrintDocument &document, QPrinter &printer, bool showProgress, QWidget *parent)
{
    std::unique_ptr<QProgressDialog> progress;
    if (showProgress) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Imprimindo..."), QString(), 0, document.pageCount(), parent);
        progress->setObjectName(QStringLiteral("printProgress"));
        progress->setWindowTitle(document.setup().title.isEmpty() ? QStringLiteral("Imprimindo...") : document.setup().title);
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->show();
    }
    print::paintDocument(document, printer, [&](int page, int) {
        if (progress) {
            progress->setValue(page - 1);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    });
    if (progress)
        progress->setValue(document.pageCount());
}

} // namespace platform::ui
