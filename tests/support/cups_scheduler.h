#pragma once
// A private CUPS scheduler for tests, and network printers of the test's own behind its queues.
//
// CupsScheduler runs cupsd in the foreground on a configuration written to a temporary folder,
// listening only on a socket in that folder (as root, its children run as lp, so the folder is
// made theirs). While it lives, libcups on the constructing thread and every child process
// (CUPS_SERVER) talk to it. The destructor stops it and removes the folder, on every path.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace testing_support {

// A printer on 127.0.0.1 taking jobs as a network printer's raw port does: every connection is one
// job, its bytes read up to the end. Reachable by the scheduler's backends whatever user they run as.
class ListeningPrinter {
public:
    ListeningPrinter();
    ~ListeningPrinter();
    ListeningPrinter(const ListeningPrinter &) = delete;
    ListeningPrinter &operator=(const ListeningPrinter &) = delete;

    QString deviceUri() const; // socket://127.0.0.1:PORT

    // The bytes of the next job received, waiting for it up to `bound`; nullopt when none came.
    std::optional<QByteArray> nextJob(std::chrono::seconds bound = std::chrono::seconds(30));

private:
    void serve();

    int socket_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable received_;
    std::deque<QByteArray> jobs_;
    std::thread thread_;
};

class CupsScheduler {
public:
    // Raises std::runtime_error (with cupsd's log) when the scheduler does not come up.
    CupsScheduler();
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler &) = delete;
    CupsScheduler &operator=(const CupsScheduler &) = delete;

    // The scheduler's address (its socket), as CUPS_SERVER names it.
    QString server() const { return socketPath_; }

    // Runs a CUPS administration tool (lpadmin, cupsdisable, cupsreject, ...) on this scheduler;
    // raises std::runtime_error when it fails.
    void admin(const QString &tool, const QStringList &args) const;
    // Adds an enabled raw queue (no driver: the bytes go to the device unchanged).
    void addRawQueue(const QString &name, const QString &deviceUri, const QString &description = {}) const;

    struct Job {
        int id;
        QString title;
        int state; // ipp_jstate_t: IPP_JSTATE_COMPLETED, IPP_JSTATE_CANCELED, ...
    };
    // The queue's jobs, finished and cancelled ones included.
    std::vector<Job> jobs(const QString &queue) const;

private:
    QTemporaryDir folder_;
    QString socketPath_;
    QProcess cupsd_;
    QByteArray previousServer_;
};

} // namespace testing_support
