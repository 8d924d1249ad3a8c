#include "cli/login_session.h"

#include "erpdb/erpdb.h"
#include "platform/core/errors.h"

#include <QFileInfo>

namespace cli {

LoginSession::LoginSession(const QString &path, double company)
{
    if (!QFileInfo(path).isFile())
        throw platform::Error(QStringLiteral("database file '%1' not found").arg(path));
    erpdb::registerServerObjects();
    connection_ = platform::db::openConnection(path);
    erpdb::login(*connection_, company);
    handle_ = connection_->handle();
    database_.attachHandle(&handle_);
}

LoginSession::~LoginSession() { database_.detachHandle(); }

} // namespace cli
