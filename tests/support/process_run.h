#pragma once
// Runs a built program as a separate process and collects what it did, for end-to-end tests of
// the command-line tools and the host.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testing_support {

struct ProcessRun {
    int status = -1;  // exit status; -1 when the program crashed or did not finish in a minute
    QString out;
    QString err;
};

// The environment of a job outside any desktop session (cron, ssh, a container): only PATH; no
// display, no platform chosen, no session runtime folder.
QProcessEnvironment bareEnvironment();

// Starts `program` with `args`, writes `input` to its standard input and closes it, and waits for
// the end.
ProcessRun runProcess(const QString &program, const QStringList &args, const QByteArray &input = {},
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

} // namespace testing_support
