/*
 * Writes a table as a BIFF8 workbook: first the globals with styles, sheet list and shared
 * strings, then one substream per sheet. XlsWriter walks the cells twice through SheetCells, once
 * in its constructor to collect the texts and once in sheet() to write the cells, since the string
 * table precedes the sheets in the stream. RowBlock gathers the cells of the second walk into
 * blocks of rows. The sheet offsets in the globals start as zero and are patched when each sheet
 * begins. The outer function commits the target file only when all this has succeeded.
 */
#include "platform/export/xls_writer.h"

#include "platform/export/biff_stream.h"
#include "platform/export/excel_format.h"
#include "platform/core/replacing_file.h"
#include "platform/export/sheet_layout.h"
#include "platform/export/xls_shared_strings.h"
#include "platform/export/xls_styles.h"

#include <bit>
#include <cstring>

namespace platform::exporting {
namespace {

constexpr std::size_t kMaxColumns = 256;
constexpr std::size_t kRowsPerBlock = 32;

QByteArray bofRecord(unsigned substream)
{
    QByteArray out;
    putU16(out, 0x0600); // BIFF8
    putU16(out, substream);
    putU16(out, 0x0DBB); // build and year of the application that wrote the file
    putU16(out, 0x07CC);
    putU32(out, 0);
    putU32(out, 0x06);
    return out;
}

QByteArray u16Record(unsigned value)
{
    QByteArray out;
    putU16(out, value);
    return out;
}

// A cell record with its fixed part (row, column, XF) and up to 8 bytes of value.
void appendCell(QByteArray &out, std::uint16_t type, unsigned row, unsigned col, unsigned xf, const char *value,
                std::size_t size)
{
    // The three fixed fields are 16-bit little-endian: row 300 is stored as 0x2C, 0x01. A size
    // above 8 would overrun the buffer; size 0 copies nothing, so a blank cell may pass an unset
    // value.
    char body[6 + 8];
    const unsigned fixed[3] = {row, col, xf};
    for (int i = 0; i < 3; ++i) {
        body[2 * i] = char(fixed[i] & 0xFF);
        body[2 * i + 1] = char(fixed[i] >> 8);
    }
    std::memcpy(body + 6, value, size);
    BiffStream::appendRecord(out, type, body, 6 + size);
}

// Writes the lowest `bytes` bytes of the value, least significant first; the caller provides the
// room.
void appendLittleEndian(char *out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
}

// Walks the cells of one sheet in row order; the same walk counts the texts before anything is
// written and writes the cells afterwards, so the string table always matches the cells.
class SheetCells {
public:
    // Only references are kept, so the table, layout and styles must outlive this object.
    SheetCells(const ExportTable &table, const SheetLayout &layout, const XlsStyles &styles)
        : table_(table), layout_(layout), styles_(styles)
    {
    }

    // Rows the sheet uses.
    unsigned rowCount(const SheetSlice &slice) const
    {
        // Two header rows, ten table rows and a footer make 13.
        return unsigned(layout_.headerRows + slice.rowCount + (slice.withFooter ? 1 : 0));
    }

    // visit(sheetRow, column, cell, xf, keepEmpty): keepEmpty asks for a styled blank cell.
    template <typename Visit>
    void forEach(const SheetSlice &slice, Visit &&visit) const
    {
        unsigned row = 0;
        if (!layout_.bands.empty()) {
            // The caption goes into the first column of the band and the others get styled blanks,
            // so fill and borders cover the whole range once it is merged. Columns outside the
            // bands are not visited in this row.
            for (const BandRange &band : layout_.bands)
                for (int c = band.first; c <= band.last; ++c)
                    visit(row, unsigned(c), c == band.first ? textCell(band.caption) : ExcelCell{}, styles_.band(),
                          true);
            ++row;
        }
        if (!table_.columns.empty()) {
            for (std::size_t c = 0; c < table_.columns.size(); ++c)
                visit(row, unsigned(c), textCell(table_.columns[c].caption), styles_.caption(), true);
            ++row;
        }
        // r counts table rows and row counts sheet rows. With two header rows, a slice starting at
        // table row 1000 puts that row on sheet row 2.
        for (std::size_t r = slice.firstRow; r < slice.firstRow + slice.rowCount; ++r, ++row) {
            for (std::size_t c = 0; c < table_.columns.size(); ++c) {
                const ExcelCell cell = excelCell(table_.cell(r, c), table_.columns[c]);
                // The format follows the kind of the value, not of the column: a text in a number
                // column gets the default XF, as the number format of that column is for numbers
                // only.
                const std::uint16_t xf = cell.kind == ExcelCell::Number ? styles_.number(c)
                                         : cell.kind == ExcelCell::Date ? styles_.date(c)
                                                                        : XlsStyles::kDefaultXf;
                visit(row, unsigned(c), cell, xf, false);
            }
        }
        if (slice.withFooter)
            for (std::size_t c = 0; c < table_.columns.size(); ++c)
                visit(row, unsigned(c), excelFooterCell(table_, c), styles_.footer(c), true);
    }

private:
    static ExcelCell textCell(const QString &text)
    {
        // A caption that is empty after cellText() becomes an Empty cell, so it adds nothing to
        // the string table and is written as a styled blank.
        const QString cut = cellText(text);
        return cut.isEmpty() ? ExcelCell{} : ExcelCell{ExcelCell::Text, 0, cut};
    }

    const ExportTable &table_;
    const SheetLayout &layout_;
    const XlsStyles &styles_;
};

// Cells of up to 32 rows, written as the rows' ROW records followed by their cells.
class RowBlock {
public:
    // Cells must arrive in ascending row and column order, since add() compares only with the last
    // row held. The owner calls flush() once more after the last cell; there is no destructor to
    // do it.
    explicit RowBlock(BiffStream &biff) : biff_(biff) {}

    void add(unsigned row, unsigned col, const ExcelCell &cell, unsigned xf, bool keepEmpty,
             const XlsSharedStrings &strings)
    {
        // Block borders lie at multiples of 32: rows 0 to 31 share block 0, and row 32 starts
        // block 1, which first writes out the rows held so far.
        if (!rows_.empty() && row / kRowsPerBlock != rows_.back().row / kRowsPerBlock)
            flush();
        char value[8];
        switch (cell.kind) {
        case ExcelCell::Empty:
            // Returning before the row is noted means that a row whose cells are all empty gets no
            // ROW record.
            if (!keepEmpty)
                return;
            appendCell(cells_, biff::kBlank, row, col, xf, value, 0);
            break;
        case ExcelCell::Number:
        case ExcelCell::Date:
            // The number is stored as the eight bytes of its IEEE double, dates included; only
            // their XF makes them show as dates.
            appendLittleEndian(value, std::bit_cast<std::uint64_t>(cell.number), 8);
            appendCell(cells_, biff::kNumber, row, col, xf, value, 8);
            break;
        case ExcelCell::Logical:
            value[0] = cell.number != 0 ? 1 : 0;
            value[1] = 0; // a logical value, not an error code
            appendCell(cells_, biff::kBoolErr, row, col, xf, value, 2);
            break;
        case ExcelCell::Text:
            // indexOf() yields 0 for an unknown text, which would silently show the first string
            // of the table. Each text reaching this point must therefore have been added in the
            // first walk.
            appendLittleEndian(value, strings.indexOf(cell.text), 4);
            appendCell(cells_, biff::kLabelSst, row, col, xf, value, 4);
            break;
        }
        // A row's span opens at its first written cell and `last` is one past the latest: cells in
        // columns 2 and 5 give first 2, last 6.
        if (rows_.empty() || rows_.back().row != row)
            rows_.push_back({row, col, col + 1});
        rows_.back().last = col + 1;
    }

    void flush()
    {
        // The ROW records of a block come before its cells. Clearing both buffers afterwards makes
        // a second flush() write no row twice.
        for (const Span &span : rows_) {
            char body[16] = {};
            appendLittleEndian(body, span.row, 2);
            appendLittleEndian(body + 2, span.first, 2);
            appendLittleEndian(body + 4, span.last, 2);
            appendLittleEndian(body + 6, 0x00FF, 2);      // default height
            appendLittleEndian(body + 12, 0x000F0100, 4); // reserved bit set, default XF
            biff_.record(biff::kRow, body, sizeof body);
        }
        biff_.records(cells_);
        rows_.clear();
        cells_.clear();
    }

private:
    struct Span {
        unsigned row, first, last;
    };
    BiffStream &biff_;
    std::vector<Span> rows_;
    QByteArray cells_;
};

// Builds everything the globals need in the constructor and does all the writing in write(), which
// is meant to run once. Members are initialised in the order of their declaration, which matters
// because cells_ refers to layout_ and styles_.
class XlsWriter {
public:
    XlsWriter(const ExportTable &table, BiffStream &biff, const ExportProgress &progress)
        : table_(table), biff_(biff), progress_(progress, table.rows.size()),
          layout_(layoutSheets(table, kXlsSheetRows)), styles_(table), cells_(table, layout_, styles_)
    {
        // The first walk only counts texts. It covers every sheet, so headers repeated on a second
        // sheet raise the use count but add no new string.
        for (const SheetSlice &slice : layout_.sheets)
            cells_.forEach(slice, [&](unsigned, unsigned, const ExcelCell &cell, unsigned, bool) {
                if (cell.kind == ExcelCell::Text)
                    strings_.add(cell.text);
            });
    }

    void write()
    {
        const std::vector<std::uint32_t> offsetFields = globals();
        for (std::size_t i = 0; i < layout_.sheets.size(); ++i) {
            // The stream now stands at the start of this sheet's BOF record, the position its
            // BOUNDSHEET entry must hold. offsetFields has one entry per sheet, in the same order.
            biff_.patchU32(offsetFields[i], biff_.position());
            sheet(layout_.sheets[i], i == 0);
        }
        biff_.finish();
    }

private:
    // The workbook globals; returns where each sheet's stream offset is to be written.
    std::vector<std::uint32_t> globals()
    {
        biff_.record(biff::kBof, bofRecord(0x0005));
        biff_.record(biff::kInterfaceHdr, u16Record(1200)); // UTF-16 code page
        biff_.record(biff::kMms, u16Record(0));
        biff_.record(biff::kInterfaceEnd, QByteArray());
        QByteArray access;
        putString(access, QStringLiteral("Cargas"));
        // The field has a fixed length of 112 bytes, so the name is padded with spaces.
        access.append(112 - access.size(), ' ');
        biff_.record(biff::kWriteAccess, access);
        biff_.record(biff::kCodePage, u16Record(1200));
        biff_.record(biff::kDsf, u16Record(0));
        QByteArray tabs;
        // Each entry takes two bytes, so the bound keeps the list within a single record however
        // many sheets there are.
        for (std::size_t i = 0; i < layout_.sheets.size() && i < biff::kMaxRecordData / 2; ++i)
            putU16(tabs, unsigned(i + 1));
        biff_.record(biff::kTabId, tabs);
        for (const auto type : {biff::kWindowProtect, biff::kProtect, biff::kPassword, biff::kProt4Rev,
                                biff::kProt4RevPass, biff::kBackup, biff::kHideObj})
            biff_.record(type, u16Record(0));
        QByteArray window;
        for (const unsigned v : {0x01E0u, 0x005Au, 0x3FCFu, 0x2A4Eu, 0x0038u, 0u, 0u, 1u, 0x0258u})
            putU16(window, v);
        biff_.record(biff::kWindow1, window);
        biff_.record(biff::kDateMode, u16Record(0)); // 1900 date system
        biff_.record(biff::kPrecision, u16Record(1));
        biff_.record(biff::kRefreshAll, u16Record(0));
        biff_.record(biff::kBookBool, u16Record(0));
        styles_.write(biff_);
        biff_.record(biff::kUsesElfs, u16Record(0));

        std::vector<std::uint32_t> offsetFields;
        for (const SheetSlice &slice : layout_.sheets) {
            // Skips the four bytes of the record header to reach the offset, which has to stay the
            // first field of the record for the patch to hit it.
            offsetFields.push_back(biff_.position() + 4);
            QByteArray sheet;
            putU32(sheet, 0); // patched once the sheet is written
            putU8(sheet, 0);  // visible
            putU8(sheet, 0);  // worksheet
            putShortString(sheet, slice.name);
            biff_.record(biff::kBoundSheet, sheet);
        }
        QByteArray country;
        putU16(country, 1);
        putU16(country, 55);
        biff_.record(biff::kCountry, country);
        // The table is complete here only because the constructor has already walked all sheets.
        strings_.write(biff_);
        biff_.record(biff::kEof, QByteArray());
        return offsetFields;
    }

    void sheet(const SheetSlice &slice, bool first)
    {
        biff_.record(biff::kBof, bofRecord(0x0010));
        biff_.record(biff::kCalcMode, u16Record(1));
        biff_.record(biff::kCalcCount, u16Record(100));
        biff_.record(biff::kRefMode, u16Record(1));
        biff_.record(biff::kIteration, u16Record(0));
        biff_.record(biff::kDefColWidth, u16Record(8));
        // First and last column are the same, so each column has its own record. A width of 10
        // characters is stored as (10 + 5/7) * 256, cut to 2742.
        for (std::size_t c = 0; c < table_.columns.size(); ++c) {
            QByteArray info;
            putU16(info, unsigned(c));
            putU16(info, unsigned(c));
            // 1/256 of a character, padding included, as Excel stores it.
            putU16(info, unsigned((excelColumnWidth(table_.columns[c].widthPixels) + 5.0 / 7) * 256));
            putU16(info, XlsStyles::kDefaultXf);
            putU16(info, 0);
            putU16(info, 0);
            biff_.record(biff::kColInfo, info);
        }
        // DIMENSIONS holds ends one past the last row and column. Without columns both are 0.
        const unsigned rows = table_.columns.empty() ? 0 : cells_.rowCount(slice);
        QByteArray dimensions;
        putU32(dimensions, 0);
        putU32(dimensions, rows);
        putU16(dimensions, 0);
        putU16(dimensions, rows ? unsigned(table_.columns.size()) : 0);
        putU16(dimensions, 0);
        biff_.record(biff::kDimensions, dimensions);

        RowBlock block(biff_);
        const unsigned firstDataRow = unsigned(layout_.headerRows);
        const unsigned lastColumn = unsigned(table_.columns.size() - 1);
        // Data cells are visited even when empty, so the last column comes up exactly once per
        // table row and can report that row as done. Header and footer rows fall outside the range
        // tested and are not counted.
        cells_.forEach(slice, [&](unsigned row, unsigned col, const ExcelCell &cell, unsigned xf, bool keepEmpty) {
            block.add(row, col, cell, xf, keepEmpty, strings_);
            if (col == lastColumn && row >= firstDataRow && row < firstDataRow + slice.rowCount)
                progress_.rowWritten();
        });
        // Writes the last block, which no later row pushes out.
        block.flush();

        // Headers stay in view: rows above `frozen` are frozen.
        const unsigned frozen = unsigned(layout_.headerRows);
        QByteArray window;
        // Only the first sheet is marked selected and active (0x0600), and the frozen bits
        // (0x0108) are set only when a PANE record follows. A first sheet with headers gets
        // 0x07BE.
        putU16(window, 0x00B6 | (first ? 0x0600 : 0) | (frozen ? 0x0108 : 0));
        putU16(window, 0);
        putU16(window, 0);
        putU16(window, 64); // automatic grid line colour
        putU16(window, 0);
        putU16(window, 0);
        putU16(window, 0);
        putU32(window, 0);
        biff_.record(biff::kWindow2, window);
        if (frozen) {
            QByteArray pane;
            putU16(pane, 0);      // no frozen columns
            putU16(pane, frozen); // frozen rows
            putU16(pane, frozen); // first row of the lower pane
            putU16(pane, 0);
            putU8(pane, 2); // the lower-left pane is active
            putU8(pane, 0);
            biff_.record(biff::kPane, pane);
        }

        QByteArray merged;
        unsigned count = 0;
        for (const BandRange &band : layout_.bands) {
            // A band over a single column has nothing to merge.
            if (band.first == band.last)
                continue;
            // First row, last row, first column, last column: a band over columns 2 to 4 gives 0,
            // 0, 2, 4.
            for (const unsigned v : {0u, 0u, unsigned(band.first), unsigned(band.last)})
                putU16(merged, v);
            ++count;
        }
        if (count > 0) {
            QByteArray record;
            putU16(record, count); // at most 256 bands: one record holds them
            biff_.record(biff::kMergedCells, record + merged);
        }
        biff_.record(biff::kEof, QByteArray());
    }

    const ExportTable &table_;
    BiffStream &biff_;
    RowProgress progress_;
    const SheetLayout layout_;
    XlsStyles styles_;
    SheetCells cells_;
    XlsSharedStrings strings_;
};

} // namespace

void writeXls(const ExportTable &table, const QString &fileName) { writeXls(table, fileName, ExportProgress()); }

void writeXls(const ExportTable &table, const QString &fileName, const ExportProgress &progress)
{
    // Runs before the file object exists, so a table that is too wide leaves the target as it was.
    checkColumnCount(table, kMaxColumns, QStringLiteral(".xls"));
    ReplacingFile file(fileName);
    {
        // The stream and its sink end with this scope, before commit(). An exception from any of
        // them skips the commit.
        FileSink sink(file);
        BiffStream biff(sink);
        XlsWriter(table, biff, progress).write();
    }
    file.commit();
}

} // namespace platform::exporting
