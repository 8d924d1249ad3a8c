/*
 * Paints laid-out pages onto a paged Qt device, either a printer or a PDF. paintPage converts
 * millimetres to device units and draws each item; paintPages repeats it over a page range and
 * number of copies. printLayout takes the range and copies from the printer's settings, while
 * writePdf always writes every page once. Failures to start, advance or finish the painting are
 * thrown as Error.
 */
#include "platform/report/report_renderer.h"

#include "platform/core/errors.h"
#include "platform/print/painted_output.h"
#include "platform/report/report_text.h"
#include "platform/ui/services.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>

#include <algorithm>

namespace platform::report {
namespace {

constexpr double millimetresPerPoint = 25.4 / 72.0;

// Device pixels per millimetre on each axis. At 600 dpi this is 600 / 25.4, so a 6.35 mm margin
// becomes 150 pixels.
struct Scale {
    double x;
    double y;
    QPointF point(double left, double top) const { return {left * x, top * y}; }
    QRectF rect(const QRectF &mm) const { return {point(mm.left(), mm.top()), point(mm.right(), mm.bottom())}; }
};

void paintText(QPainter &painter, const Scale &scale, const PlacedItem &item)
{
    // Paired with restore below, so that one item's clip does not cut the items after it.
    painter.save();
    if (item.clip)
        painter.setClipRect(scale.rect(item.rect));
    painter.setFont(reportQFont(item.font));
    painter.setPen(Qt::black);
    const TextMetrics metrics(item.font);
    for (qsizetype i = 0; i < item.lines.size(); ++i) {
        const QString &line = item.lines[i];
        double left = item.rect.left();
        if (item.alignment != Alignment::Left) {
            // In a 30 mm box, a 22 mm line leaves 8: right alignment shifts it by 8, centring by
            // 4. A line wider than its box gives a negative shift and starts left of it.
            const double spare = item.rect.width() - metrics.width(line);
            left += item.alignment == Alignment::Right ? spare : spare / 2;
        }
        // drawText takes the baseline, not the top of the text, hence the added ascent.
        const double baseline = item.rect.top() + item.lineHeight * double(i) + item.ascent;
        painter.drawText(scale.point(left, baseline), line);
    }
    painter.restore();
}

void paintLine(QPainter &painter, const Scale &scale, const PlacedItem &item)
{
    QPen pen(Qt::black);
    // Thickness of a horizontal line is measured vertically, hence scale.y: 0.75 points at 600 dpi
    // gives 6.25 pixels.
    pen.setWidthF(item.lineWeight * millimetresPerPoint * scale.y);
    // Qt's default square cap would lengthen the line by half its thickness at both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(scale.point(item.rect.left(), item.rect.top()), scale.point(item.rect.right(), item.rect.top()));
}

} // namespace

// Item positions count from the paper's corner, so the painter's origin must be there too; for a
// QPrinter that takes full-page mode.
void paintPage(QPainter &painter, const LaidOutPage &page)
{
    const QPaintDevice *device = painter.device();
    const Scale scale{device->logicalDpiX() / 25.4, device->logicalDpiY() / 25.4};
    for (const PlacedItem &item : page.items) {
        if (item.kind == PlacedItem::Kind::Line)
            paintLine(painter, scale, item);
        else
            paintText(painter, scale, item);
    }
}

namespace {

// The paper named by its portrait size; a page wider than high turns it to landscape.
QPageLayout paperOf(const PageSetup &page)
{
    const bool landscape = page.paperWidth > page.paperHeight;
    const QSizeF portrait(std::min(page.paperWidth, page.paperHeight), std::max(page.paperWidth, page.paperHeight));
    // Fuzzy matching lets near-standard sizes such as 210.079 x 296.863 mm resolve to A4 instead
    // of a custom paper.
    const QPageSize paper(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

// Page numbers start at 1 and both ends are included; `from` above `to` selects nothing.
struct PageRange {
    int from = 1;
    int to = 0;
    int copies = 1;
};

// The pages the printer's range selects, and the copies it does not make itself.
PageRange pagesToPrint(const QPrinter &printer, const ReportLayout &layout)
{
    PageRange range{1, int(layout.pages.size()), 1};
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        range.from = std::max(1, printer.fromPage());
        // With 5 pages, a request for 2 to 9 gives 2 to 5, and one starting at 7 gives an empty
        // range. An unset last page means up to the end.
        range.to = std::min(range.to, printer.toPage() > 0 ? printer.toPage() : range.to);
    }
    // A printer that makes copies itself gets the pages once; otherwise paintPages repeats them.
    range.copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    return range;
}

void paintPages(QPagedPaintDevice &device, const ReportLayout &layout, const PageRange &range)
{
    // Checked before begin, so an empty range starts no print job.
    if (range.from > range.to)
        return;
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão."));
    // begin already opens the first page; calling newPage before it would leave a blank sheet.
    // Copies come out collated, one full range after another.
    bool first = true;
    for (int copy = 0; copy < range.copies; ++copy) {
        for (int number = range.from; number <= range.to; ++number) {
            if (!first && !device.newPage())
                throw Error(QStringLiteral("Não foi possível iniciar uma nova página na impressora."));
            first = false;
            paintPage(painter, layout.pages[std::size_t(number - 1)]);
        }
    }
    // Ended explicitly because the painter's destructor could not report a failure.
    if (!painter.end())
        throw Error(QStringLiteral("Não foi possível concluir a impressão."));
}

// A PDF replaces the previous file only once it is complete (a printer's own PDF output would
// truncate it first).
void writePdfPages(const ReportLayout &layout, const QString &fileName, const PageRange &range, const QString &title)
{
    print::writePdfFile(fileName, paperOf(layout.page), title,
                        [&](QPagedPaintDevice &device) { paintPages(device, layout, range); });
}

} // namespace

// Call this before printLayout on a printer of your own. Full-page mode puts the origin at the
// paper's corner, which matters because the layout already includes the margins.
void preparePrinter(QPrinter &printer, const PageSetup &page)
{
    printer.setPageLayout(paperOf(page));
    printer.setFullPage(true);
}

void printLayout(QPrinter &printer, const ReportLayout &layout)
{
    const PageRange range = pagesToPrint(printer, layout);
    // For PDF output the printer only supplies the settings; the pages go through writePdfPages
    // instead of its own engine.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        writePdfPages(layout, printer.outputFileName(), range, printer.docName());
    else
        paintPages(printer, layout, range);
}

bool printReport(const ReportLayout &layout, const QString &documentName, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Done before the dialog, so the dialog opens with the report's paper; the range and copies
    // chosen there are read afterwards by printLayout.
    preparePrinter(printer, layout.page);
    printer.setDocName(documentName);
    if (!ui::services().printDialog(printer, parent))
        return false;
    printLayout(printer, layout);
    return true;
}

void writePdf(const ReportLayout &layout, const QString &fileName)
{
    writePdfPages(layout, fileName, PageRange{1, int(layout.pages.size()), 1}, QString());
}

} // namespace platform::report
