#pragma once
// Writing an export so that a failure never costs the user the file already there: the new content
// goes to a temporary file in the target's folder, and only a complete write replaces the target
// (a rename within one folder, so the target is either the old file or the whole new one).
//
// Write errors are platform::Error with a Portuguese message naming the target and the cause.
#include <QString>

namespace platform::exporting {

class ReplacingFile {
public:
    // Creates the empty temporary file beside `target` (Error when the folder refuses it).
    explicit ReplacingFile(const QString &target);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    const QString &target() const { return target_; }
    const QString &temporaryPath() const { return temporary_; }
    // Open for writing, owned by this object; valid until commit() or destruction.
    int descriptor() const { return fd_; }

    // Flushes the temporary file to disk and renames it over the target, which takes the previous
    // file's permissions. Error on failure; the target is then untouched.
    void commit();

private:
    QString target_;
    QString temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// "Não foi possível gravar o arquivo "<path>": <cause>." for an errno value (0: cause unknown).
QString writeErrorMessage(const QString &path, int errorNumber);
[[noreturn]] void throwWriteError(const QString &path, int errorNumber);

} // namespace platform::exporting
