/*
 * Builds an export table in two steps: first the title, bands, columns and footers, then rows
 * computed from nothing but their index. The same row count therefore gives the same table on each
 * run, and a shorter table is the beginning of a longer one. Layout and rows meet only by
 * position: the values of a row must stand in the order of the column list, so a column added or
 * moved in one has to change in the other.
 */
#pragma once
// A table shaped like the shipped-loads grid (its bands, 24 columns, masks and footers), with
// deterministic generated rows. Used by the export tests and the export benchmark.
#include "platform/core/datetime.h"
#include "platform/export/export_table.h"

#include <array>
#include <cstdint>

namespace export_testing {

using platform::Variant;
using namespace platform::exporting;

inline const QString kMoney = QStringLiteral("#,###,###,##0.00");
inline const QString kCost = QStringLiteral("#,###,###,##0.000");
inline const QString kPercent = QStringLiteral(" ,0.00%;- ,0.00%");
inline const QString kFooterMoney = QStringLiteral("###,###,##0.00");
inline const QString kFooterCost = QStringLiteral("###,###,##0.000");

// The grid's layout without rows: bands "Romaneio", "Veículo", "Carga", "Frete" over 10, 2, 6 and
// 6 columns; footer sums as the grid shows them (values left Null: computed from the rows).
inline ExportTable shippedLoadsLayout()
{
    ExportTable table;
    table.title = QStringLiteral("Cargas Expedidas");
    // Bands claim columns from left to right by count, and the counts add up to the 24 columns
    // below. Placa and Tipo, the 11th and 12th, fall under "Veículo"; inserting a column means
    // raising the count of its band.
    table.bands = {{QStringLiteral("Romaneio"), 10}, {QStringLiteral("Veículo"), 2}, {QStringLiteral("Carga"), 6},
                   {QStringLiteral("Frete"), 6}};
    // Keeps a column's caption, format and footer on one line, though the table stores columns and
    // footers in two separate lists.
    struct Column {
        const char *caption;
        int width;
        ColumnKind kind;
        QString mask;
        std::optional<FooterSummary> footer;
    };
    const auto sum = [](const QString &mask) { return FooterSummary{SummaryKind::Sum, mask, {}}; };
    const ColumnKind text = ColumnKind::Text, number = ColumnKind::Number, date = ColumnKind::Date;
    const Column columns[] = {
        {"Romaneio", 71, number, {}, {}},
        {"Data", 95, date, QStringLiteral("dd/mm/yyyy"), {}},
        {"Data Entrega", 105, date, QStringLiteral("dd/mm/yyyy"), {}},
        {"Mês/Ano", 68, text, {}, {}},
        {"Unidade Origem", 190, text, {}, {}},
        {"Destino/Região de Venda", 220, text, {}, {}},
        {"UF", 35, text, {}, {}},
        {"Transporte", 85, text, {}, {}},
        {"Código", 60, number, {}, {}},
        {"Transportadora", 183, text, {}, {}},
        {"Placa", 90, text, {}, {}},
        {"Tipo", 100, text, {}, {}},
        {"Capacidade Carga Veículo", 173, number, kMoney, sum(kFooterMoney)},
        {"Peso Carga", 91, number, kMoney, sum(kFooterMoney)},
        {"%Ocupação", 96, number, kPercent, {}},
        {"Total Entregas", 114, number, {}, sum({})},
        {"Km Rota", 59, number, {}, sum({})},
        {"Valor Carga", 116, number, kMoney, sum(kFooterMoney)},
        {"Valor Frete ou Custo Veículo", 185, number, kMoney, sum(kFooterMoney)},
        {"Frete Pago", 125, number, kMoney, sum(kFooterMoney)},
        {"Diferença", 100, number, kMoney, sum(kFooterMoney)},
        {"% Frete s/ NF", 115, number, kPercent, {}},
        {"Custo Frete R$/Kg", 145, number, kCost, sum(kFooterCost)},
        {"Custo Frete R$/Ton", 145, number, kCost, sum(kFooterCost)},
    };
    for (const Column &c : columns) {
        table.columns.push_back({QString::fromUtf8(c.caption), c.width, c.kind, c.mask});
        // Pushed for columns without a footer too, so that footers[i] always belongs to
        // columns[i].
        table.footers.push_back(c.footer);
    }
    return table;
}

// Row `i` of the generated loads: numbers, dates and accented texts that repeat as real data does.
inline std::vector<Variant> shippedLoadRow(std::size_t i)
{
    // The lists are static because this function runs once for each row.
    static const std::array<QString, 4> cities = {QStringLiteral("São Paulo"), QStringLiteral("Chapecó"),
                                                  QStringLiteral("Concórdia"), QStringLiteral("Itajaí")};
    static const std::array<QString, 4> regions = {QStringLiteral("Grande Florianópolis"),
                                                   QStringLiteral("Oeste Catarinense"), QStringLiteral("Paraná Norte"),
                                                   QStringLiteral("Região Metropolitana")};
    static const std::array<QString, 4> states = {QStringLiteral("SC"), QStringLiteral("PR"), QStringLiteral("RS"),
                                                  QStringLiteral("SP")};
    static const std::array<QString, 4> vehicles = {QStringLiteral("Truck"), QStringLiteral("Carreta"),
                                                    QStringLiteral("Toco"), QStringLiteral("Bitrem")};
    static const std::array<QString, 12> months = {
        QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"), QStringLiteral("Abr"),
        QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
        QStringLiteral("Set"), QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    // Scatters neighbouring indexes over the lists and ranges below. Row 0 gives 2654435761, hence
    // delivery after 1 day (h % 4), carrier 2 (h % 60 + 1) and capacity 14000 (h % 5 = 1).
    const std::uint64_t h = (i + 1) * 2654435761u;
    // 2024 has 366 days, so the rows walk through the whole year and row 366 is back at 1 January.
    const platform::DateTime day(platform::DateTime::fromDate(2024, 1, 1).days() + double(i % 366));
    const platform::DateTime delivery(day.days() + double(h % 4));
    // Month and year come from the delivery, which can cross into the next year: row 365 leaves on
    // 31 December 2024, arrives 2 days later and reads "Jan/2025".
    const QDate deliveryDate = delivery.toQDate();
    const std::int64_t carrier = std::int64_t(h % 60) + 1;
    const double capacity = 8000.0 + double(h % 5) * 6000.0;
    // Between 40 and 99 percent of the capacity, plus a fraction. It is never zero, nor is the
    // goods value made from it, so the divisions below are always defined. Row 0: 14000 * 41 / 100
    // + 0.25 = 5740.25.
    const double weight = capacity * double(40 + h % 60) / 100.0 + 0.25;
    const double goods = weight * 12.37;
    const double freight = weight * 0.41;
    // Every seventh row, starting with row 0, has nothing paid, so its difference is the whole
    // freight; in the others it is 3 percent of the freight.
    const double paid = (i % 7 == 0) ? 0.0 : freight * 0.97;
    // Same order as the columns of the layout. The shifts take different bits of h, so region,
    // state and vehicle vary apart from the city. Percentages are already multiplied by 100.
    return {
        Variant(std::int64_t(100000 + i)),
        Variant(day),
        Variant(delivery),
        Variant(months[std::size_t(deliveryDate.month() - 1)] + QLatin1Char('/') + QString::number(deliveryDate.year())),
        Variant(cities[h % 4]),
        Variant(regions[(h >> 3) % 4]),
        Variant(states[(h >> 5) % 4]),
        Variant(i % 3 == 0 ? QStringLiteral("Próprio") : QStringLiteral("Terceiros")),
        Variant(carrier),
        Variant(QStringLiteral("Transportes Irmãos Ávila %1 Ltda").arg(carrier)),
        Variant(QStringLiteral("MQ%1").arg(h % 100000, 5, 10, QLatin1Char('0'))),
        Variant(vehicles[(h >> 7) % 4]),
        Variant(capacity),
        Variant(weight),
        Variant(weight / capacity * 100.0),
        Variant(std::int64_t(1 + h % 12)),
        Variant(std::int64_t(50 + h % 700)),
        Variant(goods),
        Variant(freight),
        Variant(paid),
        Variant(freight - paid),
        Variant(freight / goods * 100.0),
        Variant(freight / weight),
        Variant(freight / weight * 1000.0),
    };
}

// With zero rows the result is the bare layout.
inline ExportTable shippedLoadsTable(std::size_t rows)
{
    ExportTable table = shippedLoadsLayout();
    table.rows.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i)
        table.rows.push_back(shippedLoadRow(i));
    return table;
}

} // namespace export_testing
