/*
 * Opens and logs in the connection that the module will share, then describes it in a handle and
 * in session rows. The rows go in through a query that finds the database by name, so they can be
 * written only after the constructor has opened it.
 */
#include "host/host_session.h"

#include "erpdb/erpdb.h"
#include "platform/db/query.h"
#include "platform/postgres/postgres_engine.h"

HostSession::HostSession(const QString &databaseFile, double company)
    : database_(QLatin1String(kDatabaseName)), databaseFile_(databaseFile), company_(company)
{
    erpdb::registerServerObjects();
    database_.setParams({QStringLiteral("SERVER NAME=") + databaseFile});
    // Set before open(), so that the login runs on the new connection.
    database_.afterConnect = [this](platform::db::Database &db) { erpdb::login(db.connection(), company_); };
    database_.open();
    // Taken after open(), once there is a native connection to describe.
    handle_ = database_.connection().handle();
}

void HostSession::writeSessionRows(int language)
{
    const QString rows[][2] = {
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company_)},
        {QStringLiteral("SERVER NAME"), platform::postgres::isConnectionString(databaseFile_)
                                            ? platform::postgres::withoutPassword(databaseFile_)
                                            : databaseFile_},
        {QStringLiteral("USER NAME"), QStringLiteral("QUARV")},
    };
    platform::db::Query insert{QLatin1String(kDatabaseName)};
    insert.setSql(QStringLiteral("insert into quarv.quarv_session (name, c_value, n_value) values (:name, :value, :position)"));
    int position = 0;
    for (const auto &row : rows) {
        insert.paramByName(QStringLiteral("name")).setText(QStringLiteral("*BDE*") + row[0]);
        insert.paramByName(QStringLiteral("value")).setText(row[1]);
        // Numbers the rows from 1 in array order: LANGUAGE gets 1, USER NAME gets 4.
        insert.paramByName(QStringLiteral("position")).setInteger(++position);
        insert.execSql();
    }
}
