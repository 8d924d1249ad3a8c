#pragma once
// Helpers of the lookup dialogs' classic grids and results.
#include "platform/core/variant.h"

#include <QStringList>

class QAbstractItemView;
class QLineEdit;
class QWidget;

namespace platform::db {
class DataSource;
class Query;
}
namespace platform::ui {
class DBGrid;
}

namespace lookup {

// A read-only grid over `source` with row indicator, column and row lines, resizable columns and
// clickable, hot-tracked titles in bold; one column per field, captioned with its name.
platform::ui::DBGrid *makeLookupGrid(platform::db::DataSource &source, QWidget *parent);

// A Down arrow typed in the search box `box` moves into `list`: the list takes the focus and the key,
// so its current row moves to the next one (to the first when it has none).
void moveIntoListOnDown(QLineEdit *box, QAbstractItemView *list);

// The query's field names, in column order.
QStringList fieldNames(platform::db::Query &query);

// Column `resultField` (1-based) of the query's current row; null when the query is closed or
// empty. Raises platform::Error for a column outside the statement.
platform::Variant resultValue(platform::db::Query &query, int resultField);

} // namespace lookup
