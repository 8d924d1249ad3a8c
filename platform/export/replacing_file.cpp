/*
 * Builds the new content in a temporary file and swaps it in with a rename. The constructor
 * creates that file, the caller writes through the descriptor, and commit() syncs, closes and
 * renames, in that order. Until committed_ is set, the destructor removes the temporary file, so
 * leaving early by an exception cleans up. System failures become Error texts through causeOf().
 */
#include "platform/export/replacing_file.h"

#include "platform/core/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::exporting {
namespace {

QString causeOf(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de gravação no arquivo ou na pasta");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("disco cheio");
    case EFBIG: return QStringLiteral("o arquivo passa do tamanho permitido");
    case EROFS: return QStringLiteral("a unidade está protegida contra gravação");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("o arquivo está em uso por outro programa");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("a pasta não existe");
    case EISDIR: return QStringLiteral("já existe uma pasta com esse nome");
    case ENAMETOOLONG: return QStringLiteral("nome de arquivo longo demais");
    case EIO: return QStringLiteral("erro de leitura ou gravação no dispositivo");
    case ENOMEM: return QStringLiteral("memória insuficiente");
    case 0: return QStringLiteral("falha na gravação");
    default: return QStringLiteral("falha na gravação (erro %1 do sistema)").arg(errorNumber);
    }
}

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The file a name stands for: a link's target is replaced, not the link.
QString resolvedTarget(const QString &target)
{
    const QFileInfo info(target);
    if (info.isSymLink()) {
        // The canonical path is empty for a link whose target does not exist; the link's own path
        // is then used.
        const QString real = info.canonicalFilePath();
        if (!real.isEmpty())
            return real;
    }
    return info.absoluteFilePath();
}

} // namespace

QString writeErrorMessage(const QString &path, int errorNumber)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(path, causeOf(errorNumber));
}

void throwWriteError(const QString &path, int errorNumber) { throw Error(writeErrorMessage(path, errorNumber)); }

ReplacingFile::ReplacingFile(const QString &target) : target_(target)
{
    const QFileInfo real(resolvedTarget(target));
    // A hidden name beside the target keeps the rename within one folder and one file system.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = real.absolutePath() + QStringLiteral("/.%1.%2.tmp")
                                               .arg(real.fileName())
                                               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // O_EXCL makes the call fail on a name already taken instead of opening someone else's
        // file. Only that failure is worth another random name; others would repeat. A throw here
        // skips the destructor, but no file has been created by then.
        fd_ = ::open(native(temporary_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            throwWriteError(target_, errno);
    }
    if (fd_ < 0)
        throwWriteError(target_, EEXIST);
}

ReplacingFile::~ReplacingFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_)
        ::unlink(native(temporary_).constData());
}

void ReplacingFile::commit()
{
    const QString real = resolvedTarget(target_);
    // With no previous file, stat fails and the mode from creation stays.
    struct stat previous {};
    if (::stat(native(real).constData(), &previous) == 0)
        ::fchmod(fd_, previous.st_mode & 07777);
    // The content must be on disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (::fsync(fd_) != 0)
        throwWriteError(target_, errno);
    const int closed = ::close(fd_);
    // Cleared before the result is checked, so the destructor cannot close the same number twice.
    fd_ = -1;
    if (closed != 0)
        throwWriteError(target_, errno);
    if (::rename(native(temporary_).constData(), native(real).constData()) != 0)
        throwWriteError(target_, errno);
    committed_ = true;
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(native(QFileInfo(real).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The target is already replaced at this point, so a folder that cannot be opened or synced
    // does not raise an error.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace platform::exporting
