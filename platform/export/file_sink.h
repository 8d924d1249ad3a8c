#pragma once
// Buffered binary output to a file being replaced, little-endian helpers, and patching of bytes
// already written (for offsets known only later). Any failure raises the file's write error.
#include <QByteArray>
#include <cstdint>
#include <vector>

namespace platform {
class ReplacingFile;
}

namespace platform::exporting {

class FileSink {
public:
    explicit FileSink(ReplacingFile &file);
    FileSink(const FileSink &) = delete;
    FileSink &operator=(const FileSink &) = delete;

    void write(const void *data, std::size_t size);
    void write(const QByteArray &bytes) { write(bytes.constData(), std::size_t(bytes.size())); }
    void zeros(std::size_t count);
    // Bytes written so far (the position of the next byte).
    std::uint64_t position() const { return written_ + buffer_.size(); }
    // Overwrites bytes at an earlier position.
    void patch(std::uint64_t position, const void *data, std::size_t size);
    // Writes the buffer out; call before the file is committed.
    void flush();

private:
    ReplacingFile &file_;
    std::vector<char> buffer_;
    std::uint64_t written_ = 0;
};

// Appends little-endian values to a byte buffer.
void putU8(QByteArray &out, unsigned value);
void putU16(QByteArray &out, unsigned value);
void putU32(QByteArray &out, std::uint32_t value);
void putF64(QByteArray &out, double value);

} // namespace platform::exporting
