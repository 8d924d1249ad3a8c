#pragma once
// Printing the rows of a query or of an engine result on the command line: an aligned table, CSV,
// JSON or tab-separated text. Values print in one plain form whatever the locale: numbers with '.'
// and no grouping, dates as YYYY-MM-DD (with " HH:MM:SS" when not midnight), nulls as nothing
// (as null in JSON). Only the table may show numbers as a window's grid shows them.
#include "platform/core/variant.h"

#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

namespace platform::db {
class Query;
struct ResultSet;
}

namespace cli {

enum class OutputFormat {
    Table,         // columns aligned under a header, numbers to the right
    Csv,           // RFC 4180: a header line, fields quoted when they need it
    Json,          // an array of objects keyed by column name, in column order
    TabSeparated,  // a header line, tab between fields; \ tab CR LF written as \\ \t \r \n
};

// "table", "csv" or "json"; raises cli::UsageError for anything else.
OutputFormat parseOutputFormat(const QString &name);

// Read-only rows to print. The query or result set must outlive the view.
class RowView {
public:
    explicit RowView(platform::db::Query &query);
    explicit RowView(const platform::db::ResultSet &result);

    int columnCount() const { return int(columns_.size()); }
    const QString &columnName(int column) const { return columns_[column]; }
    int rowCount() const;
    const platform::Variant &value(int row, int column) const;

    // The text the table format shows for the number at (row, column); the plain text when unset.
    // CSV and JSON always write full values.
    std::function<QString(int row, int column)> numberDisplay;

private:
    QStringList columns_;
    const platform::db::Query *query_ = nullptr;
    const platform::db::ResultSet *result_ = nullptr;
};

void writeRows(const RowView &rows, OutputFormat format, QTextStream &out);

// The plain text of one value (see above); JSON writes numbers and nulls its own way.
QString plainText(const platform::Variant &value);

} // namespace cli
