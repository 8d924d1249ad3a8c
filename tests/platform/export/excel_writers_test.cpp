/*
 * Writes grid tables as real .xlsx and .xls files, reads them back as JSON and checks what a
 * reader of the workbook would see. The parametrised tests run once per format through the same
 * fixture, whose writeAndRead joins writer and reader, so both formats must give the same results.
 * They cover styles and values, hostile input, and what happens to an existing file when a write
 * fails or succeeds. The remaining tests exercise limits of the .xls format: rows per sheet, long
 * strings and column count.
 */
#include "platform/core/errors.h"
#include "platform/export/excel_format.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/platform/export/shipped_loads_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>

using namespace export_testing;
using platform::DateTime;

namespace {

struct Format {
    const char *extension;
    // The writers are also used elsewhere with a progress callback. This pointer type selects the
    // form with two parameters, since a function pointer carries no default arguments.
    void (*write)(const ExportTable &, const QString &);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Format.
// Without it, failures would show the raw bytes of the struct.
void PrintTo(const Format &format, std::ostream *out) { *out << format.extension; }

const Format kXlsx{"xlsx", &writeXlsx};
const Format kXls{"xls", &writeXls};

// GoogleTest builds a new fixture for each test and format, so every run has its own folder, which
// goes away with the fixture.
class ExcelWriters : public testing::TestWithParam<Format> {
protected:
    QString path(const QString &name = QStringLiteral("grade")) const
    {
        return folder.filePath(name + QLatin1Char('.') + QLatin1String(GetParam().extension));
    }
    QJsonObject writeAndRead(const ExportTable &table, int head = -1, int tail = 0)
    {
        const QString file = path();
        GetParam().write(table, file);
        return readWorkbook(file, head, tail);
    }

    QTemporaryDir folder;
};

// A JSON conversion gives an empty string or 0 when the value is of another kind. A bare
// comparison with 0 or empty text would therefore prove little, which is why tests check the type
// as well.
QString text(const QJsonObject &cell) { return cell[QStringLiteral("v")].toString(); }
QString type(const QJsonObject &cell) { return cell[QStringLiteral("t")].toString(); }
QString format(const QJsonObject &cell) { return cell[QStringLiteral("f")].toString(); }
double number(const QJsonObject &cell) { return cell[QStringLiteral("v")].toDouble(); }

TEST_P(ExcelWriters, WriteTheGridAsItShowsBandsCaptionsRowsFormatsAndFooter)
{
    const ExportTable table = shippedLoadsTable(5);
    const QJsonObject book = writeAndRead(table);
    ASSERT_EQ(book[QStringLiteral("sheets")].toArray().size(), 1);
    const QJsonObject sheet = sheetAt(book, 0);
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QStringLiteral("Cargas Expedidas"));
    // Two header rows, five rows of data and one footer.
    EXPECT_EQ(sheet[QStringLiteral("nrows")].toInt(), 2 + 5 + 1);
    EXPECT_EQ(sheet[QStringLiteral("ncols")].toInt(), 24);
    // The band row and the caption row stay in view while the data scrolls.
    EXPECT_EQ(sheet[QStringLiteral("frozen")].toInt(), 2);

    // Band row: each caption over its columns, merged.
    const std::pair<int, const char *> bands[] = {{0, "Romaneio"}, {10, "Veículo"}, {12, "Carga"}, {18, "Frete"}};
    for (const auto &[col, caption] : bands) {
        const QJsonObject cell = cellAt(sheet, 0, col);
        EXPECT_EQ(text(cell), QString::fromUtf8(caption));
        EXPECT_TRUE(cell[QStringLiteral("bold")].toBool());
        EXPECT_EQ(cell[QStringLiteral("fill")].toString(), QStringLiteral("D4D0C8"));
    }
    // Each entry is first row, last row, first column, last column. The bands start at columns 0,
    // 10, 12 and 18, so each merge ends just before the next begins.
    EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(),
              QJsonArray({QJsonArray{0, 0, 0, 9}, QJsonArray{0, 0, 10, 11}, QJsonArray{0, 0, 12, 17},
                          QJsonArray{0, 0, 18, 23}}));

    // Caption row.
    for (int c = 0; c < 24; ++c)
        EXPECT_EQ(text(cellAt(sheet, 1, c)), table.columns[std::size_t(c)].caption) << c;
    EXPECT_EQ(cellAt(sheet, 1, 5)[QStringLiteral("fill")].toString(), QStringLiteral("DEDEBC"));

    // Rows: numbers and dates stay numbers, with the Excel form of each column's mask.
    for (int r = 0; r < 5; ++r) {
        const std::vector<platform::Variant> &row = table.rows[std::size_t(r)];
        const int at = 2 + r;
        EXPECT_EQ(type(cellAt(sheet, at, 0)), QStringLiteral("number"));
        EXPECT_EQ(number(cellAt(sheet, at, 0)), double(row[0].asInteger()));
        EXPECT_EQ(format(cellAt(sheet, at, 0)), QStringLiteral("General"));
        EXPECT_EQ(type(cellAt(sheet, at, 1)), QStringLiteral("date"));
        // Dates come back as ISO text with a time, so a date alone reads as midnight.
        EXPECT_EQ(text(cellAt(sheet, at, 1)), row[1].asDateTime().toQDate().toString(Qt::ISODate) + "T00:00:00");
        EXPECT_EQ(format(cellAt(sheet, at, 1)), QStringLiteral("dd/mm/yyyy"));
        for (const int c : {3, 4, 5, 7, 9})
            EXPECT_EQ(text(cellAt(sheet, at, c)), row[std::size_t(c)].asText()) << c;
        EXPECT_DOUBLE_EQ(number(cellAt(sheet, at, 12)), row[12].asFloat());
        EXPECT_EQ(format(cellAt(sheet, at, 12)), QStringLiteral("#,##0.00"));
        EXPECT_EQ(type(cellAt(sheet, at, 14)), QStringLiteral("number"));
        // The percent sign must arrive as quoted text; as a bare sign it would make Excel show the
        // stored number times 100.
        EXPECT_EQ(format(cellAt(sheet, at, 14)), QStringLiteral("\" \"#,##0.00\"%\";\"- \"#,##0.00\"%\""));
        EXPECT_EQ(format(cellAt(sheet, at, 22)), QStringLiteral("#,##0.000"));
    }

    // Footer: sums as numbers with the footer's own format; columns without one stay styled blanks.
    const int footer = 7;
    for (std::size_t c = 0; c < 24; ++c) {
        const QJsonObject cell = cellAt(sheet, footer, int(c));
        EXPECT_TRUE(cell[QStringLiteral("bold")].toBool()) << c;
        if (!table.footer(c)) {
            EXPECT_EQ(type(cell), QStringLiteral("empty")) << c;
            continue;
        }
        EXPECT_EQ(type(cell), QStringLiteral("number")) << c;
        // The tolerance allows for rounding in sums of floating-point values.
        EXPECT_NEAR(number(cell), table.footerValue(c).asFloat(), 1e-6) << c;
    }
    EXPECT_EQ(format(cellAt(sheet, footer, 12)), QStringLiteral("#,##0.00"));
    EXPECT_EQ(format(cellAt(sheet, footer, 15)), QStringLiteral("General"));
    EXPECT_EQ(format(cellAt(sheet, footer, 23)), QStringLiteral("#,##0.000"));

    // 190 pixels: 26.43 characters plus Excel's padding.
    EXPECT_NEAR(sheet[QStringLiteral("widths")][4].toDouble(), 27.14, 0.2);
}

TEST_P(ExcelWriters, KeepEveryKindOfValue)
{
    ExportTable table;
    table.columns = {{QStringLiteral("Texto"), 80, ColumnKind::Text, {}},
                     {QStringLiteral("Valor"), 80, ColumnKind::Number, QStringLiteral("0.00")},
                     {QStringLiteral("Quando"), 80, ColumnKind::Date, QStringLiteral("dd/mm/yyyy hh:nn")},
                     {QStringLiteral("Lógico"), 80, ColumnKind::Text, {}}};
    const QString accents = QStringLiteral("Ação São João çÇãõéíú 東京 😀");
    // The fraction 13.75 / 24 of a day is 13:45, and serial 45422 is 10 May 2024. The later rows
    // hold an empty value, a date before Excel's first day, an overlong text, NaN and a date out
    // of range.
    table.rows = {
        {Variant(accents), Variant(-1234.5), Variant(DateTime(45422 + 13.75 / 24)), Variant(true)},
        {Variant(), Variant(std::int64_t(42)), Variant(DateTime::fromDate(1899, 12, 30)), Variant(false)},
        {Variant(QString(40000, QLatin1Char('x'))), Variant(std::nan("")), Variant(DateTime(std::nan(""))),
         Variant(DateTime(1e300))},
    };
    // The 7.5 is supplied with the footer and must be written as it is: summing the column would
    // meet a NaN.
    table.footers = {FooterSummary{SummaryKind::Count, QStringLiteral("Total:,0"), {}},
                     FooterSummary{SummaryKind::Sum, QStringLiteral("###,###,##0.00"), Variant(7.5)}};
    const QJsonObject sheet = sheetAt(writeAndRead(table), 0);

    // There are no bands here, so captions take row 0, data rows 1 to 3 and the footer row 4.
    EXPECT_EQ(text(cellAt(sheet, 1, 0)), accents);
    EXPECT_EQ(number(cellAt(sheet, 1, 1)), -1234.5);
    EXPECT_EQ(format(cellAt(sheet, 1, 1)), QStringLiteral("0.00"));
    EXPECT_EQ(type(cellAt(sheet, 1, 2)), QStringLiteral("date"));
    EXPECT_EQ(text(cellAt(sheet, 1, 2)), QStringLiteral("2024-05-10T13:45:00"));
    EXPECT_EQ(format(cellAt(sheet, 1, 2)), QStringLiteral("dd/mm/yyyy hh:mm"));
    // Both formats must store a real boolean cell, although the shared conversion also gives true
    // the number 1.
    EXPECT_EQ(type(cellAt(sheet, 1, 3)), QStringLiteral("bool"));
    EXPECT_TRUE(cellAt(sheet, 1, 3)[QStringLiteral("v")].toBool());

    EXPECT_EQ(type(cellAt(sheet, 2, 0)), QStringLiteral("empty"));
    EXPECT_EQ(number(cellAt(sheet, 2, 1)), 42);
    EXPECT_EQ(text(cellAt(sheet, 2, 2)), QStringLiteral("30/12/1899 00:00")); // before Excel's calendar
    EXPECT_FALSE(cellAt(sheet, 2, 3)[QStringLiteral("v")].toBool());

    EXPECT_EQ(text(cellAt(sheet, 3, 0)).size(), 32767);
    EXPECT_EQ(type(cellAt(sheet, 3, 1)), QStringLiteral("empty")); // Excel holds no NaN
    EXPECT_EQ(type(cellAt(sheet, 3, 2)), QStringLiteral("empty"));
    EXPECT_EQ(type(cellAt(sheet, 3, 3)), QStringLiteral("empty"));

    EXPECT_EQ(number(cellAt(sheet, 4, 0)), 2); // two non-empty texts
    EXPECT_EQ(format(cellAt(sheet, 4, 0)), QStringLiteral("\"Total:\"#,##0"));
    EXPECT_EQ(number(cellAt(sheet, 4, 1)), 7.5);
    EXPECT_EQ(format(cellAt(sheet, 4, 1)), QStringLiteral("#,##0.00"));
}

TEST_P(ExcelWriters, SurviveGarbage)
{
    ExportTable garbage;
    garbage.title = QStringLiteral("'[]:*?/\\'");
    // The band of negative width is dropped, and the one asking for 1000 columns is cut to the
    // table's width. Its caption of 300 characters therefore lands in the first cell.
    garbage.bands = {{QStringLiteral("sem colunas"), -3}, {QString(300, QChar(0x00E9)), 1000}};
    const QString masks[] = {QStringLiteral("'unterminated"), QStringLiteral("%%%;;;;"), QStringLiteral("\""),
                             QStringLiteral("0E+00"), QStringLiteral(";;"), QString(400, QLatin1Char('0'))};
    // Widths run from -100 to 150 in steps of 50, and a thousand times that in every second
    // column, so both ends of the accepted range are passed. Six masks with two columns each make
    // the 12 columns expected below.
    int width = -100;
    for (const QString &mask : masks) {
        garbage.columns.push_back({mask, width, ColumnKind::Number, mask});
        garbage.columns.push_back({QString(), width * 1000, ColumnKind::Date, mask});
        width += 50;
    }
    // There are 40 footers for 12 columns, and one of the rows below holds 50 values. The surplus
    // must not widen the sheet.
    garbage.footers.resize(40, FooterSummary{SummaryKind::Sum, QStringLiteral("'"), {}});
    const QString control = QStringLiteral("a") + QChar(0) + QStringLiteral("b\x01\x1F\t\n") + QChar(0xD800) +
                            QChar(0xFFFF);
    garbage.rows = {{},
                    std::vector<Variant>(50, Variant(control)),
                    {Variant(std::numeric_limits<double>::infinity()), Variant(std::numeric_limits<std::int64_t>::max()),
                     Variant(std::numeric_limits<std::int64_t>::min()), Variant(-0.0), Variant(1e308)}};

    // A table without columns or rows still makes a valid workbook with one empty sheet under the
    // default name.
    const QJsonObject nothing = writeAndRead(ExportTable{});
    ASSERT_EQ(nothing[QStringLiteral("sheets")].toArray().size(), 1);
    EXPECT_EQ(sheetAt(nothing, 0)[QStringLiteral("name")].toString(), QStringLiteral("Planilha"));
    EXPECT_EQ(sheetAt(nothing, 0)[QStringLiteral("nrows")].toInt(), 0);

    const QJsonObject book = writeAndRead(garbage);
    ASSERT_EQ(book[QStringLiteral("sheets")].toArray().size(), 1);
    const QJsonObject sheet = sheetAt(book, 0);
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), QStringLiteral("Planilha"));
    EXPECT_EQ(sheet[QStringLiteral("ncols")].toInt(), 12);
    EXPECT_EQ(text(cellAt(sheet, 0, 0)).size(), 300);
    // Rows 0 and 1 are band and captions, so the extreme numbers sit in row 4. Excel stores
    // numbers as doubles, so the largest 64-bit integer comes back rounded to 2^63 and is compared
    // in that form.
    EXPECT_EQ(number(cellAt(sheet, 4, 1)), double(std::numeric_limits<std::int64_t>::max()));
    // Only the first character is compared, which leaves open how each format stores the control
    // characters after it.
    EXPECT_TRUE(text(cellAt(sheet, 3, 0)).startsWith(QLatin1Char('a')));
}

TEST_P(ExcelWriters, AFailedWriteLeavesThePreviousFileAndNoLeftovers)
{
    const QString file = path();
    writeBytes(file, "previous");
    // The table must produce more than 32 KiB in both formats, even compressed, or the write would
    // succeed and the test would reach FAIL.
    const ExportTable table = shippedLoadsTable(3000);
    try {
        // The limit lives only inside the try block, so it is already destroyed when the catch
        // block runs and the files are read.
        const FileSizeLimit limit(32 * 1024); // a disk that fills up halfway
        GetParam().write(table, file);
        FAIL() << "no error";
    } catch (const platform::Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(file)))
            << e.what();
    }
    EXPECT_EQ(fileBytes(file), QByteArray("previous"));
    // The folder may hold nothing but the old file, so a temporary file left next to it would show
    // up here.
    EXPECT_EQ(filesIn(folder.path()), QStringList{QFileInfo(file).fileName()});

    // The folder nada is never created. The name ends in .xls for both formats, as only the error
    // message matters.
    const QString missing = folder.filePath(QStringLiteral("nada/grade.xls"));
    try {
        GetParam().write(table, missing);
        FAIL() << "no error";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": a pasta não existe.").arg(missing));
    }
}

TEST_P(ExcelWriters, ACompleteWriteReplacesThePreviousFileKeepingItsPermissions)
{
    const QString file = path();
    writeBytes(file, "previous");
    // These flags make mode 0640. Content written to a new file and then moved into place would
    // bring that file's own mode, so the old one has to be carried over.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QJsonObject book = writeAndRead(shippedLoadsTable(2));
    EXPECT_EQ(text(cellAt(sheetAt(book, 0), 0, 0)), QStringLiteral("Romaneio"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions along with the setuid, setgid
    // and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(filesIn(folder.path()), QStringList{QFileInfo(file).fileName()});
}

// The extension becomes the last part of each test's name. GoogleTest requires these suffixes to
// be unique and free of punctuation, so an extension must be stored without its dot.
INSTANTIATE_TEST_SUITE_P(Formats, ExcelWriters, testing::Values(kXlsx, kXls),
                         [](const testing::TestParamInfo<Format> &info) { return std::string(info.param.extension); });

TEST(XlsWriter, SplitsRowsOverSheetsOf65536RowsWithHeadersRepeated)
{
    ExportTable table;
    table.title = QStringLiteral("Grande");
    table.bands = {{QStringLiteral("Banda única"), 3}};
    table.columns = {{QStringLiteral("Nº"), 60, ColumnKind::Number, QStringLiteral("0")},
                     {QStringLiteral("Cliente"), 200, ColumnKind::Text, {}},
                     {QStringLiteral("Data"), 80, ColumnKind::Date, {}}};
    table.footers = {FooterSummary{SummaryKind::Count, QStringLiteral("Total:,0"), {}}};
    // The row number makes every client text different, so the texts cannot be shared between rows
    // and the file grows large enough for the size check below.
    const auto client = [](std::size_t i) { return QStringLiteral("Cliente nº %1 — São João Batista").arg(i); };
    const std::size_t rows = 70000;
    for (std::size_t i = 0; i < rows; ++i)
        table.rows.push_back({Variant(std::int64_t(i)), Variant(client(i)), Variant(DateTime(45000.0 + double(i % 900)))});

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("grande.xls"));
    writeXls(table, file);
    // Past 109 allocation-table sectors the container needs its extension sectors too.
    EXPECT_GT(QFileInfo(file).size(), 109 * 128 * 512);
    // Three rows from the top and two from the bottom are enough: band, captions and first data
    // row, then the last data row, with the footer after it on the last sheet.
    const QJsonObject book = readWorkbook(file, 3, 2);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const std::size_t perSheet = 65536 - 3; // band, captions and the footer's row
    // The first sheet takes 65533 rows and the second the remaining 4467.
    const std::size_t counts[] = {perSheet, rows - perSheet};
    std::size_t first = 0;
    for (int s = 0; s < 2; ++s) {
        const QJsonObject sheet = sheets[s].toObject();
        const std::size_t count = counts[s];
        EXPECT_EQ(sheet[QStringLiteral("name")].toString(), s == 0 ? QStringLiteral("Grande") : QStringLiteral("Grande (2)"));
        // Adding s counts the footer, which only the second sheet has: 65535 rows on the first and
        // 4470 on the second.
        EXPECT_EQ(sheet[QStringLiteral("nrows")].toInt(), int(2 + count + s));
        EXPECT_EQ(text(cellAt(sheet, 0, 0)), QStringLiteral("Banda única"));
        EXPECT_EQ(sheet[QStringLiteral("merged")].toArray(), QJsonArray({QJsonArray{0, 0, 0, 2}}));
        EXPECT_EQ(text(cellAt(sheet, 1, 1)), QStringLiteral("Cliente"));
        for (const std::size_t r : {std::size_t(0), count - 1}) {
            // This is the index in the whole table. The first sheet ends at 65532 and the second
            // must go on with 65533, which shows that no row was lost at the split.
            const std::size_t i = first + r;
            EXPECT_EQ(number(cellAt(sheet, int(2 + r), 0)), double(i));
            EXPECT_EQ(text(cellAt(sheet, int(2 + r), 1)), client(i));
            EXPECT_EQ(type(cellAt(sheet, int(2 + r), 2)), QStringLiteral("date"));
        }
        first += count;
    }
    const QJsonObject last = sheets[1].toObject();
    // The count covers all 70000 rows of the table, not just the 4467 on this sheet.
    EXPECT_EQ(number(cellAt(last, int(2 + counts[1]), 0)), double(rows));
    EXPECT_EQ(format(cellAt(last, int(2 + counts[1]), 0)), QStringLiteral("\"Total:\"#,##0"));
}

TEST(XlsWriter, LongTextsRunOverTheStringTableRecords)
{
    // Distinct texts of every length, one-byte and two-byte, so strings part at record boundaries
    // in both forms.
    ExportTable table;
    table.columns = {{QStringLiteral("Texto"), 200, ColumnKind::Text, {}}};
    std::vector<QString> texts;
    for (int i = 0; i < 600; ++i) {
        const QString unit = i % 2 ? QStringLiteral("ação ") : QStringLiteral("東京 ");
        // The leading number keeps the texts distinct even when the repeat count comes round
        // again. That count steps by 7 and wraps at 900, so i = 128 gives 896 and i = 129 gives 3.
        texts.push_back(QString::number(i) + unit.repeated(i * 7 % 900));
    }
    // An .xls record holds 8224 bytes at most, so each of these two texts must run over several
    // records on its own, one with a single byte per character and one with two.
    texts.push_back(QString(kMaxCellText, QChar(0x00E7)));
    texts.push_back(QString(kMaxCellText, QChar(0x6771)));
    for (const QString &t : texts)
        table.rows.push_back({Variant(t)});
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("textos.xls"));
    writeXls(table, file);
    const QJsonObject sheet = sheetAt(readWorkbook(file), 0);
    // Counting keeps a failure to one short message instead of printing texts of up to 32767
    // characters.
    int mismatches = 0;
    for (std::size_t i = 0; i < texts.size(); ++i)
        mismatches += text(cellAt(sheet, int(i + 1), 0)) != texts[i] ? 1 : 0;
    EXPECT_EQ(mismatches, 0);
}

TEST(XlsWriter, RefusesMoreColumnsThanTheFormatHoldsBeforeWritingAnything)
{
    ExportTable table;
    // One column more than the 256 that .xls can hold.
    table.columns.resize(257);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("larga.xls"));
    try {
        writeXls(table, file);
        FAIL() << "no error";
    } catch (const platform::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O formato .xls comporta no máximo 256 colunas; a grade tem 257."));
    }
    // An empty folder shows that the check comes before any file is created, temporary ones
    // included.
    EXPECT_TRUE(filesIn(folder.path()).isEmpty());
    // The limit belongs to .xls alone: .xlsx allows 16384 columns, so the same table must be
    // accepted.
    EXPECT_NO_THROW(writeXlsx(table, folder.filePath(QStringLiteral("larga.xlsx"))));
}

} // namespace
