#include "platform/print/page_renderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPageSize>
#include <array>

namespace platform::print {
namespace {

constexpr double kMmPerInch = 25.4;

// A monospaced face whose advance is 0.6 em (Courier's proportion and its metric clones), so the
// nominal size of a pitch is 120 / cpi points.
QFont fontFor(Pitch pitch, FontStyle style, const QPaintDevice &device)
{
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setBold(style == FontStyle::Bold);
    font.setPointSizeF(120.0 / int(pitch));
    // Whatever face was found, make one character exactly 1/pitch inch wide on this device.
    const double natural = QFontMetricsF(font, &device).horizontalAdvance(QLatin1Char('0'));
    font.setLetterSpacing(QFont::AbsoluteSpacing, device.logicalDpiX() / double(int(pitch)) - natural);
    return font;
}

// Control characters would be drawn as boxes or not at all; they occupy a blank column instead.
QString printable(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QLatin1Char(' ');
    return out;
}

} // namespace

QPageLayout pageLayout(const PageSetup &setup)
{
    const double widthMm = setup.margins.left + setup.margins.right
        + kMmPerInch * setup.columnsPerLine / int(setup.defaultPitch);
    const double heightMm = setup.margins.top + setup.margins.bottom
        + kMmPerInch * setup.linesPerPage / int(setup.linesPerInch);
    const bool landscape = setup.orientation == Orientation::Landscape;
    // The oriented paper has the grid's shape either way.
    const QSizeF size = landscape ? QSizeF(heightMm, widthMm) : QSizeF(widthMm, heightMm);
    return QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void PageRenderer::paintPage(QPainter &painter, int page) const
{
    const PageSetup &setup = document_.setup();
    const QPaintDevice &device = *painter.device();
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    const double left = setup.margins.left / kMmPerInch * dpiX;
    const double top = setup.margins.top / kMmPerInch * dpiY;
    const double columnWidth = dpiX / int(setup.defaultPitch);
    const double lineHeight = dpiY / int(setup.linesPerInch);

    struct Face {
        bool ready = false;
        QFont font;
        double baseline = 0; // from the top of the line
    };
    std::array<Face, 21> faces; // indexed by pitch
    painter.save();
    painter.setPen(Qt::black);
    for (const PrintItem &item : document_.pageItems(page)) {
        const Pitch pitch = effectivePitch(item, setup);
        Face &face = faces[std::size_t(int(pitch))];
        if (!face.ready) {
            face.font = fontFor(pitch, setup.defaultStyle, device);
            const QFontMetricsF metrics(face.font, &device);
            face.baseline = (lineHeight - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
            face.ready = true;
        }
        painter.setFont(face.font);
        painter.drawText(QPointF(left + (item.column - 1) * columnWidth, top + (item.line - 1) * lineHeight + face.baseline),
                         printable(item.text));
    }
    painter.restore();
}

} // namespace platform::print
