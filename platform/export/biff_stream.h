#pragma once
// BIFF8 records on the Workbook stream of a compound file: record framing, the string forms the
// records use, and patching of stream offsets written before they were known.
#include "platform/export/compound_file.h"
#include "platform/export/file_sink.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform::exporting {

namespace biff {
// Record types used by the writer.
enum : std::uint16_t {
    kEof = 0x000A, kCalcCount = 0x000C, kCalcMode = 0x000D, kPrecision = 0x000E, kRefMode = 0x000F,
    kIteration = 0x0011, kProtect = 0x0012, kPassword = 0x0013, kWindowProtect = 0x0019,
    kDateMode = 0x0022, kFont = 0x0031, kWindow1 = 0x003D, kContinue = 0x003C, kBackup = 0x0040,
    kCodePage = 0x0042, kDefColWidth = 0x0055, kWriteAccess = 0x005C, kColInfo = 0x007D,
    kCountry = 0x008C, kBoundSheet = 0x0085, kHideObj = 0x008D, kPalette = 0x0092, kPane = 0x0041, kMms = 0x00C1,
    kBookBool = 0x00DA, kXf = 0x00E0, kInterfaceHdr = 0x00E1, kInterfaceEnd = 0x00E2,
    kMergedCells = 0x00E5, kSst = 0x00FC, kLabelSst = 0x00FD, kExtSst = 0x00FF, kTabId = 0x013D,
    kUsesElfs = 0x0160, kDsf = 0x0161, kProt4Rev = 0x01AF, kRefreshAll = 0x01B7,
    kProt4RevPass = 0x01BC, kDimensions = 0x0200, kBlank = 0x0201, kNumber = 0x0203,
    kBoolErr = 0x0205, kRow = 0x0208, kStyle = 0x0293, kWindow2 = 0x023E, kFormat = 0x041E,
    kBof = 0x0809,
};
// Largest record body; longer data goes on in CONTINUE records.
inline constexpr std::size_t kMaxRecordData = 8224;
} // namespace biff

class BiffStream {
public:
    explicit BiffStream(FileSink &sink);

    void record(std::uint16_t type, const QByteArray &data);
    void record(std::uint16_t type, const char *data, std::size_t size);
    // Records already framed by appendRecord.
    void records(const QByteArray &framed) { sink_.write(framed); }
    static void appendRecord(QByteArray &out, std::uint16_t type, const char *data, std::size_t size);
    // Position in the Workbook stream of the next record.
    std::uint32_t position() const { return container_.streamPosition(); }
    void patchU32(std::uint32_t streamPosition, std::uint32_t value);
    // Ends the Workbook stream and the container.
    void finish() { container_.finish(); }

private:
    FileSink &sink_;
    CompoundFileWriter container_;
};

// True when every character fits in one byte, so the string can be stored compressed.
bool isLatin1(const QString &text);
// A string with an 8-bit (ShortXLUnicodeString) or 16-bit (XLUnicodeString) character count.
void putShortString(QByteArray &out, const QString &text);
void putString(QByteArray &out, const QString &text);
// The characters alone, one byte each when `compressed`, UTF-16LE otherwise.
void putCharacters(QByteArray &out, const QString &text, qsizetype from, qsizetype count, bool compressed);

} // namespace platform::exporting
