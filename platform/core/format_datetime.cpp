/*
 * Expands a date mask from left to right, taking quoted text whole and everything else as runs of
 * one repeated character. The run's length selects the padding: "dd/mm/yyyy" on 5 March 2024
 * splits into dd, /, mm, / and yyyy and gives 05/03/2024 when the date separator is '/'.
 */
#include "platform/core/format.h"

namespace platform {
namespace {

// Length of the run of `c` (either case) starting at `i`.
qsizetype runLength(const QString &mask, qsizetype i)
{
    const QChar c = mask[i].toLower();
    qsizetype n = 0;
    while (i + n < mask.size() && mask[i + n].toLower() == c)
        ++n;
    return n;
}

QString padded(int value, qsizetype width) { return QString::number(value).rightJustified(width, QLatin1Char('0')); }

} // namespace

QString FormatDateTime(const QString &mask, DateTime value, const FormatSettings &settings)
{
    const QDateTime dt = value.toQDateTime();
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the mask as literal text, and the index then
            // passes the end and stops the loop.
            const qsizetype stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const qsizetype n = runLength(mask, i);
        switch (c.toLower().unicode()) {
        case 'd': out += padded(d.day(), n >= 2 ? 2 : 1); break;
        case 'm': out += padded(d.month(), n >= 2 ? 2 : 1); break;
        // One or two letters give the year within its century, so 2005 becomes 05; three or more
        // give four digits.
        case 'y': out += n >= 3 ? padded(d.year(), 4) : padded(d.year() % 100, 2); break;
        case 'h': out += padded(t.hour(), n >= 2 ? 2 : 1); break;
        case 'n': out += padded(t.minute(), n >= 2 ? 2 : 1); break;
        case 's': out += padded(t.second(), n >= 2 ? 2 : 1); break;
        case '/': out += QString(n, settings.dateSeparator); break;
        case ':': out += QString(n, settings.timeSeparator); break;
        default: out += mask.mid(i, n); break;
        }
        i += n;
    }
    return out;
}

} // namespace platform
