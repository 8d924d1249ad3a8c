#pragma once
// Shared helpers of the fuzz targets: texts, numbers and dates drawn from the fuzzer's bytes.
//
// Texts come from ConsumeRandomLengthString, so a hand-made seed separates its text fields with a
// backslash followed by any other character ("\\\n" in the seed files); "\\\\" is one backslash.
// Choices (integers, flags) are taken from the end of the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace fuzz {

// A text field, UTF-8 decoded (invalid sequences become replacement characters).
inline QString text(FuzzedDataProvider &data, std::size_t maxBytes = 256)
{
    const std::string bytes = data.ConsumeRandomLengthString(maxBytes);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// A double: written as text, one of the values that break formatting code, any bit pattern's
// worth of range, or an integer.
inline double number(FuzzedDataProvider &data)
{
    static constexpr double special[] = {
        0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.05, 0.005, 1e15 + 0.5, 999999999999.995, 1e-300,
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::epsilon(),
        9.2233720368547758e18, -9.2233720368547758e18, 1.8446744073709552e19, 2147483647.5, -2147483648.5};
    switch (data.ConsumeIntegralInRange(0, 3)) {
    case 0: {
        const std::string written = data.ConsumeRandomLengthString(40);
        return std::strtod(written.c_str(), nullptr);
    }
    case 1:
        return data.PickValueInArray(special);
    case 2:
        return data.ConsumeFloatingPoint<double>();
    default:
        return double(data.ConsumeIntegral<std::int64_t>());
    }
}

// Days since 1899-12-30 of a calendar date and time, years 1 to 9999.
inline double calendarDays(FuzzedDataProvider &data)
{
    const double day = double(data.ConsumeIntegralInRange<std::int32_t>(-693593, 2958465));
    return day + data.ConsumeProbability<double>();
}

// Days since 1899-12-30: mostly a calendar date and time, sometimes any double at all.
inline double days(FuzzedDataProvider &data)
{
    if (data.ConsumeIntegralInRange(0, 7) == 7)
        return number(data);
    return calendarDays(data);
}

// An int that is usually small and sometimes anything.
inline int smallInt(FuzzedDataProvider &data, int low, int high)
{
    if (data.ConsumeIntegralInRange(0, 15) == 15)
        return data.ConsumeIntegral<int>();
    return data.ConsumeIntegralInRange(low, high);
}

} // namespace fuzz
