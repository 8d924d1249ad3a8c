/*
 * Turns a row into a single INSERT, walking its pairs once so that columns, placeholders and
 * bindings agree in number and order.
 */
#include "tests/support/insert_row.h"

#include "platform/db/engine.h"

#include <QStringList>

namespace testing_support {

void insertRow(platform::db::Connection &connection, const QString &table, const Row &row)
{
    QStringList columns;
    QStringList params;
    platform::db::Bindings bindings;
    for (const auto &[column, value] : row) {
        columns << column;
        params << QLatin1Char(':') + column;
        bindings.emplace_back(column, value);
    }
    // Table and column names go into the text unquoted, so they must be plain identifiers.
    connection.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                   bindings);
}

} // namespace testing_support
