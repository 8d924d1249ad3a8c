#include "platform/core/background_task.h"

#include "platform/core/errors.h"
#include "platform/core/event_wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <exception>
#include <thread>

namespace platform {

void TaskControl::checkCancelled() const
{
    if (cancelled())
        throw Abort();
}

void TaskControl::setInterrupt(std::function<void()> interrupt)
{
    const std::lock_guard lock(mutex_);
    interrupt_ = std::move(interrupt);
    if (interrupt_ && cancelled())
        interrupt_();
}

void TaskControl::cancel()
{
    cancelled_ = true;
    interruptAgain();
}

void TaskControl::interruptAgain()
{
    // Under the lock: the work clears its interrupt before what it interrupts goes away.
    const std::lock_guard lock(mutex_);
    if (interrupt_)
        interrupt_();
}

void TaskControl::reportProgress(std::size_t done, std::size_t total)
{
    total_ = total;
    done_ = done;
}

struct BackgroundTask::State {
    TaskControl control;
    std::thread worker;
    std::exception_ptr error;
    std::atomic<bool> finished{false};
    QEventLoop *loop = nullptr;  // the waiting loop of the moment (calling thread only)
    bool ownerGone = false;      // calling thread only

    // Cancels the work and waits for the worker. The interrupt is sent again until the work ends:
    // one that reaches the engine before the statement has started is lost.
    void stopWorker()
    {
        control.cancel();
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            control.interruptAgain();
        }
        worker.join();
    }
};

BackgroundTask::BackgroundTask() = default;

BackgroundTask::~BackgroundTask()
{
    // Destroyed while run() still waits further down the stack: stop the work, wait for the worker
    // and let run() unwind without touching this object again.
    if (const std::shared_ptr<State> state = current_) {
        state->ownerGone = true;
        if (state->worker.joinable())
            state->stopWorker();
        else
            state->control.cancel();  // work on this thread: it ends once its wait returns
        if (state->loop)
            state->loop->quit();
    }
}

void BackgroundTask::cancel()
{
    if (current_)
        current_->control.cancel();
}

void BackgroundTask::run(const Work &work, const Tick &tick, std::chrono::milliseconds quiet,
                         std::chrono::milliseconds interval, WorkThread thread)
{
    if (current_)
        throw Error(QStringLiteral("Aguarde o fim da operação em andamento."));
    if (thread == WorkThread::Caller)
        return runHere(work, tick, quiet, interval);
    const auto state = std::make_shared<State>();
    QObject waker;  // the worker's "finished" reaches this thread through it
    QElapsedTimer clock;
    clock.start();
    state->worker = std::thread([state, &work, &waker] {
        try {
            work(state->control);
        } catch (...) {
            state->error = std::current_exception();
        }
        state->finished = true;
        // `waker` outlives this call: run() joins the worker before it returns.
        QMetaObject::invokeMethod(&waker, [state] { if (state->loop) state->loop->quit(); }, Qt::QueuedConnection);
    });
    current_ = state;
    // Whatever ends this call, the worker is gone before `waker` and the waiting loop are.
    struct Unwind {
        BackgroundTask &owner;
        State &state;
        ~Unwind()
        {
            state.loop = nullptr;
            if (state.ownerGone)
                return;  // `owner` is gone; its destructor has joined the worker
            owner.current_.reset();
            if (!state.worker.joinable())
                return;
            // The loop also ends when the application quits: the work must not outlive this call.
            if (state.finished)
                state.worker.join();
            else
                state.stopWorker();
        }
    };

    const auto elapsed = [&clock] { return std::chrono::milliseconds(clock.elapsed()); };
    const auto showTick = [&] {
        if (tick)
            tick(state->control, elapsed());
    };
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        if (state->control.cancelled())
            state->control.interruptAgain();
        showTick();
    });
    {
        const Unwind unwind{*this, *state};
        QEventLoop loop;
        state->loop = &loop;
        QTimer::singleShot(quiet, &loop, &QEventLoop::quit);
        if (!state->finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!state->finished && !state->ownerGone)
            showTick();
        if (!state->finished && !state->ownerGone) {  // the tick may have destroyed the task
            ticker.start(interval);
            loop.exec();
        }
    }
    if (state->ownerGone || state->control.cancelled())
        throw Abort();
    if (state->error)
        std::rethrow_exception(state->error);
}

void BackgroundTask::runHere(const Work &work, const Tick &tick, std::chrono::milliseconds quiet,
                             std::chrono::milliseconds interval)
{
    const auto state = std::make_shared<State>();
    current_ = state;
    QElapsedTimer clock;
    clock.start();
    EventDrivenWaits waits(QEventLoop::ExcludeUserInputEvents);
    QTimer ticker;
    ticker.setSingleShot(false);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        waits.setFlags(QEventLoop::AllEvents);  // the quiet period is over
        ticker.setInterval(interval);
        if (state->control.cancelled())
            state->control.interruptAgain();
        if (tick && !state->ownerGone)
            tick(state->control, std::chrono::milliseconds(clock.elapsed()));
        if (state->ownerGone)  // the tick may have destroyed the task
            ticker.stop();
    });
    ticker.start(quiet);
    try {
        work(state->control);
    } catch (...) {
        state->error = std::current_exception();
    }
    ticker.stop();
    if (!state->ownerGone)
        current_.reset();
    if (state->ownerGone || state->control.cancelled())
        throw Abort();
    if (state->error)
        std::rethrow_exception(state->error);
}

} // namespace platform
