// The system side of ReplacingFile on POSIX systems: a temporary file created beside the target,
// pwrite, fsync, rename, and an fsync of the folder so that the rename reaches the disk too.
#include "platform/core/replacing_file.h"

#include "platform/core/errors.h"
#include "platform/core/replacing_file_system.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The file a name stands for: symbolic links followed one by one, so that a link to a file not yet
// there gives that file's name. Raises the write error for a cycle.
QString followLinks(const QString &name)
{
    QString path = QFileInfo(name).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(native(path).constData(), target, sizeof target);
        if (length < 0)
            return path;  // not a link (or nothing there yet)
        const QString next = QFile::decodeName(QByteArray(target, length));
        path = QDir::cleanPath(QDir(QFileInfo(path).absolutePath()).absoluteFilePath(next));
    }
    throwWriteError(name, ELOOP);
}

// Only a regular file is replaced; a folder, a device, a FIFO or a socket is refused.
void checkReplaceable(const QString &name, const QString &file)
{
    struct stat status {};
    if (::stat(native(file).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return;
    refuseToReplace(name, S_ISDIR(status.st_mode)                              ? NotAFile::Folder
                          : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? NotAFile::Device
                          : S_ISFIFO(status.st_mode)                           ? NotAFile::Pipe
                                                                               : NotAFile::Other);
}

} // namespace

ReplacingFile::ReplacingFile(const QString &target) : target_(target), replaced_(followLinks(target))
{
    checkReplaceable(target_, replaced_);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary_ = temporaryNameBeside(replaced_);
        fd = ::open(native(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            throwWriteError(target_, errno);
    }
    if (fd < 0)
        throwWriteError(target_, EEXIST);
    handle_ = fd;
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

ReplacingFile::~ReplacingFile()
{
    if (handle_ >= 0)
        ::close(int(handle_));
    if (!committed_)
        ::unlink(native(temporary_).constData());
}

void ReplacingFile::writeAt(qint64 position, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pwrite(int(handle_), data + done, std::size_t(size - done), off_t(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throwWriteError(target_, n == 0 ? ENOSPC : errno);
        done += n;
    }
    written_ = std::max(written_, position + size);
}

void ReplacingFile::commit()
{
    checkWritten();
    struct stat previous {};
    if (::stat(native(replaced_).constData(), &previous) == 0)
        ::fchmod(int(handle_), previous.st_mode & 07777);
    if (::fsync(int(handle_)) != 0)
        throwWriteError(target_, errno);
    QIODevice::close();
    const int closed = ::close(int(handle_));
    handle_ = -1;
    if (closed != 0)
        throwWriteError(target_, errno);
    if (::rename(native(temporary_).constData(), native(replaced_).constData()) != 0)
        throwWriteError(target_, errno);
    committed_ = true;
    const int folder = ::open(native(QFileInfo(replaced_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

bool flushToDisk(QFileDevice &file) { return ::fsync(file.handle()) == 0; }

} // namespace platform
