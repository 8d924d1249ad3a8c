#pragma once
// A throwaway PostgreSQL cluster for tests (scripts/pg-cluster): created in a temporary folder on
// first use, listening on a free loopback port and a unix socket in that folder, stopped and
// removed when the test program ends, however it ends (a failed test, a crash, a kill). Run as
// root, the server runs as the system user postgres.
//   auto &cluster = testing_support::postgresCluster();
//   const QString uri = cluster.createDatabase();   // a new empty database, superuser URI
#include <QString>
#include <QStringList>
#include <memory>

namespace testing_support {

class PostgresCluster {
public:
    virtual ~PostgresCluster() = default;
    virtual QString socketFolder() const = 0;
    virtual int port() const = 0;
    // A libpq URI for `database` as `user` over the unix socket (no password needed there).
    virtual QString uri(const QString &database, const QString &user = QStringLiteral("postgres")) const = 0;
    // A libpq URI over TCP on 127.0.0.1 (SCRAM password authentication); the password is not in it.
    virtual QString tcpUri(const QString &database, const QString &user) const = 0;
    // Creates a new empty database with a unique name; returns the superuser's URI for it.
    virtual QString createDatabase() = 0;
    // Runs SQL as the superuser through psql (ON_ERROR_STOP); raises std::runtime_error with
    // psql's message when it fails. Returns psql's unaligned, tuples-only output.
    virtual QString psql(const QString &database, const QString &sql) const = 0;
    // Stops the server (restart() starts it again on the same port and folder).
    virtual void stop() = 0;
    virtual void restart() = 0;
    // A streaming standby of this cluster (read-only, its own folder and port), removed with the
    // returned object.
    virtual std::unique_ptr<PostgresCluster> startStandby() = 0;
};

// The cluster of this test program, started on the first call.
PostgresCluster &postgresCluster();

} // namespace testing_support
