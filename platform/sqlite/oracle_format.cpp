/*
 * Converts numbers and dates to text under Oracle masks, reads dates back from text, and truncates
 * or rounds dates to a unit. A date mask is first cut into a list of parts by DateMask; dateToChar
 * and dateFromText then walk that list in order, one writing a piece of output per part, the other
 * moving a position through the text. Number masks are read anew on each call. The only shared
 * state is the constant name tables, and bad masks, text or units end in a DatabaseError carrying
 * the ORA number.
 */
#include "platform/sqlite/oracle_format.h"

#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/sqlite/sqlite_values.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace platform::sqlite {
namespace {

// Raised for a mask character the parser has no place for and for an empty mask. The number is
// given twice, as text in the message and as the error's code.
[[noreturn]] void badNumberFormat()
{
    throw DatabaseError(QStringLiteral("ORA-01481: invalid number format model"), 1481);
}

// ---- Names -------------------------------------------------------------------------------------

const char *const kMonthsEn[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                 "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
// Stored as UTF-8, so MARÇO has five characters but six bytes; widths and comparisons must work on
// the decoded QString, never on the raw bytes.
const char *const kMonthsPt[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                 "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
// Both abbreviation tables are indexed by month - 1, like the full names, so a position found in
// one language means the same month in the other.
const char *const kMonAbbrEn[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char *const kMonAbbrPt[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Sunday first, as D counts in both territories.
const char *const kDaysEn[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
// Indexed by dayOfWeekSundayFirst, so the order must stay Sunday to Saturday in each of the day
// tables.
const char *const kDaysPt[] = {"DOMINGO",      "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                               "QUINTA-FEIRA", "SEXTA-FEIRA",   "SÁBADO"};
const char *const kDayAbbrEn[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char *const kDayAbbrPt[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};

// No bounds check: the index must lie inside the table, as month - 1 and the 0 to 6 of
// dayOfWeekSundayFirst do.
QString name(const char *const *table, int index) { return QString::fromUtf8(table[index]); }

// Gives the column width that MONTH and DAY are padded to, in characters: 9 for the months of both
// languages, 9 for English days (WEDNESDAY) and 13 for Portuguese ones (SEGUNDA-FEIRA).
int longest(const char *const *table, int count)
{
    int width = 0;
    for (int i = 0; i < count; ++i)
        width = std::max(width, int(QString::fromUtf8(table[i]).size()));
    return width;
}

// The letter case of a text element follows the element as written: MON, Mon, mon.
QString applyCase(const QString &upper, QStringView element)
{
    // Two letters decide the case: a small first letter makes all of it small, and a capital
    // followed by a small one keeps only the first capital, so "Day" gives "Segunda-feira". In
    // "A.M." the second character is a point, so the text stays in capitals.
    if (element.isEmpty() || element[0].isLower())
        return upper.toLower();
    if (element.size() > 1 && element[1].isLower())
        return upper.left(1) + upper.mid(1).toLower();
    return upper;
}

// ---- Date masks --------------------------------------------------------------------------------

const char *const kDateElements[] = {"YYYY", "RRRR", "MONTH", "HH24", "HH12", "A.M.", "P.M.", "YYY", "MON", "DAY",
                                     "DDD",  "YY",   "RR",    "MM",   "DD",   "DY",   "HH",   "MI",  "SS",  "AM",
                                     "PM",   "FM",   "Y",     "D",    "Q",    "J"};

// The element at `pos` of the mask (upper case), or empty for a literal character.
QString elementAt(const QString &mask, qsizetype pos)
{
    // The first match wins, so a longer element must stand before its own prefixes in the table.
    // With MON ahead of MONTH, the mask "MONTH" would become MON followed by the literals T and H.
    for (const char *e : kDateElements) {
        const QLatin1String element(e);
        if (QStringView(mask).mid(pos).startsWith(element, Qt::CaseInsensitive))
            return element;
    }
    return QString();
}

// Qt numbers Monday 1 to Sunday 7; the remainder moves Sunday to 0 and leaves Monday to Saturday
// at 1 to 6.
int dayOfWeekSundayFirst(const QDate &d) { return d.dayOfWeek() % 7; }

// Values are never negative here: years, months, days and times of day.
QString padNumber(int value, int width, bool fm)
{
    // Day 5 at width 2 is "05", or "5" under FM. The width is a minimum, so longer numbers are not
    // cut.
    const QString digits = QString::number(value);
    return fm ? digits : digits.rightJustified(width, QLatin1Char('0'));
}

// Pads the code to the five digits Oracle shows, so 1841 becomes "ORA-01841: ...", while the
// error's code stays the plain number.
[[noreturn]] void dateError(int code, const char *text)
{
    throw DatabaseError(QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(QLatin1String(text)), code);
}

// Oracle's dates run from 4712 BC (Julian day 0) to AD 9999. A value outside (or not a number)
// is refused before the calendar arithmetic, which has no valid date for it.
void requireDateRange(DateTime value)
{
    // The upper bound is exclusive, so every time of day on 9999-12-31 still passes.
    constexpr double kFirstDay = -2415019;  // Julian day 0, in days since 1899-12-30
    constexpr double kEndDay = 2958466;     // 10000-01-01
    // Written as a negated "inside" test because NaN fails both comparisons and is thereby
    // refused; a test for "outside" would let it through.
    if (!(value.days() >= kFirstDay && value.days() < kEndDay))
        dateError(1841, "(full) year must be between -4713 and +9999, and not be 0");
}

} // namespace

// Reads the mask from left to right, at each position taking a quoted text, the matching element
// or one literal character. "DD/MM/YYYY" gives five parts: DD, "/", MM, "/", YYYY. Nothing is
// refused here, since an unknown character is just a literal; whether an element can be used is
// decided by the function that walks the parts.
DateMask::DateMask(const QString &mask)
{
    qsizetype i = 0;
    while (i < mask.size()) {
        if (mask[i] == QLatin1Char('"')) {
            // A quote that is never closed takes the rest of the mask. The quote marks themselves
            // are left out of the part, and "" gives a quoted part with empty text.
            const qsizetype end = mask.indexOf(QLatin1Char('"'), i + 1);
            parts_.push_back({QString(), mask.mid(i + 1, (end < 0 ? mask.size() : end) - i - 1), true});
            i = end < 0 ? mask.size() : end + 1;
            continue;
        }
        const QString e = elementAt(mask, i);
        // The length is at least 1, so the loop moves on even where no element matches.
        const qsizetype length = e.isEmpty() ? 1 : e.size();
        parts_.push_back({e, mask.mid(i, length), false});
        i += length;
    }
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return value > 0 ? QStringLiteral("~") : QStringLiteral("-~");
    // The sign is put in front at the end, so the removal of the leading zero works on "0.5" for
    // both signs: 0.5 gives ".5" and -0.5 gives "-.5".
    std::string text = shortestDigits(value);
    if (text.find('.') != std::string::npos) {
        // Oracle writes no leading zero before the point.
        if (text.rfind("0.", 0) == 0)
            text.erase(0, 1);
    }
    if (text == "0" || text.empty())
        return QStringLiteral("0");
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::fromLatin1(text.c_str());
}

// Works in three steps: strip FM and the sign marker from the mask, split the rest into integer
// and fraction masks, then lay the digits into them from the right. For -1234.5 under "9G990D00"
// the masks are "9,990" and "00", the digits 1234 and 50, and the result "-1,234.50". A positive
// value gets a blank where the minus stands, so both have the same width.
QString numberToChar(double value, const QString &rawMask)
{
    QString mask = rawMask.toUpper();
    bool fm = false;
    // FM counts only at the very start, before a leading S; anywhere else its F reaches the loop
    // below and is refused.
    if (mask.startsWith(QLatin1String("FM"))) {
        fm = true;
        mask.remove(0, 2);
    }
    enum class Sign { Default, LeadingS, TrailingS, TrailingMI, Brackets } sign = Sign::Default;
    // At most one sign marker is taken. In "S999MI" the leading S wins and the MI left behind is
    // refused as an unknown character.
    if (mask.startsWith(QLatin1Char('S'))) {
        sign = Sign::LeadingS;
        mask.remove(0, 1);
    } else if (mask.endsWith(QLatin1String("MI"))) {
        sign = Sign::TrailingMI;
        mask.chop(2);
    } else if (mask.endsWith(QLatin1String("PR"))) {
        sign = Sign::Brackets;
        mask.chop(2);
    } else if (mask.endsWith(QLatin1Char('S'))) {
        sign = Sign::TrailingS;
        mask.chop(1);
    }
    bool dollar = false;
    QString intMask;   // '9', '0' and ',' before the point
    QString fracMask;  // '9' and '0' after it
    bool point = false;
    for (const QChar c : std::as_const(mask)) {
        // A second $, a second point and a group separator after the point all fall through to the
        // error.
        if (c == QLatin1Char('$') && !dollar) {
            dollar = true;
        } else if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            (point ? fracMask : intMask) += c;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('G')) && !point) {
            // G is stored as a comma, and D only sets the flag for the point, so both spellings
            // print the same characters whatever the session's language.
            intMask += QLatin1Char(',');
        } else if ((c == QLatin1Char('.') || c == QLatin1Char('D')) && !point) {
            point = true;
        } else {
            badNumberFormat();
        }
    }
    if (intMask.isEmpty() && fracMask.isEmpty())
        badNumberFormat();

    // The value is converted with as many decimals as the mask has places after the point, before
    // its integer digits are counted; a carry such as 9.99 to 10.0 under "9.9" therefore counts as
    // two integer digits.
    const std::string digits = decimalText(value, int(fracMask.size()), true);
    const std::size_t dot = digits.find('.');
    QString intDigits = QString::fromLatin1(digits.substr(0, dot).c_str());
    QString fracDigits = dot == std::string::npos ? QString() : QString::fromLatin1(digits.substr(dot + 1).c_str());
    // A minus is shown only if a non-zero digit is left: -0.001 under "990.00" has the digits 0.00
    // and prints without one.
    const bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    if (intDigits == QLatin1String("0") && !fracMask.isEmpty())
        intDigits.clear();  // 0.5 prints as .5 unless the mask asks for a zero
    // Group separators are part of the width but hold no digit, so they are not counted as
    // positions.
    const int positions = int(intMask.count(QLatin1Char('9')) + intMask.count(QLatin1Char('0')));
    // The length of the whole result without FM: the mask, the point, the $ and one place for the
    // sign, or two for the brackets.
    const int width = int(intMask.size() + (point ? 1 + fracMask.size() : 0) + (dollar ? 1 : 0))
        + (sign == Sign::Brackets ? 2 : 1);
    // Too many integer digits fill the field with # instead of dropping any: 1234 under "999"
    // gives "####", three positions and the sign.
    if (intDigits.size() > positions)
        return QString(width, QLatin1Char('#'));

    // Integer positions from the right: a digit, a required zero, or a blank.
    const qsizetype firstZero = intMask.indexOf(QLatin1Char('0'));
    QString body;
    qsizetype digit = intDigits.size() - 1;
    for (qsizetype i = intMask.size() - 1; i >= 0; --i) {
        const QChar m = intMask[i];
        if (m == QLatin1Char(',')) {
            body.prepend(QLatin1Char(','));  // blanked below when nothing stands to its left
            continue;
        }
        // Once the digits run out, the first 0 of the mask decides: it and the positions to its
        // right show zeros, those to its left blanks. 5 under "9099" gives a blank followed by
        // "005".
        if (digit >= 0)
            body.prepend(intDigits[digit--]);
        else if (firstZero >= 0 && i >= firstZero)
            body.prepend(QLatin1Char('0'));
        else
            body.prepend(QLatin1Char(' '));
    }
    // 5 under "9,999" has a blank before the comma, so the comma is blanked too. Going from left
    // to right lets a comma see one already blanked before it.
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == QLatin1Char(',') && (i == 0 || body[i - 1] == QLatin1Char(' ')))
            body[i] = QLatin1Char(' ');
    }
    if (body.trimmed().isEmpty() && fracMask.isEmpty() && !body.isEmpty())
        body[body.size() - 1] = QLatin1Char('0');
    // The point stays even when FM removes all decimals: 2 under "FM990.99" gives "2.". A 0 in the
    // fraction mask stops the removal, so "FM990.09" gives "2.0".
    if (point) {
        if (fm) {
            // FM drops the trailing zeros that '9' positions would show.
            while (!fracDigits.isEmpty() && fracDigits.endsWith(QLatin1Char('0'))
                   && fracMask[fracDigits.size() - 1] == QLatin1Char('9'))
                fracDigits.chop(1);
        }
        body += QLatin1Char('.') + fracDigits;
    }
    // The $ and a leading sign go directly before the first character shown, not at the edge of
    // the field. Both are inserted at this same index, the $ first, which leaves the sign outside
    // it: "-$5".
    qsizetype first = 0;
    while (first < body.size() && body[first] == QLatin1Char(' '))
        ++first;
    if (dollar)
        body.insert(first, QLatin1Char('$'));
    // Each case adds the same number of characters for both signs, which keeps columns aligned:
    // under "999PR" -5 is "  <5>" and 5 is "   5 ".
    switch (sign) {
    case Sign::Default: body.insert(first, negative ? QLatin1Char('-') : QLatin1Char(' ')); break;
    case Sign::LeadingS: body.insert(first, negative ? QLatin1Char('-') : QLatin1Char('+')); break;
    case Sign::TrailingS: body += negative ? QLatin1Char('-') : QLatin1Char('+'); break;
    case Sign::TrailingMI: body += negative ? QLatin1Char('-') : QLatin1Char(' '); break;
    case Sign::Brackets:
        if (negative) {
            body.insert(first, QLatin1Char('<'));
            body += QLatin1Char('>');
        } else {
            body = QLatin1Char(' ') + body + QLatin1Char(' ');
        }
        break;
    }
    // FM also trims the blank that a positive value gets from MI or PR.
    return fm ? body.trimmed() : body;
}

// Reads the mask on every call; a caller with many rows should build one DateMask and use the
// other overload.
QString dateToChar(DateTime value, const QString &mask, DateLanguage language)
{
    return dateToChar(value, DateMask(mask), language);
}

// Appends the output of each part in turn. FM is a switch that holds until the next FM: 5 March
// under "FMDD/FMMM" gives "5/03", because the second FM turns the padding back on.
QString dateToChar(DateTime value, const DateMask &mask, DateLanguage language)
{
    // Must come before civil, so that the calendar fields are taken only from a date inside the
    // range.
    requireDateRange(value);
    const bool pt = language == DateLanguage::BrazilianPortuguese;
    const CivilTime c = civil(value);
    const QDate &d = c.date;
    const QTime t(c.hour, c.minute, c.second);
    QString out;
    bool fm = false;
    for (const DateMask::Part &part : mask.parts()) {
        const QString &e = part.element;
        const QStringView written = part.written;
        // Covers both kinds of literal, quoted texts and single characters, which are copied as
        // written.
        if (e.isEmpty()) {
            out += part.written;
            continue;
        }
        // Hours 0 and 12 both show as 12, and 13 as 1.
        const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        if (e == QLatin1String("FM"))
            fm = !fm;
        else if (e == QLatin1String("YYYY") || e == QLatin1String("RRRR"))
            out += padNumber(d.year(), 4, fm);
        else if (e == QLatin1String("YYY"))
            out += padNumber(d.year() % 1000, 3, fm);
        else if (e == QLatin1String("YY") || e == QLatin1String("RR"))
            out += padNumber(d.year() % 100, 2, fm);
        else if (e == QLatin1String("Y"))
            out += QString::number(d.year() % 10);
        else if (e == QLatin1String("MM"))
            out += padNumber(d.month(), 2, fm);
        else if (e == QLatin1String("MON"))
            out += applyCase(name(pt ? kMonAbbrPt : kMonAbbrEn, d.month() - 1), written);
        else if (e == QLatin1String("MONTH")) {
            QString m = applyCase(name(pt ? kMonthsPt : kMonthsEn, d.month() - 1), written);
            // Without FM the name is filled with blanks to the longest month of the language, so
            // "May" takes nine characters and text after it lines up from row to row.
            out += fm ? m : m.leftJustified(longest(pt ? kMonthsPt : kMonthsEn, 12));
        } else if (e == QLatin1String("DD"))
            out += padNumber(d.day(), 2, fm);
        else if (e == QLatin1String("DDD"))
            out += padNumber(d.dayOfYear(), 3, fm);
        else if (e == QLatin1String("D"))
            out += QString::number(dayOfWeekSundayFirst(d) + 1);
        else if (e == QLatin1String("DY"))
            out += applyCase(name(pt ? kDayAbbrPt : kDayAbbrEn, dayOfWeekSundayFirst(d)), written);
        else if (e == QLatin1String("DAY")) {
            QString day = applyCase(name(pt ? kDaysPt : kDaysEn, dayOfWeekSundayFirst(d)), written);
            // The width is that of the language's longest day: SÁBADO is filled to 13 characters,
            // SATURDAY to 9.
            out += fm ? day : day.leftJustified(longest(pt ? kDaysPt : kDaysEn, 7));
        } else if (e == QLatin1String("HH24"))
            out += padNumber(t.hour(), 2, fm);
        else if (e == QLatin1String("HH") || e == QLatin1String("HH12"))
            out += padNumber(hour12, 2, fm);
        else if (e == QLatin1String("MI"))
            out += padNumber(t.minute(), 2, fm);
        else if (e == QLatin1String("SS"))
            out += padNumber(t.second(), 2, fm);
        else if (e == QLatin1String("AM") || e == QLatin1String("PM"))
            out += applyCase(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"), written);
        else if (e == QLatin1String("A.M.") || e == QLatin1String("P.M."))
            out += applyCase(t.hour() < 12 ? QStringLiteral("A.M.") : QStringLiteral("P.M."), written);
        else if (e == QLatin1String("Q"))
            out += QString::number((d.month() - 1) / 3 + 1);
        else if (e == QLatin1String("J"))
            out += QString::number(d.toJulianDay());
    }
    return out;
}

DateTime dateFromText(const QString &text, const QString &mask, DateTime now, DateLanguage language)
{
    return dateFromText(text, DateMask(mask), [now] { return now; }, language);
}

// Collects the fields part by part and checks their ranges only after the whole text is read,
// since their order is up to the mask. Parts left out default to the current year and month, day 1
// and midnight, so "HH24:MI" gives a time on the first day of the current month.
DateTime dateFromText(const QString &text, const DateMask &mask, const std::function<DateTime()> &now,
                      DateLanguage language)
{
    // The current date only fills what the mask leaves out, so most masks never ask for it.
    std::optional<QDate> currentDate;
    // The clock is asked at most once per call, so a year and a month that both come from it
    // belong to the same date.
    auto today = [&] {
        if (!currentDate)
            currentDate = now().toQDate();
        return *currentDate;
    };
    // Optional, because a month or year given as 0 must be refused later and not be mistaken for
    // one the mask leaves out.
    std::optional<int> givenYear, givenMonth;
    int day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, twelveHour = false;
    qsizetype p = 0;  // position in text
    auto skipBlanks = [&] {
        while (p < text.size() && text[p].isSpace())
            ++p;
    };
    // Takes up to maxDigits digits and stops early at anything else, so "15032024" fits "DDMMYYYY"
    // without separators and "5/3/2024" fits "DD/MM/YYYY". At least one digit is required. The
    // count read goes back to the caller because RRRR treats short years differently.
    auto readNumber = [&](int maxDigits, int &digitsRead) {
        skipBlanks();
        int v = 0;
        digitsRead = 0;
        while (p < text.size() && digitsRead < maxDigits && text[p].isDigit()) {
            v = v * 10 + text[p].digitValue();
            ++p;
            ++digitsRead;
        }
        if (digitsRead == 0)
            dateError(1858, "a non-numeric character was found where a numeric was expected");
        return v;
    };
    // Picks the century by halves: in 2024, 49 becomes 2049 and 50 becomes 1950; in 2060 the same
    // digits become 2149 and 2050. YY has no such window and keeps the current century.
    auto rrYear = [&](int yy) {
        const int current = today().year();
        const int century = current / 100 * 100;
        if (current % 100 < 50)
            return yy < 50 ? century + yy : century - 100 + yy;
        return yy < 50 ? century + 100 + yy : century + yy;
    };
    // Returns the zero-based index of the name at the current position and moves past it. The
    // longest match in a table wins, so the order of names does not matter.
    auto readName = [&](const char *const *en, const char *const *ptNames, int count) {
        skipBlanks();
        const QStringView rest = QStringView(text).mid(p);
        int best = -1;
        qsizetype bestLength = 0;
        // The session's language is tried first and the other only when nothing matched: "FEV" is
        // accepted in an American session and gives index 1, February.
        for (const char *const *table : {language == DateLanguage::BrazilianPortuguese ? ptNames : en,
                                         language == DateLanguage::BrazilianPortuguese ? en : ptNames}) {
            for (int k = 0; k < count; ++k) {
                const QString n = QString::fromUtf8(table[k]);
                if (n.size() > bestLength && rest.startsWith(n, Qt::CaseInsensitive)) {
                    best = k;
                    bestLength = n.size();
                }
            }
            if (best >= 0)
                break;
        }
        if (best < 0)
            dateError(1843, "not a valid month");
        p += bestLength;
        return best;
    };
    for (const DateMask::Part &part : mask.parts()) {
        // Quoted text must stand at exactly this position, apart from letter case; blanks before
        // it are not skipped.
        if (part.quoted) {
            if (!QStringView(text).mid(p).startsWith(part.written, Qt::CaseInsensitive))
                dateError(1861, "literal does not match format string");
            p += part.written.size();
            continue;
        }
        const QString &e = part.element;
        // Quoted parts are dealt with above, so the literal here has exactly one character and
        // reading its first is valid.
        if (e.isEmpty()) {
            // Punctuation and blanks of the mask match any punctuation or blank of the text.
            if (!part.written[0].isSpace()) {
                // "15-03-2024" fits "DD/MM/YYYY", but a letter or digit in the separator's place
                // is an error. At the end of the text nothing is required here; a number or name
                // still expected then fails on its own. A blank in the mask consumes nothing, as
                // the readers skip blanks themselves.
                skipBlanks();
                if (p < text.size() && !text[p].isLetterOrNumber())
                    ++p;
                else if (p < text.size())
                    dateError(1861, "literal does not match format string");
            }
            continue;
        }
        int n = 0;
        if (e == QLatin1String("YYYY"))
            givenYear = readNumber(4, n);
        else if (e == QLatin1String("RRRR") || e == QLatin1String("RR")) {
            // One or two digits go through the century window even under RRRR, so "24" read in
            // 2024 is 2024, while "1985" is taken as it stands.
            const int v = readNumber(e.size() == 4 ? 4 : 2, n);
            givenYear = n <= 2 ? rrYear(v) : v;
        } else if (e == QLatin1String("YY"))
            givenYear = today().year() / 100 * 100 + readNumber(2, n);
        else if (e == QLatin1String("MM"))
            givenMonth = readNumber(2, n);
        else if (e == QLatin1String("MON"))
            givenMonth = readName(kMonAbbrEn, kMonAbbrPt, 12) + 1;
        else if (e == QLatin1String("MONTH"))
            givenMonth = readName(kMonthsEn, kMonthsPt, 12) + 1;
        else if (e == QLatin1String("DD"))
            day = readNumber(2, n);
        else if (e == QLatin1String("HH24"))
            hour = readNumber(2, n);
        else if (e == QLatin1String("HH") || e == QLatin1String("HH12")) {
            // Keeps the hour as written; it is converted after the loop, because the AM or PM may
            // come before or after it.
            hour = readNumber(2, n);
            twelveHour = true;
        } else if (e == QLatin1String("MI"))
            minute = readNumber(2, n);
        else if (e == QLatin1String("SS"))
            second = readNumber(2, n);
        else if (e == QLatin1String("AM") || e == QLatin1String("PM")) {
            skipBlanks();
            pm = QStringView(text).mid(p).startsWith(u"PM", Qt::CaseInsensitive);
            p += 2;
        } else if (e != QLatin1String("FM")) {
            // Elements that dateToChar can write but that are not read here, such as DAY, DDD, Q
            // and J, end up in this error. FM is accepted and has no effect on reading.
            dateError(1821, "date format not recognized");
        }
    }
    // Blanks at the end are allowed; any other text left over is an error.
    skipBlanks();
    if (p < text.size())
        dateError(1830, "date format picture ends before converting entire input string");
    const int year = givenYear ? *givenYear : today().year();
    const int month = givenMonth ? *givenMonth : today().month();
    if (month < 1 || month > 12)
        dateError(1843, "not a valid month");
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Without a marker the hour counts as AM,
    // and with HH24 alone a marker changes nothing.
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            dateError(1849, "hour must be between 1 and 12");
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Only upper limits are tested for hour, minute and second, since readNumber cannot return a
    // negative value.
    if (hour > 23)
        dateError(1850, "hour must be between 0 and 23");
    if (minute > 59)
        dateError(1851, "minutes must be between 0 and 59");
    if (second > 59)
        dateError(1852, "seconds must be between 0 and 59");
    // Narrower than requireDateRange: years before AD 1 can be formatted but not read.
    if (year < 1 || year > 9999)
        dateError(1841, "(full) year must be between -4713 and +9999, and not be 0");
    // The first of the month exists for any year and month that passed the checks, so it can be
    // asked for the month's length: 29 February 2023 is refused against 28.
    const QDate date(year, month, 1);
    if (day < 1 || day > date.daysInMonth())
        dateError(1847, "day of month must be between 1 and last day of month");
    return fromCivil(QDate(year, month, day), hour, minute, second);
}

// Takes the calendar fields and rebuilds the date from those at or above the unit. The unit's case
// and outer blanks do not matter, an empty one means the day, and an unknown one raises ORA-01899.
DateTime truncDate(DateTime value, const QString &rawUnit)
{
    requireDateRange(value);
    const QString unit = rawUnit.trimmed().toUpper();
    const CivilTime c = civil(value);
    const QDate &d = c.date;
    if (unit.isEmpty() || unit == QLatin1String("DD") || unit == QLatin1String("DDD") || unit == QLatin1String("J"))
        return value.datePart();
    if (unit == QLatin1String("MM") || unit == QLatin1String("MON") || unit == QLatin1String("MONTH"))
        return DateTime::fromDate(d.year(), d.month(), 1);
    if (unit == QLatin1String("YYYY") || unit == QLatin1String("YEAR") || unit == QLatin1String("RRRR")
        || unit == QLatin1String("YY") || unit == QLatin1String("RR") || unit == QLatin1String("Y"))
        return DateTime::fromDate(d.year(), 1, 1);
    // Integer division finds the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7, so 1
    // July.
    if (unit == QLatin1String("Q"))
        return DateTime::fromDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
    // Built from the whole hour, not by cutting the day fraction, so no floating-point remainder
    // is carried along.
    if (unit == QLatin1String("HH") || unit == QLatin1String("HH24") || unit == QLatin1String("HH12"))
        return fromCivil(d, c.hour);
    if (unit == QLatin1String("MI"))
        return fromCivil(d, c.hour, c.minute);
    // Goes back to the Sunday that starts the week: three days from a Wednesday, none from a
    // Sunday.
    if (unit == QLatin1String("D") || unit == QLatin1String("DY") || unit == QLatin1String("DAY"))
        return DateTime::fromQDate(d.addDays(-dayOfWeekSundayFirst(d)));
    dateError(1899, "bad precision specifier");
}

// Moves the date past the middle of its unit where needed and leaves the rest to truncDate.
DateTime roundDate(DateTime value, const QString &rawUnit)
{
    requireDateRange(value);
    const QString unit = rawUnit.trimmed().toUpper();
    // Half a day is added first, so noon and later fall on the next day. truncDate checks the
    // range again, so noon on 9999-12-31 raises ORA-01841.
    if (unit.isEmpty() || unit == QLatin1String("DD"))
        return truncDate(DateTime(value.days() + 0.5), unit);
    // Taken without the time of day, so the month and year limits depend on the date alone: 15
    // March at 23:59 still goes to 1 March, 16 March to 1 April. addMonths carries December into
    // January.
    const QDate d = value.toQDate();
    if (unit == QLatin1String("MM") || unit == QLatin1String("MON") || unit == QLatin1String("MONTH"))
        return d.day() >= 16 ? DateTime::fromQDate(QDate(d.year(), d.month(), 1).addMonths(1)) : truncDate(value, unit);
    if (unit == QLatin1String("YYYY") || unit == QLatin1String("YEAR") || unit == QLatin1String("RRRR"))
        return d.month() >= 7 ? DateTime::fromDate(d.year() + 1, 1, 1) : truncDate(value, unit);
    return truncDate(value, unit);
}

} // namespace platform::sqlite
