#pragma once
// The system's print manager (CUPS): its queues, and raw jobs sent to them. A raw job reaches the
// printer unchanged, which is how a dot-matrix printer in text mode receives its ESC/P bytes.
//
// The scheduler is the one libcups is pointed at (CUPS_SERVER, client.conf or cupsSetServer on the
// calling thread). Blocking calls; any thread, one call at a time per thread. Failures raise
// platform::Error with a Portuguese message naming the printer and the cause.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform::print {

enum class QueueState { Idle, Printing, Stopped };

struct PrintQueue {
    QString name;
    QString description; // the queue's printer-info, else its make and model
    QueueState state = QueueState::Idle;
    bool acceptingJobs = true;
    bool isDefault = false;
};

// Every queue of the scheduler in name order; empty when it has none.
std::vector<PrintQueue> printQueues();

// The scheduler's (or the user's) default queue; empty when there is none.
QString defaultPrintQueue();

struct RawJob {
    QString queue;    // empty: the default queue
    QString title;    // the job's name in the queue
    QByteArray data;  // sent as it is, in one document
    int copies = 1;   // the job's copies attribute: the queue's device gets the data that many times
};

// Told the bytes sent so far of the total; returns false to give up. It is called once before
// the job is created (0 bytes), so giving up then leaves no job behind.
using JobProgress = std::function<bool(qint64 sent, qint64 total)>;

struct SentJob {
    QString queue;
    int id = 0;
};

// Sends `job` as one raw job. The queue must exist, be enabled and accept jobs. Returns the queue
// and job id once the whole document is submitted, or nullopt when `progress` gave up first; a job
// already created is cancelled then, and when anything fails after its creation, so nothing half
// sent ever prints.
std::optional<SentJob> sendRawJob(const RawJob &job, const JobProgress &progress = {});

} // namespace platform::print
