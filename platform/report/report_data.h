#pragma once
// The rows a report prints, as display text: the caller formats its values (dates, numbers) the way
// the report shows them.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::report {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    // The text of `field` on `row` (0-based); empty for an unknown field.
    virtual QString text(int row, const QString &field) const = 0;
};

// Rows held as a value: column names and one list of texts per row.
class TableRows final : public RowSource {
public:
    TableRows() = default;
    explicit TableRows(const QStringList &fieldNames) : fields(fieldNames) {}

    QStringList fields;
    std::vector<QStringList> rows;

    int rowCount() const override { return int(rows.size()); }
    QString text(int row, const QString &field) const override;
};

} // namespace platform::report
