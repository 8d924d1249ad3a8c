// Writing off the UI thread: the writers report their progress by rows, and a cancel stops them
// leaving no file behind and the file that was there before as it was.
#include "platform/core/background_task.h"
#include "platform/core/errors.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/platform/export/shipped_loads_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::exporting;
using namespace export_testing;

namespace {

using Writer = void (*)(const ExportTable &, const QString &, const ExportProgress &);

struct Format {
    const char *file;
    Writer write;
};
const Format kFormats[] = {{"cargas.xlsx", &writeXlsx}, {"cargas.xls", &writeXls}};

TEST(ExportProgress, ReportsRowsAndACancelKeepsThePreviousFile)
{
    const ExportTable table = shippedLoadsTable(1000);
    for (const Format &format : kFormats) {
        SCOPED_TRACE(format.file);
        QTemporaryDir folder;
        const QString file = folder.filePath(QString::fromLatin1(format.file));

        std::vector<std::size_t> reported;
        format.write(table, file, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 1000u);
            reported.push_back(done);
        });
        EXPECT_EQ(reported, (std::vector<std::size_t>{256, 512, 768, 1000}));
        const QByteArray previous = fileBytes(file);
        ASSERT_FALSE(previous.isEmpty());

        // Cancelled on a worker as the busy panel does: the first report after the cancel stops it.
        platform::BackgroundTask task;
        EXPECT_THROW(task.run(
                         [&](platform::TaskControl &control) {
                             format.write(shippedLoadsTable(2000), file, [&](std::size_t, std::size_t) {
                                 control.checkCancelled();
                                 control.cancel();
                             });
                         },
                         {}),
                     platform::Abort);
        EXPECT_EQ(fileBytes(file), previous);
        EXPECT_EQ(filesIn(folder.path()), QStringList{QString::fromLatin1(format.file)}) << "no temporary file left";
    }
}

} // namespace
