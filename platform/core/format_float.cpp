/*
 * Formats a double under a mask of ';' sections for positive, negative and zero values. The mask
 * is split, the sign picks a section, and the value is rounded to that section's decimals as
 * strings of decimal digits; the section is then walked a second time to merge those digits with
 * its literal text. Both walks read quotes, points and placeholders by the same rules, so a change
 * to one must be made in the other. The sign never reaches the digits: FormatFloat adds it at the
 * end.
 */
#include "platform/core/format.h"

#include <QStringList>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// Splits a mask into its ';' sections, leaving quoted text alone.
QStringList splitSections(const QString &mask)
{
    // Starting with one empty section means sections[0] exists even for an empty mask, which
    // FormatFloat relies on.
    QStringList sections(1);
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        // The quote marks are kept, because shapeOf and formatSection need them to recognise
        // literal text.
        sections.last().append(c);
    }
    return sections;
}

struct SectionShape {
    int requiredIntegerDigits = 0;
    int decimals = 0;
    int requiredDecimals = 0;
    bool grouping = false;
};

// Counts the placeholders outside quotes. "#,##0.0#" gives one required integer digit, two
// decimals of which one is required, and grouping.
SectionShape shapeOf(const QString &section)
{
    SectionShape shape;
    bool afterPoint = false;
    bool seenZero = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        switch (c.unicode()) {
        case '\'':
        case '"': quote = c; break;
        case '.': afterPoint = true; break;
        case ',': shape.grouping = true; break;
        case '0':
            if (afterPoint) {
                ++shape.decimals;
                // A '0' also makes the '#' places before it required: ".#0" requires two decimals.
                shape.requiredDecimals = shape.decimals;
            } else {
                seenZero = true;
                ++shape.requiredIntegerDigits;
            }
            break;
        // Before the point, a '#' counts as required only after a '0', so "0#" pads to two digits
        // and "#0" to one.
        case '#':
            if (afterPoint)
                ++shape.decimals;
            else if (seenZero)
                ++shape.requiredIntegerDigits;
            break;
        default: break;
        }
    }
    return shape;
}

// |value| rounded half away from zero to `decimals` places, as integer and fraction digits. The
// value is first taken to 15 significant digits so 2.345 rounds as written, not as stored.
struct Digits {
    // At least one digit, without sign; `fraction` holds exactly the number of decimals asked for,
    // trailing zeros included.
    QString integer;
    QString fraction;
    bool isZero() const
    {
        for (const QChar c : integer + fraction)
            if (c != QLatin1Char('0'))
                return false;
        return true;
    }
};

Digits roundedDigits(double value, int decimals)
{
    char buffer[64];
    // One digit, the point and 14 more give the 15 significant digits; the exponent after 'e' then
    // says where the point belongs.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const QString text = QString::fromLatin1(buffer);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e).remove(QLatin1Char('.'));
    const int exponent = text.mid(e + 1).toInt();

    // digits = mantissa, decimal point after position (exponent + 1)
    int pointAt = exponent + 1;
    // Below 1 the missing zeros are put in front: 0.05 has exponent -2, so pointAt is -1, two
    // zeros are added and the digits read 0.05.
    if (pointAt <= 0) {
        mantissa.prepend(QString(-pointAt + 1, QLatin1Char('0')));
        pointAt = 1;
    }
    const int keep = pointAt + decimals;
    if (mantissa.size() < keep)
        mantissa.append(QString(keep - mantissa.size(), QLatin1Char('0')));
    const bool roundUp = mantissa.size() > keep && mantissa[keep] >= QLatin1Char('5');
    mantissa.truncate(keep);
    // The carry runs left through the nines. 9.96 to one decimal keeps "99", which turns to "00",
    // gets a leading 1 and moves the point: 10.0.
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && mantissa[i] == QLatin1Char('9')) {
            mantissa[i] = QLatin1Char('0');
            --i;
        }
        if (i >= 0) {
            mantissa[i] = QChar(mantissa[i].unicode() + 1);
        } else {
            mantissa.prepend(QLatin1Char('1'));
            ++pointAt;
        }
    }
    Digits d;
    d.integer = mantissa.left(pointAt);
    d.fraction = mantissa.mid(pointAt);
    while (d.integer.size() > 1 && d.integer[0] == QLatin1Char('0'))
        d.integer.remove(0, 1);
    return d;
}

QString grouped(const QString &digits, QChar separator)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes where the digits left are a multiple of three: "1234567" gets one
        // before the 2 and one before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out.append(separator);
        out.append(digits[i]);
    }
    return out;
}

// Expects `rounded` to have been made with this section's own decimals; extra fraction digits
// would be dropped without rounding.
QString formatSection(const QString &section, const Digits &rounded, const FormatSettings &settings)
{
    const SectionShape shape = shapeOf(section);
    QString integer = rounded.integer;
    // A mask such as "#.00" asks for no integer digit, so 0.5 starts with the decimal separator.
    if (integer == QLatin1String("0") && shape.requiredIntegerDigits == 0)
        integer.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 5 under "0,000"
    // becomes "0005", then "0.005" with '.' as thousand separator.
    if (integer.size() < shape.requiredIntegerDigits)
        integer.prepend(QString(shape.requiredIntegerDigits - integer.size(), QLatin1Char('0')));
    if (shape.grouping)
        integer = grouped(integer, settings.thousandSeparator);
    QString fraction = rounded.fraction;
    // Only zeros in optional places go: 1.5 under "0.0##" arrives with fraction "500" and leaves
    // with "5".
    while (fraction.size() > shape.requiredDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString out;
    bool integerWritten = false;
    bool afterPoint = false;
    qsizetype fractionAt = 0;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
            continue;
        }
        switch (c.unicode()) {
        case '\'':
        case '"': quote = c; break;
        case ',': break;
        case '.':
            if (afterPoint) {
                out.append(c);
                break;
            }
            // With no placeholder before the point the integer is written here, so 12.5 under
            // ".00" keeps its 12.
            if (!integerWritten) {
                out.append(integer);
                integerWritten = true;
            }
            afterPoint = true;
            // No separator is left dangling: 3 under "0.##" prints as "3".
            if (!fraction.isEmpty())
                out.append(settings.decimalSeparator);
            break;
        case '0':
        case '#':
            if (afterPoint) {
                // The first integer placeholder writes the whole integer, however few placeholders
                // there are, while each decimal placeholder takes one digit until the trimmed
                // fraction runs out.
                if (fractionAt < fraction.size())
                    out.append(fraction[fractionAt++]);
            } else if (!integerWritten) {
                out.append(integer);
                integerWritten = true;
            }
            break;
        default: out.append(c); break;
        }
    }
    return out;
}

} // namespace

QString FormatFloat(const QString &mask, double value, const FormatSettings &settings)
{
    // NaN and infinity print without an exponent, which roundedDigits needs, so they are answered
    // before the mask is looked at.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const QStringList sections = splitSections(mask);
    // A section that is absent or empty falls back to the first.
    auto pick = [&](int index) {
        return index < sections.size() && !sections[index].isEmpty() ? sections[index] : sections[0];
    };

    // A value that rounds to zero takes the zero section, or the first one without a sign.
    QString section = value < 0 ? pick(1) : pick(0);
    Digits digits = roundedDigits(value, shapeOf(section).decimals);
    if (digits.isZero()) {
        section = pick(2);
        // Zero is rounded again because its section may have other decimals. Under
        // "0.00;(0.00);0.0", -0.001 rounds to 0.00 and prints as a zero with one decimal.
        return formatSection(section, roundedDigits(0, shapeOf(section).decimals), settings);
    }
    QString text = formatSection(section, digits, settings);
    // With more sections the mask shows the sign itself, as in "0;(0)". The minus goes before any
    // literal text, not next to the digits.
    if (value < 0 && sections.size() == 1)
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace platform
