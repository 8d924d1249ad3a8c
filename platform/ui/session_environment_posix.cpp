// The start-up environment on POSIX systems: the user's runtime folder, and the arguments as ps
// and /proc/PID/cmdline show them, which is the process's own argument memory.
#include "platform/ui/session_environment.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace platform::ui {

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
        const std::optional<QString> hidden = passwordFreeArgument(argument);
        if (!hidden)
            continue;
        const QByteArray shown = hidden->toLocal8Bit();
        const std::size_t length = std::strlen(argv[i]);
        std::memset(argv[i], ' ', length);
        std::memcpy(argv[i], shown.constData(), std::min(std::size_t(shown.size()), length));
    }
    return arguments;
}

} // namespace platform::ui
