// The Oracle-dialect adapter: any text gives a translation or a platform::Error, never a crash,
// undefined behaviour or a hang; a translation's kind agrees with its statements.
#include "platform/core/errors.h"
#include "platform/sqlite/dialect_adapter.h"

#include <cstddef>
#include <cstdint>

using platform::sqlite::Translation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        // Uncached: the cache would grow with every input.
        const Translation t = platform::sqlite::translateUncached(sql);
        switch (t.kind) {
        case Translation::Kind::Empty:
            if (!t.statements.isEmpty())
                __builtin_trap();
            break;
        case Translation::Kind::Statement:
            if (t.statements.size() != 1)
                __builtin_trap();
            break;
        case Translation::Kind::Block:
        case Translation::Kind::SetRole:
        case Translation::Kind::AlterSession:
            break;
        }
    } catch (const platform::Error &) {
        // A clean refusal.
    }
    return 0;
}
