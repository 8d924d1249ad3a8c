// The two Excel writers with random tables: captions, bands, widths, masks, numbers (NaN,
// infinities, huge), dates, texts, booleans, footers. Each write succeeds or raises
// platform::Error, never crashes, hits undefined behaviour or hangs, and leaves nothing in the
// folder but the finished workbooks. Both write into one temporary folder per process, removed
// at exit.
#include "fuzz/fuzz_support.h"
#include "platform/core/errors.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

using namespace platform::exporting;
using platform::Variant;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

QTemporaryDir &folder()
{
    // Destroyed (and removed) when the fuzzer exits normally.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cargas-fuzz-excel-XXXXXX"));
    check(dir.isValid());
    return dir;
}

Variant value(FuzzedDataProvider &data)
{
    switch (data.ConsumeIntegralInRange(0, 6)) {
    case 0:
        return Variant();
    case 1:
        return Variant(data.ConsumeIntegral<std::int64_t>());
    case 2:
        return Variant(fuzz::number(data));
    case 3:
        return Variant(platform::DateTime(fuzz::days(data)));
    case 4:
        return Variant(data.ConsumeBool());
    default:
        return Variant(fuzz::text(data, 300));
    }
}

QString mask(FuzzedDataProvider &data)
{
    static const char *const masks[] = {"", "#,###,###,##0.00", "#,###,###,##0.000", "###,###,##0.00", "0",
                                        "0.0", "000000", " ,0.00%;- ,0.00%", "Total:,0", "dd/mm/yyyy",
                                        "dd/mm/yyyy hh:nn:ss", "yyyy", "\"R$ \"#,##0.00;(#,##0.00);\"zero\""};
    if (data.ConsumeBool())
        return QString::fromUtf8(data.PickValueInArray(masks));
    return fuzz::text(data, 64);
}

ExportTable table(FuzzedDataProvider &data)
{
    static constexpr ColumnKind kinds[] = {ColumnKind::Text, ColumnKind::Number, ColumnKind::Date};
    ExportTable t;
    t.title = fuzz::text(data, 64);
    const int bands = data.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < bands; ++i)
        t.bands.push_back({fuzz::text(data, 64), fuzz::smallInt(data, -1, 6)});
    // Now and then more columns than a .xls sheet holds.
    const int columns = data.ConsumeIntegralInRange(0, 31) == 31 ? data.ConsumeIntegralInRange(200, 300)
                                                                : data.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < columns; ++i) {
        ExportColumn column;
        column.caption = fuzz::text(data, 64);
        column.widthPixels = fuzz::smallInt(data, -10, 2000);
        column.kind = data.PickValueInArray(kinds);
        column.mask = mask(data);
        t.columns.push_back(column);
    }
    const int rows = data.ConsumeIntegralInRange(0, 24);
    for (int r = 0; r < rows; ++r) {
        std::vector<Variant> row(std::size_t(data.ConsumeIntegralInRange(0, columns + 1)));
        for (Variant &cell : row)
            cell = value(data);
        t.rows.push_back(std::move(row));
    }
    const int footers = data.ConsumeIntegralInRange(0, columns + 1);
    for (int i = 0; i < footers; ++i) {
        if (data.ConsumeBool()) {
            t.footers.emplace_back();
            continue;
        }
        const SummaryKind kind = data.ConsumeBool() ? SummaryKind::Sum : SummaryKind::Count;
        const QString footerMask = mask(data);
        t.footers.push_back(FooterSummary{kind, footerMask, value(data)});
    }
    return t;
}

void write(void (*writer)(const ExportTable &, const QString &), const ExportTable &t, const QString &name)
{
    const QString path = folder().filePath(name);
    try {
        writer(t, path);
        check(QFileInfo(path).size() > 0);
    } catch (const platform::Error &) {
        // A clean refusal (too many columns, a value the format cannot hold).
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const ExportTable t = table(data);
    write(writeXlsx, t, QStringLiteral("fuzz.xlsx"));
    write(writeXls, t, QStringLiteral("fuzz.xls"));
    // No temporary file of the replacing write stays behind.
    const QStringList left = QDir(folder().path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : left)
        check(name == QLatin1String("fuzz.xlsx") || name == QLatin1String("fuzz.xls"));
    return 0;
}
