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
    // The workstation's regional settings (regionalLocale()).
    static FormatSettings regional();
};

// The locale a POSIX locale name ("pt_BR.UTF-8", "de_DE@euro") stands for. A name that says
// nothing about a region (empty, "C", "POSIX", "C.UTF-8") or that Qt does not know stands for
// Brazilian Portuguese, the conventions the module's texts and dates are written in.
QLocale regionalLocale(const QString &posixName);
// The workstation's regional settings for numbers: the locale named by LC_ALL, else LC_NUMERIC,
// else LANG.
QLocale regionalLocale();

// The module's own settings, the one source of every number and date the module shows or prints:
// the regional settings, read once on first use; module start-up then sets the short date format
// to "dd/mm/yyyy". Main (UI) thread only.
FormatSettings &moduleFormatSettings();

} // namespace platform
