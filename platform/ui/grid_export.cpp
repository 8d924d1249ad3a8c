/*
 * Turns a grid view into a table of captions, widths, masks, raw values and footers for an export.
 * One pass over the visible columns builds the column, band and footer lists; a second, over the
 * model's entries, builds the rows. Both use the same list of visible columns, so the cell at
 * position n of a row belongs to the column and the footer at position n.
 */
#include "platform/ui/grid_export.h"

#include "platform/db/query.h"
#include "platform/i18n/localizer.h"
#include "platform/ui/grid_view.h"

namespace platform::ui {
namespace {

using platform::exporting::ColumnKind;

ColumnKind kindOf(const db::Field *field)
{
    if (!field)
        return ColumnKind::Text;
    switch (field->dataType()) {
    case db::FieldType::Integer:
    case db::FieldType::Float: return ColumnKind::Number;
    case db::FieldType::DateTime: return ColumnKind::Date;
    default: return ColumnKind::Text;
    }
}

// The default would also take in None, but exportTable() calls this only for columns that have a
// summary.
platform::exporting::SummaryKind exportKind(SummaryKind kind)
{
    switch (kind) {
    case SummaryKind::Count: return platform::exporting::SummaryKind::Count;
    case SummaryKind::Ratio: return platform::exporting::SummaryKind::Computed;
    default: return platform::exporting::SummaryKind::Sum;
    }
}

} // namespace

platform::exporting::ExportTable exportTable(const GridView &view)
{
    platform::exporting::ExportTable table;
    const std::vector<int> visible = view.visibleColumns();
    const DataSetModel *model = view.dataModel();
    // Columns of bands 0, 0, 1 give spans 2 and 1. An unbanded column between two of band 0 sets
    // this to -1, so the caption starts a new cell after it.
    int previousBand = -1;

    for (const int c : visible) {
        const GridColumn &column = view.column(c);
        const db::Field *field = column.field();
        platform::exporting::ExportColumn out;
        out.caption = column.caption();
        out.widthPixels = view.shownWidth(c);
        out.kind = kindOf(field);
        out.mask = column.displayFormat();
        if (out.mask.isEmpty() && field)
            out.mask = field->displayFormat();
        table.columns.push_back(out);

        // Consecutive visible columns of one band share its caption cell.
        if (column.band() >= 0 && column.band() == previousBand)
            ++table.bands.back().span;
        else if (column.band() >= 0)
            table.bands.push_back({view.band(column.band()).caption, 1});
        previousBand = column.band();

        const FooterSummary &summary = column.summary();
        if (summary.kind == SummaryKind::None) {
            // An empty footer holds the place of a column without a summary; leaving it out would
            // shift the later footers.
            table.footers.emplace_back();
        } else {
            platform::exporting::FooterSummary footer;
            footer.kind = exportKind(summary.kind);
            footer.mask = summary.format;
            footer.value = model->summaryValue(c);
            table.footers.push_back(footer);
        }
    }

    if (table.hasFooter())
        table.footerLabel = i18n::localizer().text(QStringLiteral("GridFooterLabel"), QStringLiteral("Total"));

    // Grouped: each group row (its label in the first column, its summaries under theirs) before
    // its rows, every group expanded.
    const std::vector<int> entries = model->entriesExpanded();
    table.rows.reserve(entries.size());
    for (const int entry : entries) {
        std::vector<Variant> row;
        row.reserve(visible.size());
        for (const int c : visible)
            row.push_back(model->entryValue(entry, c));
        // A negative entry is a group row: -1 is group 0, -3 is group 2. The label replaces
        // whatever value the first cell had.
        if (entry < 0 && !row.empty())
            row.front() = Variant(model->groupLabel(-entry - 1));
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace platform::ui
