// The numeric edit's character filter: from a number text, random selections and keys (digits,
// sign, separators, Backspace, clipboard controls, anything else) must keep the text a number text
// of the edit's rules: only digits, the sign and the decimal separator; at most one separator,
// none without decimals; never more decimals than allowed. A refused key changes nothing, and the
// selection always lies inside the text.
#include "fuzz/fuzz_support.h"
#include "loads/num_edit_filter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

using num_edit::EditState;
using num_edit::KeyOutcome;

namespace {

// The state under check, printed when an invariant fails so a finding explains itself.
const EditState *shown = nullptr;

void check(bool condition)
{
    if (condition)
        return;
    if (shown)
        std::fprintf(stderr, "num-edit invariant broken: text \"%s\" selStart %d selLength %d\n",
                     shown->text.toUtf8().constData(), shown->selStart, shown->selLength);
    __builtin_trap();
}

bool validSelection(const EditState &s)
{
    return s.selStart >= 0 && s.selLength >= 0 && s.selStart + s.selLength <= s.text.size();
}

void checkNumberText(const EditState &s, int decimals, QChar separator)
{
    shown = &s;
    check(validSelection(s));
    qsizetype separatorAt = -1;
    for (qsizetype i = 0; i < s.text.size(); ++i) {
        const QChar c = s.text[i];
        if (c == separator) {
            check(separatorAt < 0);
            separatorAt = i;
        } else if (c == QLatin1Char('-')) {
            check(i == 0);
        } else {
            check(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        }
    }
    check(separatorAt < 0 || (decimals > 0 && s.text.size() - separatorAt - 1 <= decimals));
    check(std::isfinite(num_edit::textToNumber(s.text, separator)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    static constexpr char16_t separators[] = {u',', u'.', 0x066B};
    const QChar separator(data.PickValueInArray(separators));
    const int decimals = data.ConsumeIntegralInRange(0, 15) == 15 ? data.ConsumeIntegralInRange(0, 255)
                                                                  : data.ConsumeIntegralInRange(0, 4);
    const double start = fuzz::number(data);
    // Focus gained: the text is the value in fixed notation.
    EditState state{num_edit::numberToText(start, decimals, separator), 0, 0};
    checkNumberText(state, decimals, separator);
    num_edit::formattedText(start, decimals, data.ConsumeBool(), separator, QLatin1Char('.'));

    static constexpr char16_t keys[] = {u'0', u'1', u'5', u'9', u'-', u',', u'.', 8, 3, 22, 24, u'+', u'e', u' ', 0x066B};
    while (data.remaining_bytes() > 0) {
        if (data.ConsumeBool()) {
            // A click or a shift-selection somewhere in the text.
            const int length = int(state.text.size());
            state.selStart = data.ConsumeIntegralInRange(0, length);
            state.selLength = data.ConsumeIntegralInRange(0, length - state.selStart);
        }
        const QChar key = data.ConsumeIntegralInRange(0, 7) == 7 ? QChar(data.ConsumeIntegral<char16_t>())
                                                                 : QChar(data.PickValueInArray(keys));
        const num_edit::KeyResult result = num_edit::filterKey(key, state, decimals, separator);
        check(validSelection(result.state));
        switch (result.outcome) {
        case KeyOutcome::Refuse:
            check(result.state == state);
            break;
        case KeyOutcome::Consume:
            state = result.state;
            break;
        case KeyOutcome::Type:
            state = num_edit::typeKey(result.key, result.state);
            break;
        }
        checkNumberText(state, decimals, separator);
    }
    shown = nullptr;
    return 0;
}
