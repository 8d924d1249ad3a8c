// `cargas print-bills` end to end: the built tool on a database file holding the fixture's bills.
#include "erpdb/erpdb.h"
#include "tests/freight_print/bill_fixture.h"
#include "tests/platform/print/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace {

// Runs the built command-line tool as a separate process and judges it by its exit code, its error
// output and the files it leaves. The suite fills one database file that its tests share, while
// each test writes into a temporary directory of its own. The cargas() helper puts the command
// line together, fixes the locale and, when fileSizeLimit is set, limits the size of the files the
// tool can write. A test therefore sets that limit before calling it, and reads the output back by
// file name afterwards.
struct CliRun {
    int status = -1;
    QString err;
};

class PrintBillsCli : public testing::Test {
protected:
    // Built once for the suite, which is why the pointer is static: googletest creates a new
    // fixture object for every test.
    static void SetUpTestSuite()
    {
        erpdb::registerServerObjects();
        database = new erpdb::TemporaryDatabase;
        freight_print_test::fillBills(*database->open());
    }
    static void TearDownTestSuite()
    {
        delete database;
        database = nullptr;
    }

    // A Brazilian workstation's locale variables, each as NAME=value.
    static inline const QStringList kBrazilian = {QStringLiteral("LC_ALL=pt_BR.UTF-8"), QStringLiteral("LANG=pt_BR.UTF-8")};

    // Runs the tool with the test run's environment, its locale variables replaced by `locale`.
    CliRun cargas(const QString &layout, const QString &out, const QStringList &more = {},
                  const QStringList &locale = kBrazilian) const
    {
        QStringList args = {QStringLiteral("print-bills"), QStringLiteral("--db"), database->path(),
                            QStringLiteral("--layout"), layout, QStringLiteral("--company"), QStringLiteral("1"),
                            QStringLiteral("--from"), QStringLiteral("2024-03-01"), QStringLiteral("--to"),
                            QStringLiteral("2024-03-31"), QStringLiteral("--out"), dir.filePath(out)};
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides LC_NUMERIC, which overrides LANG. All three are removed first, so a
        // setting of the machine running the tests cannot decide how amounts print.
        for (const char *name : {"LC_ALL", "LC_NUMERIC", "LANG"})
            environment.remove(QLatin1String(name));
        // Splits at the first equals sign: "LC_ALL=pt_BR.UTF-8" sets LC_ALL to "pt_BR.UTF-8".
        for (const QString &variable : locale)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(environment);
        if (fileSizeLimit) {
            const rlim_t bytes = *fileSizeLimit;
            // Runs in the child process just before the tool starts, so the limit never applies to
            // the test itself.
            process.setChildProcessModifier([bytes] {
                // An ignored signal stays ignored in the started program; by default this one
                // would kill the tool before it could report the error.
                std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                // Only the soft limit is lowered; the hard one keeps the value just read.
                limit.rlim_cur = bytes;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        // The extra arguments follow the fixed ones, so an option already given above ends up on
        // the command line twice.
        process.start(QStringLiteral(CARGAS_CLI), args + more);
        // Closes the tool's standard input, so that a read from it would end at once instead of
        // waiting.
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }

    QByteArray read(const QString &name) const
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        return file.readAll();
    }

    static erpdb::TemporaryDatabase *database;
    QTemporaryDir dir;
    // No file of the tool may grow past this many bytes, as on a nearly full disk.
    std::optional<rlim_t> fileSizeLimit;
};

erpdb::TemporaryDatabase *PrintBillsCli::database = nullptr;

} // namespace

TEST_F(PrintBillsCli, ListingIsWhatTheHostsWindowPrints)
{
    // Without --status only pending bills print; the three letters bring in all six, which the
    // reference listing holds.
    const CliRun run = cargas(QStringLiteral("brantol"), QStringLiteral("bills.txt"), {QStringLiteral("--status"), QStringLiteral("PIC")});
    ASSERT_EQ(run.status, 0) << qPrintable(run.err);
    freight_print_test::expectMatchesReference(QString::fromUtf8(read(QStringLiteral("bills.txt"))), QStringLiteral("brantol"));
}

// Amounts print with the decimal separator of the regional settings; a workstation that names no
// region (C, POSIX or nothing) prints as a Brazilian one does, beside the layout's fixed "0,00".
TEST_F(PrintBillsCli, AmountsFollowTheRegionalSettings)
{
    ASSERT_EQ(cargas(QStringLiteral("selvaris"), QStringLiteral("brazil.txt")).status, 0);
    const std::string brazil = read(QStringLiteral("brazil.txt")).toStdString();
    // Checks the yardstick first: the comparisons below would prove nothing if this file had no
    // amount with a decimal comma.
    ASSERT_NE(brazil.find("\t1234,50\n"), std::string::npos);
    // The first entry sets none of the variables. In the fourth, LC_ALL names no region and
    // overrides LANG, so the American setting there must not bring in a decimal point.
    const QStringList noRegion[] = {{}, {"LC_ALL=C"}, {"LC_ALL=POSIX"}, {"LC_ALL=C.UTF-8", "LANG=en_US.UTF-8"}, {"LANG=C"}};
    for (const QStringList &locale : noRegion) {
        ASSERT_EQ(cargas(QStringLiteral("selvaris"), QStringLiteral("bills.txt"), {}, locale).status, 0);
        EXPECT_EQ(read(QStringLiteral("bills.txt")).toStdString(), brazil) << qPrintable(locale.join(QLatin1Char(' ')));
    }

    // LC_NUMERIC is the only one of the three variables set here, so it alone must be enough to
    // change the separator.
    ASSERT_EQ(cargas(QStringLiteral("selvaris"), QStringLiteral("usa.txt"), {}, {"LC_NUMERIC=en_US.UTF-8"}).status, 0);
    const QString usa = QString::fromUtf8(read(QStringLiteral("usa.txt")));
    EXPECT_TRUE(usa.contains(QStringLiteral("\t1234.50\n")));
    EXPECT_FALSE(usa.contains(QStringLiteral("\t1234,50\n")));
}

TEST_F(PrintBillsCli, StatusAndBillsChooseWhatPrintsInListOrder)
{
    ASSERT_EQ(cargas(QStringLiteral("selvaris"), QStringLiteral("pending.txt")).status, 0); // P by default
    QStringList numbers;
    for (const QString &line : QString::fromUtf8(read(QStringLiteral("pending.txt"))).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("\t3\t120\t")))
            numbers << line.section(QLatin1Char('\t'), 4);
    EXPECT_EQ(numbers, (QStringList{"004711", "004714", "004715", "004716"}));

    // Lower-case status letters are accepted, and the bills are asked for in reverse: 4712 must
    // still be on page 1 and 4716 on page 2.
    ASSERT_EQ(cargas(QStringLiteral("selvaris"), QStringLiteral("two.txt"),
                     {QStringLiteral("--status"), QStringLiteral("pic"), QStringLiteral("--bills"), QStringLiteral("4716,4712")})
                  .status,
              0);
    const QString two = QString::fromUtf8(read(QStringLiteral("two.txt")));
    EXPECT_TRUE(two.startsWith(QStringLiteral("1\t3\t120\tdefault\t004712\n")));
    EXPECT_TRUE(two.contains(QStringLiteral("\n2\t3\t120\tdefault\t004716\n")));
}

TEST_F(PrintBillsCli, EscpAndPdf)
{
    ASSERT_EQ(cargas(QStringLiteral("brantol"), QStringLiteral("bills.prn"), {QStringLiteral("--bills"), QStringLiteral("4711")}).status, 0);
    const QByteArray escp = read(QStringLiteral("bills.prn"));
    // The literal is cut after "\x1B" because a hex escape would swallow a following 2 or C as
    // another digit. The length of 7 covers ESC @, ESC 2 and ESC C with its value 0x30, which is
    // 48.
    EXPECT_TRUE(escp.startsWith(QByteArray("\x1B@\x1B" "2\x1B" "C\x30", 7))); // reset, 1/6 inch, 48 lines
    EXPECT_TRUE(escp.contains(QByteArray("Frigor\xA1" "fico S\x84o Jos\x82 S.A."))); // code page 860
    // The last page too ends with a form feed, so the printer ejects it.
    EXPECT_TRUE(escp.endsWith("\r\n\x0C"));

    ASSERT_EQ(cargas(QStringLiteral("selvaris"), QStringLiteral("bills.pdf"), {QStringLiteral("--status"), QStringLiteral("PIC")}).status, 0);
    const QString text = testing_support::pdfText(dir.filePath(QStringLiteral("bills.pdf")));
    for (const char *expected : {"004711", "004716", "Frigorífico São José S.A.", "Entregar até 18h."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(PrintBillsCli, BadArgumentsAndFailures)
{
    // Status 2 stands for arguments refused as such. The request for 4711 and 9999 is well formed
    // but one of the two is not in the list, so it ends with 1.
    const struct {
        QString layout, out;
        QStringList more;
        int status;
        const char *message;
    } cases[] = {
        {"tabloide", "a.txt", {}, 2, "--layout deve ser brantol ou selvaris"},
        {"brantol", "a.doc", {}, 2, "--out deve indicar um arquivo .txt, .prn ou .pdf"},
        {"brantol", "a.txt", {"--status", "PX"}, 2, "--status aceita as letras"},
        {"brantol", "a.txt", {"--bills", "4711,abc"}, 2, "--bills deve ser uma lista de números"},
        {"brantol", "a.txt", {"--bills", "4711,9999"}, 1, "1 dos 2 conhecimentos pedidos não estão na lista"},
        {"brantol", "a.txt", {"--from", "2024-04-01"}, 2, "a opção --from foi informada mais de uma vez"},
    };
    for (const auto &c : cases) {
        const CliRun run = cargas(c.layout, c.out, c.more);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << qPrintable(run.err);
    }
    // Not even the run that got as far as looking for the bills may leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.txt"))));
}

// A disk that fills up: the tool says so naming the file, exits with an error, and the previous
// file stays whole.
TEST_F(PrintBillsCli, AFailedWriteIsAnErrorAndKeepsThePreviousFile)
{
    // Small enough for all three formats to exceed it. It holds only for the tool, so the test can
    // still write the earlier files itself.
    fileSizeLimit = 512;
    for (const QString &name : {QStringLiteral("bills.txt"), QStringLiteral("bills.prn"), QStringLiteral("bills.pdf")}) {
        QFile previous(dir.filePath(name));
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous");
        // Closed so that the old content is on disk before the tool runs.
        previous.close();
        const CliRun run = cargas(QStringLiteral("brantol"), name, {QStringLiteral("--status"), QStringLiteral("PIC")});
        EXPECT_EQ(run.status, 1) << qPrintable(name);
        // Compared only up to the colon, since the cause reported after it is left open.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Não foi possível gravar o arquivo \"%1\": ").arg(dir.filePath(name))))
            << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QStringLiteral("written"))) << qPrintable(run.err);
        EXPECT_EQ(read(name), QByteArray("previous"));
    }
    // One file for each of the three names. Hidden files are counted too, so a partly written
    // temporary file left in the directory would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
