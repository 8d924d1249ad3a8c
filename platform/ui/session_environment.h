#pragma once
// The environment a program's QApplication starts in, for programs that may run outside a desktop
// session (scripts, nightly jobs, ssh, containers). Call before the application object exists.
#include <QStringList>

namespace platform::ui {

// Whether a display server is named (DISPLAY, WAYLAND_DISPLAY) or a Qt platform chosen
// (QT_QPA_PLATFORM).
bool displayConfigured();

// Runs the application on Qt's offscreen platform, which needs no display, unless a platform was
// chosen explicitly (QT_QPA_PLATFORM).
void useOffscreenPlatform();

// Without a session (XDG_RUNTIME_DIR unset) Qt warns on every start and falls back to
// <temp>/runtime-<user>. This names that same folder, created private to the user, so a tool's
// standard error holds only what the tool says.
void provideRuntimeFolder();

// Overwrites, in the process's own argument memory (what ps and /proc/PID/cmdline show), every
// argument that is a database connection string with its password-free form, padded with
// blanks. Returns the arguments as they were given: read the command line from them afterwards,
// not from QCoreApplication::arguments(), which reads the overwritten memory.
QStringList hidePasswordsFromProcessList(int argc, char **argv);

} // namespace platform::ui
