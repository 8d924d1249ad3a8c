#include "cli/login_session.h"

#include "erpdb/erpdb.h"
#include "platform/core/errors.h"
#include "platform/postgres/postgres_engine.h"

#include <QFileInfo>

namespace cli {

std::unique_ptr<platform::db::Connection> openLoggedIn(const QString &name, double company)
{
    if (!platform::postgres::isConnectionString(name) && !QFileInfo(name).isFile())
        throw platform::Error(QStringLiteral("database file '%1' not found").arg(name));
    erpdb::registerServerObjects();
    std::unique_ptr<platform::db::Connection> connection = platform::db::openConnection(name);
    erpdb::login(*connection, company);
    return connection;
}

LoginSession::LoginSession(const QString &name, double company) : connection_(openLoggedIn(name, company))
{
    handle_ = connection_->handle();
    database_.attachHandle(&handle_);
}

LoginSession::~LoginSession() { database_.detachHandle(); }

} // namespace cli
