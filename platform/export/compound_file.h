#pragma once
// The compound-file (OLE2, version 3, 512-byte sectors) container of an .xls workbook, holding one
// stream "Workbook". The stream is written straight to the file from sector 0 on; the allocation
// table, directory and header follow once its size is known, so memory stays flat however large
// the workbook is.
#include "platform/export/file_sink.h"

#include <cstdint>

namespace platform::exporting {

class CompoundFileWriter {
public:
    // Reserves the header; the Workbook stream starts right after it.
    explicit CompoundFileWriter(FileSink &sink);

    // Position within the Workbook stream of the next byte the sink writes.
    std::uint32_t streamPosition() const;
    // File position of a stream position (for patching).
    static std::uint64_t filePosition(std::uint32_t streamPosition) { return kHeaderSize + streamPosition; }

    // Ends the stream and writes directory, allocation tables and header. Streams shorter than the
    // 4096-byte small-stream cut-off are padded with zeros, so no mini stream is ever needed.
    void finish();

    static constexpr std::uint64_t kHeaderSize = 512;

private:
    FileSink &sink_;
};

} // namespace platform::exporting
