#pragma once
// The report's rows read from an open query, in the query's own order, each value as its field
// displays it (display format, dates in the short date format, null as empty text).
#include "platform/report/report_data.h"

namespace platform::db {
class Query;
}

namespace platform::report {

class QueryRows final : public RowSource {
public:
    // The query must stay open (and alive) while the rows are read.
    explicit QueryRows(db::Query &query) : query_(query) {}

    int rowCount() const override;
    QString text(int row, const QString &field) const override;

private:
    db::Query &query_;
};

} // namespace platform::report
