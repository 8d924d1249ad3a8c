/*
 * Waits for a socket by running a nested Qt event loop that ends when the socket becomes readable
 * or a 100 ms timer fires. Live EventDrivenWaits objects form a per-thread stack, and a wait takes
 * its flags from the top one.
 */
#include "platform/core/event_wait.h"

#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

namespace platform {
namespace {

thread_local EventDrivenWaits *innermost = nullptr;

constexpr auto kRecheckEvery = std::chrono::milliseconds(100);

} // namespace

EventDrivenWaits::EventDrivenWaits(QEventLoop::ProcessEventsFlags flags) : flags_(flags), outer_(innermost)
{
    innermost = this;
}

// Restoring the outer object is correct only if scopes end in reverse order of creation.
EventDrivenWaits::~EventDrivenWaits() { innermost = outer_; }

void EventDrivenWaits::setFlags(QEventLoop::ProcessEventsFlags flags)
{
    flags_ = flags;
    // This ends only the current exec(): woken stays false, so waitForReadable enters the loop
    // again with the new flags.
    if (loop_)
        loop_->quit();
}

bool waitsHandleEvents() { return innermost != nullptr; }

void waitForReadable(int socket)
{
    EventDrivenWaits *waits = innermost;
    QEventLoop loop;
    bool woken = false;
    const auto wake = [&] {
        woken = true;
        loop.quit();
    };
    QSocketNotifier notifier(qintptr(socket), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, wake);
    QTimer recheck;
    QObject::connect(&recheck, &QTimer::timeout, &loop, wake);
    recheck.start(kRecheckEvery);
    while (!woken) {
        // A wait nested in an event handled meanwhile sets its own flags and puts these back.
        QEventLoop *const outerLoop = waits->loop_;
        waits->loop_ = &loop;
        loop.exec(waits->flags_);
        waits->loop_ = outerLoop;
    }
}

} // namespace platform
