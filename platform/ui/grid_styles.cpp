/*
 * Builds the predefined style sheets from fixed fonts and colours, and stores named sheets by
 * value in a map. The banded sheet starts from the table sheet, so a change to the table sheet
 * reaches both.
 */
#include "platform/ui/grid_styles.h"

namespace platform::ui {
namespace {

QFont font(const QString &family, int points)
{
    QFont f(family);
    f.setPointSize(points);
    return f;
}

GridStyle style(std::optional<QColor> color, std::optional<QColor> textColor, const QFont &f)
{
    return GridStyle{std::move(color), std::move(textColor), f};
}

} // namespace

GridStyleSheet windowsStandardTableSheet()
{
    const QFont verdana = font(QStringLiteral("Verdana"), 8);
    const QColor face(212, 208, 200);
    const QColor selected(10, 36, 106);
    // Parts not assigned below, such as background and bandHeader, stay unset, and the view then
    // uses its own palette and font for them.
    GridStyleSheet sheet;
    sheet.caption = QStringLiteral("Windows Standard");
    sheet.content = style(QColor(Qt::white), QColor(Qt::black), verdana);
    sheet.contentEven = style(QColor(241, 240, 237), QColor(Qt::black), verdana);
    sheet.contentOdd = style(QColor(Qt::white), QColor(Qt::black), verdana);
    sheet.selection = style(selected, QColor(Qt::white), verdana);
    // Same colours as the selection, so the selected row looks alike with and without the focus.
    sheet.inactive = style(selected, QColor(Qt::white), verdana);
    sheet.footer = style(face, QColor(Qt::black), verdana);
    sheet.indicator = style(face, QColor(Qt::black), verdana);
    sheet.header = style(QColor(222, 222, 188), QColor(Qt::black), verdana);
    sheet.group = style(QColor(Qt::gray), face, verdana);
    sheet.groupByBox = style(QColor(58, 110, 165), QColor(Qt::white), verdana);
    sheet.preview = style(QColor(Qt::white), selected, verdana);
    return sheet;
}

GridStyleSheet windowsStandardBandedSheet()
{
    GridStyleSheet sheet = windowsStandardTableSheet();
    sheet.bandHeader = style(QColor(212, 208, 200), QColor(Qt::black), font(QStringLiteral("Tahoma"), 10));
    return sheet;
}

// Stores a copy and replaces a sheet already kept under that name. The reference returned is the
// stored copy, so changes made through it show in later finds.
GridStyleSheet &StyleRepository::add(const QString &name, const GridStyleSheet &sheet)
{
    sheets_.insert(name, sheet);
    return sheets_[name];
}

const GridStyleSheet *StyleRepository::find(const QString &name) const
{
    auto it = sheets_.constFind(name);
    return it == sheets_.constEnd() ? nullptr : &*it;
}

} // namespace platform::ui
