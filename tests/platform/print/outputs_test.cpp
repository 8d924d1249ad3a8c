/*
 * Builds small PrintDocuments in memory and compares what each writer makes of them with results
 * worked out by hand. The same items go out as ESC/P bytes, as a tab-separated listing, or as a
 * PDF that is read back word by word with its coordinates. Columns are counted on the grid of the
 * document's default pitch, so an item in another pitch still starts where that grid puts it. The
 * last test feeds random text through all of these writers and checks that it cannot break their
 * framing.
 */
#include "platform/core/errors.h"
#include "platform/print/document_file.h"
#include "platform/print/escp_output.h"
#include "platform/print/item_listing.h"
#include "platform/print/painted_output.h"
#include "tests/platform/print/pdf_text.h"

#include <QRandomGenerator>
#include <QSizeF>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace platform::print;

namespace {

// Only the form length varies between tests. The grid stays at 17 columns to the inch, so column c
// starts (c - 1) / 17 inch from the left edge, whatever pitch an item has.
PageSetup formSetup(int lines)
{
    PageSetup setup;
    setup.linesPerInch = LinesPerInch::Six;
    setup.defaultPitch = Pitch::Cpi17;
    setup.linesPerPage = lines;
    setup.columnsPerLine = 140;
    setup.title = QStringLiteral("Emissão dos Fretes");
    return setup;
}

// Taking ints allows values such as 0x80 without a narrowing error, and a 0 is appended as a data
// byte instead of ending a string.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

} // namespace

TEST(EscpOutput, OnePageByteByByte)
{
    PrintDocument document(formSetup(4));
    document.addItem(3, 18, Pitch::Cpi10, QStringLiteral("Ção"));
    document.addItem(1, 1, std::nullopt, QStringLiteral("AB"));
    document.addItem(3, 2, Pitch::Cpi17, QStringLiteral("x"));

    const QByteArray expected =
        bytes({0x1B, '@'})                                   // reset
        + bytes({0x1B, '2'})                                 // 1/6 inch lines
        + bytes({0x1B, 'C', 4})                              // form of 4 lines
        + bytes({0x1B, '(', 't', 3, 0, 1, 7, 0, 0x1B, 't', 1}) // code page 860
        + bytes({0x1B, 'P', 0x0F})                           // default 17 cpi
        + bytes({0x1B, '$', 0, 0}) + "AB" + "\r\n"           // line 1
        + "\r\n"                                             // line 2
        + bytes({0x1B, '$', 4, 0}) + "x"                     // line 3: column 2 = 60/17 -> 4/60 inch
        + bytes({0x1B, 'P', 0x12, 0x1B, '$', 60, 0, 0x80, 0x84}) + "o" // column 18 at 10 cpi, "Ção"
        + "\r\n" + bytes({0x0C});
    // Comparing as hex makes a mismatch among control bytes readable in the failure message.
    EXPECT_EQ(escpBytes(document).toHex(' '), expected.toHex(' '));
}

TEST(EscpOutput, PagesLongFormsAndAccents)
{
    PrintDocument document(formSetup(200));
    document.addPage(); // two empty pages: two form feeds
    const QByteArray out = escpBytes(document);
    EXPECT_TRUE(out.contains(bytes({0x1B, 'C', 0, 22}))); // 200 lines at 6 lpi: 34 inches, the most is 22
    EXPECT_TRUE(out.endsWith(bytes({0x1B, 'P', 0x0F, 0x0C, 0x0C}))); // the default pitch, then the pages
    EXPECT_EQ(out.count(char(0x0C)), 2);
    // Any line count fits the command, the largest int included.
    EXPECT_TRUE(escpBytes(PrintDocument(formSetup(std::numeric_limits<int>::max()))).contains(bytes({0x1B, 'C', 0, 22})));

    EXPECT_EQ(escpText(QStringLiteral("ÁÉÍÓÚ áéíóú âêô ãõ ç ü à"), Accents::Transliterate),
              bytes({0x86, 0x90, 0x8B, 0x9F, 0x96, ' ', 0xA0, 0x82, 0xA1, 0xA2, 0xA3, ' ', 0x83, 0x88, 0x93, ' ', 0x84,
                     0x94, ' ', 0x87, ' ', 0x81, ' ', 0x85}));
    // Strip takes the base letter even where the code page has the accented one: ç is 0x87 above,
    // yet becomes a plain c here.
    EXPECT_EQ(escpText(QStringLiteral("Ação São Ñ"), Accents::Strip), QByteArray("Acao Sao N"));
    // Not in code page 860: the base letter, else '?'.
    EXPECT_EQ(escpText(QStringLiteral("ĉ€\u4e2d"), Accents::Transliterate), QByteArray("c??"));
}

TEST(ItemListing, EscapesAndFonts)
{
    PrintDocument document(formSetup(36));
    // The text holds one backslash, a tab, a CR and an LF. Each must be escaped, because tabs
    // separate the five fields and a line end closes the item.
    document.addItem(28, 6, std::nullopt, QStringLiteral("a\\b\tc\r\nd"));
    document.addPage();
    document.addItem(8, 83, Pitch::Cpi10, QStringLiteral("05"));
    // A pitch given explicitly is listed by its number even when it equals the default; "default"
    // stands for an item without a pitch.
    document.addItem(32, 1, Pitch::Cpi17, QStringLiteral("Peso líquido"));
    EXPECT_EQ(itemListing(document), QStringLiteral("1\t28\t6\tdefault\ta\\\\b\\tc\\r\\nd\n"
                                                    "2\t8\t83\t10\t05\n"
                                                    "2\t32\t1\t17\tPeso líquido\n"));
}

TEST(PdfOutput, ItemsStandOnTheirGridWithTheirPitch)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("form.pdf"));
    PrintDocument document(formSetup(48));
    // Column 83 lies 82/17 inch from the margin, about 347 points, although the text itself is
    // drawn at 10 cpi.
    document.addItem(8, 83, Pitch::Cpi10, QStringLiteral("0123456789"));
    document.addItem(10, 11, std::nullopt, QStringLiteral("REMETENTE"));
    document.addPage();
    document.addItem(20, 1, Pitch::Cpi17, QStringLiteral("São José"));
    writePdf(document, file);

    // Paper: 140 columns at 17 cpi and 48 lines at 6 lpi, plus 10 mm on each side.
    const double margin = 10 / 25.4 * 72;
    const QSizeF size = testing_support::pdfPageSize(file);
    // 140 / 17 * 72 is about 593 points, and the two margins add about 57, giving roughly 650.
    EXPECT_NEAR(size.width(), 140.0 / 17 * 72 + 2 * margin, 0.5);
    EXPECT_NEAR(size.height(), 48.0 / 6 * 72 + 2 * margin, 0.5);

    const auto words = testing_support::pdfWords(file);
    // There are three items but four words, because "São José" is split at its blank. The indexing
    // below relies on this count, so a mismatch ends the test here.
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].text, QStringLiteral("0123456789"));
    EXPECT_EQ(words[0].page, 1);
    EXPECT_NEAR(words[0].x, margin + 82.0 / 17 * 72, 1.0);
    EXPECT_NEAR(words[0].width, 72.0, 1.5); // ten characters at 10 cpi: one inch
    EXPECT_NEAR(words[0].y, margin + 7 * 12.0, 3.0);
    EXPECT_EQ(words[1].text, QStringLiteral("REMETENTE"));
    EXPECT_NEAR(words[1].x, margin + 10.0 / 17 * 72, 1.0);
    EXPECT_NEAR(words[1].width, 9 * 72.0 / 17, 1.5);
    EXPECT_EQ(words[2].text, QStringLiteral("São"));
    EXPECT_EQ(words[2].page, 2);
    EXPECT_NEAR(words[2].x, margin, 1.0);
    EXPECT_EQ(words[3].text, QStringLiteral("José"));
    // "José" begins after four characters, the blank included, which shows that the blank takes a
    // full 1/17 inch as well.
    EXPECT_NEAR(words[3].x, margin + 4 * 72.0 / 17, 1.0);
}

TEST(DocumentFile, KindFollowsTheExtension)
{
    QTemporaryDir dir;
    PrintDocument document(formSetup(36));
    document.addItem(1, 1, std::nullopt, QStringLiteral("x"));
    // The upper-case extension shows that the choice of kind ignores case.
    writeDocumentFile(document, dir.filePath(QStringLiteral("a.TXT")));
    writeDocumentFile(document, dir.filePath(QStringLiteral("a.prn")));
    QFile listing(dir.filePath(QStringLiteral("a.TXT")));
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    EXPECT_EQ(listing.readAll(), QByteArray("1\t1\t1\tdefault\tx\n"));
    QFile escp(dir.filePath(QStringLiteral("a.prn")));
    ASSERT_TRUE(escp.open(QIODevice::ReadOnly));
    EXPECT_EQ(escp.readAll(), escpBytes(document));
    // An unknown extension is refused, and so is a folder that does not exist, for the painted
    // kind as well as the byte kind.
    EXPECT_THROW(writeDocumentFile(document, dir.filePath(QStringLiteral("a.doc"))), platform::Error);
    EXPECT_THROW(writeDocumentFile(document, dir.filePath(QStringLiteral("missing/a.pdf"))), platform::Error);
    EXPECT_THROW(writeDocumentFile(document, dir.filePath(QStringLiteral("missing/a.prn"))), platform::Error);
}

// Whatever the texts hold, every output is written, the printer receives no control byte of an
// item's own, and the listing keeps one item a line with five fields.
TEST(PrintOutputs, GarbageTextsStayData)
{
    // A fixed seed yields the same texts on each run, so a failing item number can be reproduced.
    QRandomGenerator random(20261215);
    PrintDocument document(formSetup(36));
    for (int i = 0; i < 200; ++i) {
        QString text;
        // The upper bound of bounded is excluded: lengths run from 1 to 39, and the lines and
        // columns below from 1 to 36 and 1 to 140, which is exactly the grid.
        const int length = int(random.bounded(1, 40));
        for (int k = 0; k < length; ++k)
            text += QChar(char16_t(random.bounded(0, 4) == 0 ? random.bounded(0, 0x20) : random.bounded(0, 0xFFFF)));
        // Pages are added before items 49, 99, 149 and 199, so the items spread over five pages
        // and the last page holds a single one.
        if (i % 50 == 49)
            document.addPage();
        document.addItem(int(random.bounded(1, 37)), int(random.bounded(1, 141)),
                         random.bounded(0, 2) ? std::optional<Pitch>(Pitch::Cpi10) : std::nullopt, text);
        // The cast to uchar matters where char is signed: accented letters have codes from 0x80 up
        // and would otherwise compare as negative.
        for (const char byte : escpText(text, Accents::Transliterate))
            ASSERT_TRUE(uchar(byte) >= 0x20 && uchar(byte) != 0x7F) << i;
    }
    const QStringList lines = itemListing(document).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 201); // the last is empty, after the final line end
    for (qsizetype i = 0; i < 200; ++i)
        EXPECT_EQ(lines[i].count(QLatin1Char('\t')), 4) << i;
    EXPECT_TRUE(escpBytes(document).endsWith(char(0x0C)));
    // The message handler is global to the process, so the previous one must go back in place.
    // EXPECT_NO_THROW catches an exception, which means the restoring line runs even if writing
    // fails.
    QTemporaryDir dir;
    // Fonts lack most of these scripts; Qt says so for each, which is noise here.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    EXPECT_NO_THROW(writePdf(document, dir.filePath(QStringLiteral("garbage.pdf"))));
    qInstallMessageHandler(previous);
}
