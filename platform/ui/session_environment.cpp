#include "platform/ui/session_environment.h"

#include "platform/postgres/postgres_engine.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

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

void provideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = geteuid();
    const passwd *user = getpwuid(uid);
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-")
        + (user ? QFile::decodeName(user->pw_name) : QString::number(uid));
    // Qt checks the folder's owner and permissions itself and warns when they are wrong.
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

QStringList hidePasswordsFromProcessList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        arguments << argument;
        // A connection string alone, or as the value of "--option=...".
        const qsizetype option = argument.startsWith(QLatin1String("--")) ? argument.indexOf(QLatin1Char('=')) + 1 : 0;
        const QString value = argument.mid(option);
        if (!platform::postgres::isConnectionString(value))
            continue;
        const QByteArray shown = (argument.left(option) + platform::postgres::withoutPassword(value)).toLocal8Bit();
        const std::size_t length = std::strlen(argv[i]);
        if (shown == argv[i])
            continue;
        std::memset(argv[i], ' ', length);
        std::memcpy(argv[i], shown.constData(), std::min(std::size_t(shown.size()), length));
    }
    return arguments;
}

} // namespace platform::ui
