#pragma once
// Fonts, number formats, cell formats (XF) and the palette of an .xls export: the XF of every
// kind of cell the table needs, decided before anything is written.
#include "platform/export/biff_stream.h"
#include "platform/export/export_table.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace platform::exporting {

class XlsStyles {
public:
    explicit XlsStyles(const ExportTable &table);

    // The default cell format (General): texts and logical values.
    static constexpr std::uint16_t kDefaultXf = 15;

    std::uint16_t band() const { return band_; }
    std::uint16_t caption() const { return caption_; }
    std::uint16_t number(std::size_t column) const { return number_[column]; }
    std::uint16_t date(std::size_t column) const { return date_[column]; }
    // The footer cell of a column (also for a column without summary, so the row looks whole).
    std::uint16_t footer(std::size_t column) const { return footer_[column]; }

    // FONT, FORMAT, XF, STYLE and PALETTE records, in the order the workbook globals want them.
    void write(BiffStream &biff) const;

private:
    struct Xf {
        std::uint16_t font = 0;
        std::uint16_t format = 0;
        bool headerLook = false; // centred, thin borders
        std::uint8_t fill = 0;   // palette index, 0 for none
        bool operator==(const Xf &) const = default;
    };
    std::uint16_t formatIndex(const QString &excelFormat);
    std::uint16_t xfIndex(const Xf &xf);

    std::vector<QString> formats_; // custom formats, numbered from 164
    std::vector<Xf> xfs_;          // cell formats after the 16 built-in ones
    std::uint16_t band_ = kDefaultXf, caption_ = kDefaultXf;
    std::vector<std::uint16_t> number_, date_, footer_;
};

} // namespace platform::exporting
