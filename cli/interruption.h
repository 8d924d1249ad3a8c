#pragma once
// Ctrl-C and SIGTERM on the tool: the statement that runs is cancelled (on the server through its
// cancel request, on a database file through SQLite's interrupt) and the tool ends with 130 or 143
// and "interrompido" on standard error.
//
// The signals are taken by a thread of their own (sigwait), not by a handler: cancelling then needs
// nothing that must be safe inside a signal handler.
namespace cli {

class Interruption {
public:
    // Before any other thread starts: threads inherit the signals blocked here.
    Interruption();
    Interruption(const Interruption &) = delete;
    Interruption &operator=(const Interruption &) = delete;

    bool happened() const;
    // `status` when no signal came; else "interrompido" on standard error and 128 + the signal.
    int exitStatus(int status) const;
};

} // namespace cli
