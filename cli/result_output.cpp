#include "cli/result_output.h"

#include "cli/arguments.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"

#include <QLocale>
#include <QTextStream>
#include <cmath>
#include <vector>

namespace cli {
namespace {

using platform::Variant;

// At most fifteen significant digits and ten decimals, written as the shortest text that reads
// back as that value. The engine computes in binary floating point what the ERP's server computes
// in decimal, and this hides the noise: 0.2532 * 100 prints 25.32 and 1058.63 - 1057.96 prints
// 0.67. No figure of the ERP carries more than ten decimals.
QString numberText(double v)
{
    if (!std::isfinite(v))
        return QString::number(v);
    const double significant = QString::number(v, 'g', 15).toDouble();
    const double rounded = QString::number(significant, 'f', 10).toDouble();
    const QString text = QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString csvField(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    for (const QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString escapedField(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': result += QLatin1String("\\\\"); break;
        case '\t': result += QLatin1String("\\t"); break;
        case '\r': result += QLatin1String("\\r"); break;
        case '\n': result += QLatin1String("\\n"); break;
        default: result += c;
        }
    }
    return result;
}

QString jsonString(const QString &text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': result += QLatin1String("\\\""); break;
        case '\\': result += QLatin1String("\\\\"); break;
        case '\n': result += QLatin1String("\\n"); break;
        case '\r': result += QLatin1String("\\r"); break;
        case '\t': result += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                result += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                result += c;
        }
    }
    return result + QLatin1Char('"');
}

QString jsonValue(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Null: return QStringLiteral("null");
    case Variant::Type::Boolean: return value.asBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Variant::Type::Integer: return QString::number(value.asInteger());
    case Variant::Type::Float: {
        const double v = value.asFloat();
        return std::isfinite(v) ? numberText(v) : QStringLiteral("null");
    }
    case Variant::Type::Text:
    case Variant::Type::DateTime: return jsonString(plainText(value));
    }
    return QStringLiteral("null");
}

void writeJson(const RowView &rows, QTextStream &out)
{
    std::vector<QString> keys;
    for (int c = 0; c < rows.columnCount(); ++c)
        keys.push_back(jsonString(rows.columnName(c)) + QLatin1String(": "));
    out << '[';
    for (int r = 0; r < rows.rowCount(); ++r) {
        out << (r == 0 ? "\n  {" : ",\n  {");
        for (int c = 0; c < rows.columnCount(); ++c)
            out << (c == 0 ? "" : ", ") << keys[c] << jsonValue(rows.value(r, c));
        out << '}';
    }
    out << (rows.rowCount() == 0 ? "]\n" : "\n]\n");
}

void writeSeparated(const RowView &rows, QTextStream &out, QChar separator, QString (*field)(const QString &))
{
    for (int c = 0; c < rows.columnCount(); ++c)
        out << (c == 0 ? QString() : QString(separator)) << field(rows.columnName(c));
    out << '\n';
    for (int r = 0; r < rows.rowCount(); ++r) {
        for (int c = 0; c < rows.columnCount(); ++c)
            out << (c == 0 ? QString() : QString(separator)) << field(plainText(rows.value(r, c)));
        out << '\n';
    }
}

// Two passes: widths first, so the cost stays linear in the number of rows.
void writeTable(const RowView &rows, QTextStream &out)
{
    const int columns = rows.columnCount();
    std::vector<qsizetype> width(columns);
    std::vector<bool> numeric(columns, false);
    for (int c = 0; c < columns; ++c)
        width[c] = rows.columnName(c).size();
    const auto cellText = [&rows](int r, int c) {
        const Variant &v = rows.value(r, c);
        return v.isNumeric() && rows.numberDisplay ? rows.numberDisplay(r, c) : escapedField(plainText(v));
    };
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < columns; ++c) {
            width[c] = std::max(width[c], cellText(r, c).size());
            numeric[c] = numeric[c] || rows.value(r, c).isNumeric();
        }
    const auto line = [&](auto columnText) {
        QString text;
        for (int c = 0; c < columns; ++c) {
            const QString cell = columnText(c);
            if (c > 0)
                text += QLatin1String("  ");
            text += numeric[c] ? cell.rightJustified(width[c]) : cell.leftJustified(width[c]);
        }
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out << text << '\n';
    };
    line([&](int c) { return rows.columnName(c); });
    line([&](int c) { return QString(width[c], QLatin1Char('-')); });
    for (int r = 0; r < rows.rowCount(); ++r)
        line([&](int c) { return cellText(r, c); });
    out << '(' << rows.rowCount() << (rows.rowCount() == 1 ? " row)\n" : " rows)\n");
}

} // namespace

OutputFormat parseOutputFormat(const QString &name)
{
    if (name == QLatin1String("table"))
        return OutputFormat::Table;
    if (name == QLatin1String("csv"))
        return OutputFormat::Csv;
    if (name == QLatin1String("json"))
        return OutputFormat::Json;
    throw UsageError(QStringLiteral("--format deve ser table, csv ou json, não '%1'").arg(name));
}

RowView::RowView(platform::db::Query &query)
    : query_(&query)
{
    for (int c = 0; c < query.fieldCount(); ++c)
        columns_ << query.field(c).fieldName();
}

RowView::RowView(const platform::db::ResultSet &result)
    : columns_(result.columns), result_(&result)
{
}

int RowView::rowCount() const
{
    return query_ ? query_->recordCount() : int(result_->rows.size());
}

const platform::Variant &RowView::value(int row, int column) const
{
    return query_ ? query_->valueAt(row, column) : result_->rows[row][column];
}

QString plainText(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Null: return QString();
    case Variant::Type::Boolean: return value.asBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case Variant::Type::Integer: return QString::number(value.asInteger());
    case Variant::Type::Float: return numberText(value.asFloat());
    case Variant::Type::Text: return value.asText();
    case Variant::Type::DateTime: return value.asDateTime().toIsoShort();
    }
    return QString();
}

void writeRows(const RowView &rows, OutputFormat format, QTextStream &out)
{
    switch (format) {
    case OutputFormat::Table: writeTable(rows, out); break;
    case OutputFormat::Csv: writeSeparated(rows, out, QLatin1Char(','), csvField); break;
    case OutputFormat::Json: writeJson(rows, out); break;
    case OutputFormat::TabSeparated: writeSeparated(rows, out, QLatin1Char('\t'), escapedField); break;
    }
}

} // namespace cli
