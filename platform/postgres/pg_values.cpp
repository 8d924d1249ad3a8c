/*
 * Turns bound Variants into the parallel type and text arrays libpq takes, and single result cells
 * back into Variants. On the way out, typeKey joins the type numbers into the first part of the
 * connection's key for prepared statements. On the way back, the column's type number picks the
 * conversion, and a type without a case becomes UTF-8 text.
 */
#include "platform/postgres/pg_values.h"

#include "platform/core/stored_date.h"

#include <QLocale>

namespace platform::postgres {
namespace {

// Type numbers of the server's catalog (pg_type), stable across versions.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;

// A numeric as the embedded engine gives it: an integer when it has no fraction and fits.
Variant numericValue(const QByteArray &text)
{
    const qsizetype point = text.indexOf('.');
    bool whole = true;
    // Stops at the first digit other than 0 after the point: 12.00 gives the integer 12, 12.50 the
    // double 12.5.
    for (qsizetype i = point + 1; point >= 0 && i < text.size() && whole; ++i)
        whole = text[i] == '0';
    if (whole) {
        bool ok = false;
        // A whole number too big for 64 bits fails here and becomes a double, which may lose
        // digits.
        const qlonglong value = (point < 0 ? text : text.left(point)).toLongLong(&ok);
        if (ok)
            return Variant(std::int64_t(value));
    }
    return Variant(text.toDouble());
}

} // namespace

ParameterValues::ParameterValues(const std::vector<Variant> &values)
{
    types_.reserve(values.size());
    texts_.reserve(values.size());
    for (const Variant &value : values) {
        Oid type = 0;
        QByteArray text;
        switch (value.type()) {
        case Variant::Type::Null: break;
        case Variant::Type::Integer:
            type = kInt8;
            text = QByteArray::number(qlonglong(value.asInteger()));
            break;
        case Variant::Type::Boolean:
            type = kInt8;
            text = value.asBoolean() ? "1" : "0";
            break;
        case Variant::Type::Float:
            type = kNumeric;
            text = QByteArray::number(value.asFloat(), 'g', QLocale::FloatingPointShortest);
            break;
        case Variant::Type::DateTime:
            type = kTimestamp;
            text = platform::storedDate(value.asDateTime());
            break;
        case Variant::Type::Text: text = value.asText().toUtf8(); break;  // empty: null, as Oracle has it
        }
        types_.push_back(type);
        texts_.push_back(text);
    }
    // Taken only once texts_ is complete, since the pointers lead into its buffers and must stay
    // valid as long as this object.
    for (const QByteArray &text : texts_)
        pointers_.push_back(text.isEmpty() ? nullptr : text.constData());
}

QByteArray ParameterValues::typeKey() const
{
    // An integer and a null give "20,0,". No ';' can occur here, so prepare finds the statement
    // text after the first one.
    QByteArray key;
    for (Oid type : types_)
        key += QByteArray::number(type) + ',';
    return key;
}

Variant resultValue(const PGresult *result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return Variant();
    const char *raw = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    // Wraps libpq's buffer without a copy, so it is valid only until the result is cleared.
    const QByteArray text = QByteArray::fromRawData(raw, length);
    switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return Variant(std::int64_t(text.toLongLong()));
    case kBool: return Variant(std::int64_t(raw[0] == 't' ? 1 : 0));
    case kFloat4:
    case kFloat8: return Variant(text.toDouble());
    case kNumeric: return numericValue(text);
    case kDate:
    case kTimestamp:
    case kTimestampTz: {
        // Whole seconds: a fraction or a zone after them is dropped.
        const int used = length > 19 ? 19 : length;
        if (auto date = platform::parseStoredDate(reinterpret_cast<const unsigned char *>(raw), used))
            return Variant(*date);
        // A date that does not parse is returned as its text.
        break;
    }
    default: break;
    }
    if (length == 0)
        return Variant();
    return Variant(QString::fromUtf8(raw, length));
}

} // namespace platform::postgres
