// The start-up environment on Windows, where other programs see the command line the process
// keeps for GetCommandLineW (UTF-16), not the C runtime's argv (in the ANSI code page).
#include "platform/ui/session_environment.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <windows.h>
#include <shellapi.h>

namespace platform::ui {

// Qt takes the runtime folder from the user's profile here, never from XDG_RUNTIME_DIR.
void provideRuntimeFolder() {}

QStringList hidePasswordsFromProcessList(int argc, char **argv)
{
    wchar_t *line = GetCommandLineW();
    int count = 0;
    wchar_t **given = CommandLineToArgvW(line, &count);
    QStringList arguments;
    if (!given) {  // no memory to split it: the C runtime's reading will do
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return arguments;
    }
    for (int i = 0; i < count; ++i)
        arguments << QString::fromWCharArray(given[i]);
    LocalFree(given);
    const std::wstring_view text(line);
    for (const QString &argument : arguments) {
        const std::optional<QString> hidden = passwordFreeArgument(argument);
        if (!hidden)
            continue;
        // Found as typed; an argument whose quoting changed its text is left as it is.
        const std::wstring typed = argument.toStdWString();
        const std::size_t at = text.find(typed);
        if (at == std::wstring_view::npos)
            continue;
        std::wstring shown = hidden->toStdWString();
        shown.resize(typed.size(), L' ');
        std::copy(shown.begin(), shown.end(), line + at);
    }
    return arguments;
}

} // namespace platform::ui
