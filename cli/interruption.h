#pragma once
// Ctrl-C and SIGTERM on the tool (on Windows: Ctrl-C, Ctrl-Break, closing the console, logging off
// or shutting down): the statement that runs is cancelled (on the server through its cancel
// request, on a database file through SQLite's interrupt) and the tool ends with 130 (Ctrl-C) or
// 143 (terminated) and "interrompido" on standard error.
//
// The stop is taken on a thread of its own, never in a signal handler: a sigwait thread on POSIX
// systems (interruption_posix.cpp), the thread Windows starts for a console handler
// (interruption_windows.cpp). Cancelling then needs nothing that must be safe inside a handler.
namespace cli {

class Interruption {
public:
    // Before any other thread starts: threads inherit the signals blocked here.
    Interruption();
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    bool happened() const;
    // `status` when no stop came; else "interrompido" on standard error and the stop's status.
    int exitStatus(int status) const;
};

} // namespace cli
