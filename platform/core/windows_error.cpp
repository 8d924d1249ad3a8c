/*
 * Fetches the system's message for a code, tidies it and falls back to a numbered text when
 * nothing is left.
 */
#include "platform/core/windows_error.h"

#include <windows.h>

namespace platform {

QString windowsErrorText(unsigned long code)
{
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed() : QString();
    // The ALLOCATE_BUFFER flag makes the system allocate the text, so it is freed here once
    // copied; after a failed call the pointer is still null, which LocalFree accepts.
    LocalFree(buffer);
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.isEmpty() ? QStringLiteral("erro %1 do sistema").arg(code) : text;
}

} // namespace platform
