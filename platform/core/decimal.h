#pragma once
// Rounding on the decimal representation of a double, as Oracle's NUMBER rounds: the engine's
// ROUND and TRUNC and the grids' weighted footers give the same figures.
#include <string>

namespace platform {

// Rounds half away from zero (or cuts toward zero) at `digits` decimals, which may be negative,
// working on the shortest decimal text of the value.
double roundDecimal(double value, int digits);
double truncDecimal(double value, int digits);

// The shortest fixed-point text that reads back as `value` (no exponent), without sign.
std::string shortestDigits(double value);
// |value| rounded (or cut) at `digits` decimals, as "int[.frac]" with exactly max(digits, 0)
// decimals; the integer part has no leading zeros beyond a single "0".
std::string decimalText(double value, int digits, bool round);

} // namespace platform
