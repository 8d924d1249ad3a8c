// The print manager on Linux: CUPS through libcups.
#include "platform/print/print_queue.h"

#include "platform/print/print_queue_failure.h"

#include <QStringList>
#include <algorithm>
#include <cups/cups.h>
#include <memory>

namespace platform::print {
namespace {

// The data of a raw job travels in pieces of this size, so progress can follow and give up.
constexpr qint64 kChunk = 16 * 1024;

struct HttpClose {
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct DestsFree {
    int count;
    void operator()(cups_dest_t *dests) const { cupsFreeDests(count, dests); }
};

QString server() { return QString::fromUtf8(cupsServer()); }

QString lastError() { return QString::fromUtf8(cupsLastErrorString()); }

// A connection to the scheduler; `failed` builds the error from the cause when there is none.
Connection connectToScheduler(const std::function<Error(const QString &)> &failed)
{
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr));
    if (!http)
        throw failed(server());
    return http;
}

Error listingUnreachable(const QString &where) { return listingFailure(unreachableCause(where)); }

QString option(const cups_dest_t &dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

PrintQueue queueOf(const cups_dest_t &dest)
{
    PrintQueue queue;
    queue.name = QString::fromUtf8(dest.name);
    queue.description = option(dest, "printer-info");
    if (queue.description.isEmpty() || queue.description == queue.name)
        queue.description = option(dest, "printer-make-and-model");
    const int state = option(dest, "printer-state").toInt();
    queue.state = state == IPP_PSTATE_STOPPED ? QueueState::Stopped
                  : state == IPP_PSTATE_PROCESSING ? QueueState::Printing
                                                    : QueueState::Idle;
    queue.acceptingJobs = option(dest, "printer-is-accepting-jobs") != QLatin1String("false");
    queue.isDefault = dest.is_default != 0;
    return queue;
}

// The queue by name (the default one for an empty name), checked to take a job now.
PrintQueue usableQueue(http_t *http, const QString &name)
{
    const QByteArray encoded = name.toUtf8();
    std::unique_ptr<cups_dest_t, DestsFree> dest(cupsGetNamedDest(http, name.isEmpty() ? nullptr : encoded.constData(), nullptr),
                                                 DestsFree{1});
    if (!dest) {
        if (name.isEmpty())
            throw jobFailure(name, JobFailure::NoDefault);
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            throw jobFailure(name, JobFailure::NoSuchPrinter);
        throw jobFailure(name, JobFailure::NotFound, lastError());
    }
    const PrintQueue queue = queueOf(*dest);
    if (queue.state == QueueState::Stopped) {
        // Stopping a queue pauses it; any other reason the scheduler gives is worth telling.
        QStringList reasons = option(*dest, "printer-state-reasons").split(QLatin1Char(','), Qt::SkipEmptyParts);
        reasons.removeAll(QStringLiteral("paused"));
        reasons.removeAll(QStringLiteral("none"));
        throw jobFailure(queue.name, JobFailure::Stopped, reasons.join(QStringLiteral(", ")));
    }
    if (!queue.acceptingJobs)
        throw jobFailure(queue.name, JobFailure::NotAccepting);
    return queue;
}

// Cancels a created job unless it was submitted: whatever went wrong, nothing half sent prints.
class JobGuard {
public:
    JobGuard(const QByteArray &queue, int id) : queue_(queue), id_(id) {}
    // On a connection of its own: the job's may be in the middle of its document.
    ~JobGuard()
    {
        if (id_)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.constData(), id_, 0);
    }
    JobGuard(const JobGuard &) = delete;
    JobGuard &operator=(const JobGuard &) = delete;
    void submitted() { id_ = 0; }

private:
    QByteArray queue_;
    int id_;
};

} // namespace

std::vector<PrintQueue> printQueues()
{
    const Connection http = connectToScheduler(listingUnreachable);
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    const std::unique_ptr<cups_dest_t, DestsFree> owned(dests, DestsFree{count});
    // A scheduler without queues answers "not found"; any other error is one.
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        throw listingFailure(lastError());
    std::vector<PrintQueue> queues;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance) // instances are option sets of a queue, not queues
            queues.push_back(queueOf(dests[i]));
    std::sort(queues.begin(), queues.end(), [](const PrintQueue &a, const PrintQueue &b) { return a.name < b.name; });
    return queues;
}

QString printServiceName() { return QStringLiteral("serviço de impressão (CUPS)"); }

QString defaultPrintQueue()
{
    const Connection http = connectToScheduler(listingUnreachable);
    const std::unique_ptr<cups_dest_t, DestsFree> dest(cupsGetNamedDest(http.get(), nullptr, nullptr), DestsFree{1});
    return dest ? QString::fromUtf8(dest->name) : QString();
}

std::optional<SentJob> sendRawJob(const RawJob &job, const JobProgress &progress)
{
    const qint64 total = job.data.size();
    const auto goOn = [&](qint64 sent) { return !progress || progress(sent, total); };
    const Connection http = connectToScheduler([&](const QString &where) { return jobFailure(job.queue, JobFailure::Unreachable, where); });
    const PrintQueue queue = usableQueue(http.get(), job.queue);
    if (!goOn(0))
        return std::nullopt;

    const QByteArray name = queue.name.toUtf8();
    cups_option_t *options = nullptr;
    const int optionCount = cupsAddOption("copies", QByteArray::number(std::max(1, job.copies)).constData(), 0, &options);
    const int id = cupsCreateJob(http.get(), name.constData(), job.title.toUtf8().constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (id == 0)
        throw jobFailure(queue.name, JobFailure::Refused, lastError());
    JobGuard guard(name, id);
    if (cupsStartDocument(http.get(), name.constData(), id, job.title.toUtf8().constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE)
        throw jobFailure(queue.name, JobFailure::SendFailed, lastError());
    for (qint64 sent = 0; sent < total;) {
        const qint64 size = std::min(kChunk, total - sent);
        if (cupsWriteRequestData(http.get(), job.data.constData() + sent, size_t(size)) != HTTP_STATUS_CONTINUE)
            throw jobFailure(queue.name, JobFailure::SendFailed, lastError());
        sent += size;
        if (!goOn(sent))
            return std::nullopt;
    }
    if (cupsFinishDocument(http.get(), name.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        throw jobFailure(queue.name, JobFailure::NotAccepted, lastError());
    guard.submitted();
    return SentJob{queue.name, id};
}

} // namespace platform::print
