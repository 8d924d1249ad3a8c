/*
 * Groups a grid's rows by a key and turns each group into one row: its text, its number of loads
 * and the grid's own summaries over it. The rows, masks and number formatter come from the same
 * list of fields, so their column positions must stay in step. The result feeds the terminal
 * output or, through workbook(), a sheet with a chart.
 */
#include "cli/load_group_rows.h"

#include "platform/ui/grid_view.h"

#include <QStringList>

namespace cli {
namespace {

// In the order the command prints them: sums, then the ratios of those sums.
const char *const kSummedFields[] = {"CAPACIDADE_CARGA", "PESO_BRUTO", "KM_RODADO", "TOTAL_ENTREGA", "VALOR_CARGA",
                                     "VALOR_FRETE", "VALOR_PAGO_CTE", "DIFERENCA", "PERCENTUAL_OCUPACAO",
                                     "PERCENTUAL_FRETE", "CUSTO_FRETE", "CUSTO_FRETE_TON"};
// Columns 0 and 1 are the group's text and load count, so result column 2 is the first entry of
// kSummedFields.
constexpr int kFirstSummary = 2;

// Ignores case in the field name and returns -1 when no grid column shows the field.
int gridColumnOf(const platform::ui::GridView &grid, const QString &field)
{
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.column(c).binding().fieldName.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

} // namespace

LoadGroupRows loadGroupRows(platform::ui::GridView &grid, const platform::ui::GroupKey &key)
{
    platform::ui::DataSetModel &model = *grid.dataModel();
    // Must come before groups() is read; the grid's own model stays grouped afterwards.
    model.setGrouping(key);
    LoadGroupRows result;
    result.rows.columns = QStringList{QStringLiteral("GRUPO"), QStringLiteral("QUANTIDADE_CARGAS")};
    std::vector<int> columns;
    for (const char *field : kSummedFields) {
        result.rows.columns << QLatin1String(field);
        columns.push_back(gridColumnOf(grid, QLatin1String(field)));
    }
    for (int g = 0; g < int(model.groups().size()); ++g) {
        std::vector<platform::Variant> row{platform::Variant(model.groups()[std::size_t(g)].text),
                                           platform::Variant(std::int64_t(model.groups()[std::size_t(g)].rows.size()))};
        for (const int column : columns)
            row.push_back(model.groupSummaryValue(g, column));
        result.rows.rows.push_back(std::move(row));
    }
    result.masks = QStringList{QString(), QString()};
    // A field without a grid column still adds an empty mask, which keeps masks aligned with the
    // columns.
    for (const int column : columns)
        result.masks << (column >= 0 ? grid.column(column).summary().format : QString());
    // Holds the model by reference, so the grid's model must outlive the result; the column list
    // is copied because it is local.
    result.numberText = [&model, columns](int column, const platform::Variant &value) {
        return column < kFirstSummary ? QString::number(value.asInteger())
                                      : model.summaryTextOf(columns[std::size_t(column - kFirstSummary)], value);
    };
    return result;
}

platform::exporting::ExportTable LoadGroupRows::workbook() const
{
    platform::exporting::ExportTable table;
    table.title = QStringLiteral("Grupos");
    for (int c = 0; c < rows.columns.size(); ++c) {
        platform::exporting::ExportColumn column;
        column.caption = rows.columns[c];
        column.widthPixels = c == 0 ? 320 : 150;
        column.kind = c == 0 ? platform::exporting::ColumnKind::Text : platform::exporting::ColumnKind::Number;
        column.mask = masks.value(c);
        table.columns.push_back(column);
    }
    table.rows = rows.rows;
    // Found by name, so the chart follows a reordering of kSummedFields (now 7 and 8). Both names
    // must stay in that list: a missing one gives -1, which wraps to a huge index.
    const auto valueFrete = std::size_t(rows.columns.indexOf(QStringLiteral("VALOR_FRETE")));
    const auto valuePaid = std::size_t(rows.columns.indexOf(QStringLiteral("VALOR_PAGO_CTE")));
    table.chart = platform::exporting::ExportChart{QStringLiteral("Frete registrado x frete pago"), 0, {valueFrete, valuePaid}};
    return table;
}

} // namespace cli
