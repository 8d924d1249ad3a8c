#pragma once
// The rows a user selected over a query, as a grid with multi-row selection keeps them. Lets code
// that only walks a selection (printing the selected bills) work without the grid widget, and
// headless callers supply a selection of their own.
#include "platform/db/query.h"

#include <vector>

namespace platform::db {

class RowSelection {
public:
    virtual ~RowSelection() = default;
    // Bookmarks of the selected rows, in the query's own row order whatever the order of selecting.
    virtual std::vector<Query::Bookmark> selectedRows() const = 0;
};

} // namespace platform::db
