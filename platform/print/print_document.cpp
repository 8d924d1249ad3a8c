/*
 * Finds a page's items by slicing one shared vector between consecutive page starts, which works
 * because items are appended to the last page only.
 */
#include "platform/print/print_document.h"

namespace platform::print {

QString fontName(const std::optional<Pitch> &pitch)
{
    return pitch ? QString::number(int(*pitch)) : QStringLiteral("default");
}

std::span<const PrintItem> PrintDocument::pageItems(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    const std::size_t begin = pageStarts_[std::size_t(page - 1)];
    // The last page has no next start: with starts {0, 3} and 5 items, page 2 gets indexes 3 and
    // 4.
    const std::size_t end = page < pageCount() ? pageStarts_[std::size_t(page)] : items_.size();
    return std::span<const PrintItem>(items_).subspan(begin, end - begin);
}

void PrintDocument::addItem(int line, int column, std::optional<Pitch> pitch, QString text)
{
    items_.push_back(PrintItem{pageCount(), line, column, pitch, std::move(text)});
}

} // namespace platform::print
