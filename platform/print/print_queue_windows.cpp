// The print manager on Windows: the spooler (winspool), with jobs of datatype RAW, which the
// printer's driver passes on unchanged.
#include "platform/print/print_queue.h"

#include "platform/core/windows_error.h"
#include "platform/print/print_queue_failure.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>
#include <winspool.h>

namespace platform::print {
namespace {

// The data of a raw job travels in pieces of this size, so progress can follow and give up.
constexpr qint64 kChunk = 16 * 1024;

QString fromWide(const wchar_t *text) { return text ? QString::fromWCharArray(text) : QString(); }

// The spooler not running or not answering comes back from its remote calls as these.
bool spoolerUnreachable(DWORD code)
{
    return code == RPC_S_SERVER_UNAVAILABLE || code == RPC_S_CALL_FAILED || code == ERROR_SERVICE_NOT_ACTIVE;
}

QString spoolerCause(DWORD code) { return spoolerUnreachable(code) ? unreachableCause() : windowsErrorText(code); }

// Calls `call` (EnumPrintersW, GetPrinterW: they tell the size they need) with a buffer grown
// until the answer fits; false with the error in GetLastError.
template <typename Call>
bool fetch(std::vector<BYTE> &buffer, Call call)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        DWORD needed = 0;
        if (call(buffer.empty() ? nullptr : buffer.data(), DWORD(buffer.size()), &needed))
            return true;
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
            return false;
        buffer.resize(needed);
    }
    return false;
}

PrintQueue queueOf(const PRINTER_INFO_2W &printer, const QString &defaultName)
{
    PrintQueue queue;
    queue.name = fromWide(printer.pPrinterName);
    queue.description = fromWide(printer.pComment);
    if (queue.description.isEmpty() || queue.description == queue.name)
        queue.description = fromWide(printer.pDriverName);
    queue.state = (printer.Status & PRINTER_STATUS_PAUSED)                                                   ? QueueState::Stopped
                  : (printer.Status & (PRINTER_STATUS_PRINTING | PRINTER_STATUS_PROCESSING)) || printer.cJobs ? QueueState::Printing
                                                                                                              : QueueState::Idle;
    queue.acceptingJobs = !(printer.Status & PRINTER_STATUS_PENDING_DELETION);
    queue.isDefault = queue.name.compare(defaultName, Qt::CaseInsensitive) == 0;  // printer names ignore case
    return queue;
}

struct PrinterClose {
    void operator()(HANDLE printer) const { ClosePrinter(printer); }
};
using Printer = std::unique_ptr<void, PrinterClose>;

// The printer by name, opened to print and checked to take a job now.
Printer usablePrinter(const QString &name)
{
    std::wstring wide = name.toStdWString();
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ACCESS_USE};
    HANDLE handle = nullptr;
    if (!OpenPrinterW(wide.data(), &handle, &access)) {
        const DWORD code = GetLastError();
        if (code == ERROR_INVALID_PRINTER_NAME)
            throw jobFailure(name, JobFailure::NoSuchPrinter);
        if (spoolerUnreachable(code))
            throw jobFailure(name, JobFailure::Unreachable);
        throw jobFailure(name, JobFailure::NotFound, windowsErrorText(code));
    }
    Printer printer(handle);
    std::vector<BYTE> info;
    if (!fetch(info, [&](BYTE *buffer, DWORD size, DWORD *needed) { return GetPrinterW(handle, 2, buffer, size, needed); }))
        throw jobFailure(name, JobFailure::NotFound, spoolerCause(GetLastError()));
    const PrintQueue queue = queueOf(*reinterpret_cast<const PRINTER_INFO_2W *>(info.data()), QString());
    if (queue.state == QueueState::Stopped)
        throw jobFailure(name, JobFailure::Stopped);
    if (!queue.acceptingJobs)
        throw jobFailure(name, JobFailure::NotAccepting);
    return printer;
}

// Deletes a started job unless it was submitted: whatever went wrong, nothing half sent prints.
class JobGuard {
public:
    JobGuard(HANDLE printer, DWORD id) : printer_(printer), id_(id) {}
    ~JobGuard()
    {
        if (id_) {
            SetJobW(printer_, id_, 0, nullptr, JOB_CONTROL_DELETE);
            EndDocPrinter(printer_);
        }
    }
    JobGuard(const JobGuard &) = delete;
    JobGuard &operator=(const JobGuard &) = delete;
    void submitted() { id_ = 0; }

private:
    HANDLE printer_;
    DWORD id_;
};

QString lastErrorText() { return windowsErrorText(GetLastError()); }

// The user's default printer; empty when there is none. `failed` builds the error for a failure
// of the spooler from its code.
template <typename Failed>
QString defaultPrinter(Failed failed)
{
    DWORD size = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::wstring name(size, L'\0');
        if (GetDefaultPrinterW(size ? name.data() : nullptr, &size))
            return fromWide(name.c_str());
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND)  // the user has no default printer
            return {};
        if (code != ERROR_INSUFFICIENT_BUFFER)
            throw failed(code);
    }
    return {};
}

} // namespace

QString printServiceName() { return QStringLiteral("serviço de impressão do Windows"); }

QString defaultPrintQueue()
{
    return defaultPrinter([](DWORD code) { return listingFailure(spoolerCause(code)); });
}

std::vector<PrintQueue> printQueues()
{
    std::vector<BYTE> buffer;
    DWORD count = 0;
    const auto enumerate = [&](BYTE *into, DWORD size, DWORD *needed) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, into, size, needed, &count);
    };
    if (!fetch(buffer, enumerate))
        throw listingFailure(spoolerCause(GetLastError()));
    const QString defaultName = defaultPrintQueue();
    const auto *printers = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
    std::vector<PrintQueue> queues;
    for (DWORD i = 0; i < count; ++i)
        queues.push_back(queueOf(printers[i], defaultName));
    std::sort(queues.begin(), queues.end(), [](const PrintQueue &a, const PrintQueue &b) {
        if (a.isDefault != b.isDefault)
            return a.isDefault;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return queues;
}

std::optional<SentJob> sendRawJob(const RawJob &job, const JobProgress &progress)
{
    const int copies = std::max(1, job.copies);
    const qint64 size = job.data.size();
    const qint64 total = size * copies;
    const auto goOn = [&](qint64 sent) { return !progress || progress(sent, total); };
    QString name = job.queue;
    if (name.isEmpty()) {
        name = defaultPrinter([](DWORD code) {
            return spoolerUnreachable(code) ? jobFailure({}, JobFailure::Unreachable)
                                            : jobFailure({}, JobFailure::NotFound, windowsErrorText(code));
        });
        if (name.isEmpty())
            throw jobFailure(name, JobFailure::NoDefault);
    }
    const Printer printer = usablePrinter(name);
    if (!goOn(0))
        return std::nullopt;

    std::wstring title = job.title.toStdWString();
    std::wstring datatype = L"RAW";
    DOC_INFO_1W document{title.data(), nullptr, datatype.data()};
    const DWORD id = StartDocPrinterW(printer.get(), 1, reinterpret_cast<BYTE *>(&document));
    if (id == 0)
        throw jobFailure(name, JobFailure::Refused, lastErrorText());
    JobGuard guard(printer.get(), id);
    if (!StartPagePrinter(printer.get()))
        throw jobFailure(name, JobFailure::SendFailed, lastErrorText());
    // A raw job has no copies attribute: each copy is the whole data again, in the same job.
    qint64 sent = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (qint64 at = 0; at < size;) {
            DWORD written = 0;
            if (!WritePrinter(printer.get(), const_cast<char *>(job.data.constData() + at), DWORD(std::min(kChunk, size - at)), &written))
                throw jobFailure(name, JobFailure::SendFailed, lastErrorText());
            if (written == 0)
                throw jobFailure(name, JobFailure::SendFailed, QStringLiteral("a impressora não recebeu os dados"));
            at += written;
            sent += written;
            if (!goOn(sent))
                return std::nullopt;
        }
    }
    if (!EndPagePrinter(printer.get()) || !EndDocPrinter(printer.get()))
        throw jobFailure(name, JobFailure::NotAccepted, lastErrorText());
    guard.submitted();
    return SentJob{name, int(id)};
}

} // namespace platform::print
