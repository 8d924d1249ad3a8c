// The parts of the start-up environment that do not depend on the system; the rest is in
// session_environment_posix.cpp and session_environment_windows.cpp.
#include "platform/ui/session_environment.h"

#include "platform/postgres/postgres_engine.h"

namespace platform::ui {

bool displayConfigured()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::optional<QString> passwordFreeArgument(const QString &argument)
{
    // A connection string alone, or as the value of "--option=...".
    const qsizetype option = argument.startsWith(QLatin1String("--")) ? argument.indexOf(QLatin1Char('=')) + 1 : 0;
    const QString value = argument.mid(option);
    if (!platform::postgres::isConnectionString(value))
        return std::nullopt;
    const QString shown = argument.left(option) + platform::postgres::withoutPassword(value);
    if (shown == argument)
        return std::nullopt;
    return shown;
}

} // namespace platform::ui
