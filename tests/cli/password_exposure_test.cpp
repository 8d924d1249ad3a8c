// Passwords given to `cargas`, tried as someone after them would: every way to pass one, each
// checked against the running tool's command line as any user of the machine reads it
// (/proc/PID/cmdline) and against everything the tool writes.
#include "erpdb/erpdb.h"
#include "platform/db/engine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/syscall.h>

namespace {

const QString kSecret = QStringLiteral("SENHA_SECRETA_42");
// A server address nothing listens on: the connection is refused at once.
const QString kServer = QStringLiteral("postgresql://ana:%1@127.0.0.1:1/erp").arg(kSecret);

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Exposure {
    int status = -1;
    QString messages;      // standard output and standard error
    QByteArray commandLine;  // while the tool waited for its standard input; empty when not asked
};

// Runs the tool; with `watch`, reads its command line once it blocks reading standard input (its
// main thread in read(0, ...)), then writes `input`.
Exposure runTool(const QStringList &args, const QProcessEnvironment &environment, const QByteArray &input, bool watch)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CARGAS_CLI), args);
    Exposure result;
    if (!process.waitForStarted())
        return result;
    if (watch) {
        const QString proc = QStringLiteral("/proc/%1/").arg(process.processId());
        const QByteArray readingInput = QByteArray::number(SYS_read) + " 0x0 ";
        const QDeadlineTimer deadline(60000);
        while (!fileContents(proc + QStringLiteral("syscall")).startsWith(readingInput) && !deadline.hasExpired()
               && process.state() == QProcess::Running)
            QThread::msleep(20);
        result.commandLine = fileContents(proc + QStringLiteral("cmdline"));
    }
    process.write(input);
    process.closeWriteChannel();
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    result.messages = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return result;
}

std::unique_ptr<platform::db::Connection> openFile(const QString &path) { return platform::db::openConnection(path); }

TEST(PasswordExposure, NoWayOfPassingAPasswordShowsIt)
{
    erpdb::registerServerObjects();
    QTemporaryDir folder;
    const QString passwordFile = folder.filePath(QStringLiteral("senha"));
    {
        QFile file(passwordFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kSecret.toUtf8() + "\n");
    }
    const QProcessEnvironment plain = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment withVariable = plain;
    withVariable.insert(QLatin1String(erpdb::kRolePasswordVariable), kSecret);
    const auto db = [&](const char *name) { return folder.filePath(QString::fromLatin1(name)); };

    struct Case {
        const char *name;
        QStringList args;
        QProcessEnvironment environment;
        QByteArray input;
        bool waitsForInput;
        int status;
        QString storedIn;  // a database that must now hold the password
    };
    const Case cases[] = {
        {"literal value", {"erpdb", "init", db("a.db"), "--role-password", kSecret}, plain, {}, false, 2, {}},
        {"literal value after '='", {"erpdb", "init", db("b.db"), "--role-password=" + kSecret}, plain, {}, false, 2, {}},
        {"literal value to demo", {"erpdb", "demo", db("c.db"), "--loads", "0", "--role-password", kSecret}, plain, {},
         false, 2, {}},
        {"standard input", {"erpdb", "init", db("d.db"), "--role-password", "-"}, plain, kSecret.toUtf8() + "\n", true, 0,
         db("d.db")},
        {"file", {"erpdb", "init", db("e.db"), "--role-password-file", passwordFile}, plain, {}, false, 0, db("e.db")},
        {"environment", {"erpdb", "init", db("f.db")}, withVariable, {}, false, 0, db("f.db")},
        {"unknown option with a value", {"loads", "--db", db("e.db"), "--senha=" + kSecret}, plain, {}, false, 2, {}},
        {"connection string as an unknown option", {"loads", "--banco=" + kServer}, plain, {}, false, 2, {}},
        {"connection string before the command", {"--db=" + kServer, "loads"}, plain, {}, false, 2, {}},
        {"connection string after '='", {"sql", "--db=" + kServer}, plain, {}, true, 1, {}},
        {"connection string", {"sql", "--db", kServer}, plain, {}, true, 1, {}},
        {"key=value connection string",
         {"loads", "--db", "host=127.0.0.1 port=1 user=ana password=" + kSecret + " dbname=erp", "--company", "1", "--from",
          "2024-02-10", "--to", "2024-02-10"},
         plain, {}, false, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Exposure run = runTool(c.args, c.environment, c.input, c.waitsForInput);
        EXPECT_EQ(run.status, c.status) << run.messages.toStdString();
        EXPECT_FALSE(run.messages.contains(kSecret)) << run.messages.toStdString();
        if (c.waitsForInput) {
            EXPECT_FALSE(run.commandLine.isEmpty());
            EXPECT_FALSE(run.commandLine.contains(kSecret.toUtf8())) << run.commandLine.toStdString();
        }
        if (!c.storedIn.isEmpty()) {
            EXPECT_EQ(erpdb::storedRolePassword(*openFile(c.storedIn)), kSecret);
        }
    }
}

} // namespace
