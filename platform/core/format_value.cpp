/*
 * Turns a Variant into display text by its type: numbers get the decimal separator of the
 * settings, dates the short date format, and the other types their plain text.
 */
#include "platform/core/format.h"

namespace platform {

QString FormatValue(const Variant &value, const FormatSettings &settings)
{
    switch (value.type()) {
    case Variant::Type::Integer:
    case Variant::Type::Float: return value.asText().replace(QLatin1Char('.'), settings.decimalSeparator);
    case Variant::Type::DateTime: {
        const DateTime when = value.asDateTime();
        QString mask = settings.shortDateFormat;
        // A time part of zero, midnight, shows the date alone.
        if (when.timePart() != 0)
            mask += QStringLiteral(" hh:nn:ss");
        return FormatDateTime(mask, when, settings);
    }
    case Variant::Type::Null:
    case Variant::Type::Text:
    case Variant::Type::Boolean: return value.asText();
    }
    return QString();
}

} // namespace platform
