// The demo host on a PostgreSQL server: it hands the module a PostgreSQL handle, and the module's
// whole life (the inquiry, both freight-bill layouts) gives what it gives on a database file.
#include "erpdb/erpdb.h"
#include "tests/support/postgres_cluster.h"
#include "tests/support/process_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened reads as empty, so callers have to rule out emptiness before
// comparing two results.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HostOnPostgres, RunsTheModulesCycleAsOnADatabaseFile)
{
    erpdb::registerServerObjects();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("demo.db"));
    const QString server = testing_support::postgresCluster().createDatabase();
    erpdb::DemoOptions options;
    // Size and seed are shared by both databases, so the same demo data is generated twice and
    // differences in the output can come only from the database used.
    options.loads = 300;
    options.seed = 4;
    const QString password = erpdb::generateRolePassword();
    erpdb::createDemoDatabase(file, options, password);
    erpdb::createDemoDatabase(server, options, password);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // One password serves both databases, so a single environment does for the two runs.
    environment.insert(QStringLiteral("CARGAS_ROLE_PASSWORD"), password);
    QString stderrOf[2];
    const QString databases[2] = {file, server};
    // Run 0 uses the file and run 1 the server, each with its own output folder so the second run
    // does not overwrite the first.
    for (int i = 0; i < 2; ++i) {
        const QString out = folder.filePath(QString::number(i));
        QDir().mkpath(out);
        const auto run = testing_support::runProcess(
            QStringLiteral(CARGAS_HOST), {"--db", databases[i], "--cycle", "1", "--out", out}, {}, environment);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        stderrOf[i] = run.err;
    }
    EXPECT_TRUE(stderrOf[1].contains(QLatin1String("round 1 of 1:"))) << stderrOf[1].toStdString();
    // The file's run is the reference, for the messages here and for the layouts below.
    EXPECT_EQ(stderrOf[1].toStdString(), stderrOf[0].toStdString());
    for (const char *layout : {"brantol.txt", "selvaris.txt"}) {
        const QByteArray expected = contents(folder.filePath(QStringLiteral("0/") + QLatin1String(layout)));
        // Without this check, a layout missing from both folders would compare equal as two empty
        // arrays.
        EXPECT_FALSE(expected.isEmpty()) << layout;
        EXPECT_EQ(contents(folder.filePath(QStringLiteral("1/") + QLatin1String(layout))), expected) << layout;
    }
}

} // namespace
