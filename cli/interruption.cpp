#include "cli/interruption.h"

#include "platform/db/engine.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace cli {
namespace {

std::atomic<int> caught{0};
// Set by the main thread once it ends the tool; from then on the watcher touches no connection.
bool answered = false;
std::mutex answering;

constexpr auto kResendEvery = std::chrono::milliseconds(500);
// What does not stop by then (work between statements that checks nothing) ends without unwinding.
constexpr auto kGiveUpAfter = std::chrono::seconds(10);

sigset_t stopSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    return stops;
}

void watch(sigset_t stops)
{
    int signal = 0;
    while (sigwait(&stops, &signal) != 0) {
    }
    caught = signal;
    // A cancel request that reaches the server before the statement does is lost: sent again until
    // the tool ends.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kGiveUpAfter) {
        {
            const std::lock_guard lock(answering);
            if (answered)
                return;
            platform::db::interruptOwnConnections();
        }
        std::this_thread::sleep_for(kResendEvery);
    }
    const std::lock_guard lock(answering);
    if (answered)
        return;
    static const char message[] = "cargas: interrompido\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(128 + signal);
}

} // namespace

Interruption::Interruption()
{
    const sigset_t stops = stopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::thread(watch, stops).detach();
}

bool Interruption::happened() const { return caught != 0; }

int Interruption::exitStatus(int status) const
{
    const int signal = caught;
    if (!signal)
        return status;
    {
        const std::lock_guard lock(answering);
        answered = true;
    }
    std::fputs("cargas: interrompido\n", stderr);
    return 128 + signal;
}

} // namespace cli
