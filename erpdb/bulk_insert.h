#pragma once
// Fast row insertion for the demo generator: one prepared INSERT per table, bound and stepped per
// row, straight on the SQLite connection (the schema's names come from the engine, so they agree
// with the dialect statements). Empty text is stored as NULL, as the ERP's server does.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace erpdb::demo {

class BulkInsert {
public:
    // `table` is the dialect's schema-qualified name ("quarv_ven.romaneio").
    BulkInsert(sqlite3 *db, const QString &table, std::initializer_list<const char *> columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    // One row, the values in column order. Raises DatabaseError with SQLite's message.
    template <class... Values>
    void row(const Values &...values)
    {
        checkCount(int(sizeof...(Values)));
        int index = 0;
        (bind(++index, values), ...);
        step();
    }

private:
    void bind(int index, std::nullptr_t);
    void bind(int index, int value) { bind(index, std::int64_t(value)); }
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);
    void bind(int index, const std::string &text) { bind(index, std::string_view(text)); }
    void bind(int index, const char *text) { bind(index, text ? std::string_view(text) : std::string_view()); }
    template <class T>
    void bind(int index, const std::optional<T> &value)
    {
        if (value)
            bind(index, *value);
        else
            bind(index, nullptr);
    }
    void step();
    void checkCount(int count) const;

    sqlite3 *db_;
    QString table_;
    int columnCount_ = 0;
    sqlite3_stmt *statement_ = nullptr;
};

// Runs native SQL on the connection (pragmas, transaction control). Raises DatabaseError.
void execute(sqlite3 *db, const char *sql);

} // namespace erpdb::demo
