#pragma once
// Work that runs while the thread that started it (the UI thread) goes on handling events, so that
// a long statement or export never freezes a window and can be cancelled. The work runs on a worker
// thread, or on the calling thread when what it waits for is a socket (waitForReadable handles the
// events meanwhile: a server's statement, whose connection then never meets a second thread).
//
// Contract for a worker: the work touches only what it was handed (a connection the calling thread
// leaves alone meanwhile, a copy of the data); it never touches a widget. Results travel back
// through the work's own captures; exceptions travel back as they are.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// What running work and the thread waiting for it share. Every member may be called from any thread.
class TaskControl {
public:
    bool cancelled() const { return cancelled_.load(); }
    // Raises platform::Abort once the work has been cancelled.
    void checkCancelled() const;
    // How to stop the work early, e.g. the engine's interrupt; an empty function when there is none.
    // Runs at once when the work is already cancelled.
    void setInterrupt(std::function<void()> interrupt);
    // Marks the work cancelled and runs its interrupt.
    void cancel();
    // Runs the interrupt again: one that came before a statement started has no effect on it.
    void interruptAgain();

    // Progress as the work reports it: `done` of `total` (total 0: unknown).
    void reportProgress(std::size_t done, std::size_t total);
    std::size_t done() const { return done_.load(); }
    std::size_t total() const { return total_.load(); }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
    std::mutex mutex_;
    std::function<void()> interrupt_;
};

enum class WorkThread { Worker, Caller };

// Runs one piece of work at a time for its owner (normally a window). Main (UI) thread only, except
// that the work itself runs on the worker. Destroying the task cancels running work and waits for
// its worker, so no work outlives its owner.
class BackgroundTask {
public:
    using Work = std::function<void(TaskControl &)>;
    // Called on the calling thread: first when the quiet period is over, then every tick while the
    // work runs, with the time since it started. Must not raise.
    using Tick = std::function<void(const TaskControl &, std::chrono::milliseconds elapsed)>;

    BackgroundTask();
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;

    bool running() const { return bool(current_); }
    // Asks running work to stop; does nothing when none runs.
    void cancel();

    // Runs `work` on a worker thread and handles this thread's events until it ends. During the
    // first `quiet` milliseconds user input waits (a quick statement looks synchronous, with
    // nothing flickering); then `tick` runs and input is handled as usual. Returns when the work
    // completed; rethrows the work's exception; raises platform::Abort when the work was cancelled
    // (whatever it did) or the task destroyed meanwhile. Raises platform::Error when work already
    // runs. With WorkThread::Caller the work runs here instead, and this thread's events are
    // handled while it waits in waitForReadable; destroying the task then cancels it, and the work
    // unwinds when its wait ends.
    void run(const Work &work, const Tick &tick, std::chrono::milliseconds quiet = std::chrono::milliseconds(200),
             std::chrono::milliseconds interval = std::chrono::milliseconds(100), WorkThread thread = WorkThread::Worker);

private:
    void runHere(const Work &work, const Tick &tick, std::chrono::milliseconds quiet, std::chrono::milliseconds interval);

    struct State;
    std::shared_ptr<State> current_;
};

} // namespace platform
