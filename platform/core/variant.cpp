/*
 * Converts the stored value on request by switching on the type it holds now. asFloat is the
 * common path: asInteger, asDateTime and asBoolean fall back to it for the types they do not treat
 * themselves. No result is cached, so a failing text raises its Error again on the next call.
 */
#include "platform/core/variant.h"

#include "platform/core/errors.h"

#include <cmath>

namespace platform {

double Variant::asFloat() const
{
    switch (type()) {
    case Type::Null: return 0;
    case Type::Integer: return double(std::get<std::int64_t>(value_));
    case Type::Float: return std::get<double>(value_);
    case Type::DateTime: return std::get<platform::DateTime>(value_).days();
    case Type::Boolean: return std::get<bool>(value_) ? 1 : 0;
    case Type::Text: {
        const QString text = std::get<QString>(value_).trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
        return v;
    }
    }
    return 0;
}

std::int64_t Variant::asInteger() const
{
    // Integers bypass the double, which holds whole numbers exactly only up to 2^53. Other types
    // round halves away from zero: 2.5 gives 3, -2.5 gives -3.
    if (type() == Type::Integer)
        return std::get<std::int64_t>(value_);
    return std::int64_t(std::llround(asFloat()));
}

QString Variant::asText() const
{
    switch (type()) {
    case Type::Null: return QString();
    case Type::Integer: return QString::number(std::get<std::int64_t>(value_));
    case Type::Float: {
        const double v = std::get<double>(value_);
        // Whole values print without fraction or exponent, and the bound keeps the cast within
        // int64. The rest get 15 significant digits, so 0.1 + 0.2 reads "0.3".
        if (v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(std::int64_t(v));
        return QString::number(v, 'g', 15);
    }
    case Type::Text: return std::get<QString>(value_);
    case Type::DateTime: return std::get<platform::DateTime>(value_).toIsoShort();
    case Type::Boolean: return std::get<bool>(value_) ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

platform::DateTime Variant::asDateTime() const
{
    switch (type()) {
    case Type::DateTime: return std::get<platform::DateTime>(value_);
    case Type::Text: {
        if (auto dt = platform::DateTime::fromIso(std::get<QString>(value_)))
            return *dt;
        throw Error(QStringLiteral("'%1' não é uma data válida").arg(std::get<QString>(value_)));
    }
    default: return platform::DateTime(asFloat());
    }
}

bool Variant::asBoolean() const
{
    if (type() == Type::Boolean)
        return std::get<bool>(value_);
    if (type() == Type::Text) {
        // Text does not reach asFloat here, so other words, and even "2", read false instead of
        // raising.
        const QString t = std::get<QString>(value_).trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("s");
    }
    return asFloat() != 0;
}

} // namespace platform
