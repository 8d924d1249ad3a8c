/*
 * Plans how a table is spread over worksheets before any cell is written. layoutSheets() turns
 * bands into column ranges, counts the header rows, and cuts the rows into consecutive slices,
 * each with its own sheet name. checkColumnCount() is a separate guard that raises an Error when a
 * format cannot take all columns.
 */
#include "platform/export/sheet_layout.h"

#include "platform/core/errors.h"

#include <algorithm>

namespace platform::exporting {
namespace {

std::vector<BandRange> bandRanges(const ExportTable &table)
{
    std::vector<BandRange> ranges;
    const int columns = int(table.columns.size());
    int start = 0;
    for (const ExportBand &band : table.bands) {
        if (start >= columns)
            break;
        if (band.span <= 0)
            continue;
        // Added as long long so a huge span cannot overflow: with 5 columns, start 2 and span
        // INT_MAX, last is 4.
        const int last = int(std::min<long long>(columns, (long long)start + band.span)) - 1;
        ranges.push_back({band.caption, start, last});
        start = last + 1;
    }
    return ranges;
}

// Excel's rules for sheet names: at most 31 characters, none of []:*?/\, no apostrophe at either
// end, not the reserved "History"; names differ by the number after the first sheet. Characters
// outside the Basic Multilingual Plane are left out, so a cut never splits one.
QString sheetName(const QString &title, std::size_t index)
{
    QString base;
    for (const QChar c : title)
        if (c.unicode() >= 32 && !c.isSurrogate() && c.unicode() < 0xFFFE && !QStringLiteral("[]:*?/\\").contains(c))
            base.append(c);
    base = base.trimmed();
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    if (base.isEmpty() || base.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        base = QStringLiteral("Planilha");
    const QString suffix = index == 0 ? QString() : QStringLiteral(" (%1)").arg(index + 1);
    // The suffix is taken off the limit first: " (2)" leaves 27 characters for the title. The cut
    // can expose an apostrophe at the end, hence the second trim.
    base.truncate(31 - suffix.size());
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Planilha");
    return base + suffix;
}

} // namespace

void checkColumnCount(const ExportTable &table, std::size_t maxColumns, const QString &format)
{
    if (table.columns.size() > maxColumns)
        throw Error(QStringLiteral("O formato %1 comporta no máximo %2 colunas; a grade tem %3.")
                        .arg(format)
                        .arg(maxColumns)
                        .arg(table.columns.size()));
}

SheetLayout layoutSheets(const ExportTable &table, std::size_t sheetRows)
{
    SheetLayout layout;
    layout.bands = bandRanges(table);
    layout.headerRows = (layout.bands.empty() ? 0 : 1) + (table.columns.empty() ? 0 : 1);
    const std::size_t footerRows = table.hasFooter() ? 1 : 0;
    // The footer row is set aside on every sheet, though only the last one shows it. The
    // subtraction is unsigned, so sheetRows must not be less than the header and footer rows
    // together.
    const std::size_t perSheet = std::max<std::size_t>(1, sheetRows - layout.headerRows - footerRows);
    const std::size_t rows = table.rows.size();
    // Rounds up, with one sheet even for no rows. With 10 sheet rows, 2 header rows and a footer,
    // perSheet is 7, and 15 rows give sheets of 7, 7 and 1.
    const std::size_t count = std::max<std::size_t>(1, (rows + perSheet - 1) / perSheet);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t first = i * perSheet;
        layout.sheets.push_back({sheetName(table.title, i), first, std::min(perSheet, rows - first),
                                 i + 1 == count && footerRows > 0});
    }
    return layout;
}

} // namespace platform::exporting
