/*
 * Describes the printed list as positioned items in three bands: header, detail and footer. It
 * holds no data: detail items name fields of the list query, and two named labels stay empty until
 * the window fills them. The result is returned by value, so the caller owns a definition it may
 * change before layout.
 */
#include "errors/inconsistency_report.h"

using namespace platform::report;

ReportDefinition inconsistencyReport()
{
    const ReportFont title{14, true, false}, headerText{9, false, true}, columnText{8, false, false},
        footerText{9, false, false};
    constexpr double lineWeight = 0.75;
    constexpr double fullWidth = 202.142;
    // Shared by the six column titles so that they stay on one line, between the rules at 32.808
    // and 37.306.
    constexpr double columnTitleTop = 33.338;

    ReportDefinition report;  // A4 portrait, margins 6.35 / 6.35 / 6.35 / 19.05 mm
    report.header.height = 38.1;
    // The title spans 99.748 to 99.748 + 97.102 = 196.85 and is aligned to that right edge. The
    // two empty labels have a name because the window finds them by it; a renamed item must be
    // renamed there too.
    report.header.items = {
        ReportItem::label(99.748, 11.377, QStringLiteral("Relação Inconsistências Contabilização"), title)
            .sized(97.102).aligned(Alignment::Right),
        ReportItem::line(0.265, 18.256, fullWidth, lineWeight),
        ReportItem::label(0.794, 20.638, QStringLiteral("Empresa:"), headerText),
        ReportItem::label(15.61, 20.638, QString(), headerText).named(QStringLiteral("pplbEmpresa")).sized(113.242),
        ReportItem::label(2.117, 25.4, QStringLiteral("Período:"), headerText),
        ReportItem::label(15.61, 25.4, QString(), headerText).named(QStringLiteral("pplbPeriodo")).sized(67.733),
        ReportItem::line(0, 32.808, fullWidth, lineWeight),
        ReportItem::label(0.794, columnTitleTop, QStringLiteral("Empresa"), columnText),
        ReportItem::label(13.229, columnTitleTop, QStringLiteral("Data"), columnText),
        ReportItem::label(40.217, columnTitleTop, QStringLiteral("Chave"), columnText),
        ReportItem::label(49.477, columnTitleTop, QStringLiteral("Espécie"), columnText),
        ReportItem::label(86.519, columnTitleTop, QStringLiteral("Documento"), columnText),
        ReportItem::label(107.95, columnTitleTop, QStringLiteral("Descrição"), columnText),
        ReportItem::line(0, 37.306, fullWidth, lineWeight),
    };

    report.detail.height = 3.704;
    // The left edges and widths keep neighbours apart. The right-aligned company code ends at
    // 0.529 + 11.113 = 11.642, before the date at 13.229, and the key ends at 30.956 + 17.463 =
    // 48.419, before the kind at 49.213. The description uses the uncut field and wraps within its
    // width of 85.461.
    report.detail.items = {
        ReportItem::fieldText(0.529, 0, 11.113, QStringLiteral("CODIGO_EMPRESA"), columnText).aligned(Alignment::Right),
        ReportItem::fieldText(13.229, 0, 16.933, QStringLiteral("DATA"), columnText),
        ReportItem::fieldText(30.956, 0, 17.463, QStringLiteral("CHAVE"), columnText).aligned(Alignment::Right),
        ReportItem::fieldText(49.213, 0, 35.983, QStringLiteral("ESPECIE"), columnText),
        ReportItem::fieldText(86.519, 0, 20.638, QStringLiteral("DOCUMENTO"), columnText),
        ReportItem::fieldText(107.95, 0, 85.461, QStringLiteral("DESCRICAO_ERRO"), columnText).wrapped(),
    };

    report.footer.height = 5.027;
    // The page number gets the width left to the end of the rule: 202.142 - 194.998 = 7.144.
    report.footer.items = {
        ReportItem::line(0, 0, fullWidth, lineWeight),
        ReportItem::label(0, 0.529, QStringLiteral("Quarv - Sistemas Corporativos - RB"), footerText),
        ReportItem::label(138.377, 0.529, QStringLiteral("Emissão:"), footerText),
        ReportItem::printDate(153.723, 0.529, footerText),
        ReportItem::label(178.859, 0.529, QStringLiteral("Pag.:"), footerText),
        // Right-aligned up to the end of the footer line.
        ReportItem::pageNumber(194.998, 0.529, fullWidth - 194.998, footerText).aligned(Alignment::Right),
    };
    return report;
}
