#include "platform/sqlite/sqlite_values.h"

#include <cmath>
#include <cstdio>

namespace platform::sqlite {
namespace {

bool digitsAt(const unsigned char *t, int from, int count)
{
    for (int i = from; i < from + count; ++i) {
        if (t[i] < '0' || t[i] > '9')
            return false;
    }
    return true;
}

constexpr qint64 kEpochJulianDay = 2415019;  // 1899-12-30
constexpr qint64 kSecondsPerDay = 86400;

int number(const unsigned char *t, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i)
        v = v * 10 + (t[i] - '0');
    return v;
}

bool isDateDeclaration(const char *declaredType)
{
    if (!declaredType)
        return false;
    const QByteArray type = QByteArray(declaredType).toUpper();
    return type == "DATE" || type.startsWith("DATE(") || type.startsWith("TIMESTAMP");
}

} // namespace

CivilTime civil(DateTime value)
{
    const qint64 total = std::llround(value.days() * kSecondsPerDay);
    qint64 day = total / kSecondsPerDay;
    qint64 rest = total % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --day;
    }
    return CivilTime{QDate::fromJulianDay(kEpochJulianDay + day), int(rest / 3600), int(rest / 60 % 60), int(rest % 60)};
}

DateTime fromCivil(const QDate &date, int hour, int minute, int second)
{
    return DateTime(double(date.toJulianDay() - kEpochJulianDay) + (hour * 3600 + minute * 60 + second) / double(kSecondsPerDay));
}

QByteArray storedDate(DateTime value)
{
    const CivilTime c = civil(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.date.year(), c.date.month(), c.date.day(),
                  c.hour, c.minute, c.second);
    return QByteArray(buffer);
}

std::optional<DateTime> parseStoredDate(const unsigned char *t, int length)
{
    const bool shortForm = length == 10 && digitsAt(t, 0, 4) && t[4] == '-' && digitsAt(t, 5, 2) && t[7] == '-'
        && digitsAt(t, 8, 2);
    if (!shortForm && !looksLikeStoredDate(t, length))
        return std::nullopt;
    const QDate date(number(t, 0, 4), number(t, 5, 2), number(t, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    if (shortForm)
        return fromCivil(date);
    const int h = number(t, 11, 2), m = number(t, 14, 2), s = number(t, 17, 2);
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return fromCivil(date, h, m, s);
}

bool looksLikeStoredDate(const unsigned char *t, int length)
{
    return length == 19 && digitsAt(t, 0, 4) && t[4] == '-' && digitsAt(t, 5, 2) && t[7] == '-'
        && digitsAt(t, 8, 2) && t[10] == ' ' && digitsAt(t, 11, 2) && t[13] == ':' && digitsAt(t, 14, 2)
        && t[16] == ':' && digitsAt(t, 17, 2);
}

std::optional<DateTime> dateOf(sqlite3_value *value)
{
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
    if (length == 0)
        return Variant();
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
