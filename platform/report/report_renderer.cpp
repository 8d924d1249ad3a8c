#include "platform/report/report_renderer.h"

#include "platform/core/errors.h"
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

struct Scale {
    double x;
    double y;
    QPointF point(double left, double top) const { return {left * x, top * y}; }
    QRectF rect(const QRectF &mm) const { return {point(mm.left(), mm.top()), point(mm.right(), mm.bottom())}; }
};

void paintText(QPainter &painter, const Scale &scale, const PlacedItem &item)
{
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
            const double spare = item.rect.width() - metrics.width(line);
            left += item.alignment == Alignment::Right ? spare : spare / 2;
        }
        const double baseline = item.rect.top() + item.lineHeight * double(i) + item.ascent;
        painter.drawText(scale.point(left, baseline), line);
    }
    painter.restore();
}

void paintLine(QPainter &painter, const Scale &scale, const PlacedItem &item)
{
    QPen pen(Qt::black);
    pen.setWidthF(item.lineWeight * millimetresPerPoint * scale.y);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(scale.point(item.rect.left(), item.rect.top()), scale.point(item.rect.right(), item.rect.top()));
}

} // namespace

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

void preparePrinter(QPrinter &printer, const PageSetup &page)
{
    // The paper named by its portrait size; a page wider than high turns it to landscape.
    const bool landscape = page.paperWidth > page.paperHeight;
    const QSizeF portrait(std::min(page.paperWidth, page.paperHeight), std::max(page.paperWidth, page.paperHeight));
    const QPageSize paper(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    printer.setPageLayout(QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter));
    printer.setFullPage(true);
}

void printLayout(QPrinter &printer, const ReportLayout &layout)
{
    const int pageCount = int(layout.pages.size());
    int from = 1, to = pageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(pageCount, printer.toPage() > 0 ? printer.toPage() : pageCount);
    }
    if (from > to)
        return;
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());

    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Não foi possível iniciar a impressão."));
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int number = from; number <= to; ++number) {
            if (!first && !printer.newPage())
                throw Error(QStringLiteral("Não foi possível iniciar uma nova página na impressora."));
            first = false;
            paintPage(painter, layout.pages[std::size_t(number - 1)]);
        }
    }
    if (!painter.end())
        throw Error(QStringLiteral("Não foi possível concluir a impressão."));
}

bool printReport(const ReportLayout &layout, const QString &documentName, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, layout.page);
    printer.setDocName(documentName);
    if (!ui::services().printDialog(printer, parent))
        return false;
    printLayout(printer, layout);
    return true;
}

void writePdf(const ReportLayout &layout, const QString &fileName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    preparePrinter(printer, layout.page);
    printLayout(printer, layout);
}

} // namespace platform::report
