#pragma once
// Values to and from libpq's text format, with the engine's rules: an empty text is null, integral
// numerics are integers, dates come back as DateTime.
#include "platform/core/variant.h"

#include <QByteArray>
#include <libpq-fe.h>
#include <vector>

namespace platform::postgres {

// The parameters of one execution: types (0 lets the server infer a string's type) and texts.
class ParameterValues {
public:
    explicit ParameterValues(const std::vector<Variant> &values);

    int count() const { return int(types_.size()); }
    const Oid *types() const { return types_.data(); }
    const char *const *texts() const { return pointers_.data(); }
    // The types as text, to tell prepared statements of the same text apart.
    QByteArray typeKey() const;

private:
    std::vector<Oid> types_;
    std::vector<QByteArray> texts_;
    std::vector<const char *> pointers_;  // null for a null value
};

Variant resultValue(const PGresult *result, int row, int column);

} // namespace platform::postgres
