// Every file the module writes (item listing, ESC/P, PDF, chart PNG and SVG, the printout, the
// workbooks) replaces its target only when complete: a full disk or a write cut short is an error
// naming the file, the previous file stays and nothing is left beside it; a link is written
// through; a folder, a device or a FIFO is refused.
#include "platform/core/errors.h"
#include "platform/export/xls_writer.h"
#include "platform/export/xlsx_writer.h"
#include "platform/print/document_file.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "platform/ui/chart_view.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/platform/export/shipped_loads_fixture.h"
#include "tests/platform/report/report_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace export_testing;

namespace {

struct Output {
    const char *name;
    const char *extension;
    std::function<void(const QString &)> write;
};

platform::print::PrintDocument bills()
{
    platform::print::PageSetup setup;
    setup.linesPerPage = 66;
    setup.columnsPerLine = 136;
    setup.title = QStringLiteral("Emissão dos Fretes");
    platform::print::PrintDocument document(setup);
    for (int page = 0; page < 20; ++page) {
        if (page > 0)
            document.addPage();
        for (int line = 1; line <= 60; ++line)
            document.addItem(line, 1, std::nullopt, QStringLiteral("Conhecimento %1 linha %2 Frigorífico São José").arg(page).arg(line));
    }
    return document;
}

platform::ui::ChartData chart()
{
    platform::ui::ChartData data;
    data.title = QStringLiteral("Frete por transportadora");
    platform::ui::ChartPanel panel;
    panel.leftAxis = QStringLiteral("R$");
    panel.series.push_back({QStringLiteral("Frete"), platform::ui::ChartSeries::Kind::Bar, false, Qt::darkBlue, {}});
    for (int c = 0; c < 24; ++c) {
        data.categories << QStringLiteral("%1 - Transportadora %1").arg(c);
        panel.series.back().values.push_back(1000.0 + 37 * c);
    }
    data.panels.push_back(panel);
    return data;
}

platform::report::ReportLayout printout()
{
    platform::report::TableRows rows(QStringList{QStringLiteral("CODE"), QStringLiteral("DATE"), QStringLiteral("DESCRIPTION")});
    for (int r = 0; r < 300; ++r)
        rows.rows.push_back({QString::number(r), QStringLiteral("03/11/2025"), testing_support::sampleDescription(120, r)});
    return platform::report::layOut(testing_support::sampleReport(), rows);
}

// The printout as the print dialog's "save as PDF" leaves it.
void printToPdf(const platform::report::ReportLayout &layout, const QString &file)
{
    QPrinter printer(QPrinter::HighResolution);
    platform::report::preparePrinter(printer, layout.page);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    platform::report::printLayout(printer, layout);
}

const std::vector<Output> &outputs()
{
    static const auto document = bills();
    static const auto data = chart();
    static const auto layout = printout();
    static const auto table = shippedLoadsTable(3000);
    static const std::vector<Output> all = {
        {"listing", "txt", [](const QString &f) { platform::print::writeDocumentFile(document, f); }},
        {"escp", "prn", [](const QString &f) { platform::print::writeDocumentFile(document, f); }},
        {"document pdf", "pdf", [](const QString &f) { platform::print::writeDocumentFile(document, f); }},
        {"chart png", "png", [](const QString &f) { platform::ui::saveChart(data, QSize(1200, 800), f); }},
        {"chart svg", "svg", [](const QString &f) { platform::ui::saveChart(data, QSize(1200, 800), f); }},
        {"printout pdf", "pdf", [](const QString &f) { printToPdf(layout, f); }},
        {"xlsx", "xlsx", [](const QString &f) { platform::exporting::writeXlsx(table, f); }},
        {"xls", "xls", [](const QString &f) { platform::exporting::writeXls(table, f); }},
    };
    return all;
}

// Everything in a folder: hidden files, links and special files included.
QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The error the write raises, or empty text when it succeeds.
QString errorOf(const Output &output, const QString &file)
{
    try {
        output.write(file);
    } catch (const platform::Error &e) {
        return e.message();
    }
    return {};
}

QString prefixFor(const QString &file) { return QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(file); }

// A tmpfs of 1 MiB mounted on a temporary folder, filled but for two pages; unmounted however the
// test ends. Not available without the right to mount (isMounted() false).
class NearlyFullDisk {
public:
    NearlyFullDisk()
    {
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, "size=1m") == 0;
        if (mounted_)
            writeBytes(folder_.filePath(QStringLiteral(".filler")), QByteArray(1024 * 1024 - 8192, 'x'));
    }
    ~NearlyFullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    NearlyFullDisk(const NearlyFullDisk &) = delete;
    NearlyFullDisk &operator=(const NearlyFullDisk &) = delete;

    bool isMounted() const { return mounted_; }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

} // namespace

TEST(FileOutputs, AFullDiskOrACutWriteKeepsThePreviousFileAndLeavesNothingBehind)
{
    NearlyFullDisk disk;
    if (!disk.isMounted())
        std::fprintf(stderr, "no tmpfs can be mounted here: only the file size limit is tried\n");
    for (const Output &output : outputs()) {
        SCOPED_TRACE(output.name);
        QTemporaryDir limited;
        for (const QString &folder : {limited.path(), disk.isMounted() ? disk.path() : QString()}) {
            if (folder.isEmpty())
                continue;
            const bool full = folder == disk.path();
            SCOPED_TRACE(full ? "full disk" : "file size limit");
            const QString file = folder + QStringLiteral("/saida.") + QLatin1String(output.extension);
            writeBytes(file, "previous");
            const QStringList before = entriesIn(folder);
            QString error;
            {
                std::optional<FileSizeLimit> limit;
                if (!full)
                    limit.emplace(4096);
                error = errorOf(output, file);
            }
            EXPECT_TRUE(error.startsWith(prefixFor(file))) << error.toStdString();
            if (full) {
                EXPECT_TRUE(error.endsWith(QStringLiteral("disco cheio."))) << error.toStdString();
            }
            EXPECT_EQ(fileBytes(file), QByteArray("previous"));
            EXPECT_EQ(entriesIn(folder), before);
            QFile::remove(file);
        }
    }
}

TEST(FileOutputs, WriteThroughLinksAndRefuseWhatIsNotARegularFile)
{
    for (const Output &output : outputs()) {
        SCOPED_TRACE(output.name);
        QTemporaryDir folder;
        const QString extension = QLatin1Char('.') + QLatin1String(output.extension);
        const auto at = [&](const char *name) { return folder.filePath(QLatin1String(name) + extension); };

        // A link to a file replaces the file and stays a link; a link to nothing yet creates it.
        writeBytes(at("real"), "previous");
        ASSERT_TRUE(QFile::link(QStringLiteral("real") + extension, at("link")));
        ASSERT_TRUE(QFile::link(QStringLiteral("novo") + extension, at("dangling")));
        EXPECT_EQ(errorOf(output, at("link")), QString());
        EXPECT_TRUE(QFileInfo(at("link")).isSymLink());
        EXPECT_GT(fileBytes(at("real")).size(), 1000);
        EXPECT_EQ(errorOf(output, at("dangling")), QString());
        EXPECT_TRUE(QFileInfo(at("dangling")).isSymLink());
        EXPECT_GT(fileBytes(at("novo")).size(), 1000);

        // Never a folder, a device or a FIFO, nor through a link. The device is a private copy of
        // /dev/null's node (where nodes can be made), so a fault here harms no one.
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pasta") + extension));
        ASSERT_EQ(::mkfifo(QFile::encodeName(at("fila")).constData(), 0600), 0);
        const bool withDevice = ::mknod(QFile::encodeName(at("nulo")).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
        ASSERT_TRUE(QFile::link(QStringLiteral("nulo") + extension, at("para-nulo")));
        const QStringList before = entriesIn(folder.path());
        const QString device = QStringLiteral("o nome é de um dispositivo, não de um arquivo comum.");
        const struct {
            QString file;
            QString cause;
        } refused[] = {
            {at("pasta"), QStringLiteral("já existe uma pasta com esse nome.")},
            {at("fila"), QStringLiteral("o nome é de um pipe (FIFO), não de um arquivo comum.")},
            {withDevice ? at("nulo") : QString(), device},
            {withDevice ? at("para-nulo") : QString(), device},
        };
        for (const auto &target : refused) {
            if (!target.file.isEmpty()) {
                EXPECT_EQ(errorOf(output, target.file), prefixFor(target.file) + target.cause);
            }
        }
        EXPECT_EQ(entriesIn(folder.path()), before);
        struct stat node {};
        EXPECT_TRUE(!withDevice || (::stat(QFile::encodeName(at("nulo")).constData(), &node) == 0 && S_ISCHR(node.st_mode)));
    }
}
