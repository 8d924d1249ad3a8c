/*
 * Paints a document's pages onto a Qt paged device, either a printer the caller has set up or a
 * PDF file. For PDF, writePdf passes its painting as a callback to writePdfFile, which supplies a
 * writer with paper and title already set. Failures travel as exceptions, and one thrown while
 * painting skips the commit.
 */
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
    // PageRenderer adds the margins itself, so an origin at the printable area would shift the
    // grid a second time.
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
        // The device starts on its first page, so three pages take two breaks.
        if (page > 1)
            device.newPage();
        renderer.paintPage(painter, page);
    }
    if (!painter.end())
        throw Error(QStringLiteral("Não foi possível concluir a impressão."));
}

void writePdfFile(const QString &fileName, const QPageLayout &paper, const QString &title,
                  const std::function<void(QPagedPaintDevice &)> &paint)
{
    ReplacingFile file(fileName);
    {
        // The inner scope destroys the writer, which still refers to the file, before the commit.
        QPdfWriter writer(&file);
        writer.setPageLayout(paper);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Cargas"));
        try {
            paint(writer);
        } catch (const Error &) {
            file.checkWritten();  // a failed write is the cause to tell
            throw;
        }
    }
    file.commit();
}

void writePdf(const PrintDocument &document, const QString &fileName, const PageProgress &progress)
{
    writePdfFile(fileName, pageLayout(document.setup()), document.setup().title,
                 [&](QPagedPaintDevice &device) { paintDocument(document, device, progress); });
}

} // namespace platform::print
