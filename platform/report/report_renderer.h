#pragma once
// Paints laid-out report pages. One renderer serves every output: a printer or a PDF file through
// QPrinter, an image for a look in tests. Main (UI) thread only.
#include "platform/report/report_layout.h"

#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace platform::report {

// Paints one page; the painter's origin is the paper's top-left corner and its device's resolution
// turns millimetres into device units.
void paintPage(QPainter &painter, const LaidOutPage &page);

// Paper of the page setup (A4 when it is A4 within a fraction of a millimetre), portrait or, when
// wider than high, landscape; full page without margins: the report places everything itself.
void preparePrinter(QPrinter &printer, const PageSetup &page);

// Paints the pages the printer's page range selects (all by default), repeated for copies the
// printer does not make itself. Raises Error when the printer cannot start.
void printLayout(QPrinter &printer, const ReportLayout &layout);

// Asks for a printer (or PDF file) through the platform's print dialog and prints on it; false when
// the user cancels the dialog.
bool printReport(const ReportLayout &layout, const QString &documentName, QWidget *parent = nullptr);

// Writes every page to a PDF file.
void writePdf(const ReportLayout &layout, const QString &fileName);

} // namespace platform::report
