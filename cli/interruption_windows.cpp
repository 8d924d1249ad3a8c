// Stops on Windows: the console's control events, which Windows hands to a handler on a thread it
// starts for the purpose.
#include "cli/interruption_watch.h"

#include <atomic>
#include <windows.h>

namespace cli {
namespace {

BOOL WINAPI onConsoleEvent(DWORD event)
{
    static std::atomic<bool> taken{false};
    const bool terminating = event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT;
    if (!taken.exchange(true))
        interrupted(terminating ? kStatusTerminated : kStatusInterrupted);
    // On closing, logging off or shutting down Windows ends the process as soon as the handler
    // returns: it waits instead, so the tool ends first, with its own status.
    if (terminating)
        Sleep(INFINITE);
    return TRUE;
}

} // namespace

void watchForStops() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

void endWithoutUnwinding(int status)
{
    static const char message[] = "cargas: interrompido\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), message, sizeof message - 1, &written, nullptr);
    ExitProcess(UINT(status));
}

} // namespace cli
