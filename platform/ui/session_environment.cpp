#include "platform/ui/session_environment.h"

#include <QDir>
#include <QFile>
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

} // namespace platform::ui
