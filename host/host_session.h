#pragma once
// The host's own database session, opened as the ERP opens it at login, and the session rows it
// writes for the module before handing its connection over with DBSync.
#include "cargas/cargas.h"
#include "platform/db/database.h"

#include <QString>

class HostSession {
public:
    // The host's queries name this database.
    static constexpr char kDatabaseName[] = "HOST_DB";

    // Opens the ERP database (a file or a PostgreSQL connection string) and logs in (role, NLS
    // parameters, company).
    HostSession(const QString &databaseFile, double company);
    // Clears the handed-over handle before the connection closes, as the module expects.
    ~HostSession() { handle_.native = nullptr; }
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    platform::db::Database &database() { return database_; }
    // The handle DBSync receives; valid while this session lives.
    const cargas_db_handle *handle() const { return &handle_; }

    // Writes the hand-over rows on the host's connection: LANGUAGE, DEFAULT COMPANY and the
    // connection keys, in this order (a connection string without its password).
    void writeSessionRows(int language);

private:
    platform::db::Database database_;
    cargas_db_handle handle_{};
    QString databaseFile_;
    double company_;
};
