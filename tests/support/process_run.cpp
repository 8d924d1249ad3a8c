/*
 * Runs a program to its end with given input and environment, and returns its exit status and both
 * outputs as text.
 */
#include "tests/support/process_run.h"

#include <QProcess>

namespace testing_support {

QProcessEnvironment bareEnvironment()
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    return environment;
}

ProcessRun runProcess(const QString &program, const QStringList &args, const QByteArray &input,
                      const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    process.write(input);
    // Without an end of input, a program that reads until then would wait for the time limit.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(60000);
    const bool normalExit = finished && process.exitStatus() == QProcess::NormalExit;
    return {normalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace testing_support
