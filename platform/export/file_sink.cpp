#include "platform/export/file_sink.h"

#include "platform/export/replacing_file.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform::exporting {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

// write(2) or pwrite(2) until everything is out; errno is left for the caller on failure.
bool writeAll(int fd, const char *data, std::size_t size, std::int64_t at)
{
    while (size > 0) {
        const ssize_t n = at < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= std::size_t(n);
        if (at >= 0)
            at += n;
    }
    return true;
}

} // namespace

FileSink::FileSink(int descriptor, QString displayName) : fd_(descriptor), displayName_(std::move(displayName))
{
    buffer_.reserve(kBufferSize);
}

void FileSink::write(const void *data, std::size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    if (buffer_.size() + size > kBufferSize)
        flush();
    if (size >= kBufferSize) {
        if (!writeAll(fd_, bytes, size, -1))
            throwWriteError(displayName_, errno);
        written_ += size;
        return;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

void FileSink::zeros(std::size_t count)
{
    static const char kZeros[4096] = {};
    while (count > 0) {
        const std::size_t n = std::min(count, sizeof kZeros);
        write(kZeros, n);
        count -= n;
    }
}

void FileSink::patch(std::uint64_t position, const void *data, std::size_t size)
{
    flush();
    if (!writeAll(fd_, static_cast<const char *>(data), size, std::int64_t(position)))
        throwWriteError(displayName_, errno);
}

void FileSink::flush()
{
    if (buffer_.empty())
        return;
    if (!writeAll(fd_, buffer_.data(), buffer_.size(), -1))
        throwWriteError(displayName_, errno);
    written_ += buffer_.size();
    buffer_.clear();
}

void putU8(QByteArray &out, unsigned value) { out.append(char(value & 0xFF)); }

void putU16(QByteArray &out, unsigned value)
{
    putU8(out, value);
    putU8(out, value >> 8);
}

void putU32(QByteArray &out, std::uint32_t value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

void putF64(QByteArray &out, double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    putU32(out, std::uint32_t(bits));
    putU32(out, std::uint32_t(bits >> 32));
}

} // namespace platform::exporting
