#pragma once
// The ERP database: its schema (every ERP schema in one SQLite file, or as schemas of a PostgreSQL
// database), the server objects the module relies on, the role QUARV_USER, a demo data generator,
// and fresh databases for tests. On PostgreSQL the server objects are PL/pgSQL functions with the
// same behaviour and texts (postgres_database.h). The module never depends on this library: the host, the `cargas` tool and
// the tests link it and call registerServerObjects() once.
//
// Server objects (registered process-wide with the engine, so every SQLite connection has them):
//   QUARV.PKG_QUARV.SET_EMPRESA(n) / Get_Empresa      current company of the connection
//   QUARV.SET_NLS_PARAMETERS                          date language BRAZILIAN PORTUGUESE
//   QUARV.PERMISSAO_EMPRESA(n)                        1 when QUARV.EMPRESA_PERMITIDA grants n to the
//                                                     session's user, else 0: a row naming the login
//                                                     user or a role it belongs to (QUARV_USER: every
//                                                     user of the module and, on PostgreSQL, the
//                                                     owner). An embedded file has one user, whoever
//                                                     opens it, a user of QUARV_USER: rows naming
//                                                     QUARV_USER count there
//   quarv.pkg_erro.mensagem_erro(text)                QUARV.MENSAGEM_ERRO's text for the first row
//                                                     whose TRECHO occurs in text (longest TRECHO
//                                                     wins), else text itself
//   QUARV_FIS.PKG_INCONSISTENCIA_CONTABIL:
//     registra_inconsistencia(empresa, data, chave, especie, documento, descricao)
//                                                     the on-line accounting notes an inconsistency
//                                                     in the connection (temporary table
//                                                     QUARV_FIS.INCONSISTENCIA_PENDENTE)
//     valida_contabilizacao                           raises ORA-20900 "CTB_ONLINE - ..." when the
//                                                     connection has noted inconsistencies
//     grava_inconsistencia                            copies them into
//                                                     QUARV_FIS.INCONSISTENCIA_CONTABILIZACAO
//     zera_inconsistencia                             clears the noted ones and that table
//   quarv_ven.valor_pedido(pedido)                    sum of round(quantidade * preco_unitario, 2)
//                                                     over the order's items; 0 without items
//                                                     and for a cancelled order (situacao 'C')
//   quarv_fro.descricao_equipamento(codigo)           the vehicle's DESCRICAO, else MARCA MODELO,
//                                                     else its fleet type; null when unknown
//   quarv_nfe.descricao_situacao(situacao, 'NF'|'NS') QUARV_NFE.SITUACAO_DOCUMENTO's text; a null
//                                                     'NS' status is 'A' (Normal)
//   quarv.role_enabled                                1 when the connection enabled QUARV_USER, else
//                                                     ORA-01031 (on PostgreSQL the views in front of
//                                                     the tables check the same, quarv.acesso_erp,
//                                                     which lets the owner through too)
//   SET ROLE QUARV_USER IDENTIFIED BY p               p must equal the password the database stores
//                                                     in QUARV.CONFIGURACAO_BANCO (on PostgreSQL, a
//                                                     salted digest only the owner reads)
//
// All functions: main (UI) thread only, like the engine.
#include "platform/db/engine.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>

namespace erpdb {

inline constexpr char kRole[] = "QUARV_USER";
// The environment variable `cargas erpdb init|demo` take the role password from.
inline constexpr char kRolePasswordVariable[] = "CARGAS_ROLE_PASSWORD";

// Registers the server objects and the role check with the embedded engine. Calling it again
// is harmless and restores any object a test unregistered.
void registerServerObjects();

// A new role password: 29 upper-case letters and digits from the system's random source.
QString generateRolePassword();
// Raises platform::Error unless the password is 1 to 30 upper-case letters, digits or '_' (it
// travels inside the SET ROLE statement's text).
void checkRolePassword(const QString &password);
// A password chosen for a new database must be longer: a short one is guessed too soon.
inline constexpr int kNewRolePasswordLength = 12;

// Creates an empty ERP database file: schema, indexes, the server objects' reference rows and the
// role password (generated when empty), in write-ahead-log mode (readers and a writer go on side by
// side). Refuses a path where a file exists. Takes a few milliseconds (the schema is built once per
// process and copied). Returns the role password.
// Given a PostgreSQL connection string instead, creates the same in the database it names, which
// must hold no ERP schema yet (postgres::createDatabase).
QString createDatabase(const QString &path, const QString &rolePassword = {});

// An empty ERP database in memory, private to the returned connection.
std::unique_ptr<platform::db::Connection> createMemoryDatabase(const QString &rolePassword = {});

// The role password stored in the database; empty when there is none, and always on PostgreSQL,
// which keeps only a digest. A secret: never log it.
QString storedRolePassword(platform::db::Connection &connection);

// Opens the session as the host does at login: SET ROLE QUARV_USER with `rolePassword` (when empty,
// the one the database stores, else the environment's CARGAS_ROLE_PASSWORD),
// QUARV.SET_NLS_PARAMETERS, QUARV.PKG_QUARV.SET_EMPRESA(company).
void login(platform::db::Connection &connection, double company = 1, const QString &rolePassword = {});

// --- Demo data -----------------------------------------------------------------------------------

struct DemoOptions {
    std::int64_t loads = 2000;  // about 40 a day: the period ends today and starts loads/40 days earlier
    std::uint64_t seed = 1;
    // Called now and then with the step under way ("romaneios", "índices") and, for the loads,
    // how many of how many are written; for a progress display.
    std::function<void(const QString &step, std::int64_t done, std::int64_t total)> progress;
};

struct DemoCounts {
    std::int64_t loads = 0;
    std::int64_t orders = 0;
    std::int64_t items = 0;
    std::int64_t invoices = 0;
    std::int64_t transportDocuments = 0;
    std::int64_t freightBills = 0;
    std::int64_t customers = 0;
    std::int64_t vehicles = 0;
};

// Fills an empty ERP database (fresh from createDatabase / createMemoryDatabase) with the demo
// data of a meat distributor, dated relative to SYSDATE. Deterministic for a seed and a day, the
// same rows on both engines. Runs in one transaction of its own (a savepoint inside an open one).
DemoCounts fillDemoData(platform::db::Connection &connection, const DemoOptions &options);

// Creates a database file filled with demo data, tuned for bulk loading (indexes built after the
// rows, statistics gathered), in write-ahead-log mode. Refuses an existing file; removes a
// half-written one on failure. Given a PostgreSQL connection string, fills the empty database it
// names, in one transaction (rows sent with COPY).
DemoCounts createDemoDatabase(const QString &path, const DemoOptions &options, const QString &rolePassword = {});

// --- Fresh databases for tests -------------------------------------------------------------------

// An empty ERP database in a temporary folder of its own, removed with the object. It keeps the
// rollback journal, so a test can hold a lock that readers wait for.
//   erpdb::TemporaryDatabase db;
//   auto connection = db.login(1);  // role enabled, NLS set, current company 1
class TemporaryDatabase {
public:
    TemporaryDatabase();  // raises platform::Error when it cannot be created
    const QString &path() const { return path_; }
    const QString &rolePassword() const { return rolePassword_; }
    // A plain connection on the file.
    std::unique_ptr<platform::db::Connection> open() const;
    // A connection opened as the host does at login.
    std::unique_ptr<platform::db::Connection> login(double company = 1) const;

private:
    QTemporaryDir folder_;
    QString path_;
    QString rolePassword_;
};

} // namespace erpdb
