#pragma once
// All or none of a piece of work done on a connection, natively and on either engine: a transaction,
// or a savepoint when one is already open. Rolls back unless committed (also when an exception
// leaves the scope). Main (UI) thread only.
#include "platform/db/engine.h"

namespace erpdb {

class NativeTransaction {
public:
    explicit NativeTransaction(platform::db::Connection &connection);
    ~NativeTransaction();
    NativeTransaction(const NativeTransaction &) = delete;
    NativeTransaction &operator=(const NativeTransaction &) = delete;

    void commit();

private:
    void run(const char *sql) const;

    cargas_db_handle handle_;
    bool savepoint_ = true;
    bool open_ = true;
};

} // namespace erpdb
