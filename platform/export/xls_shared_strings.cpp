/*
 * Collects the distinct texts of a workbook in order of first use, then writes them as an SST
 * record, its CONTINUE records and the EXTSST index. add() keeps the hash and the vector in step:
 * a text's hash value is its position in the vector. Calls to add() must come before write(),
 * which puts both counts ahead of the strings.
 */
#include "platform/export/xls_shared_strings.h"

#include <algorithm>

namespace platform::exporting {

std::uint32_t XlsSharedStrings::add(const QString &text)
{
    // Repeats count too: adding A, B, A leaves uses_ at 3 with two strings stored.
    ++uses_;
    if (const auto it = index_.constFind(text); it != index_.constEnd())
        return it.value();
    const auto index = std::uint32_t(strings_.size());
    index_.insert(text, index);
    strings_.push_back(text);
    return index;
}

void XlsSharedStrings::write(BiffStream &biff) const
{
    constexpr std::size_t kMax = biff::kMaxRecordData;
    // EXTSST points at every dsst-th string, in at most 128 buckets.
    const std::uint32_t perBucket = std::max<std::uint32_t>(8, std::uint32_t(strings_.size() / 128 + 1));
    // For 1000 strings perBucket is 8, for 2000 it is 2000 / 128 + 1 = 16; both give 125 buckets.
    struct Bucket {
        std::uint32_t streamPosition;
        std::uint16_t recordOffset;
    };
    std::vector<Bucket> buckets;

    std::uint16_t type = biff::kSst;
    std::uint32_t recordStart = biff.position();
    QByteArray data;
    data.reserve(qsizetype(kMax));
    auto nextRecord = [&] {
        biff.record(type, data);
        type = biff::kContinue;
        recordStart = biff.position();
        data.clear();
    };

    putU32(data, uses_);
    putU32(data, std::uint32_t(strings_.size()));
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        const QString &s = strings_[i];
        const bool compressed = isLatin1(s);
        const qsizetype width = compressed ? 1 : 2;
        // A string's header and first character never part; the characters may, each piece in a
        // CONTINUE record opening with the string's option byte.
        if (std::size_t(data.size()) + 3 + width > kMax)
            nextRecord();
        if (i % perBucket == 0)
            buckets.push_back({recordStart + 4 + std::uint32_t(data.size()), std::uint16_t(4 + data.size())});
        putU16(data, unsigned(s.size()));
        putU8(data, compressed ? 0 : 1);
        for (qsizetype done = 0;;) {
            // Division drops an odd leftover byte, so a UTF-16 character is never split. An empty
            // string passes once with n = 0.
            const qsizetype fit = qsizetype(kMax - std::size_t(data.size())) / width;
            const qsizetype n = std::min(fit, s.size() - done);
            putCharacters(data, s, done, n, compressed);
            done += n;
            if (done == s.size())
                break;
            nextRecord();
            putU8(data, compressed ? 0 : 1);
        }
    }
    biff.record(type, data);

    QByteArray ext;
    putU16(ext, perBucket);
    for (const Bucket &b : buckets) {
        putU32(ext, b.streamPosition);
        putU16(ext, b.recordOffset);
        putU16(ext, 0);
    }
    biff.record(biff::kExtSst, ext);
}

} // namespace platform::exporting
