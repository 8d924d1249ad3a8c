// Creating the ERP database on a PostgreSQL server. Everything happens in one transaction, so a
// failure leaves the database as empty as it was.
#include "erpdb/postgres_database.h"

#include "erpdb/demo_generator.h"
#include "erpdb/native_transaction.h"
#include "erpdb/schema.h"
#include "platform/core/errors.h"
#include "platform/postgres/postgres_engine.h"
#include "platform/sqlite/script.h"

#include <libpq-fe.h>

#include <QRandomGenerator>

namespace erpdb::postgres {
namespace {

const char *const kErpSchemas[] = {"quarv",     "quarv_fis", "quarv_fin", "quarv_ven", "quarv_fro",
                                   "quarv_mat", "quarv_nfe", "quarv_rh",  "quarv_pec"};

// The schemas as a quoted list for SQL text ('quarv', 'quarv_fis', ...).
QString schemaList()
{
    QStringList names;
    for (const char *schema : kErpSchemas)
        names << QStringLiteral("'%1'").arg(QLatin1String(schema));
    return names.join(QStringLiteral(", "));
}

PGconn *nativeHandle(platform::db::Connection &connection)
{
    const cargas_db_handle handle = connection.handle();
    if (handle.engine != CARGAS_ENGINE_POSTGRES || !handle.native)
        throw platform::Error(QStringLiteral("not a connection to a PostgreSQL server"));
    return static_cast<PGconn *>(handle.native);
}

// The server's own message for a failed command, without libpq's "ERROR:" and context lines.
QString errorMessage(const PGresult *result, PGconn *connection)
{
    const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    return primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

// Runs one native command with text parameters; returns the first value of its first row, if any.
// Raises DatabaseError with the server's message.
QString run(PGconn *connection, const QByteArray &sql, int parameterCount = 0, const char *const *values = nullptr)
{
    PGresult *result = PQexecParams(connection, sql.constData(), parameterCount, nullptr, values, nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    const QString value = ok ? (PQntuples(result) > 0 ? QString::fromUtf8(PQgetvalue(result, 0, 0)) : QString())
                             : errorMessage(result, connection);
    PQclear(result);
    if (!ok)
        throw platform::DatabaseError(value);
    return value;
}


// The ERP is created once per database: a second run would collide with, or silently mix into,
// what is there.
void refuseExistingSchemas(PGconn *connection, const QString &connectionString)
{
    const QString found = run(
        connection, QStringLiteral("SELECT string_agg(nspname, ', ' ORDER BY nspname) FROM pg_catalog.pg_namespace"
                                   " WHERE nspname IN (%1)")
                        .arg(schemaList())
                        .toUtf8());
    if (!found.isEmpty())
        throw platform::Error(QStringLiteral("the database %1 already holds ERP schemas (%2); give an empty database")
                                  .arg(platform::postgres::withoutPassword(connectionString), found));
}

void createSchemas(PGconn *connection)
{
    QString sql;
    for (const char *schema : kErpSchemas)
        sql += QStringLiteral("CREATE SCHEMA %1;\n").arg(QLatin1String(schema));
    execute(connection, sql);
}

// The role's password is kept as a salted SHA-256 digest that only the owner reads.
void storeRolePassword(PGconn *connection, const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray role = QByteArray(kRole);
    const QByteArray saltText = salt.toHex();
    const QByteArray secret = password.toUtf8();
    const char *values[] = {role.constData(), saltText.constData(), secret.constData()};
    run(connection,
        "INSERT INTO quarv.senha_papel (papel, sal, digest)"
        " VALUES ($1, $2, encode(sha256(convert_to($2 || $3, 'UTF8')), 'hex'))",
        3, values);
}

// Everything but the rows of a demo and, for a bulk load, the indexes.
void createObjects(platform::db::Connection &connection, const QString &connectionString,
                   const QString &rolePassword, bool withIndexes)
{
    PGconn *native = nativeHandle(connection);
    refuseExistingSchemas(native, connectionString);
    execute(native, platform::postgres::compatibilityScript());
    createSchemas(native);
    platform::sqlite::runScript(connection, schema::tablesScript());
    if (withIndexes)
        platform::sqlite::runScript(connection, schema::indexesScript());
    execute(native, serverObjectsScript());
    schema::insertReferenceData(connection);
    storeRolePassword(native, rolePassword);
}

// Last, since the tables move behind views that take no index.
void grantAccess(platform::db::Connection &connection)
{
    execute(nativeHandle(connection), accessScript().arg(schemaList()));
}

} // namespace

void execute(pg_conn *connection, const QString &sql)
{
    // PQexec: a script of several statements, which PQexecParams refuses.
    PGresult *result = PQexec(connection, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const QString error = errorMessage(result, connection);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw platform::DatabaseError(error);
}

void createDatabase(const QString &connectionString, const QString &rolePassword, bool withIndexes)
{
    const std::unique_ptr<platform::db::Connection> connection = platform::db::openConnection(connectionString);
    NativeTransaction transaction(*connection);
    createObjects(*connection, connectionString, rolePassword, withIndexes);
    grantAccess(*connection);
    transaction.commit();
}

DemoCounts createDemoDatabase(const QString &connectionString, const DemoOptions &options,
                              const QString &rolePassword)
{
    const std::unique_ptr<platform::db::Connection> connection = platform::db::openConnection(connectionString);
    NativeTransaction transaction(*connection);
    createObjects(*connection, connectionString, rolePassword, false);
    const DemoCounts counts = fillDemoData(*connection, options);
    if (options.progress)
        options.progress(QStringLiteral("índices"), 0, 0);
    platform::sqlite::runScript(*connection, schema::indexesScript());
    grantAccess(*connection);
    if (options.progress)
        options.progress(QStringLiteral("estatísticas"), 0, 0);
    execute(nativeHandle(*connection), QStringLiteral("ANALYZE"));
    transaction.commit();
    return counts;
}

} // namespace erpdb::postgres
