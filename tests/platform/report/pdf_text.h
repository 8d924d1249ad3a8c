#pragma once
// Reads a PDF back as text with poppler's pdftotext, for tests of printed output.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;  // points from the page's top-left corner
    int page;                       // 1-based
};

// The text of every page, pages split at '\f'. "-layout" keeps the columns of a line apart;
// "-raw" gives the texts in the order they were drawn.
inline QStringList pdfPages(const QString &fileName, const QString &mode = QStringLiteral("-layout"))
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {mode, QStringLiteral("-enc"), QStringLiteral("UTF-8"), fileName,
                                                QStringLiteral("-")});
    process.waitForFinished(30000);
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Every word with its box, from "pdftotext -bbox".
inline QList<PdfWord> pdfWords(const QString &fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), fileName, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<PdfWord> words;
    int page = 0;
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("<page ")))
            ++page;
        if (!trimmed.startsWith(QLatin1String("<word ")))
            continue;
        auto attribute = [&](const char *name) {
            const QString key = QLatin1String(name) + QLatin1String("=\"");
            const qsizetype start = trimmed.indexOf(key) + key.size();
            return trimmed.mid(start, trimmed.indexOf(QLatin1Char('"'), start) - start).toDouble();
        };
        const qsizetype open = trimmed.indexOf(QLatin1Char('>')) + 1;
        QString text = trimmed.mid(open, trimmed.lastIndexOf(QLatin1String("</word>")) - open);
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.append({text, attribute("xMin"), attribute("yMin"), attribute("xMax"), attribute("yMax"), page});
    }
    return words;
}

} // namespace testing_support
