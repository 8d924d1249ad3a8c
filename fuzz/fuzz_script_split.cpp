// The script splitter (statements separated by ';' or a line holding only '/', anonymous blocks
// and trigger bodies kept whole): any text splits without a crash, undefined behaviour or hang,
// and every piece is a trimmed, non-empty statement.
#include "platform/sqlite/script.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString script = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList statements = platform::sqlite::splitScript(script);
    for (const QString &statement : statements) {
        if (statement.isEmpty() || statement != statement.trimmed())
            __builtin_trap();
    }
    return 0;
}
