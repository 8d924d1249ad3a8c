#pragma once
// The tool's session on the ERP database: a connection opened as a host does at login (role, NLS
// parameters, company), lent to Data_Base, the database name the module's statements run on, for
// as long as this object lives. Commands that run module code open one first.
#include "cargas/cargas.h"
#include "platform/db/database.h"

#include <QString>
#include <memory>

namespace cli {

// Opens the ERP database `name` (a database file, or a PostgreSQL connection string) as a host
// does at login. Raises platform::Error when the file is missing, DatabaseError when the database
// cannot be opened or the login fails.
std::unique_ptr<platform::db::Connection> openLoggedIn(const QString &name, double company);

class LoginSession {
public:
    // As openLoggedIn.
    LoginSession(const QString &name, double company);
    ~LoginSession();
    LoginSession(const LoginSession &) = delete;
    LoginSession &operator=(const LoginSession &) = delete;

    platform::db::Connection &connection() const { return *connection_; }

private:
    std::unique_ptr<platform::db::Connection> connection_;
    cargas_db_handle handle_{};
    platform::db::Database database_{QStringLiteral("Data_Base")};
};

} // namespace cli
