#pragma once
// The system's print manager: its queues, and raw jobs sent to them. A raw job reaches the
// printer unchanged, which is how a dot-matrix printer in text mode receives its ESC/P bytes.
//
// One implementation per system, chosen by the build: print_queue_cups.cpp talks to the scheduler
// libcups is pointed at (CUPS_SERVER, client.conf or cupsSetServer on the calling thread);
// print_queue_windows.cpp to the Windows spooler (the local printers and the printer connections of
// the user, jobs of datatype RAW). Blocking calls; any thread, one call at a time per thread.
// Failures raise platform::Error with a Portuguese message naming the printer and the cause, in the
// same words on both systems.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform::print {

enum class QueueState { Idle, Printing, Stopped };

struct PrintQueue {
    QString name;
    QString description; // the queue's printer-info (Windows: its comment), else its make and model
                         // (Windows: its driver)
    QueueState state = QueueState::Idle;
    bool acceptingJobs = true;
    bool isDefault = false;
};

// Every queue of the print manager in name order (on Windows the default printer first, as the
// system's own lists show it); empty when it has none.
std::vector<PrintQueue> printQueues();

// The scheduler's (or the user's) default queue; empty when there is none.
QString defaultPrintQueue();

// The print manager as messages name it: "serviço de impressão (CUPS)" or the Windows spooler.
QString printServiceName();

struct RawJob {
    QString queue;    // empty: the default queue
    QString title;    // the job's name in the queue
    QByteArray data;  // sent as it is, in one document
    int copies = 1;   // the queue's device gets the data that many times (CUPS: the job's copies
                      // attribute; Windows, where a raw job has none: the data repeated in the job)
};

// Told the bytes sent so far of the total (on Windows every copy's bytes count); returns false to
// give up. It is called once before the job is created (0 bytes), so giving up then leaves no job
// behind.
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
