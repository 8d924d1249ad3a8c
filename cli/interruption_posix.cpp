// Stops on POSIX systems: SIGINT and SIGTERM, blocked in every thread and taken by one that waits
// for them (sigwait).
#include "cli/interruption_watch.h"

#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace cli {
namespace {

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
    interrupted(signal == SIGINT ? kStatusInterrupted : kStatusTerminated);
}

} // namespace

void watchForStops()
{
    const sigset_t stops = stopSignals();
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    std::thread(watch, stops).detach();
}

void endWithoutUnwinding(int status)
{
    static const char message[] = "cargas: interrompido\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(status);
}

} // namespace cli
