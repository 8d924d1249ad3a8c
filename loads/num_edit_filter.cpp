/*
 * Turns typed text into a number, writes numbers back as text, and decides what a key does to a
 * numeric edit. A key goes first to filterKey, which may already shorten the text; on a Type
 * outcome the key and state it returns, not the original ones, go on to typeKey, which makes the
 * change. Nothing is kept between calls: text, caret and selection travel in EditState, and the
 * decimal separator is passed in by the caller.
 */
#include "loads/num_edit_filter.h"

#include "platform/core/format.h"

#include <algorithm>
#include <cmath>

namespace num_edit {
namespace {

constexpr QChar kBackspace(8);
constexpr QChar kCopy(3);
constexpr QChar kPaste(22);
constexpr QChar kCut(24);

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A text with the caret moved and nothing selected.
EditState withCaret(QString text, int caret)
{
    // The size has to be read here, before the text is moved into the result.
    caret = std::clamp(caret, 0, int(text.size()));
    return EditState{std::move(text), caret, 0};
}

QString decimalsMask(int decimals)
{
    return decimals > 0 ? QStringLiteral(".") + QString(decimals, QLatin1Char('0')) : QString();
}

} // namespace

double textToNumber(const QString &text, QChar decimalSeparator)
{
    // The leading 0 lets an empty text or one that starts with the separator parse: ",5" becomes
    // "0.5".
    QString accumulator = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            accumulator.append(c);
        } else if (c == decimalSeparator && !separatorSeen) {
            accumulator.append(QLatin1Char('.'));
            separatorSeen = true;
        }
    }
    bool ok = false;
    double value = accumulator.toDouble(&ok);
    // More digits than a double can hold fail the conversion and read 0, not infinity.
    if (!ok || !std::isfinite(value))
        value = 0;
    // A lone "-" leaves the accumulator at "0" and reads as plain 0; "-5" gives "05" and is
    // negated.
    if (accumulator != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

QString numberToText(double value, int decimals, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        value = 0;
    platform::FormatSettings settings = platform::moduleFormatSettings();
    settings.decimalSeparator = decimalSeparator;
    return platform::FormatFloat(QStringLiteral("0") + decimalsMask(decimals), value, settings);
}

QString formattedText(double value, int decimals, bool showSeparator, QChar decimalSeparator, QChar thousandSeparator)
{
    if (!std::isfinite(value))
        value = 0;
    platform::FormatSettings settings = platform::moduleFormatSettings();
    settings.decimalSeparator = decimalSeparator;
    settings.thousandSeparator = thousandSeparator;
    const QString mask = (showSeparator ? QStringLiteral("#,##0") : QStringLiteral("0")) + decimalsMask(decimals);
    return platform::FormatFloat(mask, value, settings);
}

KeyResult filterKey(QChar key, const EditState &state, int decimals, QChar decimalSeparator)
{
    const EditState before = state;
    const KeyResult refuse{KeyOutcome::Refuse, QChar(), before};
    const double value = textToNumber(state.text, decimalSeparator);

    // 1. Filter.
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = decimalSeparator;
    const bool allowed = isDigit(key) || key == QLatin1Char('-') || key == QLatin1Char(',') || key == QLatin1Char('.') ||
                         key == kBackspace || key == kCopy || key == kPaste || key == kCut;
    if (!allowed)
        return refuse;
    // Nothing goes in front of the sign: not only while the value is negative, but also while the
    // text starts with a sign that reads 0 (a lone "-", "-0", or digits beyond the double range),
    // which would otherwise end up behind what is typed ("5-").
    if (state.text.startsWith(QLatin1Char('-')) && state.caret() == 0 && state.selLength == 0
        && key != QLatin1Char('-'))
        return refuse;
    if (key == decimalSeparator && decimals == 0)
        return refuse;

    EditState current = state;

    // 2. Sign toggle.
    if (key == QLatin1Char('-') && !current.wholeTextSelected()) {
        // The caret moves with the text: "12" with the caret at 2 becomes "-12" with the caret at
        // 3. A value of 0 leaves the state as it is. An empty text counts as wholly selected (0 ==
        // 0), so a first "-" skips this step and is typed.
        QString text = current.text;
        if (value > 0)
            text.prepend(QLatin1Char('-'));
        else if (value < 0)
            text.remove(0, 1);
        const int moved = int(text.size() - current.text.size());
        return KeyResult{KeyOutcome::Consume, QChar(), value == 0 ? current : withCaret(text, current.caret() + moved)};
    }

    // 3. Decimal separator.
    if (key == decimalSeparator && !current.wholeTextSelected()) {
        const int existing = int(current.text.indexOf(decimalSeparator));
        if (existing >= 0)
            return KeyResult{KeyOutcome::Consume, QChar(), withCaret(current.text, existing + 1)};
        const int caret = current.caret();
        // Digits that would exceed the decimals are cut: "12345" with the caret at 1 and 2
        // decimals becomes "123", and typing the separator then gives "1,23".
        if (current.text.size() - caret > decimals) {
            // The cut drops a selection, so with the caret at the very start the separator would
            // land in front of the sign (",-"): refused, as any other character there.
            if (caret == 0 && current.text.startsWith(QLatin1Char('-')))
                return refuse;
            current = withCaret(current.text.left(caret + decimals), caret);
        }
    }

    // 4. Decimal places.
    const int separator = int(current.text.indexOf(decimalSeparator));
    // Once the decimals are full, a digit typed among them pushes out the last one: "1,23" with
    // the caret at 2 and key 5 is cut to "1,2" and becomes "1,52". At the end of the text there is
    // nothing to push out, so the key is refused.
    if (separator >= 0 && current.caret() > separator && current.selLength == 0 &&
        current.text.size() - separator - 1 >= decimals && key != kBackspace) {
        if (current.caret() < current.text.size())
            current = withCaret(current.text.left(current.text.size() - 1), current.caret());
        else
            return refuse;
    }

    return KeyResult{KeyOutcome::Type, key, current};
}

EditState typeKey(QChar key, const EditState &state)
{
    if (key == kCopy || key == kPaste || key == kCut)
        return state;
    QString text = state.text;
    const int start = std::clamp(state.selStart, 0, int(text.size()));
    const int length = std::clamp(state.selLength, 0, int(text.size()) - start);
    if (key == kBackspace) {
        if (length > 0) {
            text.remove(start, length);
            return withCaret(text, start);
        }
        if (start == 0)
            return withCaret(text, 0);
        text.remove(start - 1, 1);
        return withCaret(text, start - 1);
    }
    // With no selection the length is 0, so the replacement is a plain insertion.
    text.replace(start, length, QString(key));
    return withCaret(text, start + 1);
}

} // namespace num_edit
