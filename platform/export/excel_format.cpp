#include "platform/export/excel_format.h"

#include "platform/core/format.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::exporting {
namespace {

constexpr qsizetype kMaxFormat = 255;

// One piece of a number-mask section.
struct Token {
    enum Kind { Literal, Digit, Point, Comma } kind;
    QString text; // Literal: the text; Digit: "0" or "#"
};
using Section = std::vector<Token>;

// Splits a number mask into sections of tokens, quotes (' or ") enclosing literal text.
std::vector<Section> tokenize(const QString &mask)
{
    std::vector<Section> sections(1);
    auto literal = [&](QChar c) {
        Section &s = sections.back();
        if (s.empty() || s.back().kind != Token::Literal)
            s.push_back({Token::Literal, QString()});
        s.back().text.append(c);
    };
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal(c);
            continue;
        }
        switch (c.unicode()) {
        case '\'':
        case '"': quote = c; break;
        case ';': sections.emplace_back(); break;
        case '0':
        case '#': sections.back().push_back({Token::Digit, QString(c)}); break;
        case '.': sections.back().push_back({Token::Point, {}}); break;
        case ',': sections.back().push_back({Token::Comma, {}}); break;
        default: literal(c); break;
        }
    }
    return sections;
}

// Excel text in a format: quoted, with a double quote written as \" outside the quotes.
QString quotedLiteral(const QString &text)
{
    QString out;
    const QStringList parts = text.split(QLatin1Char('"'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += QLatin1String("\\\"");
        if (!parts[i].isEmpty())
            out += QLatin1Char('"') + parts[i] + QLatin1Char('"');
    }
    return out;
}

// The integer digits: `required` zeros, '#' before them, one ',' when grouping ("#,##0", "000,000").
QString integerBlock(int required, bool grouping)
{
    const int width = std::max({required, grouping ? 4 : 1, 1});
    QString block;
    for (int i = 0; i < width; ++i)
        block.append(i >= width - required ? QLatin1Char('0') : QLatin1Char('#'));
    if (grouping)
        block.insert(width - 3, QLatin1Char(','));
    return block;
}

// One section. The platform writes all integer digits at the first digit (or the point), counts
// '#' after a '0' as required, drops the point when no decimals follow, and turns grouping on for
// any ','; the Excel section is rebuilt to behave the same way.
QString translateSection(const Section &section)
{
    int required = 0, decimals = 0, requiredDecimals = 0;
    bool grouping = false, afterPoint = false, seenZero = false;
    for (const Token &t : section) {
        if (t.kind == Token::Comma) {
            grouping = true;
        } else if (t.kind == Token::Point) {
            afterPoint = true;
        } else if (t.kind == Token::Digit) {
            const bool zero = t.text == QLatin1String("0");
            if (afterPoint) {
                ++decimals;
                if (zero)
                    requiredDecimals = decimals;
            } else if (zero || seenZero) {
                seenZero = seenZero || zero;
                ++required;
            }
        }
    }

    QString out;
    bool integerWritten = false, pointWritten = false;
    int fractionAt = 0;
    for (const Token &t : section) {
        switch (t.kind) {
        case Token::Literal: out += quotedLiteral(t.text); break;
        case Token::Comma: break;
        case Token::Digit:
            if (pointWritten)
                out += fractionAt++ < requiredDecimals ? QLatin1Char('0') : QLatin1Char('#');
            else if (!integerWritten)
                out += integerBlock(required, grouping);
            integerWritten = true;
            break;
        case Token::Point:
            if (pointWritten) {
                out += quotedLiteral(QStringLiteral("."));
                break;
            }
            if (!integerWritten)
                out += integerBlock(required, grouping);
            integerWritten = pointWritten = true;
            if (decimals > 0)
                out += QLatin1Char('.');
            break;
        }
    }
    return out;
}

} // namespace

QString excelNumberFormat(const QString &mask)
{
    if (mask.isEmpty())
        return {};
    const std::vector<Section> sections = tokenize(mask);
    // The platform uses up to three sections and falls back to the first for an empty one.
    const std::size_t count = std::min<std::size_t>(sections.size(), 3);
    QStringList out;
    for (std::size_t i = 0; i < count; ++i)
        out << translateSection(sections[i].empty() ? sections[0] : sections[i]);
    const QString format = out.join(QLatin1Char(';'));
    return format.size() <= kMaxFormat ? format : QString();
}

QString excelDateFormat(const QString &mask)
{
    if (mask.isEmpty())
        return QStringLiteral("dd/mm/yyyy");
    QString out;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            out += quotedLiteral(mask.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype n = 1;
        while (i + n < mask.size() && mask[i + n].toLower() == lower)
            ++n;
        const bool two = n >= 2;
        switch (lower.unicode()) {
        case 'd': out += two ? QLatin1String("dd") : QLatin1String("d"); break;
        case 'm':
        case 'n': out += two ? QLatin1String("mm") : QLatin1String("m"); break; // 'n' is minutes
        case 'y': out += n >= 3 ? QLatin1String("yyyy") : QLatin1String("yy"); break;
        case 'h': out += two ? QLatin1String("hh") : QLatin1String("h"); break;
        case 's': out += two ? QLatin1String("ss") : QLatin1String("s"); break;
        case '/':
        case ':':
        case ' ':
        case '-':
        case '.':
        case ',': out += mask.mid(i, n); break;
        default: out += quotedLiteral(mask.mid(i, n)); break;
        }
        i += n;
    }
    return out.size() <= kMaxFormat ? out : QStringLiteral("dd/mm/yyyy");
}

ExcelCell excelCell(const Variant &value, const ExportColumn &column)
{
    switch (value.type()) {
    case Variant::Type::Null: return {};
    case Variant::Type::Integer:
    case Variant::Type::Float: {
        const double number = value.asFloat();
        return std::isfinite(number) ? ExcelCell{ExcelCell::Number, number, {}} : ExcelCell{};
    }
    case Variant::Type::Boolean: return {ExcelCell::Logical, value.asBoolean() ? 1.0 : 0.0, {}};
    case Variant::Type::DateTime: {
        const DateTime date = value.asDateTime();
        if (const auto serial = excelSerial(date))
            return {ExcelCell::Date, *serial, {}};
        // Far outside any calendar the text would be meaningless too.
        if (!std::isfinite(date.days()) || std::fabs(date.days()) > 1e7)
            return {};
        const QString mask = column.kind == ColumnKind::Date && !column.mask.isEmpty() ? column.mask
                                                                                      : QStringLiteral("dd/mm/yyyy");
        return {ExcelCell::Text, 0, FormatDateTime(mask, date)};
    }
    case Variant::Type::Text: {
        const QString text = cellText(value.asText());
        return text.isEmpty() ? ExcelCell{} : ExcelCell{ExcelCell::Text, 0, text};
    }
    }
    return {};
}

ExcelCell excelFooterCell(const ExportTable &table, std::size_t column)
{
    const FooterSummary *summary = table.footer(column);
    if (!summary)
        return column == 0 && !table.footerLabel.isEmpty() ? ExcelCell{ExcelCell::Text, 0, cellText(table.footerLabel)}
                                                           : ExcelCell{};
    return excelCell(table.footerValue(column), ExportColumn{{}, 0, ColumnKind::Number, summary->mask});
}

std::optional<double> excelSerial(DateTime value)
{
    const double days = value.days();
    constexpr double kFirstOfMarch1900 = 61, kFirstOfJanuary1900 = 2, kAfterLastDay = 2958466;
    if (!std::isfinite(days) || days < kFirstOfJanuary1900 || days >= kAfterLastDay)
        return std::nullopt;
    // Excel counts a 29 February 1900 that never was, so its earlier days are one lower.
    return days >= kFirstOfMarch1900 ? days : days - 1;
}

QString cellText(const QString &text)
{
    QString out = text;
    if (out.size() > kMaxCellText) {
        qsizetype cut = kMaxCellText;
        if (out[cut - 1].isHighSurrogate() && out[cut].isLowSurrogate())
            --cut;
        out.truncate(cut);
    }
    // Half a surrogate pair is no character, NUL ends a C string and U+FFFE/U+FFFF are barred from
    // XML: each would garble the file.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c.isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.isNull() || c.unicode() >= 0xFFFE)
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

double excelColumnWidth(int pixels)
{
    // In double before subtracting: any int, INT_MIN included, gives a width in range.
    return std::clamp((double(pixels) - 5) / 7.0, 1.0, 255.0);
}

} // namespace platform::exporting
