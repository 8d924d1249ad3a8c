/*
 * Decides the cell formats of a table up front and later writes them as BIFF8 records. The
 * constructor asks xfIndex() for the formats of the band and caption rows and of each column's
 * cells, and formatIndex() for the number formats these use. Both return the number a record will
 * have in the file, so write() must emit formats_ and xfs_ in exactly the order in which they were
 * filled. Nothing may be added between handing out an index and relying on it in a way that
 * reorders either list.
 */
#include "platform/export/xls_styles.h"

#include "platform/export/excel_format.h"

#include <algorithm>

namespace platform::exporting {
namespace {

constexpr std::uint16_t kFirstCustomFormat = 164;
constexpr std::uint16_t kBuiltInXfs = 16;
constexpr std::uint16_t kBoldFont = 5; // font index 4 does not exist in BIFF8
constexpr std::uint8_t kBandFill = 22, kCaptionFill = 43; // palette slots set below
constexpr unsigned kAutomaticColour = 64, kAutomaticBackground = 65;

// BIFF8 default palette (colour indexes 8 to 63), two slots changed to the grid's header colours.
QByteArray paletteRecord()
{
    static const unsigned char rgb[56][3] = {
        {0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255},
        {0, 255, 255}, {128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {128, 128, 0}, {128, 0, 128}, {0, 128, 128},
        {212, 208, 200}, {128, 128, 128}, {153, 153, 255}, {153, 51, 102}, {255, 255, 204}, {204, 255, 255},
        {102, 0, 102}, {255, 128, 128}, {0, 102, 204}, {204, 204, 255}, {0, 0, 128}, {255, 0, 255},
        {255, 255, 0}, {0, 255, 255}, {128, 0, 128}, {128, 0, 0}, {0, 128, 128}, {0, 0, 255},
        {0, 204, 255}, {204, 255, 255}, {204, 255, 204}, {222, 222, 188}, {153, 204, 255}, {255, 153, 204},
        {204, 153, 255}, {255, 204, 153}, {51, 102, 255}, {51, 204, 204}, {153, 204, 0}, {255, 204, 0},
        {255, 153, 0}, {255, 102, 0}, {102, 102, 153}, {150, 150, 150}, {0, 51, 102}, {51, 153, 102},
        {0, 51, 0}, {51, 51, 0}, {153, 51, 0}, {153, 51, 102}, {51, 51, 153}, {51, 51, 51},
    };
    QByteArray out;
    putU16(out, 56);
    for (const auto &c : rgb) {
        putU8(out, c[0]);
        putU8(out, c[1]);
        putU8(out, c[2]);
        putU8(out, 0);
    }
    return out;
}

QByteArray fontRecord(bool bold)
{
    QByteArray out;
    putU16(out, 200);        // 10 pt in twentieths of a point
    putU16(out, bold ? 1 : 0); // the old bold flag, which some readers still go by
    putU16(out, 0x7FFF); // automatic colour
    putU16(out, bold ? 700 : 400);
    putU16(out, 0);
    putU8(out, 0);
    putU8(out, 2); // swiss family
    putU8(out, 0);
    putU8(out, 0);
    putShortString(out, QStringLiteral("Arial"));
    return out;
}

// One XF record. Style XFs (the 16 built-in ones but the default cell XF) carry parent 0xFFF.
QByteArray xfRecord(std::uint16_t font, std::uint16_t format, bool style, bool headerLook, std::uint8_t fill)
{
    QByteArray out;
    putU16(out, font);
    putU16(out, format);
    // 0xFFF5 is parent 0xFFF shifted up by four bits, plus 4 for a style XF and 1 for locked.
    // 0x0001 is locked alone, with parent 0.
    putU16(out, style ? 0xFFF5 : 0x0001); // locked; style XF with no parent, or cell XF on style 0
    const unsigned horizontal = headerLook ? 2 : 0, vertical = headerLook ? 1 : 2;
    // Horizontal alignment takes the low bits and vertical starts at bit 4: a header cell gives 2
    // | 1 << 4 = 0x12 (both centred), a plain one 0x20 (general, bottom).
    putU8(out, horizontal | vertical << 4);
    putU8(out, 0); // rotation
    putU8(out, 0); // indent, shrink, reading order
    putU8(out, style ? 0 : 0xFC); // a cell XF sets all its attributes itself
    const std::uint32_t line = headerLook ? 1 : 0; // thin
    const std::uint32_t lineColour = headerLook ? kAutomaticColour : 0;
    // Four line styles of four bits each, then the left and right colours of seven bits each. With
    // thin lines in colour 64 this is 0x20401111. The next field takes the top and bottom colours
    // and, from bit 26, the fill pattern, 1 being solid.
    putU32(out, line | line << 4 | line << 8 | line << 12 | lineColour << 16 | lineColour << 23);
    putU32(out, lineColour | lineColour << 7 | std::uint32_t(fill ? 1 : 0) << 26);
    // The pattern colour is in the low seven bits and the background above it. The band fill gives
    // 22 | 65 << 7 = 0x2096; without a fill the automatic colour 64 takes its place.
    putU16(out, (fill ? fill : kAutomaticColour) | kAutomaticBackground << 7);
    return out;
}

} // namespace

// The vectors run parallel to table.columns, one entry per column. Band and caption come first, so
// they get XF 16 and 17. Every column gets a date format, if only the one for an empty mask,
// because a date's XF is chosen by the cell's kind and not by the column's.
XlsStyles::XlsStyles(const ExportTable &table)
{
    band_ = xfIndex({kBoldFont, 0, true, kBandFill});
    caption_ = xfIndex({kBoldFont, 0, true, kCaptionFill});
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ExportColumn &column = table.columns[c];
        const QString numberFormat = column.kind == ColumnKind::Number ? excelNumberFormat(column.mask) : QString();
        const QString dateFormat = excelDateFormat(column.kind == ColumnKind::Date ? column.mask : QString());
        number_.push_back(xfIndex({0, formatIndex(numberFormat), false, 0}));
        date_.push_back(xfIndex({0, formatIndex(dateFormat), false, 0}));
        const FooterSummary *summary = table.footer(c);
        const QString footerFormat = summary ? excelNumberFormat(summary->mask) : QString();
        footer_.push_back(xfIndex({kBoldFont, formatIndex(footerFormat), false, kBandFill}));
    }
}

std::uint16_t XlsStyles::formatIndex(const QString &excelFormat)
{
    if (excelFormat.isEmpty())
        return 0; // General
    auto it = std::find(formats_.begin(), formats_.end(), excelFormat);
    if (it == formats_.end())
        it = formats_.insert(formats_.end(), excelFormat);
    // The position in the list gives the number: the second distinct format is 165. Equal formats
    // share one entry.
    return std::uint16_t(kFirstCustomFormat + (it - formats_.begin()));
}

std::uint16_t XlsStyles::xfIndex(const Xf &xf)
{
    // A cell format with nothing special falls back to the built-in one, so plain columns add no
    // XF record.
    if (xf == Xf{})
        return kDefaultXf;
    auto it = std::find(xfs_.begin(), xfs_.end(), xf);
    if (it == xfs_.end())
        it = xfs_.insert(xfs_.end(), xf);
    return std::uint16_t(kBuiltInXfs + (it - xfs_.begin()));
}

void XlsStyles::write(BiffStream &biff) const
{
    // These are fonts 0 to 3. As index 4 is skipped, the fifth record is the one addressed as 5.
    for (int i = 0; i < 4; ++i)
        biff.record(biff::kFont, fontRecord(false));
    biff.record(biff::kFont, fontRecord(true)); // index 5

    for (std::size_t i = 0; i < formats_.size(); ++i) {
        QByteArray out;
        putU16(out, unsigned(kFirstCustomFormat + i));
        putString(out, formats_[i].left(255));
        biff.record(biff::kFormat, out);
    }

    // Fifteen style XFs take indexes 0 to 14 and the default cell XF takes 15, so the first entry
    // of xfs_ lands on 16, as xfIndex() assumes.
    for (std::uint16_t i = 0; i < kDefaultXf; ++i)
        biff.record(biff::kXf, xfRecord(0, 0, true, false, 0));
    biff.record(biff::kXf, xfRecord(0, 0, false, false, 0));
    for (const Xf &xf : xfs_)
        biff.record(biff::kXf, xfRecord(xf.font, xf.format, false, xf.headerLook, xf.fill));

    // The built-in "Normal" style on XF 0.
    biff.record(biff::kStyle, QByteArray("\x00\x80\x00\xFF", 4));
    biff.record(biff::kPalette, paletteRecord());
}

} // namespace platform::exporting
