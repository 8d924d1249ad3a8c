// The parts of ReplacingFile that do not depend on the system (see replacing_file_posix.cpp).
#include "platform/core/replacing_file.h"

#include "platform/core/errors.h"

namespace platform {

qint64 ReplacingFile::writeData(const char *data, qint64 size)
{
    if (!failure_.isEmpty())
        return -1;
    try {
        writeAt(pos(), data, size);
    } catch (const Error &e) {
        failure_ = e.message();
        return -1;
    }
    return size;
}

void ReplacingFile::checkWritten() const
{
    if (!failure_.isEmpty())
        throw Error(failure_);
}

void replaceFileWith(const QString &target, const QByteArray &bytes)
{
    ReplacingFile file(target);
    file.append(bytes);
    file.commit();
}

void throwWriteError(const QString &path, int errorNumber) { throw Error(writeErrorMessage(path, errorNumber)); }

} // namespace platform
