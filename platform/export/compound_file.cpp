/*
 * Wraps a single stream named Workbook in a compound file, written front to back. The constructor
 * reserves the header with zeros, the owner then writes the stream's bytes directly to the same
 * sink, and finish pads them and appends the directory, FAT and DIFAT sectors. The sector numbers
 * are known only at that point, so the header is patched in last. finish must therefore run once,
 * after the last stream byte.
 */
#include "platform/export/compound_file.h"

#include "platform/core/errors.h"

#include <QString>
#include <vector>

namespace platform::exporting {
namespace {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kIdsPerSector = kSectorSize / 4;
constexpr std::uint32_t kHeaderFatIds = 109;
constexpr std::uint32_t kMiniStreamCutoff = 4096;
constexpr std::uint32_t kFree = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD,
                        kDifatSector = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;

std::uint32_t sectorsFor(std::uint64_t bytes) { return std::uint32_t((bytes + kSectorSize - 1) / kSectorSize); }

// Appends one 128-byte entry. The name must leave room for its terminating null within the 64-byte
// field, so it can have at most 31 UTF-16 units.
void directoryEntry(QByteArray &out, const QString &name, unsigned type, std::uint32_t child,
                    std::uint32_t start, std::uint32_t size)
{
    const qsizetype at = out.size();
    for (const QChar c : name)
        putU16(out, c.unicode());
    out.append(64 - (out.size() - at), '\0');
    // The length counts bytes including the terminating null: "Workbook" gives (8 + 1) * 2 = 18.
    putU16(out, name.isEmpty() ? 0 : unsigned(name.size() + 1) * 2);
    putU8(out, type);
    putU8(out, type == 0 ? 0 : 1); // black (a one-node tree); free entries are all zeros
    putU32(out, kNoStream); // left sibling
    putU32(out, kNoStream); // right sibling
    putU32(out, child);
    out.append(16 + 4 + 8 + 8, '\0'); // class id, state bits, creation and modification times
    putU32(out, start);
    putU32(out, size);
    putU32(out, 0);
}

} // namespace

CompoundFileWriter::CompoundFileWriter(FileSink &sink) : sink_(sink) { sink_.zeros(kHeaderSize); }

std::uint32_t CompoundFileWriter::streamPosition() const
{
    const std::uint64_t position = sink_.position() - kHeaderSize;
    if (position >= 0xFFFFF000u) // the stream size field of this container version is 32 bits
        throw Error(QStringLiteral("A planilha é grande demais para o formato .xls."));
    return std::uint32_t(position);
}

void CompoundFileWriter::finish()
{
    std::uint32_t streamSize = streamPosition();
    // Streams below the cutoff belong in the mini stream, which this writer does not produce, so a
    // short one is padded with zeros to 4096 bytes and recorded with that size.
    if (streamSize < kMiniStreamCutoff) {
        sink_.zeros(kMiniStreamCutoff - streamSize);
        streamSize = kMiniStreamCutoff;
    }
    const std::uint32_t streamSectors = sectorsFor(streamSize);
    // Fills the last sector: 5000 bytes need 10 sectors, so 120 zeros follow. streamSize itself
    // stays 5000 for the directory entry.
    sink_.zeros(std::size_t(streamSectors) * kSectorSize - streamSize);

    // Sectors: stream, one directory sector, FAT sectors, DIFAT sectors (the FAT covers them all).
    const std::uint32_t directorySector = streamSectors;
    std::uint32_t fatSectors = 0, difatSectors = 0;
    // The FAT also lists its own and the DIFAT sectors, so adding one can call for another; the
    // loop repeats until the counts settle. With 127 stream sectors the passes need 1, then 2,
    // then again 2 FAT sectors.
    for (;;) {
        const std::uint32_t total = streamSectors + 1 + fatSectors + difatSectors;
        const std::uint32_t needFat = (total + kIdsPerSector - 1) / kIdsPerSector;
        // Rounds up over the 127 ids a DIFAT sector holds: 109 FAT sectors need none, 110 to 236
        // need one, 237 need two.
        const std::uint32_t needDifat =
            needFat > kHeaderFatIds ? (needFat - kHeaderFatIds + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const std::uint32_t firstFat = directorySector + 1;
    const std::uint32_t firstDifat = firstFat + fatSectors;

    QByteArray directory;
    // Child 1 is the index of the Workbook entry that follows. The root has no mini stream, hence
    // the end-of-chain start and size 0.
    directoryEntry(directory, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(directory, QStringLiteral("Workbook"), 2, kNoStream, 0, streamSize);
    // Two unused entries bring the directory to 4 * 128 = 512 bytes, exactly the one sector
    // counted for it.
    directoryEntry(directory, QString(), 0, kNoStream, 0, 0);
    directoryEntry(directory, QString(), 0, kNoStream, 0, 0);
    sink_.write(directory);

    QByteArray fat;
    fat.reserve(qsizetype(fatSectors) * kSectorSize);
    // Each entry holds the number of the sector after it in the chain; an 8-sector stream gives 1
    // to 7, then the end mark. The entries that follow must keep the order in which the sectors
    // lie in the file.
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        putU32(fat, i + 1 == streamSectors ? kEndOfChain : i + 1);
    putU32(fat, kEndOfChain); // directory
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        putU32(fat, kFatSector);
    for (std::uint32_t i = 0; i < difatSectors; ++i)
        putU32(fat, kDifatSector);
    while (fat.size() < qsizetype(fatSectors) * qsizetype(kSectorSize))
        putU32(fat, kFree);
    sink_.write(fat);

    // FAT sector numbers past the header's 109 go to DIFAT sectors, 127 each plus a link.
    QByteArray difat;
    for (std::uint32_t d = 0; d < difatSectors; ++d) {
        for (std::uint32_t k = 0; k < kIdsPerSector - 1; ++k) {
            // Continues where the header's list stops: the first DIFAT sector begins at index 109,
            // the second at 109 + 127 = 236.
            const std::uint32_t index = kHeaderFatIds + d * (kIdsPerSector - 1) + k;
            putU32(difat, index < fatSectors ? firstFat + index : kFree);
        }
        putU32(difat, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
    }
    sink_.write(difat);

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');  // class id
    putU16(header, 0x003E);   // minor version
    putU16(header, 0x0003);   // major version 3
    putU16(header, 0xFFFE);   // little-endian
    putU16(header, 9);        // 512-byte sectors
    putU16(header, 6);        // 64-byte mini sectors
    header.append(6, '\0');
    putU32(header, 0);        // directory sectors (always 0 in version 3)
    putU32(header, fatSectors);
    putU32(header, directorySector);
    putU32(header, 0);        // transaction signature
    putU32(header, kMiniStreamCutoff);
    putU32(header, kEndOfChain); // no mini FAT
    putU32(header, 0);
    putU32(header, difatSectors > 0 ? firstDifat : kEndOfChain);
    putU32(header, difatSectors);
    // These 109 ids bring the header from 76 to 512 bytes; slots without a FAT sector are marked
    // free.
    for (std::uint32_t i = 0; i < kHeaderFatIds; ++i)
        putU32(header, i < fatSectors ? firstFat + i : kFree);
    sink_.patch(0, header.constData(), std::size_t(header.size()));
    sink_.flush();
}

} // namespace platform::exporting
