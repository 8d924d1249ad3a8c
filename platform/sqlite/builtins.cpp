// Oracle's built-in functions for SQLite, under the names the dialect adapter gives them
// (ORA_SUBSTR for SUBSTR, ...), so SQLite's own functions stay as they are for other users of
// the connection.
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/db/server_clock.h"
#include "platform/sqlite/connection_state.h"
#include "platform/sqlite/oracle_format.h"
#include "platform/sqlite/sqlite_values.h"

#include <QDate>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform::sqlite {
namespace {

// One call of a built-in: argument access with Oracle's conversions.
class Call {
public:
    Call(sqlite3_context *context, int argc, sqlite3_value **argv) : context_(context), argc_(argc), argv_(argv) {}

    int count() const { return argc_; }
    sqlite3_value *arg(int i) const { return argv_[i]; }
    bool isNull(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_NULL; }
    bool anyNull() const
    {
        for (int i = 0; i < argc_; ++i) {
            if (isNull(i))
                return true;
        }
        return false;
    }
    // The pointer is the one registerBuiltins gave SQLite as user data; the call only borrows it.
    ConnectionState &state() const { return *static_cast<ConnectionState *>(sqlite3_user_data(context_)); }
    DateLanguage language() const
    {
        return state().portugueseDates() ? DateLanguage::BrazilianPortuguese : DateLanguage::American;
    }

    std::optional<DateTime> date(int i) const { return dateOf(argv_[i]); }
    DateTime requireDate(int i) const
    {
        if (auto d = date(i))
            return *d;
        throw DatabaseError(QStringLiteral("ORA-01858: a non-numeric character was found where a numeric was expected"),
                            1858);
    }

    // A number, converting numeric text as Oracle does implicitly.
    bool isInteger(int i) const { return sqlite3_value_numeric_type(argv_[i]) == SQLITE_INTEGER; }
    double number(int i) const
    {
        // SQLite first tries to read text as a number, so '12' arrives here as an integer and
        // '1.5' as a real. Text that stays text raises ORA-01722. NULL gives 0, so bodies test for
        // NULL before they ask for a number.
        switch (sqlite3_value_numeric_type(argv_[i])) {
        case SQLITE_INTEGER: return double(sqlite3_value_int64(argv_[i]));
        case SQLITE_FLOAT: return sqlite3_value_double(argv_[i]);
        case SQLITE_NULL: return 0;
        default: throw DatabaseError(QStringLiteral("ORA-01722: invalid number"), 1722);
        }
    }
    // Integers skip the detour through double, which would lose digits above 2^53. Reals are cut
    // towards zero: 2.9 gives 2.
    std::int64_t integer(int i) const { return isInteger(i) ? sqlite3_value_int64(argv_[i]) : std::int64_t(number(i)); }
    // Text as Oracle converts a value: numbers in their canonical form.
    QString text(int i) const
    {
        if (sqlite3_value_type(argv_[i]) == SQLITE_FLOAT)
            return numberText(sqlite3_value_double(argv_[i]));
        return textOf(argv_[i]);
    }

    // The date mask in argument i, read once per statement while the argument stays the same.
    const DateMask &dateMask(int i) const
    {
        if (const auto *kept = static_cast<const DateMask *>(sqlite3_get_auxdata(context_, i)))
            return *kept;
        // SQLite owns the mask from here on and deletes it through the callback. It may do so at
        // once, so the new pointer must not be used directly but has to be read back.
        sqlite3_set_auxdata(context_, i, new DateMask(text(i)),
                            [](void *mask) { delete static_cast<DateMask *>(mask); });
        if (const auto *kept = static_cast<const DateMask *>(sqlite3_get_auxdata(context_, i)))
            return *kept;
        throw std::bad_alloc();  // SQLite could not keep it and has deleted it already
    }

    void null() { sqlite3_result_null(context_); }
    void result(const QString &text) { resultText(context_, text); }
    void result(DateTime date) { resultDate(context_, date); }
    void result(sqlite3_value *value) { sqlite3_result_value(context_, value); }
    void resultBytes(const char *text, int length) { sqlite3_result_text(context_, text, length, SQLITE_TRANSIENT); }
    void resultNumber(double value)
    {
        // Whole values go back as integers, so 4.0 becomes 4. The limit lies just below 2^53, up
        // to which a double holds whole numbers exactly, and it keeps the cast within range;
        // larger, fractional and infinite values stay real.
        if (value == std::floor(value) && std::fabs(value) < 9.0e15)
            sqlite3_result_int64(context_, std::int64_t(value));
        else
            sqlite3_result_double(context_, value);
    }
    void resultInteger(std::int64_t value) { sqlite3_result_int64(context_, value); }
    void resultDouble(double value) { sqlite3_result_double(context_, value); }

private:
    sqlite3_context *context_;
    int argc_;
    sqlite3_value **argv_;
};

using Body = void (*)(Call &);

// Every built-in runs inside this: an exception becomes the statement's error, never a crash.
template <Body body>
void guarded(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // SQLite calls this from C code, which an exception must not cross. The bad_alloc handler has
    // to precede the one for std::exception, its base class, to report the out-of-memory code.
    try {
        Call call(context, argc, argv);
        body(call);
    } catch (const Error &e) {
        const QByteArray message = e.message().toUtf8();
        sqlite3_result_error(context, message.constData(), int(message.size()));
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception &e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

// ---- Arithmetic and concatenation ---------------------------------------------------------------

constexpr double kSecondsPerDay = 86400.0;

DateTime addDays(DateTime date, double days)
{
    // Rounds to whole seconds, because fractions such as 1/24 have no exact binary form: adding
    // one hour must move the time by 3600 seconds, not by a hair less.
    return DateTime(std::round((date.days() + days) * kSecondsPerDay) / kSecondsPerDay);
}

// a + b and a - b of two numbers: exact for integers, real otherwise.
void numeric(Call &c, bool subtract)
{
    if (c.isInteger(0) && c.isInteger(1)) {
        const std::int64_t a = c.integer(0), b = c.integer(1);
        std::int64_t r = 0;
        // The overflow builtins return true when the result does not fit 64 bits. The sum is then
        // computed again as a real: 9223372036854775807 + 1 gives about 9.22e18 instead of
        // wrapping round.
        if (!(subtract ? __builtin_sub_overflow(a, b, &r) : __builtin_add_overflow(a, b, &r)))
            return c.resultInteger(r);
    }
    c.resultDouble(subtract ? c.number(0) - c.number(1) : c.number(0) + c.number(1));
}

// ORA_ADD(a, b): date + days, days + date, or numbers.
void add(Call &c)
{
    if (c.anyNull())
        return c.null();
    // Both sides are tested for dates before either is read as a number, since number() would
    // reject a date held as text with ORA-01722.
    const auto da = c.date(0), db = c.date(1);
    if (da && db)
        throw DatabaseError(QStringLiteral("ORA-00975: date + date not allowed"), 975);
    if (da)
        return c.result(addDays(*da, c.number(1)));
    if (db)
        return c.result(addDays(*db, c.number(0)));
    numeric(c, false);
}

// ORA_SUB(a, b): date - date in days (with the fraction), date - days, or numbers.
void subtract(Call &c)
{
    if (c.anyNull())
        return c.null();
    const auto da = c.date(0), db = c.date(1);
    if (da && db) {
        // Each date is rounded to whole seconds before subtracting, which removes the noise of the
        // day fractions. Noon minus midnight of the same day is 43200 / 86400 = 0.5, and a
        // difference of whole days comes out as an integer.
        const double seconds = std::round(da->days() * kSecondsPerDay) - std::round(db->days() * kSecondsPerDay);
        return c.resultNumber(seconds / kSecondsPerDay);
    }
    if (da)
        return c.result(addDays(*da, -c.number(1)));
    if (db)
        throw DatabaseError(QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got DATE"), 932);
    numeric(c, true);
}

// a || b || ...: nulls count as empty text, numbers as Oracle writes them.
void concat(Call &c)
{
    QString out;
    for (int i = 0; i < c.count(); ++i)
        out += c.text(i);
    c.result(out);
}

// ---- Text --------------------------------------------------------------------------------------

void upper(Call &c) { c.isNull(0) ? c.null() : c.result(c.text(0).toUpper()); }
void lower(Call &c) { c.isNull(0) ? c.null() : c.result(c.text(0).toLower()); }

void initcap(Call &c)
{
    if (c.isNull(0))
        return c.null();
    QString s = c.text(0);
    bool wordStart = true;
    for (QChar &ch : s) {
        ch = wordStart ? ch.toUpper() : ch.toLower();
        // Anything but a letter or digit starts a new word, so "o'neil smith-jones" becomes
        // "O'Neil Smith-Jones".
        wordStart = !ch.isLetterOrNumber();
    }
    c.result(s);
}

// SUBSTR(s, p[, l]): p = 0 counts as 1, p < 0 counts from the end; l < 1 and past the end give NULL.
void substr(Call &c)
{
    if (c.anyNull())
        return c.null();
    // Works on code points, so a character that takes two QChars counts as one position and is not
    // split.
    const QList<uint> s = c.text(0).toUcs4();
    const qsizetype length = s.size();
    std::int64_t p = c.integer(1);
    if (p == 0)
        p = 1;
    // For 'ABCDE' and -2 the start becomes 5 - 2 + 1 = 4, giving 'DE'. With -6 it becomes 0, which
    // the range check below turns into NULL.
    if (p < 0)
        p = length + p + 1;
    if (p < 1 || p > length)
        return c.null();
    std::int64_t count = length - p + 1;
    if (c.count() > 2) {
        // The length is cut to a whole number before the test: 2.9 takes two characters, while 0.5
        // becomes 0 and gives NULL.
        const double l = std::trunc(c.number(2));
        if (l < 1)
            return c.null();
        count = std::min<std::int64_t>(count, std::int64_t(l));
    }
    const QList<uint> part = s.mid(p - 1, count);
    c.result(QString::fromUcs4(reinterpret_cast<const char32_t *>(part.constData()), part.size()));
}

void pad(Call &c, bool left)
{
    if (c.anyNull())
        return c.null();
    const std::int64_t width = c.integer(1);
    if (width < 1)
        return c.null();
    const QString s = c.text(0);
    const QString filler = c.count() > 2 ? c.text(2) : QStringLiteral(" ");
    // A text already long enough is cut to its first `width` characters for both LPAD and RPAD:
    // 'ABC' to width 2 gives 'AB'. An empty filler must leave here too, as the loop below would
    // never end with it.
    if (s.size() >= width || filler.isEmpty())
        return c.result(s.left(width));
    QString padding;
    // The filler is repeated past the gap and then cut to fit. LPAD('7', 4, 'ab') needs three
    // characters: 'abab' is cut to 'aba' and the result is 'aba7'.
    while (padding.size() < width - s.size())
        padding += filler;
    padding.truncate(width - s.size());
    c.result(left ? padding + s : s + padding);
}
void lpad(Call &c) { pad(c, true); }
void rpad(Call &c) { pad(c, false); }

// INSTR(s, sub[, position[, occurrence]]): 1-based, 0 when absent; a negative position searches backwards.
void instr(Call &c)
{
    if (c.anyNull())
        return c.null();
    const QString s = c.text(0), sub = c.text(1);
    const std::int64_t position = c.count() > 2 ? c.integer(2) : 1;
    const std::int64_t occurrence = c.count() > 3 ? c.integer(3) : 1;
    if (position == 0 || occurrence < 1)
        return c.resultInteger(0);
    // A forward search keeps `at` one before the index to look at next, because the loop searches
    // from at + 1: position 1 starts as -1 and so looks from index 0.
    qsizetype at = position > 0 ? position - 2 : s.size() + position + 1;
    for (std::int64_t k = 0; k < occurrence; ++k) {
        // Going forward, the next search begins one character after the start of the last match,
        // so overlapping matches count: the second 'aa' in 'aaa' is found at position 2.
        at = position > 0 ? s.indexOf(sub, at + 1) : s.lastIndexOf(sub, at - (k ? 1 : 0));
        if (at < 0)
            return c.resultInteger(0);
    }
    c.resultInteger(at + 1);
}

void replace(Call &c)
{
    if (c.isNull(0))
        return c.null();
    // With a NULL search text there is nothing to find, so the text comes back unchanged; this is
    // why anyNull() is not used here.
    if (c.isNull(1))
        return c.result(c.text(0));
    QString s = c.text(0);
    // Without a third argument the matches are removed: REPLACE('a-b', '-') gives 'ab'.
    c.result(s.replace(c.text(1), c.count() > 2 ? c.text(2) : QString()));
}

void trimWith(Call &c, bool leading, bool trailing)
{
    if (c.anyNull())
        return c.null();
    const QString s = c.text(0);
    const QString set = c.count() > 1 ? c.text(1) : QStringLiteral(" ");
    qsizetype from = 0, to = s.size();
    // The second argument is a set of single characters, not a prefix: LTRIM('xyxA', 'xy') gives
    // 'A'. The bound on `to` stops the scan when every character belongs to the set, and the
    // result is then empty. Without a set only blanks go; tabs stay.
    while (leading && from < to && set.contains(s[from]))
        ++from;
    while (trailing && to > from && set.contains(s[to - 1]))
        --to;
    c.result(s.mid(from, to - from));
}
void trim(Call &c) { trimWith(c, true, true); }
void ltrim(Call &c) { trimWith(c, true, false); }
void rtrim(Call &c) { trimWith(c, false, true); }

// ---- Numbers and dates -------------------------------------------------------------------------

int digitsArgument(Call &c) { return c.count() > 1 ? int(c.integer(1)) : 0; }

// TRUNC and ROUND of a date (to a unit) or of a number (to a number of decimals).
void truncOrRound(Call &c, DateTime (*onDate)(DateTime, const QString &), double (*onNumber)(double, int))
{
    if (c.anyNull())
        return c.null();
    // Dates come first because their second argument is a unit in text form, which digitsArgument
    // would fail to read as a number. Without a unit an empty one is passed on.
    if (const auto d = c.date(0))
        return c.result(onDate(*d, c.count() > 1 ? c.text(1) : QString()));
    // An integer has no decimals to drop, so it is returned as it is and keeps digits a double
    // would lose. Negative digit counts do change integers and go on to onNumber.
    if (c.isInteger(0) && digitsArgument(c) >= 0)
        return c.resultInteger(c.integer(0));
    c.resultNumber(onNumber(c.number(0), digitsArgument(c)));
}
// TRUNC(date) of a stored date: its own day at midnight, without the calendar arithmetic.
bool truncStoredDate(Call &c)
{
    // False means that no result has been set and the caller must take the general path. Only text
    // qualifies, and only TRUNC without a unit.
    if (c.count() != 1 || sqlite3_value_type(c.arg(0)) != SQLITE_TEXT)
        return false;
    // The text is fetched before its byte count, the order SQLite requires, because fetching may
    // convert the encoding and change the length.
    const auto *text = sqlite3_value_text(c.arg(0));
    const int length = sqlite3_value_bytes(c.arg(0));
    if ((length != 10 && length != 19) || !parseStoredDate(text, length))
        return false;
    char midnight[] = "YYYY-MM-DD 00:00:00";
    // Only the ten date characters are overwritten, so the template's time remains: '2024-03-05
    // 17:45:00' becomes '2024-03-05 00:00:00'. The array's closing null byte is left out of the
    // result length.
    std::memcpy(midnight, text, 10);
    c.resultBytes(midnight, int(sizeof midnight) - 1);
    return true;
}

void trunc(Call &c)
{
    if (!truncStoredDate(c))
        truncOrRound(c, truncDate, truncDecimal);
}
void round(Call &c) { truncOrRound(c, roundDate, roundDecimal); }

void ceil(Call &c) { c.isNull(0) ? c.null() : c.resultNumber(std::ceil(c.number(0))); }
void floor(Call &c) { c.isNull(0) ? c.null() : c.resultNumber(std::floor(c.number(0))); }
void power(Call &c) { c.anyNull() ? c.null() : c.resultNumber(std::pow(c.number(0), c.number(1))); }
void sign(Call &c)
{
    if (c.isNull(0))
        return c.null();
    const double v = c.number(0);
    c.resultInteger(v > 0 ? 1 : v < 0 ? -1 : 0);
}

// MOD(a, b) = a - b * TRUNC(a / b); MOD(a, 0) = a.
void mod(Call &c)
{
    if (c.anyNull())
        return c.null();
    // Integers avoid double to stay exact. Both % and fmod cut the quotient towards zero, so the
    // result takes the sign of the first operand: MOD(-7, 3) = -7 - 3 * (-2) = -1.
    if (c.isInteger(0) && c.isInteger(1)) {
        const std::int64_t b = c.integer(1);
        return c.resultInteger(b == 0 ? c.integer(0) : c.integer(0) % b);
    }
    const double a = c.number(0), b = c.number(1);
    c.resultNumber(b == 0 ? a : std::fmod(a, b));
}

// GREATEST / LEAST: NULL when any argument is; numbers compare as numbers, the rest as text
// (the storage form of dates sorts chronologically).
void extreme(Call &c, bool greatest)
{
    if (c.anyNull())
        return c.null();
    // The storage type decides, without converting text, so one text argument makes all of them
    // compare as text: GREATEST(9, '10') is 9, because '9' sorts after '10'.
    bool numeric = true;
    for (int i = 0; i < c.count(); ++i) {
        const int type = sqlite3_value_type(c.arg(i));
        numeric = numeric && (type == SQLITE_INTEGER || type == SQLITE_FLOAT);
    }
    int best = 0;
    for (int i = 1; i < c.count(); ++i) {
        const bool better = numeric ? (greatest ? c.number(i) > c.number(best) : c.number(i) < c.number(best))
                                    : (greatest ? c.text(i) > c.text(best) : c.text(i) < c.text(best));
        if (better)
            best = i;
    }
    // Returns the chosen argument itself, so its type and form are kept. Among equals the earliest
    // wins, as only a strictly better one replaces it.
    c.result(c.arg(best));
}
void greatest(Call &c) { extreme(c, true); }
void least(Call &c) { extreme(c, false); }

void nvl2(Call &c) { c.result(c.arg(c.isNull(0) ? 2 : 1)); }

QString defaultDateMask(Call &c)
{
    // Read from the session at each call, so a changed setting applies to the next one. This
    // dependence is why TO_CHAR and TO_DATE are registered as not deterministic.
    const QString mask = c.state().value(QStringLiteral("NLS_DATE_FORMAT")).asText();
    return mask.isEmpty() ? QStringLiteral("DD-MON-RR") : mask;
}

void toChar(Call &c)
{
    if (c.isNull(0) || (c.count() > 1 && c.isNull(1)))
        return c.null();
    // The date test has to come before the text test, since a stored date is text too and would
    // otherwise be returned without the mask.
    if (const auto d = c.date(0)) {
        if (c.count() > 1)
            return c.result(dateToChar(*d, c.dateMask(1), c.language()));
        return c.result(dateToChar(*d, defaultDateMask(c), c.language()));
    }
    const int type = sqlite3_value_type(c.arg(0));
    if (type == SQLITE_TEXT && c.count() == 1)
        return c.result(c.arg(0));
    if (c.count() == 1)
        return c.result(c.text(0));
    // Reached with a number mask only; text that is not numeric raises ORA-01722 in number().
    c.result(numberToChar(c.number(0), c.text(1)));
}

void toDate(Call &c)
{
    if (c.anyNull())
        return c.null();
    const auto already = c.date(0);
    // Without a mask, a value already recognised as a date is taken as it is, and the session's
    // mask is read only for other text. With a mask the order is reversed: the mask is tried first
    // and the recognised date is the fallback.
    if (c.count() == 1) {
        if (already)
            return c.result(*already);
        return c.result(dateFromText(c.text(0), DateMask(defaultDateMask(c)), platform::db::sysdate, c.language()));
    }
    try {
        c.result(dateFromText(c.text(0), c.dateMask(1), platform::db::sysdate, c.language()));
    } catch (const DatabaseError &) {
        if (!already)
            throw;
        c.result(*already);  // a date given where text was expected: Oracle would convert it back and forth
    }
}

void toNumber(Call &c)
{
    if (c.isNull(0))
        return c.null();
    // Values that are not text pass through unconverted, which keeps large integers exact.
    if (sqlite3_value_type(c.arg(0)) != SQLITE_TEXT)
        return c.result(c.arg(0));
    bool ok = false;
    const double v = c.text(0).trimmed().toDouble(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("ORA-01722: invalid number"), 1722);
    c.resultNumber(v);
}

void sysdateNow(Call &c) { c.result(platform::db::sysdate()); }

void addMonths(Call &c)
{
    if (c.anyNull())
        return c.null();
    const CivilTime t = civil(c.requireDate(0));
    // QDate cuts the day to the length of the target month: 31 January plus one month is the last
    // of February. The opposite case needs the step below: 28 February 2023 plus one gives 28
    // March, which is then moved to 31 March. The time of day is kept.
    QDate moved = t.date.addMonths(int(c.integer(1)));
    if (t.date.day() == t.date.daysInMonth())  // the last day stays the last day
        moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
    c.result(fromCivil(moved, t.hour, t.minute, t.second));
}

void lastDay(Call &c)
{
    if (c.isNull(0))
        return c.null();
    const CivilTime t = civil(c.requireDate(0));
    // Only the day changes; hour, minute and second of the argument are carried over.
    c.result(fromCivil(QDate(t.date.year(), t.date.month(), t.date.daysInMonth()), t.hour, t.minute, t.second));
}

void monthsBetween(Call &c)
{
    if (c.anyNull())
        return c.null();
    const DateTime a = c.requireDate(0), b = c.requireDate(1);
    const QDate da = a.toQDate(), db = b.toQDate();
    const double months = (da.year() - db.year()) * 12 + (da.month() - db.month());
    const bool bothLast = da.day() == da.daysInMonth() && db.day() == db.daysInMonth();
    // On equal days, or when both are the last of their month, the result is whole and the times
    // of day are ignored: 31 March against 28 February 2023 gives exactly 1.
    if (da.day() == db.day() || bothLast)
        return c.resultNumber(months);
    // The rest counts as a share of a 31-day month, whatever the real month length, and may be
    // negative. At equal times, 15 March against 10 February gives 1 + 5/31, and 10 March against
    // 15 February gives 1 - 5/31.
    const double days = (da.day() - db.day()) + (a.timePart() - b.timePart());
    c.resultNumber(months + days / 31.0);
}

// One registration. An argc of -1 accepts any number of arguments. An entry whose result depends
// on the session or the clock must set `deterministic` to false, or SQLite may reuse an earlier
// result.
struct Builtin {
    const char *name;
    int argc;
    void (*function)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic = true;
};

// A function with optional arguments has one row for each accepted count, and its body asks
// count() which form was called. SQLite itself rejects other counts, so the bodies can index their
// required arguments unchecked.
const Builtin kBuiltins[] = {
    {"ORA_ADD", 2, guarded<add>},
    {"ORA_SUB", 2, guarded<subtract>},
    {"ORA_CONCAT", -1, guarded<concat>},
    {"ORA_UPPER", 1, guarded<upper>},
    {"ORA_LOWER", 1, guarded<lower>},
    {"ORA_INITCAP", 1, guarded<initcap>},
    {"ORA_SUBSTR", 2, guarded<substr>},
    {"ORA_SUBSTR", 3, guarded<substr>},
    {"ORA_LPAD", 2, guarded<lpad>},
    {"ORA_LPAD", 3, guarded<lpad>},
    {"ORA_RPAD", 2, guarded<rpad>},
    {"ORA_RPAD", 3, guarded<rpad>},
    {"ORA_INSTR", 2, guarded<instr>},
    {"ORA_INSTR", 3, guarded<instr>},
    {"ORA_INSTR", 4, guarded<instr>},
    {"ORA_REPLACE", 2, guarded<replace>},
    {"ORA_REPLACE", 3, guarded<replace>},
    {"ORA_TRIM", 1, guarded<trim>},
    {"ORA_LTRIM", 1, guarded<ltrim>},
    {"ORA_LTRIM", 2, guarded<ltrim>},
    {"ORA_RTRIM", 1, guarded<rtrim>},
    {"ORA_RTRIM", 2, guarded<rtrim>},
    {"ORA_TRUNC", 1, guarded<trunc>},
    {"ORA_TRUNC", 2, guarded<trunc>},
    {"ORA_ROUND", 1, guarded<round>},
    {"ORA_ROUND", 2, guarded<round>},
    {"ORA_CEIL", 1, guarded<ceil>},
    {"ORA_FLOOR", 1, guarded<floor>},
    {"ORA_POWER", 2, guarded<power>},
    {"ORA_SIGN", 1, guarded<sign>},
    {"ORA_MOD", 2, guarded<mod>},
    {"ORA_GREATEST", -1, guarded<greatest>},
    {"ORA_LEAST", -1, guarded<least>},
    {"ORA_NVL2", 3, guarded<nvl2>},
    {"ORA_TO_CHAR", 1, guarded<toChar>, false},
    {"ORA_TO_CHAR", 2, guarded<toChar>, false},
    {"ORA_TO_DATE", 1, guarded<toDate>, false},
    {"ORA_TO_DATE", 2, guarded<toDate>, false},
    {"ORA_TO_NUMBER", 1, guarded<toNumber>},
    {"ORA_SYSDATE", 0, guarded<sysdateNow>, false},
    {"ORA_ADD_MONTHS", 2, guarded<addMonths>},
    {"ORA_LAST_DAY", 1, guarded<lastDay>},
    {"ORA_MONTHS_BETWEEN", 2, guarded<monthsBetween>},
};

} // namespace

// Every function gets `state` as user data without a destructor, so it must stay alive as long as
// the functions can be called. The first failed registration throws, and the functions registered
// before it remain.
void registerBuiltins(sqlite3 *db, ConnectionState *state)
{
    for (const Builtin &b : kBuiltins) {
        // None has side effects; those reading the session or the clock are not deterministic.
        const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (b.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db, b.name, b.argc, flags, state, b.function, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            throw DatabaseError(QStringLiteral("Cannot register %1: %2")
                                    .arg(QLatin1String(b.name), QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

} // namespace platform::sqlite
