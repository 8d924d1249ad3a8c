#pragma once
// Fast row insertion for the demo generator, in each engine's fastest way: on SQLite one prepared
// INSERT per table, bound and stepped per row; on PostgreSQL the rows of each table are gathered in
// COPY's text form and sent with COPY ... FROM STDIN a batch at a time (a connection runs one COPY
// at a time, and the generator writes to many tables in turn). Table and column names are the
// dialect's, mapped to the engine's names as its adapter maps them. Empty text is stored as NULL,
// as the ERP's server does. Main (UI) thread only.
#include "platform/db/engine.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace erpdb::demo {

// Where one table's rows go, value by value in column order.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void null() = 0;
    virtual void integer(std::int64_t value) = 0;
    virtual void real(double value) = 0;
    virtual void text(std::string_view value) = 0;  // never empty (empty text is null)
    virtual void endRow() = 0;
    // Sends what is still gathered. Raises DatabaseError.
    virtual void finish() {}
};

class BulkInsert;

// The bulk load of one connection: makes each table's sink and finishes them all at the end.
class BulkLoad {
public:
    explicit BulkLoad(platform::db::Connection &connection);
    ~BulkLoad();
    BulkLoad(const BulkLoad &) = delete;
    BulkLoad &operator=(const BulkLoad &) = delete;
    std::unique_ptr<RowSink> sink(const QString &table, std::initializer_list<const char *> columns) const;
    void add(BulkInsert *insert) { inserts_.push_back(insert); }
    // Sends every table's remaining rows. Call before reading the tables back.
    void finish();

private:
    cargas_db_handle handle_;
    std::vector<BulkInsert *> inserts_;
};

class BulkInsert {
public:
    // `table` is the dialect's schema-qualified name ("quarv_ven.romaneio").
    BulkInsert(BulkLoad &load, const QString &table, std::initializer_list<const char *> columns);
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    // One row, the values in column order. Raises DatabaseError with the engine's message.
    template <class... Values>
    void row(const Values &...values)
    {
        checkCount(int(sizeof...(Values)));
        (put(values), ...);
        sink_->endRow();
    }
    void finish() { sink_->finish(); }

private:
    void put(std::nullptr_t) { sink_->null(); }
    void put(int value) { sink_->integer(value); }
    void put(std::int64_t value) { sink_->integer(value); }
    void put(double value) { sink_->real(value); }
    void put(std::string_view text)
    {
        if (text.empty())
            sink_->null();
        else
            sink_->text(text);
    }
    void put(const std::string &text) { put(std::string_view(text)); }
    void put(const char *text) { put(text ? std::string_view(text) : std::string_view()); }
    template <class T>
    void put(const std::optional<T> &value)
    {
        if (value)
            put(*value);
        else
            sink_->null();
    }
    void checkCount(int count) const;

    QString table_;
    int columnCount_ = 0;
    std::unique_ptr<RowSink> sink_;
};

// Runs native SQL on a SQLite connection (pragmas, transaction control). Raises DatabaseError.
void execute(sqlite3 *db, const char *sql);

} // namespace erpdb::demo
