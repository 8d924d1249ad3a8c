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

FormatSettings FormatSettings::regional() { return fromLocale(regionalLocale()); }

QLocale regionalLocale(const QString &posixName)
{
    // Qt reads "language_TERRITORY" and ignores a codeset or modifier after it; "C" and "POSIX"
    // come back as the C locale, as does a name it does not know.
    const QLocale named(posixName);
    return named.language() == QLocale::C ? QLocale(QLocale::Portuguese, QLocale::Brazil) : named;
}

QLocale regionalLocale()
{
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return regionalLocale(name);
    }
    return regionalLocale(QString());
}

FormatSettings &moduleFormatSettings()
{
    static FormatSettings settings = FormatSettings::regional();
    return settings;
}

} // namespace platform
