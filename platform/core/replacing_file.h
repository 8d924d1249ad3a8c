#pragma once
// Writing a file so that a failure never costs the user the file already there: the new content
// goes to a temporary file beside the target, and only a complete, flushed write replaces the
// target (a rename within one folder, so the target is either the old file or the whole new one).
//
// The name may be a symbolic link: the file it points to is replaced and the link stays. Anything
// that is not a regular file (a folder, a device, a FIFO, a socket) is refused before a byte is
// written. Errors are platform::Error with a Portuguese message naming the file and the cause;
// after any error the target is untouched and no temporary file is left.
//
// The device is random access: painters (PDF, images, SVG) write through it as a QIODevice, the
// other writers call writeAt. The system calls live in replacing_file_posix.cpp (rename and fsync);
// another system supplies its own file with the same functions.
#include <QIODevice>
#include <QString>

class QFileDevice;

namespace platform {

class ReplacingFile : public QIODevice {
public:
    // Checks the target and creates the empty temporary file, open for writing.
    explicit ReplacingFile(const QString &target);
    // Removes the temporary file unless commit() succeeded.
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // The name as given (messages use it) and the regular file that will be replaced.
    const QString &target() const { return target_; }
    const QString &replacedFile() const { return replaced_; }
    // For libraries that write a file by its name themselves.
    const QString &temporaryPath() const { return temporary_; }

    // Writes all of `size` bytes at `position` (short writes are continued). Error on failure.
    void writeAt(qint64 position, const char *data, qint64 size);
    void append(const QByteArray &bytes) { writeAt(written_, bytes.constData(), bytes.size()); }

    // Raises the first failure of a write made through QIODevice (whose callers only see -1).
    void checkWritten() const;

    // Flushes the temporary file to disk and renames it over the target, which keeps the previous
    // file's permissions. Error on failure (the target is then untouched).
    void commit();

    bool isSequential() const override { return false; }
    qint64 size() const override { return written_; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    QString target_;
    QString replaced_;
    QString temporary_;
    qintptr handle_ = -1;
    qint64 written_ = 0;  // the end of the data written so far
    QString failure_;
    bool committed_ = false;
};

// Writes `bytes` as the whole new content of `target`.
void replaceFileWith(const QString &target, const QByteArray &bytes);

// "Não foi possível gravar o arquivo "<path>": <cause>." for an errno value (0: cause unknown).
QString writeErrorMessage(const QString &path, int errorNumber);
[[noreturn]] void throwWriteError(const QString &path, int errorNumber);
// The same message with a cause in words.
[[noreturn]] void throwWriteError(const QString &path, const QString &cause);

// Flushes what was written to an open file down to the disk (fsync); false when the system fails
// (the file's errorString() does not tell why).
bool flushToDisk(QFileDevice &file);

} // namespace platform
