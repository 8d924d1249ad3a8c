/*
 * Supplies the report definition and the table rows that the layout tests share. The definition's
 * detail fields refer to columns by name, and the rows are built with those same columns, so the
 * two have to be changed together. The texts are computed from a seed, which makes them
 * repeatable.
 */
#pragma once
// A small report in the shape of the module's reports (title, framed column titles, a wrapped
// description, a footer with print date and page number) and rows to fill it.
#include "platform/report/report_data.h"
#include "platform/report/report_definition.h"

namespace testing_support {

inline platform::report::ReportDefinition sampleReport()
{
    using namespace platform::report;
    ReportDefinition report;
    const ReportFont title{14, true, false}, italic{9, false, true}, small{8, false, false}, footer{9, false, false};
    report.header.height = 38.1;
    // Item positions count from the top left of their band, not of the paper. The names given here
    // are the handles by which tests find or alter an item.
    report.header.items = {
        ReportItem::label(99.748, 11.377, QStringLiteral("Relatório de Teste"), title)
            .named(QStringLiteral("title")).sized(97.102).aligned(Alignment::Right),
        ReportItem::line(0.265, 18.256, 202.142, 0.75),
        ReportItem::label(0.794, 20.638, QStringLiteral("Empresa:"), italic).named(QStringLiteral("companyLabel")),
        ReportItem::label(15.61, 20.638, QString(), italic).named(QStringLiteral("company")).sized(113.242),
        ReportItem::line(0, 32.808, 202.142, 0.75),
        ReportItem::label(0.794, 33.338, QStringLiteral("Código"), small),
        ReportItem::label(40.0, 33.338, QStringLiteral("Descrição"), small),
        ReportItem::line(0, 37.306, 202.142, 0.75),
    };
    // This is the least height of a row; the band grows when the wrapped description needs more
    // lines.
    report.detail.height = 4;
    // The field names must equal the column names in sampleRows. The description alone wraps; the
    // other two fields keep one line.
    report.detail.items = {
        ReportItem::fieldText(0.529, 0, 11.113, QStringLiteral("CODE"), small).aligned(Alignment::Right),
        ReportItem::fieldText(13.229, 0, 16.933, QStringLiteral("DATE"), small),
        ReportItem::fieldText(40.0, 0, 85.461, QStringLiteral("DESCRIPTION"), small).wrapped(),
    };
    report.footer.height = 5.027;
    report.footer.items = {
        ReportItem::line(0, 0, 202.142, 0.75),
        ReportItem::label(0, 0.529, QStringLiteral("Rodapé do relatório"), footer),
        ReportItem::label(138.377, 0.529, QStringLiteral("Emissão:"), footer),
        ReportItem::printDate(153.723, 0.529, footer).named(QStringLiteral("printed")),
        ReportItem::label(178.859, 0.529, QStringLiteral("Pag.:"), footer),
        ReportItem::pageNumber(194.998, 0.529, 7.144, footer).named(QStringLiteral("page")).aligned(Alignment::Right),
    };
    return report;
}

// A description of exactly `length` characters: words of 1 to 12 letters, each word's first letter
// telling its place, so lost or repeated words show.
inline QString sampleDescription(int length, int seed)
{
    QString text;
    int word = seed;
    while (text.size() < length) {
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        // With seed 0 the sizes run 1, 8, 3 and so on, giving "a bbbbbbbb ccc". Since 7 and 12
        // share no factor, any twelve words in a row cover each length from 1 to 12 once.
        const int size = 1 + (word * 7) % 12;
        text += QString(QChar(u'a' + word % 26)).repeated(size);
        ++word;
    }
    // The loop adds whole words and usually overshoots, so the text is cut to length. If the cut
    // falls just after a blank, that blank becomes a letter, because wrapping would drop it:
    // length 2 with seed 0 gives "a " and then "az".
    text.truncate(length);
    if (text.endsWith(QLatin1Char(' ')))
        text[text.size() - 1] = QLatin1Char('z');
    return text;
}

inline platform::report::TableRows sampleRows(int count, int descriptionLength)
{
    platform::report::TableRows rows({QStringLiteral("CODE"), QStringLiteral("DATE"), QStringLiteral("DESCRIPTION")});
    // The row index is the seed, so neighbouring rows start with different letters. Codes count
    // from 1, while the layout counts rows from 0.
    for (int i = 0; i < count; ++i)
        rows.rows.push_back({QString::number(i + 1), QStringLiteral("01/02/2024"), sampleDescription(descriptionLength, i)});
    return rows;
}

} // namespace testing_support
