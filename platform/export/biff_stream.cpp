/*
 * Frames each record as a four-byte little-endian header, type then body size, followed by the
 * body, either straight to the sink or into a byte array that goes out later through records.
 * Bodies are not split here, so callers must keep them within biff::kMaxRecordData.
 */
#include "platform/export/biff_stream.h"

#include <algorithm>

namespace platform::exporting {

// Building container_ already writes to the sink, so the header space precedes the first record.
BiffStream::BiffStream(FileSink &sink) : sink_(sink), container_(sink) {}

void BiffStream::record(std::uint16_t type, const QByteArray &data)
{
    record(type, data.constData(), std::size_t(data.size()));
}

void BiffStream::record(std::uint16_t type, const char *data, std::size_t size)
{
    Q_ASSERT(size <= biff::kMaxRecordData);
    // Type 0x0809 with 16 bytes of data gives 09 08 10 00.
    const char header[4] = {char(type & 0xFF), char(type >> 8), char(size & 0xFF), char(size >> 8)};
    sink_.write(header, 4);
    sink_.write(data, size);
}

void BiffStream::appendRecord(QByteArray &out, std::uint16_t type, const char *data, std::size_t size)
{
    Q_ASSERT(size <= biff::kMaxRecordData);
    putU16(out, type);
    putU16(out, unsigned(size));
    out.append(data, qsizetype(size));
}

void BiffStream::patchU32(std::uint32_t streamPosition, std::uint32_t value)
{
    QByteArray bytes;
    putU32(bytes, value);
    sink_.patch(CompoundFileWriter::filePosition(streamPosition), bytes.constData(), 4);
}

bool isLatin1(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

void putCharacters(QByteArray &out, const QString &text, qsizetype from, qsizetype count, bool compressed)
{
    for (qsizetype i = from; i < from + count; ++i) {
        if (compressed)
            putU8(out, text[i].unicode());
        else
            putU16(out, text[i].unicode());
    }
}

void putShortString(QByteArray &out, const QString &text)
{
    // Cut to what the one-byte count can hold, and before the Latin-1 test, so a wide character
    // past the 255th does not force two-byte storage.
    const QString cut = text.left(255);
    const bool compressed = isLatin1(cut);
    putU8(out, unsigned(cut.size()));
    putU8(out, compressed ? 0 : 1);
    putCharacters(out, cut, 0, cut.size(), compressed);
}

void putString(QByteArray &out, const QString &text)
{
    const bool compressed = isLatin1(text);
    putU16(out, unsigned(text.size()));
    putU8(out, compressed ? 0 : 1);
    putCharacters(out, text, 0, text.size(), compressed);
}

} // namespace platform::exporting
