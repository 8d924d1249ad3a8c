/*
 * Turns report fonts into Qt fonts and measures and wraps text in millimetres, apart from any real
 * output device. Each TextMetrics binds its font to one shared in-memory image with a fixed
 * resolution, so measured widths come in that image's dots and are scaled to millimetres on
 * return. Wrapping splits a text into paragraphs, fills lines word by word, and cuts a word only
 * when it is wider than a whole line.
 */
#include "platform/report/report_text.h"

#include <QFontDatabase>
#include <QImage>
#include <QRegularExpression>

namespace platform::report {
namespace {

// Text is measured at a fine printer resolution; millimetres follow from it.
constexpr double measureDpi = 1200;
constexpr double millimetresPerDot = 25.4 / measureDpi;
constexpr double tolerance = 1e-6;

const QImage &measureDevice()
{
    // The single pixel is never drawn on; the image only carries a resolution, 1200 / 0.0254
    // rounded to 47244 dots per metre. It is static because every TextMetrics measures against it.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(measureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

} // namespace

QString reportFontFamily()
{
    static const QString family = QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive)
                                      ? QStringLiteral("Arial")
                                      : QStringLiteral("Liberation Sans");
    return family;
}

QFont reportQFont(const ReportFont &font)
{
    QFont qfont(reportFontFamily());
    qfont.setPointSizeF(font.points);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    qfont.setStyleStrategy(QFont::PreferOutline);
    qfont.setKerning(true);
    return qfont;
}

TextMetrics::TextMetrics(const ReportFont &font) : metrics_(reportQFont(font), &measureDevice()) {}

double TextMetrics::width(const QString &text) const { return metrics_.horizontalAdvance(text) * millimetresPerDot; }

double TextMetrics::lineHeight() const { return metrics_.lineSpacing() * millimetresPerDot; }

double TextMetrics::ascent() const { return metrics_.ascent() * millimetresPerDot; }

QStringList TextMetrics::wrap(const QString &text, double maxWidth) const
{
    QStringList out;
    if (text.isEmpty())
        return out;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &paragraph : text.split(lineBreak))
        wrapParagraph(paragraph, maxWidth, out);
    return out;
}

void TextMetrics::wrapParagraph(const QString &paragraph, double maxWidth, QStringList &out) const
{
    static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
    const QStringList words = paragraph.split(blanks, Qt::SkipEmptyParts);
    QString line;
    for (const QString &word : words) {
        // Words are rejoined with one blank, whatever run of blanks or tabs separated them.
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (width(candidate) <= maxWidth + tolerance) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            out << line;
        // The uncut rest becomes the current line, so the following words can still join it.
        line = cutWord(word, maxWidth, out);
    }
    // This also runs for a paragraph without words, which is how an empty paragraph yields its
    // empty line.
    out << line;
}

QString TextMetrics::cutWord(QString word, double maxWidth, QStringList &out) const
{
    while (word.size() > 1 && width(word) > maxWidth + tolerance) {
        // Widths grow with the length: search the longest fitting head.
        qsizetype fits = 1, tooLong = word.size();
        // Binary search: a head of `tooLong` characters is known to be too wide, and one of `fits`
        // characters fits or is the single character taken regardless, which keeps the outer loop
        // advancing.
        while (tooLong - fits > 1) {
            const qsizetype middle = (fits + tooLong) / 2;
            if (width(word.left(middle)) <= maxWidth + tolerance)
                fits = middle;
            else
                tooLong = middle;
        }
        out << word.left(fits);
        word.remove(0, fits);
    }
    return word;
}

} // namespace platform::report
