#pragma once
// Oracle's number and date conversions: rounding on the decimal representation, TO_CHAR number
// and date masks, TO_DATE masks, month and day names in the session's date language.
#include "platform/core/datetime.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform::sqlite {

// A number as Oracle writes it without a mask: "5", "2.5", ".5", "-.5".
QString numberText(double value);

// TO_CHAR(number, mask): 9 0 . D , G FM S MI PR $. Raises DatabaseError (ORA-01481) for a bad mask.
QString numberToChar(double value, const QString &mask);

enum class DateLanguage { American, BrazilianPortuguese };

// A date mask read once into its elements, literal characters and quoted texts, in order. The
// built-ins keep one per statement, so a mask applied to every row is not read again for each.
class DateMask {
public:
    explicit DateMask(const QString &mask);

    struct Part {
        QString element;  // upper case ("MON"); empty for literal text
        QString written;  // as the mask writes it (the element's letter case, or the literal text)
        bool quoted = false;  // "quoted text" rather than a single literal character
    };
    const std::vector<Part> &parts() const { return parts_; }

private:
    std::vector<Part> parts_;
};

// TO_CHAR(date, mask): YYYY RRRR YY RR MM MON MONTH DD DDD DY DAY D HH HH12 HH24 MI SS AM PM Q J FM
// and "quoted text"; text elements follow the letter case of the element (MON, Mon, mon).
QString dateToChar(DateTime value, const QString &mask, DateLanguage language);
QString dateToChar(DateTime value, const DateMask &mask, DateLanguage language);

// TO_DATE(text, mask). `now` supplies what the mask leaves out (year, month) and the RR window.
// Raises DatabaseError with Oracle's message when the text does not fit the mask.
DateTime dateFromText(const QString &text, const QString &mask, DateTime now, DateLanguage language);
// The same, asking `now` only when the mask or a two-digit year needs the current date.
DateTime dateFromText(const QString &text, const DateMask &mask, const std::function<DateTime()> &now,
                      DateLanguage language);

// TRUNC(date, unit) and ROUND(date, unit): DD (default), MM/MON/MONTH, YYYY/YEAR/RRRR/YY/RR, Q, HH/HH24, MI.
DateTime truncDate(DateTime value, const QString &unit);
DateTime roundDate(DateTime value, const QString &unit);

} // namespace platform::sqlite
