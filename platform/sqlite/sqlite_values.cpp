/*
 * Carries values across the SQLite boundary in both directions: variantOf and columnVariant read
 * stored values into Variants, while bindVariant and the result functions write Variants back as
 * statement parameters or function results. Both directions keep the same two rules, so a value
 * survives a round trip: dates travel as text made by storedDate and read by parseStoredDate, and
 * empty text becomes null. Booleans are the exception, since they are written as 1 or 0 and come
 * back as integers.
 */
#include "platform/sqlite/sqlite_values.h"

#include <cmath>

namespace platform::sqlite {
namespace {

// Matches DATE alone or with a parenthesis, so that a type such as DATETIME does not count, but
// any type beginning with TIMESTAMP, such as TIMESTAMP(6). Expressions have no declared type and
// arrive here as null.
bool isDateDeclaration(const char *declaredType)
{
    if (!declaredType)
        return false;
    const QByteArray type = QByteArray(declaredType).toUpper();
    return type == "DATE" || type.startsWith("DATE(") || type.startsWith("TIMESTAMP");
}

} // namespace

std::optional<DateTime> dateOf(sqlite3_value *value)
{
    // Numbers, nulls and blobs are never dates, and testing the type first avoids converting them
    // to text.
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return std::nullopt;
    const unsigned char *t = sqlite3_value_text(value);
    return parseStoredDate(t, sqlite3_value_bytes(value));
}

QString textOf(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(value));
    // Goes through Variant so that a real number reads the same here as in the rest of the
    // program.
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(value)).asText();
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value));
    }
}

Variant variantOf(sqlite3_value *value, const char *declaredType)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return Variant();
    case SQLITE_INTEGER: return Variant(std::int64_t(sqlite3_value_int64(value)));
    case SQLITE_FLOAT: return Variant(sqlite3_value_double(value));
    default: break;
    }
    const int length = sqlite3_value_bytes(value);
    const unsigned char *t = sqlite3_value_text(value);
    // Reached by text and blobs alike; zero length reads as null, matching what bindVariant
    // writes.
    if (length == 0)
        return Variant();
    // The declared type only widens what is tried: '2024-01-05' in a DATE column becomes a
    // DateTime. Text that does not parse, even in a DATE column, falls through and is returned
    // unchanged.
    if (looksLikeStoredDate(t, length) || isDateDeclaration(declaredType)) {
        if (auto date = parseStoredDate(t, length))
            return Variant(*date);
    }
    return Variant(QString::fromUtf8(reinterpret_cast<const char *>(t), length));
}

Variant columnVariant(sqlite3_stmt *statement, int column)
{
    return variantOf(sqlite3_column_value(statement, column), sqlite3_column_decltype(statement, column));
}

void bindVariant(sqlite3_stmt *statement, int index, const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Null: sqlite3_bind_null(statement, index); break;
    case Variant::Type::Integer: sqlite3_bind_int64(statement, index, value.asInteger()); break;
    case Variant::Type::Float: sqlite3_bind_double(statement, index, value.asFloat()); break;
    case Variant::Type::Boolean: sqlite3_bind_int(statement, index, value.asBoolean() ? 1 : 0); break;
    case Variant::Type::DateTime: {
        const QByteArray iso = storedDate(value.asDateTime());
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the byte array
        // dies at the end of this block, before the statement is stepped.
        sqlite3_bind_text(statement, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
        break;
    }
    case Variant::Type::Text: {
        const QByteArray utf8 = value.asText().toUtf8();
        if (utf8.isEmpty())
            sqlite3_bind_null(statement, index);  // Oracle: the empty string is null
        else
            sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

void resultText(sqlite3_context *context, const QString &text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultDate(sqlite3_context *context, DateTime value)
{
    const QByteArray iso = storedDate(value);
    sqlite3_result_text(context, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
}

// Must stay in step with bindVariant: a type stored differently by the two would make a function's
// result compare unequal to the same value bound as a parameter.
void resultVariant(sqlite3_context *context, const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Null: sqlite3_result_null(context); break;
    case Variant::Type::Integer: sqlite3_result_int64(context, value.asInteger()); break;
    case Variant::Type::Float: sqlite3_result_double(context, value.asFloat()); break;
    case Variant::Type::Boolean: sqlite3_result_int(context, value.asBoolean() ? 1 : 0); break;
    case Variant::Type::DateTime: resultDate(context, value.asDateTime()); break;
    case Variant::Type::Text: resultText(context, value.asText()); break;
    }
}

} // namespace platform::sqlite
