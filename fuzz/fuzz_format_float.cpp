// FormatFloat with any mask, any double (NaN, infinities, huge, tiny) and any separators: a text
// comes back, never a crash, undefined behaviour or a hang.
#include "fuzz/fuzz_support.h"
#include "platform/core/format.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    platform::FormatSettings settings;
    static constexpr char16_t separators[] = {u',', u'.', u' ', u'\'', 0x00A0, u'0', u'#', u';', u'"', 0};
    if (data.ConsumeBool()) {
        settings.decimalSeparator = QChar(data.PickValueInArray(separators));
        settings.thousandSeparator = QChar(data.PickValueInArray(separators));
    }
    const double value = fuzz::number(data);
    const QString mask = fuzz::text(data, 512);
    platform::FormatFloat(mask, value, settings);
    return 0;
}
