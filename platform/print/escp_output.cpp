/*
 * Builds a document's whole ESC/P stream in memory, then replaces the target file with it in one
 * call. The preamble puts the printer in a known state once; the page loop then tracks the line
 * and pitch the printer has reached and sends only the changes. Line counting restarts on each
 * page, while the pitch carries over the form feed. Item text passes through escpText, which
 * yields one byte per UTF-16 unit.
 */
#include "platform/print/escp_output.h"

#include "platform/core/replacing_file.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace platform::print {
namespace {

constexpr char ESC = 0x1B;
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char FF = 0x0C;
constexpr char SI = 0x0F;  // condensed on
constexpr char DC2 = 0x12; // condensed off

// Code page 860, bytes 0x80 to 0xFF.
constexpr char16_t kCodePage860[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7,
    0x00EA, 0x00CA, 0x00E8, 0x00CD, 0x00D4, 0x00EC, 0x00C3, 0x00C2,
    0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9,
    0x00CC, 0x00D5, 0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The array above reversed, built on the first call and shared afterwards: U+00C7 at index 0 maps
// to byte 0x80.
const QHash<char16_t, char> &codePage860()
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kCodePage860[i], char(0x80 + i));
        return t;
    }();
    return table;
}

// "ã" -> 'a', "Ç" -> 'C'; 0 when the character has no ASCII base letter.
char baseLetter(QChar c)
{
    // Canonical decomposition puts the base letter before its combining marks, so the first unit
    // is enough.
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
    const char16_t first = decomposed.isEmpty() ? 0 : decomposed.at(0).unicode();
    return first >= 32 && first < 127 ? char(first) : 0;
}

// Both halves are sent even if only one differs, so the result never depends on the previous
// pitch: Cpi20 is ESC M with SI, Cpi10 is ESC P with DC2.
void appendPitch(QByteArray &out, Pitch pitch)
{
    const bool elite = pitch == Pitch::Cpi12 || pitch == Pitch::Cpi20;
    const bool condensed = pitch == Pitch::Cpi17 || pitch == Pitch::Cpi20;
    out += ESC;
    out += elite ? 'M' : 'P';
    out += condensed ? SI : DC2;
}

void appendPreamble(QByteArray &out, const PageSetup &setup)
{
    // The reset comes first because it would undo any setting sent before it; the line spacing
    // precedes the form length, which the printer measures in the current spacing.
    out += ESC;
    out += '@';
    out += ESC;
    out += setup.linesPerInch == LinesPerInch::Eight ? '0' : '2';
    const int lines = std::max(1, setup.linesPerPage);
    out += ESC;
    out += 'C';
    if (lines <= 127) {
        out += char(lines);
    } else { // longer forms only in whole inches
        const int perInch = int(setup.linesPerInch);
        // A zero byte marks the length as inches, rounded up: at 8 lines per inch, 130 lines give
        // (130 + 7) / 8 = 17.
        out += char(0);
        // Capped before the division so that any line count, INT_MAX included, stays in range.
        out += char((std::min(lines, 22 * perInch) + perInch - 1) / perInch);
    }
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    out += QByteArray("\x1B(t\x03\x00\x01\x07\x00", 8); // table 1 = code page 860
    out += ESC;
    out += 't';
    out += char(1);
    appendPitch(out, setup.defaultPitch);
    if (setup.defaultStyle == FontStyle::Bold) {
        out += ESC;
        out += 'E';
    }
}

} // namespace

QByteArray escpText(const QString &text, Accents accents)
{
    QByteArray out;
    out.reserve(text.size());
    const auto &table = codePage860();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A control character in the text would act as a printer command; a blank keeps its column
        // instead.
        if (u < 32 || u == 127) {
            out += ' ';
        } else if (u < 127) {
            out += char(u);
        } else if (auto it = table.constFind(u); accents == Accents::Transliterate && it != table.cend()) {
            out += it.value();
        } else if (const char base = baseLetter(c)) {
            out += base;
        } else {
            // A character stored as a surrogate pair gets here twice and prints as two question
            // marks.
            out += '?';
        }
    }
    return out;
}

QByteArray escpBytes(const PrintDocument &document, Accents accents)
{
    const PageSetup &setup = document.setup();
    QByteArray out;
    appendPreamble(out, setup);
    Pitch current = setup.defaultPitch;
    std::vector<const PrintItem *> page;
    for (int p = 1; p <= document.pageCount(); ++p) {
        page.clear();
        for (const PrintItem &item : document.pageItems(p))
            page.push_back(&item);
        // The line loop below only moves forward, so items must come in line order; stable sorting
        // keeps document order for items at the same position.
        std::stable_sort(page.begin(), page.end(), [](const PrintItem *a, const PrintItem *b) {
            return a->line != b->line ? a->line < b->line : a->column < b->column;
        });
        int line = 1;
        for (const PrintItem *item : page) {
            for (; line < item->line; ++line) {
                out += CR;
                out += LF;
            }
            const Pitch pitch = effectivePitch(*item, setup);
            if (pitch != current) {
                appendPitch(out, pitch);
                current = pitch;
            }
            // Columns count in the default pitch even for an item with its own, rounded to the
            // nearest 1/60 inch: at 10 per inch, column 11 gives (1200 + 10) / 20 = 60, one inch.
            const int position = ((item->column - 1) * 60 * 2 + int(setup.defaultPitch)) / (2 * int(setup.defaultPitch));
            out += ESC;
            out += '$';
            // Low byte first: position 300 goes out as 44, 1.
            out += char(position % 256);
            out += char(position / 256);
            out += escpText(item->text, accents);
        }
        // Ends the last printed line; a page without items is a bare form feed, so blank pages
        // still advance the paper.
        if (!page.empty()) {
            out += CR;
            out += LF;
        }
        out += FF;
    }
    return out;
}

void writeEscp(const PrintDocument &document, const QString &fileName, Accents accents)
{
    replaceFileWith(fileName, escpBytes(document, accents));
}

} // namespace platform::print
