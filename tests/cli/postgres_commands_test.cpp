// The `cargas` tool on a PostgreSQL server, end to end: the same answers as on a database file,
// and a connection string's password shown nowhere.
#include "tests/support/postgres_cluster.h"
#include "tests/support/process_run.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

using testing_support::postgresCluster;
using testing_support::runProcess;

// The text every check here searches for. It is also put into the connection string by
// withPassword, so both sides of a check use the same value.
const QString kPassword = QStringLiteral("Segredo42xyz");

// The database's connection string with a password in it (the socket's trust login ignores it).
QString withPassword(const QString &uri)
{
    QString text = uri;
    return text.replace(QStringLiteral("postgresql://postgres@"), QStringLiteral("postgresql://postgres:%1@").arg(kPassword));
}

// Keeps the caller's environment and adds the role password to it, so the password does not have
// to be an argument of the command.
QProcessEnvironment withRolePassword(const QString &password)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CARGAS_ROLE_PASSWORD"), password);
    return environment;
}

TEST(CargasOnPostgres, InitRefusesADatabaseThatHoldsTheErpAndNeverShowsThePassword)
{
    const QString database = withPassword(postgresCluster().createDatabase());
    const auto first = runProcess(QStringLiteral(CARGAS_CLI), {"erpdb", "init", database});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    // Exactly the first command again: only what the first run left in the database can make this
    // one fail.
    const auto second = runProcess(QStringLiteral(CARGAS_CLI), {"erpdb", "init", database});
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.err.contains(QLatin1String("already holds ERP schemas"))) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains(kPassword)) << second.err.toStdString();
}

TEST(CargasOnPostgres, LoadsAreTheSameAsOnADatabaseFileOfTheSameSeed)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("demo.db"));
    const QString server = postgresCluster().createDatabase();
    const QProcessEnvironment environment = withRolePassword(QStringLiteral("DEMO_ROLE_42"));
    // Both databases are filled in the same test run because the demo data depend on the day as
    // well as on the seed.
    for (const QString &database : {file, server}) {
        const auto demo = runProcess(QStringLiteral(CARGAS_CLI), {"erpdb", "demo", database, "--loads", "400", "--seed", "3"},
                                     {}, environment);
        ASSERT_EQ(demo.status, 0) << demo.err.toStdString();
    }
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString weekAgo = QDate::currentDate().addDays(-7).toString(Qt::ISODate);
    for (const char *format : {"csv", "table"}) {
        SCOPED_TRACE(format);
        const auto inquiry = [&](const QString &database) {
            return runProcess(QStringLiteral(CARGAS_CLI),
                              {"loads", "--db", database, "--company", "1", "--from", weekAgo, "--to", today, "--format",
                               format},
                              {}, environment);
        };
        const auto expected = inquiry(file);
        const auto actual = inquiry(server);
        ASSERT_EQ(expected.status, 0) << expected.err.toStdString();
        ASSERT_EQ(actual.status, 0) << actual.err.toStdString();
        // The statement orders by delivery and load day only: loads of the same days come in the
        // engine's order, so the lines are compared as a set.
        QStringList expectedLines = expected.out.split(QLatin1Char('\n'));
        // Output that ends in a line break gives one empty last element here, on both sides alike,
        // so it does not disturb the comparison.
        QStringList actualLines = actual.out.split(QLatin1Char('\n'));
        expectedLines.sort();
        actualLines.sort();
        // Two empty answers would compare equal; more than ten lines shows that there were loads
        // to compare.
        EXPECT_GT(expectedLines.size(), 10);
        EXPECT_EQ(actualLines.join(QLatin1Char('\n')).toStdString(), expectedLines.join(QLatin1Char('\n')).toStdString());
    }
}

TEST(CargasOnPostgres, TheProcessListShowsTheConnectionStringWithoutItsPassword)
{
    const QString database = withPassword(postgresCluster().createDatabase());
    QProcess process;
    process.start(QStringLiteral(CARGAS_CLI), {"sql", "--db", database});  // waits for its standard input
    ASSERT_TRUE(process.waitForStarted());
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(process.processId()));
    QByteArray shown;
    // Up to 100 reads, 50 ms apart, so about five seconds. An early read can still show the
    // arguments as they were passed, so the loop ends only when the connection string is there and
    // the password is not.
    for (int i = 0; i < 100; ++i) {
        QThread::msleep(50);
        // Opened anew for each read, so that every pass sees the command line as it is at that
        // moment.
        ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
        shown = commandLine.readAll();
        commandLine.close();
        if (shown.contains("postgresql://") && !shown.contains(kPassword.toUtf8()))
            break;
    }
    // End of input lets the tool finish; it would otherwise go on waiting for a script.
    process.closeWriteChannel();
    process.waitForFinished();
    // An empty read would also lack the password, so the address must be there too. The text stops
    // before any ':' or '@', and so does not depend on what stands in the password's place.
    EXPECT_TRUE(shown.contains("postgresql://postgres")) << shown.toStdString();
    EXPECT_FALSE(shown.contains(kPassword.toUtf8())) << shown.toStdString();
}

} // namespace
