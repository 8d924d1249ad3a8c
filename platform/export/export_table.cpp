/*
 * Resolves footer summaries and cell lookups for a table whose rows may be shorter than its column
 * list. footer() alone decides whether a column has a summary, and footerValue() scans the rows
 * through cell() when the given value is Null.
 */
#include "platform/export/export_table.h"

namespace platform::exporting {

bool ExportTable::hasFooter() const
{
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (footer(c))
            return true;
    return false;
}

const FooterSummary *ExportTable::footer(std::size_t column) const
{
    if (column >= footers.size() || column >= columns.size() || !footers[column])
        return nullptr;
    return &*footers[column];
}

Variant ExportTable::footerValue(std::size_t column) const
{
    const FooterSummary *summary = footer(column);
    if (!summary)
        return {};
    if (!summary->value.isNull() || summary->kind == SummaryKind::Computed)
        return summary->value;
    if (summary->kind == SummaryKind::Count) {
        std::int64_t count = 0;
        for (std::size_t r = 0; r < rows.size(); ++r)
            count += cell(r, column).isNull() ? 0 : 1;
        return count;
    }
    double sum = 0;
    // Non-numeric values are skipped: 2, a text and 3.5 add up to 5.5.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (const Variant &v = cell(r, column); v.isNumeric())
            sum += v.asFloat();
    return sum;
}

const Variant &ExportTable::cell(std::size_t row, std::size_t column) const
{
    // Static because a reference is returned. Only the column is checked, so `row` must be below
    // rows.size().
    static const Variant null;
    const std::vector<Variant> &values = rows[row];
    return column < values.size() ? values[column] : null;
}

} // namespace platform::exporting
