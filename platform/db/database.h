#pragma once
// Database objects and the session that finds them by name. A query names its database
// ("Data_Base", in any letter case); the database either has a host's handle attached or opens a
// connection of its own from its profile, running its after-connect handler. Main thread only.
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

class Query;
class Session;

class Database {
public:
    explicit Database(const QString &databaseName = QString(), Session *session = nullptr);
    ~Database();  // closes its data sets and its own connection; a host's handle is only detached
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &databaseName() const { return name_; }
    void setDatabaseName(const QString &name);

    // Connection profile: "KEY=value" lines. Changing it while connected or attached raises
    // Error("Cannot perform this operation on an open database").
    const QStringList &params() const { return params_; }
    void setParams(const QStringList &lines);
    // The value of the first line whose key matches without regard to case; empty when missing.
    QString param(const QString &key) const;

    bool connected() const { return bool(connection_); }
    bool attached() const { return attached_; }

    // Adopts a host's connection: opens nothing, runs no after-connect handler.
    void attachHandle(const cargas_db_handle *handle);
    void detachHandle();
    // Runs beforeConnect (which may still change the profile and the options), opens a connection
    // of its own from the profile (SERVER NAME) with openOptions and runs afterConnect; does nothing
    // when already connected. If beforeConnect fails nothing is opened; if afterConnect fails the
    // connection is closed again.
    void open();
    // Closes every data set on this database, then its own connection or the attached handle.
    void close();
    void closeDataSets();

    // The connection statements run on, opening one of its own when none is there.
    Connection &connection();

    // Runs before a connection of its own opens, e.g. to take the profile and options from the
    // installation's configuration.
    std::function<void(Database &)> beforeConnect;
    std::function<void(Database &)> afterConnect;
    // How a connection of its own is opened (the lock timeout); the engine's defaults until set.
    OpenOptions openOptions;

    // Bookkeeping of the queries open on this database (called by Query).
    void registerDataSet(Query *query);
    void unregisterDataSet(Query *query);

private:
    QString name_;
    QStringList params_;
    Session *session_;
    std::unique_ptr<Connection> connection_;
    bool attached_ = false;
    std::vector<Query *> dataSets_;
};

// The registry of databases by name. Databases register themselves with a session on creation.
class Session {
public:
    static Session &defaultSession();
    // Matches names without regard to case; nullptr when none.
    Database *findDatabase(const QString &name) const;
    // Raises Error when there is none.
    Database &database(const QString &name) const;

    void add(Database *database);
    void remove(Database *database);

private:
    std::vector<Database *> databases_;
};

} // namespace platform::db
