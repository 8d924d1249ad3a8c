#pragma once
// Reading back a PDF with poppler's tools, for tests of painted output.
#include <QSizeF>
#include <QString>
#include <vector>

namespace testing_support {

struct PdfWord {
    int page;   // 1-based
    double x;   // left edge, points from the left of the page
    double y;   // top edge, points from the top
    double width;
    QString text;
};

// pdftotext -bbox: the words of every page with their boxes. Fails the test when the tool fails.
std::vector<PdfWord> pdfWords(const QString &fileName);
// pdftotext -layout: the text of every page.
QString pdfText(const QString &fileName);
// pdfinfo: the size of the first page in points.
QSizeF pdfPageSize(const QString &fileName);

} // namespace testing_support
