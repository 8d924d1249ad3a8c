#pragma once
// FormatFloat and FormatDateTime with the platform's mask languages.
#include "platform/core/datetime.h"
#include "platform/core/format_settings.h"
#include "platform/core/variant.h"

#include <QString>

namespace platform {

// Number masks: up to three sections "positive;negative;zero"; '0' a required digit, '#' an
// optional one, the first '.' the decimal separator, any ',' turns on thousands grouping, other
// characters and quoted text are literal. Rounds half away from zero. With one section a negative
// value gets a leading '-' (none when it rounds to zero).
QString FormatFloat(const QString &mask, double value, const FormatSettings &settings = moduleFormatSettings());

// Date masks: d dd m mm yy yyyy h hh n nn s ss, '/' and ':' as the settings' separators, quoted text
// literal, other characters as they are.
QString FormatDateTime(const QString &mask, DateTime value, const FormatSettings &settings = moduleFormatSettings());

// A value in its general form, as a field shows it without a display format: numbers with up to 15
// significant digits, the settings' decimal separator and no grouping; dates in the short date
// format, with the time when it is not midnight; text as it is; null as empty text.
QString FormatValue(const Variant &value, const FormatSettings &settings = moduleFormatSettings());

} // namespace platform
