#pragma once
// Text helpers with the platform's own rules.
#include <QString>

namespace platform {

// Upper/lower case of the ASCII letters only; accented letters stay as they are.
QString UpperCase(const QString &text);
QString LowerCase(const QString &text);
// Removes leading and trailing characters with code 32 or less (blanks and control characters).
QString Trim(const QString &text);
// Doubles every single quote, so the text can stand inside a '...' SQL literal only as data.
QString QuotedSqlLiteral(const QString &text);

} // namespace platform
