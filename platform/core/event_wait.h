#pragma once
// Waiting for a socket while this thread goes on handling events. Work that BackgroundTask runs on
// the calling thread (the UI thread) waits so, and the window stays responsive: its busy panel
// ticks and cancels. Any other caller waits as a plain call does (libpq blocking, for instance).
#include <QEventLoop>

namespace platform {

// Whether waitForReadable may be called on this thread: an EventDrivenWaits lives here.
bool waitsHandleEvents();

// Handles this thread's events until `socket` has something to read (or is in error: the caller's
// next read tells what happened). Also returns now and then without that, since an event
// handled meanwhile may have read the socket itself: the caller checks again what it waits for.
// Only while waitsHandleEvents().
void waitForReadable(int socket);

// While it lives, waitForReadable on this thread handles events with `flags`. Nests: the innermost
// one counts. This thread only.
class EventDrivenWaits {
public:
    explicit EventDrivenWaits(QEventLoop::ProcessEventsFlags flags);
    ~EventDrivenWaits();
    EventDrivenWaits(const EventDrivenWaits &) = delete;
    EventDrivenWaits &operator=(const EventDrivenWaits &) = delete;

    // A wait in progress goes on with the new flags.
    void setFlags(QEventLoop::ProcessEventsFlags flags);

private:
    friend void waitForReadable(int socket);
    QEventLoop::ProcessEventsFlags flags_;
    QEventLoop *loop_ = nullptr;  // the wait in progress
    EventDrivenWaits *outer_;
};

} // namespace platform
