#pragma once
// A value of any column type that can also be null, with the conversions the windows use.
#include "platform/core/datetime.h"

#include <QString>
#include <cstdint>
#include <variant>

namespace platform {

class Variant {
public:
    enum class Type { Null, Integer, Float, Text, DateTime, Boolean };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(int v) : value_(std::int64_t(v)) {}
    Variant(std::int64_t v) : value_(v) {}
    Variant(double v) : value_(v) {}
    Variant(const QString &v) : value_(v) {}
    Variant(const char *v) : value_(QString::fromUtf8(v)) {}
    Variant(platform::DateTime v) : value_(v) {}
    Variant(bool v) : value_(v) {}

    static Variant null() { return {}; }

    Type type() const { return Type(value_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const { return type() == Type::Integer || type() == Type::Float; }

    // Null reads 0 / "" / day 0 / false. Text that is not a number raises Error.
    double asFloat() const;
    std::int64_t asInteger() const;
    // Numbers in their shortest exact form with '.' ("5", "2.5"), dates as ISO text.
    QString asText() const;
    platform::DateTime asDateTime() const;
    bool asBoolean() const;

    // Same type and value; two nulls are equal.
    bool operator==(const Variant &other) const = default;

private:
    std::variant<std::monostate, std::int64_t, double, QString, platform::DateTime, bool> value_;
};

} // namespace platform
