// The parts of ReplacingFile that do not depend on the system (see replacing_file_posix.cpp and
// replacing_file_windows.cpp), and the causes both report.
#include "platform/core/replacing_file.h"

#include "platform/core/errors.h"
#include "platform/core/replacing_file_system.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

namespace platform {

// Serves writes made through QIODevice, at the device's current position. An Error from writeAt
// must not pass through the painter or library that is writing, so its message is kept and -1
// returned.
qint64 ReplacingFile::writeData(const char *data, qint64 size)
{
    // After one failure later writes are refused, so failure_ keeps the first cause.
    if (!failure_.isEmpty())
        return -1;
    try {
        writeAt(pos(), data, size);
    } catch (const Error &e) {
        failure_ = e.message();
        return -1;
    }
    // writeAt writes everything or throws, so the full size is the true count.
    return size;
}

// commit() calls this first, so a write that failed inside a painter stops the replacement.
void ReplacingFile::checkWritten() const
{
    if (!failure_.isEmpty())
        throw Error(failure_);
}

// If append or commit throws, the destructor of `file` removes the temporary file and the target
// stays as it was.
void replaceFileWith(const QString &target, const QByteArray &bytes)
{
    ReplacingFile file(target);
    file.append(bytes);
    file.commit();
}

// For "a.pdf" the name looks like ".a.pdf.0012ab9f.tmp", with eight hexadecimal digits. Nothing
// here checks that it is free: the constructors create the file exclusively and try another name
// if it is taken.
QString temporaryNameBeside(const QString &file)
{
    const QFileInfo real(file);
    return real.absolutePath() + QStringLiteral("/.%1.%2.tmp")
                                     .arg(real.fileName())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// Returns a fragment without capital or full stop, since writeErrorMessage sets it after a colon
// and adds the stop.
QString writeFailureCause(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de gravação no arquivo ou na pasta");
#ifdef EDQUOT  // POSIX, not in every C library
    case EDQUOT:
#endif
    case ENOSPC: return QStringLiteral("disco cheio");
    case EFBIG: return QStringLiteral("o arquivo passa do tamanho permitido");
    case EROFS: return QStringLiteral("a unidade está protegida contra gravação");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("o arquivo está em uso por outro programa");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("a pasta não existe");
    case EISDIR: return QStringLiteral("já existe uma pasta com esse nome");
    case ENAMETOOLONG: return QStringLiteral("nome de arquivo longo demais");
    case ELOOP: return QStringLiteral("os links simbólicos do nome formam um ciclo");
    case EIO: return QStringLiteral("erro de leitura ou gravação no dispositivo");
    case ENOMEM: return QStringLiteral("memória insuficiente");
    case 0: return QStringLiteral("falha na gravação");
    default: return QStringLiteral("falha na gravação (erro %1 do sistema)").arg(errorNumber);
    }
}

QString writeErrorMessage(const QString &path, int errorNumber)
{
    // Both arguments go in through one arg call, so a "%2" within the path is not taken for a
    // placeholder.
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(path, writeFailureCause(errorNumber));
}

void throwWriteError(const QString &path, int errorNumber) { throw Error(writeErrorMessage(path, errorNumber)); }

void throwWriteError(const QString &path, const QString &cause)
{
    throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(path, cause));
}

// Each path ends in a throw, as [[noreturn]] demands; Other leaves the switch for the general
// message below.
void refuseToReplace(const QString &path, NotAFile what)
{
    switch (what) {
    case NotAFile::Folder: throwWriteError(path, EISDIR);
    case NotAFile::Device: throwWriteError(path, QStringLiteral("o nome é de um dispositivo, não de um arquivo comum"));
    case NotAFile::Pipe: throwWriteError(path, QStringLiteral("o nome é de um pipe (FIFO), não de um arquivo comum"));
    case NotAFile::Other: break;
    }
    throwWriteError(path, QStringLiteral("o nome não é de um arquivo comum"));
}

} // namespace platform
