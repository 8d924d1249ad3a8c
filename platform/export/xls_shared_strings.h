#pragma once
// The shared string table of a BIFF8 workbook: every text cell refers to its string by index. The
// table is written as SST, split over CONTINUE records as BIFF8 requires, and EXTSST.
#include "platform/export/biff_stream.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform::exporting {

class XlsSharedStrings {
public:
    // Counts one more cell showing `text` and returns the string's index.
    std::uint32_t add(const QString &text);
    // Index of a string added before.
    std::uint32_t indexOf(const QString &text) const { return index_.value(text); }
    void write(BiffStream &biff) const;

private:
    QHash<QString, std::uint32_t> index_;
    std::vector<QString> strings_;
    std::uint32_t uses_ = 0;
};

} // namespace platform::exporting
