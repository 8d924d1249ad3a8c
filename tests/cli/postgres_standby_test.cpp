// Reporting on a read replica: the read-only commands give on a streaming standby exactly what they
// give on the primary, including what they do when they open a session (role, date language,
// current company), which must not write.
#include "tests/support/postgres_cluster.h"
#include "tests/support/process_run.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace {

using testing_support::postgresCluster;
using testing_support::PostgresCluster;
using testing_support::runProcess;

QString databaseName(const QString &uri) { return uri.section(QLatin1Char('/'), 3).section(QLatin1Char('?'), 0, 0); }

QProcessEnvironment environment()
{
    QProcessEnvironment result = QProcessEnvironment::systemEnvironment();
    result.insert(QStringLiteral("CARGAS_ROLE_PASSWORD"), QStringLiteral("REPLICA_ROLE_7"));
    return result;
}

// Waits until the standby has replayed everything the primary wrote so far.
void waitForReplay(const PostgresCluster &primary, const PostgresCluster &standby)
{
    // The position is read once, so only what was written before this call is waited for. Call it
    // after the last write the test depends on.
    const QString written = primary.psql(QStringLiteral("postgres"), QStringLiteral("select pg_current_wal_lsn()"));
    // The cast to pg_lsn makes the server compare log positions; compared as text, they could
    // order wrongly.
    const QString caughtUp = QStringLiteral("select pg_last_wal_replay_lsn() >= '%1'::pg_lsn").arg(written);
    // 600 attempts with 100 ms between them: about a minute, plus the time the queries take.
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (standby.psql(QStringLiteral("postgres"), caughtUp) == QLatin1String("t"))
            return;
        QThread::msleep(100);
    }
    FAIL() << "the standby did not replay the primary's changes";
}

// A file that cannot be opened gives the same empty result as an empty one, so callers must check
// the size before they compare contents.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(CargasOnAStandby, ReadOnlyCommandsGiveThePrimarysOutput)
{
    PostgresCluster &primary = postgresCluster();
    const QString primaryUri = primary.createDatabase();
    const QString database = databaseName(primaryUri);
    const auto demo = runProcess(QStringLiteral(CARGAS_CLI), {"erpdb", "demo", primaryUri, "--loads", "300"}, {}, environment());
    ASSERT_EQ(demo.status, 0) << demo.err.toStdString();
    // A load of company 1 that has an outgoing invoice, so that load-documents below has something
    // to list. It is looked up because the demo data choose the numbers.
    const QString load = primary.psql(database, QStringLiteral("select max(sequencial_romaneio) from quarv_mat.nota_saida "
                                                               "where codigo_empresa = 1"));

    const auto standby = primary.startStandby();
    // Without this wait the standby could still lack the demo rows, and the outputs would differ
    // for a reason that has nothing to do with the commands.
    waitForReplay(primary, *standby);
    // Makes sure the second server really is in recovery; against an ordinary writable server the
    // comparison would say nothing about read-only sessions.
    ASSERT_EQ(standby->psql(database, QStringLiteral("select pg_is_in_recovery()")), QLatin1String("t"));
    const QString standbyUri = standby->uri(database);

    const QString from = QDate::currentDate().addDays(-10).toString(Qt::ISODate);
    const QString to = QDate::currentDate().toString(Qt::ISODate);
    const QList<QStringList> commands = {
        {"loads", "--company", "1", "--from", from, "--to", to, "--format", "csv"},
        {"loads", "--company", "2", "--from", from, "--to", to, "--format", "table"},
        {"load-documents", "--load", load, "--format", "json"},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        const auto run = [&](const QString &uri) {
            // Works on a copy of the list, since << appends to its left side and the same command
            // runs once for each server.
            return runProcess(QStringLiteral(CARGAS_CLI), QStringList(command) << "--db" << uri, {}, environment());
        };
        const auto onPrimary = run(primaryUri);
        const auto onStandby = run(standbyUri);
        ASSERT_EQ(onPrimary.status, 0) << onPrimary.err.toStdString();
        ASSERT_EQ(onStandby.status, 0) << onStandby.err.toStdString();
        // At least three line ends, so that two outputs with hardly more than a heading cannot
        // pass as equal.
        EXPECT_GT(onPrimary.out.count(QLatin1Char('\n')), 2);
        // Compared without sorting: a streaming standby is a physical copy of the primary, so even
        // the order of rows that tie is expected to match.
        EXPECT_EQ(onStandby.out.toStdString(), onPrimary.out.toStdString());
    }

    QTemporaryDir folder;
    for (const char *layout : {"brantol", "selvaris"}) {
        SCOPED_TRACE(layout);
        // Index 0 is the primary and 1 the standby, in step with uris; the index also goes into
        // the file name, as in "brantol-0.prn", so the second run does not write over the first.
        QByteArray printed[2];
        const QString uris[2] = {primaryUri, standbyUri};
        for (int i = 0; i < 2; ++i) {
            const QString out = folder.filePath(QStringLiteral("%1-%2.prn").arg(QLatin1String(layout)).arg(i));
            const auto run = runProcess(QStringLiteral(CARGAS_CLI),
                                        {"print-bills", "--db", uris[i], "--layout", layout, "--company", "1", "--status", "PIC",
                                         "--from", "2000-01-01", "--to", to, "--out", out},
                                        {}, environment());
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            printed[i] = fileContents(out);
        }
        // Rules out two empty or missing files, which would be equal as well.
        EXPECT_GT(printed[0].size(), 1000);
        EXPECT_EQ(printed[1], printed[0]);
    }
}

} // namespace
