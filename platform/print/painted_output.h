#pragma once
// The painted outputs of a document: a printer through Qt, and PDF. Both paint every page with
// PageRenderer on the document's own paper (see pageLayout).
#include "platform/print/print_document.h"

#include <QString>
#include <functional>

class QPageLayout;
class QPagedPaintDevice;
class QPrinter;

namespace platform::print {

// Called before each page is painted: (page, pageCount).
using PageProgress = std::function<void(int, int)>;

// Gives `printer` the document's paper, name and copies; the printer's origin becomes the corner
// of the paper.
void setUpPrinter(QPrinter &printer, const PrintDocument &document, int copies = 1);

// Paints all pages on a device that already has the document's paper. Raises platform::Error
// when the device cannot be painted on.
void paintDocument(const PrintDocument &document, QPagedPaintDevice &device, const PageProgress &progress = {});

// Writes a PDF file on `paper`: `paint` paints every page on the writer. The file replaces the
// previous one only once complete; raises platform::Error naming the file when it cannot be written.
void writePdfFile(const QString &fileName, const QPageLayout &paper, const QString &title,
                  const std::function<void(QPagedPaintDevice &)> &paint);

// Writes the document as a PDF file. Raises platform::Error when the file cannot be written.
void writePdf(const PrintDocument &document, const QString &fileName, const PageProgress &progress = {});

} // namespace platform::print
