/*
 * Lays a grid view out as a printable report: one set of text rows, and one page definition for
 * each group of columns that fits the paper's width. gridReport() makes the rows first, because
 * measuredColumns() takes the widths from their texts; columnBands() then splits the measured
 * columns and bandDefinition() lays out each part. The definitions all read the same rows through
 * field names built from the model's column index, so a column finds its cells in whichever band
 * it lands.
 */
#include "platform/ui/grid_report.h"

#include "platform/i18n/localizer.h"
#include "platform/report/report_text.h"
#include "platform/ui/grid_view.h"

#include <algorithm>

namespace platform::ui {
namespace {

using report::Alignment;
using report::ReportFont;
using report::ReportItem;
using report::TextMetrics;

const ReportFont kTitleFont{14, true, false}, kHeaderFont{9, false, true}, kCaptionFont{6.5, true, false},
    kCellFont{6.5, false, false}, kBoldFont{6.5, true, false}, kFooterFont{8, false, false};
constexpr double kLineHeight = 4.2;
constexpr double kRowHeight = 3.3;
constexpr double kMinCaptionHeight = 9.2;  // three lines of captions
constexpr double kPadding = 0.3;           // blank on either side of a cell's text
constexpr double kSlack = 0.1;             // keeps a text of exactly the column's width on one line
constexpr double kMaxColumnWidth = 60;     // past it, a column's texts wrap
const report::PageSetup kPage{296.863, 210.079, 6.35, 6.35, 6.35, 12.7};  // A4 landscape
const double kWidth = kPage.paperWidth - kPage.marginLeft - kPage.marginRight;

// Field names of the report rows: a data row fills the plain cells, a group or the total row the
// bold ones and the label.
QString plainCell(int column) { return QStringLiteral("C%1").arg(column); }
// Two fields per column let one detail layout serve every kind of row: a row fills only one of the
// pair, and the other, placed at the same spot, stays blank.
QString boldCell(int column) { return QStringLiteral("G%1").arg(column); }
const QString kLabel = QStringLiteral("LABEL");

struct Column {
    int index = 0;  // in the grid's model
    QString caption;
    Alignment alignment = Alignment::Left;
    bool summed = false;
    double width = 0;
};
using ColumnBand = std::vector<Column>;

// Every entry as the grid shows it expanded, then the footer. Fields: the label, then a plain and
// a bold cell per column.
report::TableRows reportRows(const GridView &view, const std::vector<int> &columns)
{
    const DataSetModel &model = *view.dataModel();
    report::TableRows rows;
    rows.fields << kLabel;
    for (const int c : columns)
        rows.fields << plainCell(c) << boldCell(c);
    // Cell 0 is the label; the column at position 2 has its plain cell at 5 and its bold one at 6.
    // The fields above are added in this order, and measuredColumns() repeats the same arithmetic.
    const auto cellOf = [](std::size_t i, bool bold) { return qsizetype(1 + 2 * i + (bold ? 1 : 0)); };
    for (const int entry : model.entriesExpanded()) {
        QStringList row;
        row.resize(rows.fields.size());
        if (entry < 0)
            row[0] = model.groupLabel(-entry - 1);
        for (std::size_t i = 0; i < columns.size(); ++i)
            row[cellOf(i, entry < 0)] = model.entryText(entry, columns[i]);
        rows.rows.push_back(row);
    }
    if (view.footerVisible()) {
        QStringList total;
        total.resize(rows.fields.size());
        total[0] = i18n::localizer().text(QStringLiteral("GridFooterLabel"), QStringLiteral("Total"));
        for (std::size_t i = 0; i < columns.size(); ++i)
            total[cellOf(i, true)] = model.summaryText(columns[i]);
        rows.rows.push_back(total);
    }
    return rows;
}

// Each column as wide as its longest text (up to the limit) and never narrower than the longest
// word of its caption.
std::vector<Column> measuredColumns(const GridView &view, const std::vector<int> &columns, const report::TableRows &rows)
{
    const DataSetModel &model = *view.dataModel();
    const TextMetrics cell(kCellFont), bold(kBoldFont), caption(kCaptionFont);
    std::vector<Column> out;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        Column column;
        column.index = columns[i];
        column.caption = view.column(column.index).caption();
        column.summed = model.columns()[std::size_t(column.index)].summary.kind != SummaryKind::None;
        column.alignment = model.isNumeric(column.index) || column.summed ? Alignment::Right : Alignment::Left;
        double word = 0;
        for (const QString &part : column.caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            word = std::max(word, caption.width(part));
        double text = 0;
        // The labels in cell 0 are not measured, so a long one wraps instead of widening a column.
        for (const QStringList &row : rows.rows)
            text = std::max({text, cell.width(row[qsizetype(1 + 2 * i)]), bold.width(row[qsizetype(2 + 2 * i)])});
        // A longest text of 75 with a widest caption word of 20 gives 60 + 0.6 + 0.1 = 60.7. The
        // limit does not apply to caption words: one of 70 gives 70.7.
        column.width = std::max(word, std::min(text, kMaxColumnWidth)) + 2 * kPadding + kSlack;
        out.push_back(std::move(column));
    }
    return out;
}

// Consecutive columns that fit the page's width; every band after the first starts with the first
// column again. One band that leaves part of the page blank is stretched over it.
std::vector<ColumnBand> columnBands(const std::vector<Column> &columns, double pageWidth)
{
    std::vector<ColumnBand> bands;
    for (std::size_t next = 0; next < columns.size();) {
        ColumnBand band;
        double used = 0;
        if (next > 0) {
            band.push_back(columns.front());
            used = columns.front().width;
        }
        // The next column goes in whatever its width, so each pass moves on and the outer loop
        // ends. With a page of 100 and widths 30, 40, 50, 20, the first band takes 30 and 40; the
        // second repeats 30 and takes 50 and 20, exactly 100.
        for (bool added = false; next < columns.size() && (!added || used + columns[next].width <= pageWidth); added = true) {
            used += columns[next].width;
            band.push_back(columns[next++]);
        }
        bands.push_back(std::move(band));
    }
    if (bands.size() == 1) {
        double used = 0;
        for (const Column &column : bands.front())
            used += column.width;
        // Widths 40 and 40 on a page of 100 are multiplied by 1.25. A lone column wider than the
        // page gets a factor of 1 instead of shrinking. The sum cannot be zero, as padding and
        // slack alone give each column 0.7.
        for (Column &column : bands.front())
            column.width *= std::max(1.0, pageWidth / used);
    }
    // With no visible columns an empty band still yields one definition, so the title and header
    // lines have a page to stand on.
    if (bands.empty())
        bands.emplace_back();
    return bands;
}

report::ReportDefinition bandDefinition(const ColumnBand &band, const QString &title, const QStringList &headerLines)
{
    report::ReportDefinition report;
    report.page = kPage;
    const double width = kWidth;

    report.header.items.push_back(ReportItem::label(0, 1, title, kTitleFont).sized(width));
    report.header.items.push_back(ReportItem::line(0, 8.5, width, 0.75));
    double top = 10;
    const TextMetrics header(kHeaderFont);
    for (const QString &line : headerLines) {
        report.header.items.push_back(ReportItem::label(0, top, line, kHeaderFont).sized(width).wrapped());
        // Measured with the font and width the label is given, so a line that wraps pushes
        // everything below it down.
        top += std::max(kLineHeight, header.lineHeight() * double(header.wrap(line, width).size()));
    }
    top += 1;
    report.header.items.push_back(ReportItem::line(0, top, width, 0.75));
    const double captionTop = top + 0.5;
    const TextMetrics caption(kCaptionFont);
    double captionHeight = kMinCaptionHeight;
    for (const Column &column : band)
        captionHeight = std::max(captionHeight, caption.lineHeight() * double(caption.wrap(column.caption, column.width - 2 * kPadding).size()));
    report.header.items.push_back(ReportItem::line(0, captionTop + captionHeight, width, 0.75));
    // With no header lines and short captions, the captions start at 11.5, the line under them is
    // at 20.7 and the height is 21.7.
    report.header.height = captionTop + captionHeight + 1;

    double left = 0;
    double labelWidth = -1;  // the columns before the first summed one carry a group's label
    report.detail.height = kRowHeight;
    for (const Column &column : band) {
        // Only the first summed column sets this: after columns 30 and 25 wide it becomes 55. It
        // is 0 when the band's first column is summed and stays -1 when none is; in both cases the
        // label gets the full width below.
        if (column.summed && labelWidth < 0)
            labelWidth = left;
        const double textWidth = column.width - 2 * kPadding;
        report.header.items.push_back(ReportItem::label(left + kPadding, captionTop, column.caption, kCaptionFont)
                                          .sized(textWidth).aligned(column.alignment).wrapped());
        report.detail.items.push_back(ReportItem::fieldText(left + kPadding, 0, textWidth, plainCell(column.index), kCellFont)
                                          .aligned(column.alignment).wrapped());
        // Columns without a summary get no bold item, which leaves their space free for the label
        // on group and total rows.
        if (column.summed)
            report.detail.items.push_back(ReportItem::fieldText(left + kPadding, 0, textWidth, boldCell(column.index), kBoldFont)
                                              .aligned(column.alignment).wrapped());
        left += column.width;
    }
    report.detail.items.push_back(
        ReportItem::fieldText(kPadding, 0, (labelWidth <= 0 ? width : labelWidth) - 2 * kPadding, kLabel, kBoldFont).wrapped());

    ReportItem pages = ReportItem::pageNumber(width - 40, 0.6, 40, kFooterFont).aligned(Alignment::Right);
    pages.format = QStringLiteral("Pág. %1 de %2");
    report.footer.height = 5;
    report.footer.items = {
        ReportItem::line(0, 0, width, 0.75),
        ReportItem::label(width - 100, 0.6, QStringLiteral("Emissão:"), kFooterFont),
        ReportItem::printDate(width - 86, 0.6, kFooterFont),
        pages,
    };
    return report;
}

} // namespace

GridReport gridReport(const GridView &view, const QString &title, const QStringList &headerLines)
{
    const std::vector<int> columns = view.visibleColumns();
    GridReport result;
    // The same list must go to reportRows() and measuredColumns(): the latter finds a column's
    // cells by its position in that list, so another order would measure the wrong texts.
    result.rows = reportRows(view, columns);
    for (const ColumnBand &band : columnBands(measuredColumns(view, columns, result.rows), kWidth))
        result.definitions.push_back(bandDefinition(band, title, headerLines));
    return result;
}

} // namespace platform::ui
