/*
 * Holds one connection per database, adopted from a host or opened on demand, and the list of
 * queries that depend on it. Statements come in through connection(), which calls open() when
 * there is none; close(), detachHandle() and the destructor close the queries before they let the
 * connection go. A Session keeps plain pointers that the Database constructor adds and the
 * destructor removes, so a session has to outlive its databases.
 */
#include "platform/db/database.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"

#include <algorithm>

namespace platform::db {
namespace {

const QString kServerNameKey = QStringLiteral("SERVER NAME");

// An attached handle counts as open too, because connected() looks only at connection_.
void refuseWhileOpen(const Database &database)
{
    if (database.connected())
        throw Error(QStringLiteral("Cannot perform this operation on an open database"));
}

} // namespace

Database::Database(const QString &databaseName, Session *session)
    : name_(databaseName), session_(session ? session : &Session::defaultSession())
{
    session_->add(this);
}

Database::~Database()
{
    // Queries outlive their database only by mistake; they must not keep a dangling pointer.
    for (Query *query : std::vector<Query *>(dataSets_)) {
        query->close();
        // Takes the query off the list even if close() left it there; removing an absent one
        // changes nothing.
        unregisterDataSet(query);
    }
    connection_.reset();
    session_->remove(this);
}

void Database::setDatabaseName(const QString &name)
{
    refuseWhileOpen(*this);
    name_ = name;
}

void Database::setParams(const QStringList &lines)
{
    refuseWhileOpen(*this);
    params_ = lines;
}

QString Database::param(const QString &key) const
{
    for (const QString &line : params_) {
        // Only the first '=' splits: "A=b=c" gives "b=c" for key A. A line without '=' matches by
        // its whole text and yields an empty value. Blanks around the key are part of it.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString lineKey = eq < 0 ? line : line.left(eq);
        if (lineKey.compare(key, Qt::CaseInsensitive) == 0)
            return eq < 0 ? QString() : line.mid(eq + 1);
    }
    return QString();
}

void Database::attachHandle(const cargas_db_handle *handle)
{
    // Adopt first: a refused handle leaves the database as it was.
    std::unique_ptr<Connection> adopted = adoptConnection(handle);
    close();
    connection_ = std::move(adopted);
    // Set last, because close() above clears the flag.
    attached_ = true;
}

void Database::detachHandle()
{
    if (!attached_)
        return;
    closeDataSets();
    connection_.reset();  // an adopted connection only lets go of the host's handle
    attached_ = false;
}

void Database::open()
{
    // An attached handle returns here as well, so neither handler runs for it.
    if (connection_)
        return;
    // Runs while connection_ is still empty, so setParams does not refuse, and before SERVER NAME
    // is read, so a changed profile takes effect.
    if (beforeConnect)
        beforeConnect(*this);
    const QString server = param(kServerNameKey);
    if (server.isEmpty())
        throw DatabaseError(QStringLiteral("Database '%1': the connection profile names no SERVER NAME").arg(name_));
    connection_ = openConnection(server, openOptions);
    // connection_ is already set, so statements the handler runs through connection() use it and
    // do not enter open() again.
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            closeDataSets();
            connection_.reset();
            throw;
        }
    }
}

void Database::close()
{
    closeDataSets();
    connection_.reset();
    attached_ = false;
}

void Database::closeDataSets()
{
    // Closing a query unregisters it, so walk a copy.
    for (Query *query : std::vector<Query *>(dataSets_))
        query->close();
}

Connection &Database::connection()
{
    // Only a connection of its own is dropped once lost and then opened afresh, handlers included;
    // an attached one belongs to the host and stays. Open queries are not closed on this path.
    if (connection_ && !attached_ && connection_->lost())
        connection_.reset();
    if (!connection_)
        open();
    return *connection_;
}

void Database::registerDataSet(Query *query)
{
    if (std::find(dataSets_.begin(), dataSets_.end(), query) == dataSets_.end())
        dataSets_.push_back(query);
}

void Database::unregisterDataSet(Query *query)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), query), dataSets_.end());
}

Session &Session::defaultSession()
{
    // Built on first use, so a static Database finds it ready. As that database's constructor
    // calls this function, the session is also destroyed after it.
    static Session session;
    return session;
}

Database *Session::findDatabase(const QString &name) const
{
    // When two databases share a name, the one registered first wins.
    for (Database *database : databases_) {
        if (database->databaseName().compare(name, Qt::CaseInsensitive) == 0)
            return database;
    }
    return nullptr;
}

Database &Session::database(const QString &name) const
{
    if (Database *database = findDatabase(name))
        return *database;
    throw Error(QStringLiteral("Banco de dados '%1' não encontrado").arg(name));
}

void Session::add(Database *database)
{
    if (std::find(databases_.begin(), databases_.end(), database) == databases_.end())
        databases_.push_back(database);
}

void Session::remove(Database *database)
{
    databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}

} // namespace platform::db
