/*
 * Runs poppler's command line tools on a PDF and parses what they print into words with boxes,
 * plain text or a page size. All three readers go through one helper, which records a test failure
 * and returns an empty string when the tool fails. A caller then gets no words, no text or an
 * invalid size, not an exception.
 */
#include "tests/platform/print/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <gtest/gtest.h>

namespace testing_support {
namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // ends up here too.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

std::vector<PdfWord> pdfWords(const QString &fileName)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The pattern matches either a page tag or a whole word element. An empty first capture
        // means a page tag, which is counted before the words that follow it.
        if (m.captured(1).isEmpty()) {
            ++page;
            continue;
        }
        QString text = m.captured(4);
        // The ampersand is decoded last, so that "&amp;lt;" becomes the literal text "&lt;" and
        // not "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        const double x = m.captured(1).toDouble();
        words.push_back({page, x, m.captured(2).toDouble(), m.captured(3).toDouble() - x, text});
    }
    return words;
}

QString pdfText(const QString &fileName)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
}

QSizeF pdfPageSize(const QString &fileName)
{
    const QString info = run(QStringLiteral("pdfinfo"), {fileName});
    static const QRegularExpression size(QStringLiteral(R"re(Page size:\s+([\d.]+) x ([\d.]+) pts)re"));
    const auto m = size.match(info);
    // A default QSizeF is -1 by -1, which no real page can match.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace testing_support
