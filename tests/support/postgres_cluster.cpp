/*
 * Drives a PostgreSQL server through an external script and psql, each run as a child process
 * whose failure becomes an exception. The script prints the server's port, which is kept and put
 * into the connection URIs together with the temporary folder that holds the socket. One cluster
 * is created on first use and shared by the whole program; standbys belong to their callers.
 */
#include "postgres_cluster.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace testing_support {
namespace {

const QString kScript = QStringLiteral(CARGAS_SOURCE_DIR "/scripts/pg-cluster");

// The output is trimmed so that callers can convert a printed port straight to a number. A program
// that cannot start, runs over two minutes, crashes or exits with a non-zero code raises instead.
QString runChecked(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(QStringLiteral("%1 %2 failed: %3")
                                     .arg(program, args.join(QLatin1Char(' ')),
                                          QString::fromUtf8(process.readAllStandardError()))
                                     .toStdString());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class ScriptCluster final : public PostgresCluster {
public:
    // A new cluster, or a standby of `primary` when one is given.
    explicit ScriptCluster(const ScriptCluster *primary = nullptr)
        : folder_(QDir::tempPath() + QStringLiteral("/cargas-pg.XXXXXX"))
    {
        // QTemporaryDir does not throw when it cannot create the folder, so this is checked before
        // the script gets the path.
        if (!folder_.isValid())
            throw std::runtime_error("cannot create the cluster's folder");
        if (primary)
            port_ = runChecked(kScript, {QStringLiteral("standby"), primary->folder_.path(), folder_.path(), owner()}).toInt();
        else
            restart();
    }
    ~ScriptCluster() override
    {
        // execute() is used because runChecked() could throw out of a destructor. The server stops
        // before folder_, a member destroyed after this body, removes its files.
        QProcess::execute(kScript, {QStringLiteral("stop"), folder_.path()});
    }

    QString socketFolder() const override { return folder_.path(); }
    int port() const override { return port_; }

    QString uri(const QString &database, const QString &user) const override
    {
        // The socket folder is a query value, so its slashes are encoded: /tmp/x becomes
        // %2Ftmp%2Fx.
        return QStringLiteral("postgresql://") + user + QStringLiteral("@/") + database + QStringLiteral("?host=") +
               QString::fromLatin1(QUrl::toPercentEncoding(folder_.path())) + QStringLiteral("&port=") +
               QString::number(port_);
    }
    QString tcpUri(const QString &database, const QString &user) const override
    {
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user).arg(port_).arg(database);
    }

    QString createDatabase() override
    {
        // The counter is shared by every cluster object in the process, and the process id
        // separates programs: process 4321 creates test_4321_1, then test_4321_2.
        static std::atomic<int> counter{0};
        const QString name = QStringLiteral("test_%1_%2").arg(processId()).arg(++counter);
        psql(QStringLiteral("postgres"), QStringLiteral("create database %1").arg(name));
        return uri(name, QStringLiteral("postgres"));
    }

    QString psql(const QString &database, const QString &sql) const override
    {
        return runChecked(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                                                   QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                                   QStringLiteral("-d"), uri(database, QStringLiteral("postgres")),
                                                   QStringLiteral("-c"), sql});
    }

    void stop() override { runChecked(kScript, {QStringLiteral("stop"), folder_.path()}); }
    void restart() override { port_ = runChecked(kScript, {QStringLiteral("start"), folder_.path(), owner()}).toInt(); }
    std::unique_ptr<PostgresCluster> startStandby() override { return std::make_unique<ScriptCluster>(this); }

private:
    static qint64 processId() { return qint64(::getpid()); }
    // The script removes the cluster once this process is gone, also when it never reaches its
    // destructor.
    static QString owner() { return QString::number(processId()); }

    QTemporaryDir folder_;
    int port_ = 0;
};

std::unique_ptr<ScriptCluster> &instance()
{
    static std::unique_ptr<ScriptCluster> cluster;
    return cluster;
}

} // namespace

PostgresCluster &postgresCluster()
{
    auto &cluster = instance();
    if (!cluster) {
        // If the constructor throws, the pointer stays empty and the next call tries again.
        cluster = std::make_unique<ScriptCluster>();
        // Stopped at exit, also when a test failed; the folder goes with the object.
        std::atexit([] { instance().reset(); });
    }
    return *cluster;
}

} // namespace testing_support
