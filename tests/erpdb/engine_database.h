#pragma once
// A fresh, empty ERP database on either engine, for tests that run on both: a file in a temporary
// folder, or a new database of the test program's PostgreSQL cluster. A test target picks its
// engine with the compile definition CARGAS_TEST_ENGINE (Sqlite or Postgres):
//   INSTANTIATE_TEST_SUITE_P(CARGAS_TEST_ENGINE, MySuite, ::testing::Values(kTestEngine), engineTestName);
#include "erpdb/erpdb.h"

#include <QString>
#include <memory>
#include <ostream>
#include <string>

namespace erpdb_testing {

enum class Engine { Sqlite, Postgres };

inline constexpr Engine kTestEngine = Engine::CARGAS_TEST_ENGINE;

inline std::string engineName(Engine engine) { return engine == Engine::Sqlite ? "Sqlite" : "Postgres"; }
inline void PrintTo(Engine engine, std::ostream *out) { *out << engineName(engine); }
// Names a parameterised test after its engine.
inline constexpr auto engineTestName = [](const auto &info) { return engineName(info.param); };

class EngineDatabase {
public:
    explicit EngineDatabase(Engine engine);

    Engine engine() const { return engine_; }
    // The database file, or the owner's connection string.
    const QString &name() const { return name_; }
    const QString &rolePassword() const { return rolePassword_; }
    // A plain connection; on PostgreSQL as the owner of the ERP schemas.
    std::unique_ptr<platform::db::Connection> open() const;
    // A connection opened as the host does at login.
    std::unique_ptr<platform::db::Connection> login(double company = 1) const;
    // PostgreSQL only: the connection string of the database for another user, and SQL run in the
    // database as the cluster's superuser.
    QString connectionAs(const QString &user) const;
    QString superuserSql(const QString &sql) const;

private:
    Engine engine_;
    std::unique_ptr<erpdb::TemporaryDatabase> file_;
    QString name_;
    QString serverDatabase_;
    QString rolePassword_;
};

} // namespace erpdb_testing
