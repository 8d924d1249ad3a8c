/*
 * Builds report items and finds them again by name. Each factory fills a default item and returns
 * it by value, and the chainable calls then change that same item in place before it is stored in
 * a band.
 */
#include "platform/report/report_definition.h"

#include <utility>

namespace platform::report {

ReportItem ReportItem::label(double left, double top, const QString &text, ReportFont font)
{
    ReportItem item;
    item.kind = ItemKind::Label;
    item.left = left;
    item.top = top;
    item.text = text;
    item.font = font;
    return item;
}

ReportItem ReportItem::fieldText(double left, double top, double width, const QString &field, ReportFont font)
{
    ReportItem item;
    item.kind = ItemKind::Field;
    // Named after its field, so it can be found without named(); calling named() replaces this.
    item.name = field;
    item.left = left;
    item.top = top;
    item.width = width;
    item.field = field;
    item.font = font;
    return item;
}

ReportItem ReportItem::printDate(double left, double top, ReportFont font)
{
    ReportItem item;
    item.kind = ItemKind::PrintDate;
    item.left = left;
    item.top = top;
    item.font = font;
    return item;
}

ReportItem ReportItem::pageNumber(double left, double top, double width, ReportFont font)
{
    ReportItem item;
    item.kind = ItemKind::PageNumber;
    item.left = left;
    item.top = top;
    item.width = width;
    item.font = font;
    return item;
}

ReportItem ReportItem::line(double left, double top, double length, double weightPoints)
{
    ReportItem item;
    item.kind = ItemKind::Line;
    item.left = left;
    item.top = top;
    item.width = length;
    item.lineWeight = weightPoints;
    return item;
}

// The reference points at the item itself, so a chain started on a factory's temporary must be
// copied before the statement ends.
ReportItem &ReportItem::named(const QString &itemName)
{
    name = itemName;
    return *this;
}

ReportItem &ReportItem::sized(double itemWidth)
{
    width = itemWidth;
    return *this;
}

ReportItem &ReportItem::aligned(Alignment itemAlignment)
{
    alignment = itemAlignment;
    return *this;
}

// Takes effect only with a width above 0; a label needs sized() as well.
ReportItem &ReportItem::wrapped()
{
    wordWrap = true;
    return *this;
}

// Searches header, detail, then footer with a case-sensitive match. The pointer goes stale when
// that band's item vector reallocates.
const ReportItem *ReportDefinition::item(const QString &name) const
{
    for (const Band *band : {&header, &detail, &footer})
        for (const ReportItem &candidate : band->items)
            if (candidate.name == name)
                return &candidate;
    return nullptr;
}

ReportItem *ReportDefinition::item(const QString &name)
{
    // Casting const away is valid because this overload runs on a non-const definition.
    return const_cast<ReportItem *>(std::as_const(*this).item(name));
}

} // namespace platform::report
