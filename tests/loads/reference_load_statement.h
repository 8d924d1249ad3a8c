#pragma once
// The shipped-loads statement in its original shape, kept as the reference the module's statement
// must match row for row and column for column (same parameters, same result, same order).
#include <QString>

namespace loads_fixture {

const QString &referenceLoadStatement();

} // namespace loads_fixture
