/*
 * Sets up an ERP database on the engine asked for, either a temporary file that the object owns or
 * a new database on the shared PostgreSQL cluster. The constructor fixes the connection name and
 * the role password. After that, open and login connect by that name, while connectionAs and
 * superuserSql reach the cluster by the server's database name.
 */
#include "tests/erpdb/engine_database.h"

#include "tests/support/postgres_cluster.h"

#include <QUrl>

namespace erpdb_testing {

EngineDatabase::EngineDatabase(Engine engine) : engine_(engine)
{
    erpdb::registerServerObjects();
    if (engine == Engine::Sqlite) {
        file_ = std::make_unique<erpdb::TemporaryDatabase>();
        name_ = file_->path();
        rolePassword_ = file_->rolePassword();
        return;
    }
    name_ = testing_support::postgresCluster().createDatabase();
    // A URI path of /db1 becomes db1, the bare name that uri and psql are given.
    serverDatabase_ = QUrl(name_).path().mid(1);
    rolePassword_ = erpdb::createDatabase(name_);
}

std::unique_ptr<platform::db::Connection> EngineDatabase::open() const { return platform::db::openConnection(name_); }

std::unique_ptr<platform::db::Connection> EngineDatabase::login(double company) const
{
    std::unique_ptr<platform::db::Connection> connection = open();
    erpdb::login(*connection, company, rolePassword_);
    return connection;
}

QString EngineDatabase::connectionAs(const QString &user) const
{
    return testing_support::postgresCluster().uri(serverDatabase_, user);
}

QString EngineDatabase::superuserSql(const QString &sql) const
{
    return testing_support::postgresCluster().psql(serverDatabase_, sql);
}

} // namespace erpdb_testing
