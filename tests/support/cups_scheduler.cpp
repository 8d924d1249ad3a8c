/*
 * Runs a private CUPS scheduler in a temporary folder, and a fake network printer that keeps the
 * bytes it receives, so printing can be tested without real queues. The scheduler's constructor
 * writes the configuration, starts cupsd, waits until it answers and only then points this process
 * at its socket; the destructor undoes that and stops it. A queue added with the printer's device
 * URI sends its jobs to the printer's thread, which hands them to the test through a locked queue.
 * Set-up failures are thrown as runtime_error.
 */
#include "tests/support/cups_scheduler.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <pwd.h>
#include <stdexcept>
#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

[[noreturn]] void fail(const QString &message) { throw std::runtime_error(message.toStdString()); }

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Everything allowed to everyone, without authentication: the scheduler is private to the test.
const char kCupsdConf[] = R"(Listen %1
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
)";

// cupsd refuses to run its children as root: as root they run as lp, which must own what they write.
const char kCupsFilesConf[] = R"(%1ServerRoot %2
RequestRoot %2/spool
TempDir %2/spool/tmp
CacheDir %2/cache
StateDir %2/state
AccessLog %2/log/access_log
ErrorLog %2/log/error_log
PageLog %2/log/page_log
FileDevice No
)";

// The scheduler and its administration tools live in sbin, which a user's PATH may leave out.
QString cupsProgram(const QString &name)
{
    // The user's PATH wins; the sbin folders are searched only when it has no such program.
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
    if (path.isEmpty())
        fail(QStringLiteral("%1 not found (Debian package cups)").arg(name));
    return path;
}

// A successful connection is the sign of readiness. A host name that starts with a slash makes
// libcups use a local socket, so the port is 0; each try is limited to 1000 ms.
bool schedulerAnswers(const QByteArray &socketPath)
{
    http_t *http = httpConnect2(socketPath.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

} // namespace

ListeningPrinter::ListeningPrinter()
{
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zeroed address leaves the port at 0, which lets the system choose a free one.
    // getsockname then fetches that port for the device URI.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(socket_, 8) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        fail(QStringLiteral("cannot listen on 127.0.0.1"));
    port_ = ntohs(address.sin_port);
    // The socket is already listening here, so a client that connects before the thread reaches
    // accept is queued, not refused.
    thread_ = std::thread([this] { serve(); });
}

ListeningPrinter::~ListeningPrinter()
{
    ::shutdown(socket_, SHUT_RDWR); // wakes the accept
    // The descriptor is closed after the join, so the thread can't call accept on a number that
    // has been reused for something else.
    thread_.join();
    ::close(socket_);
}

QString ListeningPrinter::deviceUri() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port_); }

// One connection is one job: the data ends when the sender closes its side, and a connection
// without data counts as an empty job. Connections are served one after another, so jobs are
// queued in the order they were accepted.
void ListeningPrinter::serve()
{
    for (;;) {
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        // The destructor's shutdown makes accept fail, which is how the thread ends.
        if (connection < 0)
            return;
        QByteArray job;
        char buffer[8192];
        for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;)
            job.append(buffer, qsizetype(n));
        ::close(connection);
        // Taken after the reading is done, so a slow sender doesn't block nextJob.
        const std::lock_guard lock(mutex_);
        jobs_.push_back(job);
        received_.notify_all();
    }
}

// Removes and returns the oldest job, at once if one is already waiting. An empty result means
// that none arrived within the bound.
std::optional<QByteArray> ListeningPrinter::nextJob(std::chrono::seconds bound)
{
    std::unique_lock lock(mutex_);
    if (!received_.wait_for(lock, bound, [this] { return !jobs_.empty(); }))
        return std::nullopt;
    QByteArray job = jobs_.front();
    jobs_.pop_front();
    return job;
}

CupsScheduler::CupsScheduler() : previousServer_(qgetenv("CUPS_SERVER"))
{
    if (!folder_.isValid())
        fail(QStringLiteral("cannot create a temporary folder"));
    const QString root = folder_.path();
    socketPath_ = root + QStringLiteral("/cups.sock");
    const bool asRoot = ::geteuid() == 0;
    QDir(root).mkpath(QStringLiteral("spool/tmp"));
    for (const char *dir : {"cache", "state", "log", "ppd"})
        QDir(root).mkdir(QLatin1String(dir));
    writeFile(root + QStringLiteral("/cupsd.conf"), QString::fromLatin1(kCupsdConf).arg(socketPath_));
    // As root, %1 becomes the User and Group lines; otherwise it is empty and the children run as
    // the current user. Each %2 becomes the temporary folder.
    writeFile(root + QStringLiteral("/cups-files.conf"),
              QString::fromLatin1(kCupsFilesConf).arg(asRoot ? QStringLiteral("User lp\nGroup lp\n") : QString(), root));
    if (asRoot) {
        const passwd *lp = ::getpwnam("lp");
        if (!lp)
            fail(QStringLiteral("no user lp to run the scheduler's children as"));
        // QTemporaryDir creates a folder that only its owner can enter; lp must be able to pass
        // through it to reach its own folders.
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char *dir : {"spool", "spool/tmp", "cache", "state", "log"})
            if (::chown(QFile::encodeName(root + QLatin1Char('/') + QLatin1String(dir)).constData(), lp->pw_uid, lp->pw_gid) != 0)
                fail(QStringLiteral("cannot give %1 to lp").arg(QLatin1String(dir)));
    }

    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // The scheduler ends with the test program also when the program never reaches the destructor
    // (a crash, a kill on timeout).
    cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    cupsd_.start(cupsProgram(QStringLiteral("cupsd")), {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                           QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    const QByteArray socketPath = QFile::encodeName(socketPath_);
    // It comes up within a second or so; the bound only keeps a broken set-up from hanging.
    for (int attempt = 0; !schedulerAnswers(socketPath); ++attempt) {
        // 300 attempts with 50 ms pauses give at least 15 seconds before giving up. The message
        // includes the program's output and the error log, because the folder is deleted
        // afterwards.
        if (cupsd_.state() == QProcess::NotRunning || attempt == 300) {
            QFile log(root + QStringLiteral("/log/error_log"));
            log.open(QIODevice::ReadOnly);
            fail(QStringLiteral("cupsd did not start: %1 %2 %3")
                     .arg(cupsd_.errorString(), QString::fromLocal8Bit(cupsd_.readAll()), QString::fromLocal8Bit(log.readAll())));
        }
        QThread::msleep(50);
    }
    // Set only once the scheduler answers, so a failed start leaves the environment as it was. The
    // variable reaches programs started later; cupsSetServer changes the server libcups uses in
    // this thread.
    qputenv("CUPS_SERVER", socketPath);
    cupsSetServer(socketPath.constData());
}

CupsScheduler::~CupsScheduler()
{
    cupsSetServer(nullptr);
    // A null value means the variable was not set before, so it is removed rather than left empty.
    if (previousServer_.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", previousServer_);
    // cupsd first gets up to 10 seconds to end by itself and is killed only after that.
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(10000);
    }
}

// Runs a CUPS command against this scheduler's socket and waits up to 30 seconds. A timeout, a
// crash or a non-zero exit code throws with the tool's output.
void CupsScheduler::admin(const QString &tool, const QStringList &args) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(cupsProgram(tool), QStringList{QStringLiteral("-h"), socketPath_} + args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 %2 failed: %3").arg(tool, args.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll())));
}

void CupsScheduler::addRawQueue(const QString &name, const QString &deviceUri, const QString &description) const
{
    // The position of -E matters: after -p it enables the queue and lets it accept jobs, while
    // before -p it would ask for encryption. No driver is named, so data passes through
    // unfiltered.
    QStringList args{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), deviceUri};
    if (!description.isEmpty())
        args << QStringLiteral("-D") << description;
    admin(QStringLiteral("lpadmin"), args);
}

std::vector<CupsScheduler::Job> CupsScheduler::jobs(const QString &queue) const
{
    cups_job_t *found = nullptr;
    // Asks the default server, which the constructor has pointed here, for the jobs of all users,
    // finished ones included. On an error the count is -1 and the list stays empty.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &found, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> jobs;
    for (int i = 0; i < count; ++i)
        jobs.push_back({found[i].id, QString::fromUtf8(found[i].title), int(found[i].state)});
    // Frees the titles too, which is why they were copied into QStrings first.
    cupsFreeJobs(count, found);
    return jobs;
}

} // namespace testing_support
