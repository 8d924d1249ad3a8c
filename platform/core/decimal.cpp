#include "platform/core/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

// The shortest fixed-point text that reads back as `value` (no exponent), without sign.
std::string shortestDigits(double value)
{
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

// |value| rounded (or cut) at `digits` decimals, as "int[.frac]" with exactly max(digits, 0)
// decimals; the integer part has no leading zeros beyond a single "0".
std::string decimalText(double value, int digits, bool round)
{
    // A double's fixed text has at most 309 integer digits and fewer than 400 decimals, so any
    // count beyond +-400 gives the same result: capping keeps ROUND(x, 2147483647) from building
    // a text of two billion zeros.
    digits = std::clamp(digits, -400, 400);
    const std::string text = shortestDigits(value);
    const std::size_t point = text.find('.');
    std::string intPart = point == std::string::npos ? text : text.substr(0, point);
    std::string fracPart = point == std::string::npos ? std::string() : text.substr(point + 1);
    std::string all = intPart + fracPart;  // digits, the point after intPart.size()
    const long keep = long(intPart.size()) + digits;  // digits kept from the left
    bool carry = false;
    if (keep < 0) {
        all.assign(intPart.size() + std::size_t(std::max(digits, 0)), '0');
    } else {
        if (round && std::size_t(keep) < all.size() && all[std::size_t(keep)] >= '5')
            carry = true;
        if (std::size_t(keep) < all.size())
            all.resize(std::size_t(keep));
        // The cut integer digits come back as zeros (ROUND(1250, -2) = 1300).
        while (long(all.size()) < long(intPart.size()))
            all.push_back('0');
        for (long i = keep - 1; carry && i >= 0; --i) {
            if (all[std::size_t(i)] == '9') {
                all[std::size_t(i)] = '0';
            } else {
                ++all[std::size_t(i)];
                carry = false;
            }
        }
        while (long(all.size()) < long(intPart.size()) + std::max(digits, 0))
            all.push_back('0');
    }
    std::string intDigits = all.substr(0, intPart.size());
    std::string fracDigits = all.substr(intPart.size());
    if (carry)
        intDigits.insert(intDigits.begin(), '1');
    const std::size_t nonZero = intDigits.find_first_not_of('0');
    intDigits = nonZero == std::string::npos ? "0" : intDigits.substr(nonZero);
    return fracDigits.empty() ? intDigits : intDigits + "." + fracDigits;
}


namespace {

// The value of a text made by decimalText, with its sign.
double readDecimal(const std::string &text, bool negative)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return negative && v != 0 ? -v : v;
}

} // namespace

double roundDecimal(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    return readDecimal(decimalText(value, digits, true), value < 0);
}

double truncDecimal(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    return readDecimal(decimalText(value, digits, false), value < 0);
}

} // namespace platform
