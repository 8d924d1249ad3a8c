#pragma once
// Regional settings that formatting reads: separators and the short date format.
#include <QChar>
#include <QLocale>
#include <QString>

namespace platform {

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");

    static FormatSettings fromLocale(const QLocale &locale);
};

// The module's own settings: taken from the system locale at start-up; the module then sets its
// short date format to "dd/mm/yyyy". Main (UI) thread only.
FormatSettings &moduleFormatSettings();

} // namespace platform
