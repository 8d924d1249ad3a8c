#include "platform/ui/grid_report.h"

#include "platform/i18n/localizer.h"
#include "platform/ui/grid_view.h"

#include <algorithm>

namespace platform::ui {
namespace {

using report::Alignment;
using report::ReportFont;
using report::ReportItem;

constexpr double kLineHeight = 4.2;
constexpr double kRowHeight = 3.3;
constexpr double kCaptionHeight = 9.2;  // three lines of captions

// Field names of the report rows: a data row fills the plain cells, a group or the total row the
// bold ones and the label.
QString plainCell(int column) { return QStringLiteral("C%1").arg(column); }
QString boldCell(int column) { return QStringLiteral("G%1").arg(column); }
const QString kLabel = QStringLiteral("LABEL");
constexpr double kDigitWidth = 1.25;  // millimetres a character of a 6.5 point number takes

// Numbers must never be cut: a numeric or summed column gets the width its longest text needs;
// the other columns share what is left in proportion to their widths on the screen (all of them
// share the page so when the numbers would leave them nothing).
std::vector<double> columnWidths(const GridView &view, const std::vector<int> &columns, const report::TableRows &rows,
                                 double pageWidth)
{
    const DataSetModel &model = *view.dataModel();
    std::vector<double> needed(columns.size(), 0);
    double neededTotal = 0, otherPixels = 0, allPixels = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        allPixels += view.shownWidth(c);
        if (!model.isNumeric(c) && model.columns()[std::size_t(c)].summary.kind == SummaryKind::None) {
            otherPixels += view.shownWidth(c);
            continue;
        }
        // Nor are the words of its caption.
        qsizetype longest = 0;
        for (const QString &word : view.column(c).caption().split(QLatin1Char(' ')))
            longest = std::max(longest, word.size());
        for (const QStringList &row : rows.rows)
            longest = std::max({longest, row[qsizetype(1 + 2 * i)].size(), row[qsizetype(2 + 2 * i)].size()});
        needed[i] = double(longest) * kDigitWidth + 1.5;
        neededTotal += needed[i];
    }
    const bool numbersFirst = neededTotal < pageWidth * 0.7 && otherPixels > 0;
    const double scale = numbersFirst ? (pageWidth - neededTotal) / otherPixels : pageWidth / std::max(1.0, allPixels);
    std::vector<double> widths;
    for (std::size_t i = 0; i < columns.size(); ++i)
        widths.push_back(numbersFirst && needed[i] > 0 ? needed[i] : view.shownWidth(columns[i]) * scale);
    return widths;
}

} // namespace

GridReport gridReport(const GridView &view, const QString &title, const QStringList &headerLines)
{
    const ReportFont titleFont{14, true, false}, headerFont{9, false, true}, captionFont{6.5, true, false},
        cellFont{6.5, false, false}, boldFont{6.5, true, false}, footerFont{8, false, false};
    GridReport result;
    report::ReportDefinition &report = result.definition;
    report.page = {296.863, 210.079, 6.35, 6.35, 6.35, 12.7};  // A4 landscape
    const double width = report.page.paperWidth - report.page.marginLeft - report.page.marginRight;

    report.header.items.push_back(ReportItem::label(0, 1, title, titleFont).sized(width));
    report.header.items.push_back(ReportItem::line(0, 8.5, width, 0.75));
    double top = 10;
    for (const QString &line : headerLines) {
        report.header.items.push_back(ReportItem::label(0, top, line, headerFont).sized(width));
        top += kLineHeight;
    }
    top += 1;
    report.header.items.push_back(ReportItem::line(0, top, width, 0.75));
    const double captionTop = top + 0.5;
    report.header.items.push_back(ReportItem::line(0, captionTop + kCaptionHeight, width, 0.75));
    report.header.height = captionTop + kCaptionHeight + 1;

    const DataSetModel &model = *view.dataModel();
    const std::vector<int> columns = view.visibleColumns();
    // Rows: every entry as the grid shows it expanded, then the footer. Fields: the label, then a
    // plain and a bold cell per column.
    report::TableRows &rows = result.rows;
    rows.fields << kLabel;
    for (const int c : columns)
        rows.fields << plainCell(c) << boldCell(c);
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

    const std::vector<double> widths = columnWidths(view, columns, result.rows, width);
    double left = 0;
    double labelWidth = -1;  // the columns before the first summed one carry a group's label
    report.detail.height = kRowHeight;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        const double columnWidth = widths[i];
        const bool summed = model.columns()[std::size_t(c)].summary.kind != SummaryKind::None;
        if (summed && labelWidth < 0)
            labelWidth = left;
        const Alignment alignment = model.isNumeric(c) || summed ? Alignment::Right : Alignment::Left;
        report.header.items.push_back(ReportItem::label(left + 0.3, captionTop, view.column(c).caption(), captionFont)
                                          .sized(columnWidth - 0.6).aligned(alignment).wrapped());
        report.detail.items.push_back(
            ReportItem::fieldText(left + 0.3, 0, columnWidth - 0.6, plainCell(c), cellFont).aligned(alignment));
        if (summed)
            report.detail.items.push_back(
                ReportItem::fieldText(left + 0.3, 0, columnWidth - 0.6, boldCell(c), boldFont).aligned(alignment));
        left += columnWidth;
    }
    report.detail.items.push_back(ReportItem::fieldText(0.3, 0, (labelWidth < 0 ? width : labelWidth) - 0.6, kLabel, boldFont));

    report.footer.height = 5;
    report.footer.items = {
        ReportItem::line(0, 0, width, 0.75),
        ReportItem::label(width - 90, 0.6, QStringLiteral("Emissão:"), footerFont),
        ReportItem::printDate(width - 76, 0.6, footerFont),
        ReportItem::label(width - 30, 0.6, QStringLiteral("Pag.:"), footerFont),
        ReportItem::pageNumber(width - 20, 0.6, 20, footerFont).aligned(Alignment::Right),
    };

    return result;
}

} // namespace platform::ui
