#pragma once
// Writes one row of test data, its values bound by column name.
#include "platform/core/variant.h"

#include <QString>
#include <utility>
#include <vector>

namespace platform::db {
class Connection;
}

namespace testing_support {

using Row = std::vector<std::pair<QString, platform::Variant>>;

// INSERT INTO table (columns of `row`) VALUES (:column, ...), bound to the row's values.
void insertRow(platform::db::Connection &connection, const QString &table, const Row &row);

} // namespace testing_support
