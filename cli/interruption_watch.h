#pragma once
// Between cli::Interruption and the system's way of telling a stop (interruption_posix.cpp,
// interruption_windows.cpp).
namespace cli {

// Exit statuses of a stopped tool, the shell's 128 + SIGINT and 128 + SIGTERM.
constexpr int kStatusInterrupted = 130;
constexpr int kStatusTerminated = 143;

// Called once, on the system's watcher thread, when a stop comes: cancels the running statement
// (again and again: a cancel that reaches the server before the statement is lost) until the tool
// answers with exitStatus, which returns here. What does not stop within a while (work between
// statements that checks nothing) ends with endWithoutUnwinding.
void interrupted(int status);

// Installs the watcher that calls interrupted(); per system.
void watchForStops();

// "interrompido" on standard error and the end of the process with `status`, from the watcher
// thread while the main thread goes on; per system.
[[noreturn]] void endWithoutUnwinding(int status);

} // namespace cli
