#include "platform/core/format_settings.h"

namespace platform {

FormatSettings FormatSettings::fromLocale(const QLocale &locale)
{
    FormatSettings s;
    s.decimalSeparator = locale.decimalPoint().at(0);
    s.thousandSeparator = locale.groupSeparator().at(0);
    // The platform keeps a date separator of its own; take it from the locale's short format.
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    for (const QChar c : shortFormat)
        if (!c.isLetter()) {
            s.dateSeparator = c;
            break;
        }
    return s;
}

FormatSettings &moduleFormatSettings()
{
    static FormatSettings settings = FormatSettings::fromLocale(QLocale::system());
    return settings;
}

} // namespace platform
