#pragma once
// The environment a program's QApplication starts in, for programs that may run outside a desktop
// session (scripts, nightly jobs, ssh, containers). Call before the application object exists.
#include <QStringList>
#include <optional>

namespace platform::ui {

// Whether a display server is named (DISPLAY, WAYLAND_DISPLAY) or a Qt platform chosen
// (QT_QPA_PLATFORM).
bool displayConfigured();

// Runs the application on Qt's offscreen platform, which needs no display, unless a platform was
// chosen explicitly (QT_QPA_PLATFORM).
void useOffscreenPlatform();

// Without a session (XDG_RUNTIME_DIR unset) Qt warns on every start and falls back to
// <temp>/runtime-<user>. This names that same folder, created private to the user, so a tool's
// standard error holds only what the tool says. Nothing to do on Windows, where Qt does not look
// for that folder.
void provideRuntimeFolder();

// Overwrites, in the memory other programs read the command line from (POSIX: the process's own
// argument memory, which ps and /proc/PID/cmdline show; Windows: the command line behind
// GetCommandLineW, which `argc` and `argv` are not), every argument that is a database connection
// string with its password-free form, padded with blanks. Returns the arguments as they were given
// (on Windows read in UTF-16): read the command line from them afterwards, not from
// QCoreApplication::arguments(), which reads the overwritten memory.
QStringList hidePasswordsFromProcessList(int argc, char **argv);

// The argument's password-free form (a connection string alone or as the value of
// "--option=..."), or nullopt when it holds no password.
std::optional<QString> passwordFreeArgument(const QString &argument);

} // namespace platform::ui
