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
// does at login. Raises platform::Error, naming the file, when it is missing or a folder, and
// DatabaseError when the database cannot be opened or the login fails.
std::unique_ptr<platform::db::Connection> openLoggedIn(const QString &name, double company);

// The company a command's --company names: one that is not registered is said on standard error
// (the command goes on and shows nothing); one QUARV.PERMISSAO_EMPRESA denies the session's user,
// as the window's company list leaves it out, raises platform::Error.
void checkCompany(platform::db::Connection &connection, double company);
// Says on standard error that a load is not registered (the command goes on and shows nothing).
void warnIfLoadMissing(platform::db::Connection &connection, double load);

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
