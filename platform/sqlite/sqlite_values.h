#pragma once
// Conversions between SQLite values and Variants, with the engine's storage rules: dates are ISO
// text "YYYY-MM-DD HH:MM:SS", an empty text is null, numbers stay numbers.
#include "platform/core/stored_date.h"
#include "platform/core/variant.h"

#include <optional>
#include <sqlite3.h>

namespace platform::sqlite {

// A value as a date when it holds one in the storage form or "YYYY-MM-DD".
std::optional<DateTime> dateOf(sqlite3_value *value);

// A value read from SQLite. `declaredType` (the column's declared type, may be null) makes text of
// a DATE column a DateTime; text in the exact storage form always becomes one.
Variant variantOf(sqlite3_value *value, const char *declaredType = nullptr);
Variant columnVariant(sqlite3_stmt *statement, int column);

void bindVariant(sqlite3_stmt *statement, int index, const Variant &value);
void resultVariant(sqlite3_context *context, const Variant &value);
// Text result with Oracle's rule: an empty text is null.
void resultText(sqlite3_context *context, const QString &text);
void resultDate(sqlite3_context *context, DateTime value);

QString textOf(sqlite3_value *value);

} // namespace platform::sqlite
