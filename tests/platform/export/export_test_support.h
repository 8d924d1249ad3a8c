#pragma once
// Helpers of the export tests: read a workbook back with an independent reader, and make writes
// fail on purpose.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <sys/resource.h>

namespace export_testing {

// The workbook as /usr/bin/python3 (openpyxl for .xlsx, xlrd for .xls) reads it; see
// read_workbook.py for the shape. head/tail list only those rows of each sheet (head < 0: all).
// An empty object (and a test failure) when the reader refuses the file.
QJsonObject readWorkbook(const QString &path, int head = -1, int tail = 0);

// The cell at (row, col) of a sheet read by readWorkbook ({"t": "missing"} when not listed).
QJsonObject cellAt(const QJsonObject &sheet, int row, int col);
QJsonObject sheetAt(const QJsonObject &book, int index);

QByteArray fileBytes(const QString &path);
void writeBytes(const QString &path, const QByteArray &bytes);
// Files in a folder, hidden ones included.
QStringList filesIn(const QString &folder);

// While alive, no file of the process may grow past `bytes`: writes beyond fail with EFBIG, as on a
// full disk. Works for root too, unlike a read-only folder.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace export_testing
