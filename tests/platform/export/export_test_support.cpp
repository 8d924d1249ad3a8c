/*
 * Turns a workbook into JSON by running a Python script in a child process, and looks sheets and
 * cells up in that JSON. The other helpers read, write and list files for before-and-after
 * comparisons. The limit object changes a setting of the whole process, so it belongs in the
 * narrowest scope around the write under test.
 */
#include "tests/platform/export/export_test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace export_testing {

QJsonObject readWorkbook(const QString &path, int head, int tail)
{
    QStringList arguments{QStringLiteral(CARGAS_WORKBOOK_READER), path};
    if (head >= 0)
        arguments << QString::number(head) << QString::number(tail);
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), arguments);
    // A reader that never starts or runs past 240 seconds fails the first test; the exit code
    // means something only after a normal exit, so that is checked before it.
    if (!reader.waitForFinished(240000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        ADD_FAILURE() << "reader refused " << path.toStdString() << ": "
                      << reader.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reader.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        ADD_FAILURE() << "reader output is not JSON: " << error.errorString().toStdString();
    return document.object();
}

QJsonObject sheetAt(const QJsonObject &book, int index) { return book[QStringLiteral("sheets")][index].toObject(); }

QJsonObject cellAt(const QJsonObject &sheet, int row, int col)
{
    const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
    // With head and tail the list has gaps: for head 2, tail 1 of ten rows, row 9 sits at position
    // 2, so the index is compared and the loop below searches for it.
    if (row < rows.size() && rows[row][QStringLiteral("index")].toInt() == row) // every row listed
        return rows[row][QStringLiteral("cells")][col].toObject();
    for (const QJsonValue r : rows)
        if (r[QStringLiteral("index")].toInt() == row)
            return r[QStringLiteral("cells")][col].toObject();
    return {{QStringLiteral("t"), QStringLiteral("missing")}};
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The assertion leaves only this function; the caller goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Ignored before the limit drops, because the signal's default action ends the process instead
    // of letting the write return an error.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    // Only the soft limit moves. The hard limit stays, so the destructor can raise the soft one
    // again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}

} // namespace export_testing
