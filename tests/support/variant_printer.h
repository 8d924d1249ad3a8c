#pragma once
// Readable values in GoogleTest's failure messages.
#include "platform/core/variant.h"

#include <ostream>

namespace platform {

inline void PrintTo(const Variant &value, std::ostream *out)
{
    static const char *const types[] = {"null", "integer", "float", "text", "date", "boolean"};
    *out << types[int(value.type())];
    if (!value.isNull())
        *out << ' ' << value.asText().toStdString();
}

} // namespace platform
