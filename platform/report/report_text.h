#pragma once
// The report's font and its text measured in millimetres. Layout and painting both measure through
// here, so the lines a layout computes are the lines the page shows. Needs a QGuiApplication;
// main (UI) thread only.
#include "platform/report/report_definition.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace platform::report {

// "Arial" where installed, otherwise the metric-compatible "Liberation Sans".
QString reportFontFamily();
// The Qt font for a report font: the report family, the size in points, unhinted outlines (so the
// widths do not depend on the output's resolution).
QFont reportQFont(const ReportFont &font);

class TextMetrics {
public:
    explicit TextMetrics(const ReportFont &font);

    double width(const QString &text) const;
    double lineHeight() const;
    double ascent() const;

    // Splits at line breaks, then wraps each paragraph at word boundaries within `maxWidth`
    // (runs of blanks collapse at the breaks). A word longer than the width is cut between
    // characters. An empty paragraph gives an empty line; an empty text gives no line.
    QStringList wrap(const QString &text, double maxWidth) const;

private:
    void wrapParagraph(const QString &paragraph, double maxWidth, QStringList &out) const;
    // Moves the longest head of `word` that fits `maxWidth` (at least one character) to `out`.
    QString cutWord(QString word, double maxWidth, QStringList &out) const;

    QFontMetricsF metrics_;
};

} // namespace platform::report
