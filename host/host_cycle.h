#pragma once
// The host's headless cycle: the whole life of the module, repeated, without a user. Each round
// loads libcargas.so, hands the host's connection over with DBSync, opens the shipped-loads inquiry
// modelessly (it lists today's loads) and closes it, prints the first freight bills of the period
// through both print entry points to files, calls LibExit and unloads the library. Made for
// leak checkers: a round that leaves memory behind shows up multiplied by the rounds.
#include <QString>

class HostSession;

struct HostCycleOptions {
    int rounds = 1;
    double company = 1;
    int bills = 3;      // bills printed per layout and round
    int days = 30;      // the bills' period: the last `days` days up to today
    QString outputDir;  // where the printed bills go (brantol.txt, selvaris.txt); empty: a temporary folder
};

// Runs the rounds on `session` (logged in; each round writes the session rows DBSync consumes).
// Every message the module would show is written to standard error and counts as a failure.
// Returns the exit status: 0 when every round succeeded without a message, else 1. Raises
// platform::Error on the first failing call.
int runHostCycle(HostSession &session, const HostCycleOptions &options);
