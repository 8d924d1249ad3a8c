// The system side of ReplacingFile on Windows: a temporary file created beside the target with
// wide-character names, WriteFile at offsets, FlushFileBuffers, then ReplaceFileW over an existing
// target (which keeps its attributes and permissions) or MoveFileExW with write-through onto a new
// name.
#include "platform/core/replacing_file.h"

#include "platform/core/errors.h"
#include "platform/core/replacing_file_system.h"
#include "platform/core/windows_error.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <io.h>
#include <string>
#include <windows.h>

namespace platform {
namespace {

// The causes the module words itself, by the errno value of the same meaning; 0 for the others.
int errnoFor(DWORD code)
{
    switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: return EBUSY;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_CRC:
    case ERROR_SEEK:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return EIO;
    default: return 0;
    }
}

[[noreturn]] void throwSystemError(const QString &path, DWORD code)
{
    const int errorNumber = errnoFor(code);
    if (errorNumber)
        throwWriteError(path, errorNumber);
    throwWriteError(path, windowsErrorText(code));
}

[[noreturn]] void throwLastError(const QString &path) { throwSystemError(path, GetLastError()); }

// An absolute name for the wide-character calls; a long one takes the \\?\ form, which lifts the
// MAX_PATH limit (and with it the system's clean-up of the name, done here beforehand).
std::wstring native(const QString &path)
{
    QString name = QDir::toNativeSeparators(path);
    if (name.size() >= MAX_PATH - 12 && !name.startsWith(QLatin1String("\\\\?\\"))) {
        name = QDir::toNativeSeparators(QDir::cleanPath(path));
        name = name.startsWith(QLatin1String("\\\\")) ? QLatin1String("\\\\?\\UNC\\") + name.mid(2)
                                                       : QLatin1String("\\\\?\\") + name;
    }
    return name.toStdWString();
}

HANDLE fileHandle(qintptr handle) { return reinterpret_cast<HANDLE>(handle); }

// The file a name stands for: symbolic links followed one by one (Qt reads the reparse point, so
// a link to a file not yet there gives that file's name). Shortcuts (.lnk) are files of their own.
QString followLinks(const QString &name)
{
    QString path = QFileInfo(name).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymbolicLink())
            return path;
        path = info.symLinkTarget();
    }
    throwWriteError(name, ELOOP);
}

// The names Windows gives to devices in every folder, whatever the extension ("nul.txt" is NUL).
bool isDeviceName(const QString &fileName)
{
    static const QStringList kDevices = [] {
        QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL"),
                          QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
        for (int port = 1; port <= 9; ++port)
            names << QStringLiteral("COM%1").arg(port) << QStringLiteral("LPT%1").arg(port);
        return names;
    }();
    return kDevices.contains(fileName.section(QLatin1Char('.'), 0, 0).trimmed(), Qt::CaseInsensitive);
}

// Only a regular file is replaced; a folder, a device or a pipe is refused. Judged by the name
// first: opening a device or a pipe to look at it would already act on it.
void checkReplaceable(const QString &name, const QString &file)
{
    for (const QString &given : {name, file}) {
        const QString slashed = QDir::fromNativeSeparators(given);
        if (slashed.startsWith(QLatin1String("//./pipe/"), Qt::CaseInsensitive))
            refuseToReplace(name, NotAFile::Pipe);
        if (slashed.startsWith(QLatin1String("//./")) || isDeviceName(QFileInfo(given).fileName()))
            refuseToReplace(name, NotAFile::Device);
    }
    const DWORD attributes = GetFileAttributesW(native(file).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        refuseToReplace(name, NotAFile::Folder);
}

} // namespace

ReplacingFile::ReplacingFile(const QString &target) : target_(target), replaced_(followLinks(target))
{
    checkReplaceable(target_, replaced_);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary_ = temporaryNameBeside(replaced_);
        // Shared for writing: libraries that write the file by its name open it while this handle is open.
        file = CreateFileW(native(temporary_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            throwLastError(target_);
    }
    if (file == INVALID_HANDLE_VALUE)
        throwWriteError(target_, EEXIST);
    handle_ = reinterpret_cast<qintptr>(file);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

ReplacingFile::~ReplacingFile()
{
    if (fileHandle(handle_) != INVALID_HANDLE_VALUE)
        CloseHandle(fileHandle(handle_));
    if (!committed_)
        DeleteFileW(native(temporary_).c_str());
}

void ReplacingFile::writeAt(qint64 position, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const qint64 offset = position + done;
        OVERLAPPED at{};
        at.Offset = DWORD(offset & 0xFFFFFFFF);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD written = 0;
        const auto chunk = DWORD(std::min<qint64>(size - done, qint64(1) << 30));
        if (!WriteFile(fileHandle(handle_), data + done, chunk, &written, &at))
            throwLastError(target_);
        if (written == 0)
            throwWriteError(target_, ENOSPC);
        done += written;
    }
    written_ = std::max(written_, position + size);
}

void ReplacingFile::commit()
{
    checkWritten();
    if (!FlushFileBuffers(fileHandle(handle_)))
        throwLastError(target_);
    QIODevice::close();
    const bool closed = CloseHandle(fileHandle(handle_));
    handle_ = reinterpret_cast<qintptr>(INVALID_HANDLE_VALUE);
    if (!closed)
        throwLastError(target_);
    const std::wstring replaced = native(replaced_), temporary = native(temporary_);
    if (GetFileAttributesW(replaced.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (!MoveFileExW(temporary.c_str(), replaced.c_str(), MOVEFILE_WRITE_THROUGH))
            throwLastError(target_);
        committed_ = true;
        return;
    }
    // With a backup name a failed replacement leaves the previous file where it was, or under the
    // backup name, from where it goes back; without one it may leave no file at all.
    const std::wstring backup = native(temporaryNameBeside(replaced_));
    if (!ReplaceFileW(replaced.c_str(), temporary.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        const DWORD code = GetLastError();
        if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            MoveFileExW(backup.c_str(), replaced.c_str(), MOVEFILE_WRITE_THROUGH);
        throwSystemError(target_, code);
    }
    committed_ = true;
    DeleteFileW(backup.c_str());
}

bool flushToDisk(QFileDevice &file)
{
    const intptr_t handle = _get_osfhandle(file.handle());
    return handle != -1 && FlushFileBuffers(reinterpret_cast<HANDLE>(handle));
}

} // namespace platform
