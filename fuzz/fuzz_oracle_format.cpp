// TO_CHAR, TO_DATE, TRUNC and ROUND of the embedded engine with any masks, texts, numbers and
// dates: a result or a platform::Error (Oracle's message), never a crash, undefined behaviour or
// a hang.
#include "fuzz/fuzz_support.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/sqlite/oracle_format.h"

#include <cstddef>
#include <cstdint>

namespace of = platform::sqlite;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const auto language = data.ConsumeBool() ? of::DateLanguage::BrazilianPortuguese : of::DateLanguage::American;
    const int operation = data.ConsumeIntegralInRange(0, 5);
    try {
        switch (operation) {
        case 0: {
            const double value = fuzz::number(data);
            of::numberToChar(value, fuzz::text(data));
            break;
        }
        case 1: {
            const platform::DateTime value(fuzz::days(data));
            of::dateToChar(value, fuzz::text(data), language);
            break;
        }
        case 2: {
            // `now` is the server clock: always a calendar date.
            const platform::DateTime now(fuzz::calendarDays(data));
            const QString text = fuzz::text(data);
            of::dateFromText(text, fuzz::text(data), now, language);
            break;
        }
        case 3: {
            const platform::DateTime value(fuzz::days(data));
            const QString unit = fuzz::text(data, 16);
            of::truncDate(value, unit);
            of::roundDate(value, unit);
            break;
        }
        case 4: {
            const double value = fuzz::number(data);
            const int digits = fuzz::smallInt(data, -400, 400);
            platform::roundDecimal(value, digits);
            platform::truncDecimal(value, digits);
            break;
        }
        default:
            of::numberText(fuzz::number(data));
            break;
        }
    } catch (const platform::Error &) {
        // Oracle's refusal of a bad mask or text.
    }
    return 0;
}
