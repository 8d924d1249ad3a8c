/*
 * After a stop, cancels the running statement every half second for up to ten seconds, until the
 * main thread answers through exitStatus or the watcher ends the process itself. The mutex makes
 * sure only one of the two ends the tool.
 */
#include "cli/interruption.h"

#include "cli/interruption_watch.h"
#include "platform/db/engine.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace cli {
namespace {

std::atomic<int> caught{0};  // the stop's exit status
// Set by the main thread once it ends the tool; from then on the watcher touches no connection.
bool answered = false;
std::mutex answering;

constexpr auto kResendEvery = std::chrono::milliseconds(500);
constexpr auto kGiveUpAfter = std::chrono::seconds(10);

} // namespace

void interrupted(int status)
{
    // Stored before the first cancel, so a main thread freed by it already finds the status.
    caught = status;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kGiveUpAfter) {
        {
            // Held during the cancel too: once exitStatus returns, no connection is being touched.
            const std::lock_guard lock(answering);
            if (answered)
                return;
            platform::db::interruptOwnConnections();
        }
        std::this_thread::sleep_for(kResendEvery);
    }
    // Still held while the process ends, so exitStatus cannot answer meanwhile.
    const std::lock_guard lock(answering);
    if (answered)
        return;
    endWithoutUnwinding(status);
}

Interruption::Interruption() { watchForStops(); }

bool Interruption::happened() const { return caught != 0; }

int Interruption::exitStatus(int status) const
{
    const int stopped = caught;
    if (!stopped)
        return status;
    {
        const std::lock_guard lock(answering);
        answered = true;
    }
    std::fputs("cargas: interrompido\n", stderr);
    return stopped;
}

} // namespace cli
