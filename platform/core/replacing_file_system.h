#pragma once
// What the system files of ReplacingFile (replacing_file_posix.cpp, replacing_file_windows.cpp)
// share: the causes they report in the same Portuguese words.
#include <QString>

namespace platform {

// A fresh name in the folder of `file`, for its temporary file: beside the target, the final rename
// stays within one folder and one file system. It starts with a dot, which hides it where that is
// the custom.
QString temporaryNameBeside(const QString &file);

// The cause for an errno value (0: cause unknown), as writeErrorMessage words it.
QString writeFailureCause(int errorNumber);

// A name that stands for something other than a regular file is refused before a byte is written.
enum class NotAFile { Folder, Device, Pipe, Other };
[[noreturn]] void refuseToReplace(const QString &path, NotAFile what);

} // namespace platform
