#include "platform/print/painted_output.h"

#include "platform/core/errors.h"
#include "platform/core/replacing_file.h"
#include "platform/print/page_renderer.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace platform::print {

void setUpPrinter(QPrinter &printer, const PrintDocument &document, int copies)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(document.setup()));
    printer.setDocName(document.setup().title);
    printer.setCopyCount(copies);
}

void paintDocument(const PrintDocument &document, QPagedPaintDevice &device, const PageProgress &progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão."));
    const PageRenderer renderer(document);
    for (int page = 1; page <= document.pageCount(); ++page) {
        if (progress)
            progress(page, document.pageCount());
        if (page > 1)
            device.newPage();
        renderer.paintPage(painter, page);
    }
    if (!painter.end())
        throw Error(QStringLiteral("Não foi possível concluir a impressão."));
}

void writePdf(const PrintDocument &document, const QString &fileName, const PageProgress &progress)
{
    ReplacingFile file(fileName);
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout(document.setup()));
        writer.setTitle(document.setup().title);
        writer.setCreator(QStringLiteral("Cargas"));
        try {
            paintDocument(document, writer, progress);
        } catch (const Error &) {
            file.checkWritten();  // a failed write is the cause to tell
            throw;
        }
    }
    file.commit();
}

} // namespace platform::print
