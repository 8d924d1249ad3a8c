/*
 * Gathers small writes in one buffer and sends them to the file at explicit offsets. written_ is
 * the file offset where the buffer's first byte will land, so it moves only when bytes go out in
 * sequence, not when patch() rewrites earlier ones.
 */
#include "platform/export/file_sink.h"

#include "platform/core/replacing_file.h"

#include <bit>

namespace platform::exporting {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

} // namespace

FileSink::FileSink(ReplacingFile &file) : file_(file)
{
    buffer_.reserve(kBufferSize);
}

void FileSink::write(const void *data, std::size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    if (buffer_.size() + size > kBufferSize)
        flush();
    // The buffer is empty here, since any content plus this size would have forced the flush
    // above, so writing directly keeps the byte order.
    if (size >= kBufferSize) {
        file_.writeAt(qint64(written_), bytes, qint64(size));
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
    // The bytes to overwrite may still be buffered; flushed later, they would undo the patch.
    flush();
    file_.writeAt(qint64(position), static_cast<const char *>(data), qint64(size));
}

void FileSink::flush()
{
    if (buffer_.empty())
        return;
    file_.writeAt(qint64(written_), buffer_.data(), qint64(buffer_.size()));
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
