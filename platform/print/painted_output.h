#pragma once
// The painted outputs of a document: a printer through Qt, and PDF. Both paint every page with
// PageRenderer on the document's own paper (see pageLayout).
#include "platform/print/print_document.h"

#include <QString>
#include <functional>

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

// Writes the document as a PDF file. Raises platform::Error when the file cannot be written.
void writePdf(const PrintDocument &document, const QString &fileName, const PageProgress &progress = {});

} // namespace platform::print
