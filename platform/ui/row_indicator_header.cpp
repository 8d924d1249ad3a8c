/*
 * Paints a table's vertical header by hand: every section gets a flat fill and a line along its
 * bottom and right edges, and the table's current row also gets a triangle. Colours given to
 * setColors win; without them paintSection asks the palette on each paint.
 */
#include "platform/ui/row_indicator_header.h"

#include <QPainter>
#include <QTableView>

namespace platform::ui {

RowIndicatorHeader::RowIndicatorHeader(QTableView *table) : QHeaderView(Qt::Vertical, table), table_(table)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

void RowIndicatorHeader::setColors(std::optional<QColor> background, std::optional<QColor> mark)
{
    background_ = std::move(background);
    mark_ = std::move(mark);
    viewport()->update();
}

void RowIndicatorHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, background_ ? QBrush(*background_) : palette().button());
    painter->setPen(palette().mid().color());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    // The logical index of a vertical header is the model row, so the two compare directly.
    if (table_ && table_->currentIndex().isValid() && table_->currentIndex().row() == logicalIndex) {
        // Half the shorter side. A section 14 wide and 20 high gives h = 7, so the corners lie 7 /
        // 2 = 3 pixels from the centre.
        const int h = qMin(rect.height(), rect.width()) / 2;
        const QPoint c = rect.center();
        const QPoint triangle[3] = {QPoint(c.x() - h / 2, c.y() - h / 2), QPoint(c.x() - h / 2, c.y() + h / 2),
                                    QPoint(c.x() + h / 2, c.y())};
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(mark_ ? QBrush(*mark_) : palette().windowText());
        painter->setPen(Qt::NoPen);
        painter->drawPolygon(triangle, 3);
    }
    painter->restore();
}

QSize RowIndicatorHeader::sectionSizeFromContents(int) const { return QSize(Width, defaultSectionSize()); }

} // namespace platform::ui
