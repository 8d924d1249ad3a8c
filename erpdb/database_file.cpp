// Creating ERP databases: the schema is built once per process in memory, and every new database
// (file or memory) starts as a copy of that image, which takes milliseconds.
#include "erpdb/bulk_insert.h"
#include "erpdb/demo_generator.h"
#include "erpdb/erpdb.h"
#include "erpdb/native_transaction.h"
#include "erpdb/postgres_database.h"
#include "erpdb/schema.h"
#include "erpdb/settings.h"
#include "platform/core/errors.h"
#include "platform/core/replacing_file.h"
#include "platform/db/server_clock.h"
#include "platform/postgres/postgres_engine.h"
#include "platform/sqlite/script.h"

#include <sqlite3.h>

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <optional>

namespace erpdb {
namespace {

sqlite3 *nativeHandle(platform::db::Connection &connection)
{
    const cargas_db_handle handle = connection.handle();
    if (handle.engine != CARGAS_ENGINE_SQLITE || !handle.native)
        throw platform::Error(QStringLiteral("the ERP database needs the embedded engine"));
    return static_cast<sqlite3 *>(handle.native);
}

void loadImage(platform::db::Connection &connection, const QByteArray &image)
{
    auto *copy = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    if (!copy)
        throw platform::DatabaseError(QStringLiteral("out of memory"));
    std::memcpy(copy, image.constData(), std::size_t(image.size()));
    sqlite3 *db = nativeHandle(connection);
    if (sqlite3_deserialize(db, "main", copy, image.size(), image.size(),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE)
        != SQLITE_OK)
        throw platform::DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
}

QByteArray saveImage(platform::db::Connection &connection)
{
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(nativeHandle(connection), "main", &size, 0);
    if (!bytes)
        throw platform::DatabaseError(QStringLiteral("cannot copy the ERP database"));
    QByteArray image(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return image;
}

void writeNewFile(const QString &path, const QByteArray &bytes, bool durable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (file.exists())
            throw platform::Error(QStringLiteral("%1 already exists").arg(path));
        throw platform::Error(QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || (durable && !platform::flushToDisk(file))) {
        const QString error = file.errorString();
        file.remove();
        throw platform::Error(QStringLiteral("cannot write %1: %2").arg(path, error));
    }
}

// The password of a new database: a fresh one, or the caller's, long enough to resist guessing
// (reading an older, shorter one still works).
QString chosenPassword(const QString &rolePassword)
{
    if (rolePassword.isEmpty())
        return generateRolePassword();
    checkRolePassword(rolePassword);
    if (rolePassword.size() < kNewRolePasswordLength)
        throw platform::Error(QStringLiteral("a new role password must have at least %1 characters")
                                  .arg(kNewRolePasswordLength));
    return rolePassword;
}

void storeRolePassword(platform::db::Connection &connection, const QString &password)
{
    settings::write(connection, settings::rolePasswordKey(QString::fromLatin1(kRole)), password);
}

// The bytes of an empty ERP database, built on first use. Without indexes for bulk loading.
const QByteArray &schemaImage(bool withIndexes)
{
    static std::optional<QByteArray> images[2];
    std::optional<QByteArray> &image = images[withIndexes ? 1 : 0];
    if (!image) {
        const std::unique_ptr<platform::db::Connection> connection =
            platform::db::openConnection(QStringLiteral(":memory:"));
        platform::sqlite::runScript(*connection, schema::tablesScript());
        if (withIndexes)
            platform::sqlite::runScript(*connection, schema::indexesScript());
        schema::insertReferenceData(*connection);
        image = saveImage(*connection);
    }
    return *image;
}

// A new database file holding the schema and the role password, written in one go (the password
// is set on a copy in memory, so the file needs no transaction of its own).
void writeDatabaseFile(const QString &path, bool withIndexes, const QString &password, bool durable)
{
    const std::unique_ptr<platform::db::Connection> scratch = platform::db::openConnection(QStringLiteral(":memory:"));
    loadImage(*scratch, schemaImage(withIndexes));
    storeRolePassword(*scratch, password);
    writeNewFile(path, saveImage(*scratch), durable);
}

// Removes a database file being created unless released: a half-written file is never left.
class NewFileGuard {
public:
    explicit NewFileGuard(const QString &path) : path_(path) {}
    ~NewFileGuard()
    {
        if (!released_) {
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(path_ + QLatin1String(suffix));
        }
    }
    void release() { released_ = true; }

private:
    QString path_;
    bool released_ = false;
};

// An ERP database keeps a write-ahead log, so that readers go on while a writer commits and a
// writer never waits for readers. The mode is stored in the file: every later connection uses it.
void useWriteAheadLog(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    QString mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        throw platform::DatabaseError(
            QStringLiteral("cannot switch the database to write-ahead logging: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

QString generateRolePassword()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString password;
    for (int i = 0; i < 29; ++i)
        password += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(std::strlen(kAlphabet)))]);
    return password;
}

void checkRolePassword(const QString &password)
{
    static const QRegularExpression kAllowed(QStringLiteral("^[A-Z0-9_]{1,30}$"));
    if (!kAllowed.match(password).hasMatch())
        throw platform::Error(
            QStringLiteral("a role password must be 1 to 30 upper-case letters, digits or '_'"));
}

QString createDatabase(const QString &path, const QString &rolePassword)
{
    const QString password = chosenPassword(rolePassword);
    if (platform::postgres::isConnectionString(path)) {
        postgres::createDatabase(path, password);
        return password;
    }
    writeDatabaseFile(path, true, password, true);
    NewFileGuard guard(path);
    useWriteAheadLog(nativeHandle(*platform::db::openConnection(path)));
    guard.release();
    return password;
}

std::unique_ptr<platform::db::Connection> createMemoryDatabase(const QString &rolePassword)
{
    const QString password = chosenPassword(rolePassword);
    std::unique_ptr<platform::db::Connection> connection = platform::db::openConnection(QStringLiteral(":memory:"));
    loadImage(*connection, schemaImage(true));
    storeRolePassword(*connection, password);
    return connection;
}

QString storedRolePassword(platform::db::Connection &connection)
{
    // The server keeps only a digest of it.
    if (connection.handle().engine == CARGAS_ENGINE_POSTGRES)
        return {};
    return settings::read(connection, settings::rolePasswordKey(QString::fromLatin1(kRole))).asText();
}

void login(platform::db::Connection &connection, double company, const QString &rolePassword)
{
    QString password = rolePassword.isEmpty() ? storedRolePassword(connection) : rolePassword;
    if (password.isEmpty())
        password = qEnvironmentVariable(kRolePasswordVariable);
    if (password.isEmpty())
        throw platform::Error(QStringLiteral("the password of role %1 is not known: set %2")
                                  .arg(QLatin1String(kRole), QLatin1String(kRolePasswordVariable)));
    // The password goes into the statement's text (SET ROLE takes no bind values); checking its
    // characters first keeps the text a single SET ROLE.
    checkRolePassword(password);
    connection.run(QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"").arg(QLatin1String(kRole), password), {});
    connection.run(QStringLiteral("BEGIN QUARV.SET_NLS_PARAMETERS; END;"), {});
    connection.run(QStringLiteral("BEGIN QUARV.PKG_QUARV.SET_EMPRESA(:empresa); END;"),
                   {{QStringLiteral("empresa"), platform::Variant(company)}});
}

DemoCounts fillDemoData(platform::db::Connection &connection, const DemoOptions &options)
{
    const int today = int(std::lround(platform::db::sysdate().datePart().days()));
    NativeTransaction transaction(connection);
    const DemoCounts counts = demo::Generator(connection, options, today).run();
    transaction.commit();
    settings::write(connection, QStringLiteral("DEMO_SEMENTE"), platform::Variant(QString::number(options.seed)));
    settings::write(connection, QStringLiteral("DEMO_ROMANEIOS"), platform::Variant(std::int64_t(counts.loads)));
    return counts;
}

DemoCounts createDemoDatabase(const QString &path, const DemoOptions &options, const QString &rolePassword)
{
    if (platform::postgres::isConnectionString(path))
        return postgres::createDemoDatabase(path, options, chosenPassword(rolePassword));
    writeDatabaseFile(path, false, chosenPassword(rolePassword), false);
    NewFileGuard guard(path);
    DemoCounts counts;
    {
        const std::unique_ptr<platform::db::Connection> connection = platform::db::openConnection(path);
        sqlite3 *db = nativeHandle(*connection);
        // A new file: no journal while it is written (a failure removes the file anyway).
        demo::execute(db, "PRAGMA journal_mode=OFF");
        demo::execute(db, "PRAGMA synchronous=OFF");
        demo::execute(db, "PRAGMA cache_size=-262144");
        counts = fillDemoData(*connection, options);
        if (options.progress)
            options.progress(QStringLiteral("índices"), 0, 0);
        demo::execute(db, "BEGIN");
        platform::sqlite::runScript(*connection, schema::indexesScript());
        demo::execute(db, "COMMIT");
        if (options.progress)
            options.progress(QStringLiteral("estatísticas"), 0, 0);
        demo::execute(db, "PRAGMA analysis_limit=1000");
        demo::execute(db, "ANALYZE");
        useWriteAheadLog(db);
        demo::execute(db, "PRAGMA synchronous=FULL");
    }
    guard.release();
    return counts;
}

TemporaryDatabase::TemporaryDatabase()
{
    if (!folder_.isValid())
        throw platform::Error(QStringLiteral("cannot create a temporary folder: %1").arg(folder_.errorString()));
    path_ = folder_.filePath(QStringLiteral("erp.db"));
    // A test's database need not survive a power cut: no flush to the disk.
    rolePassword_ = generateRolePassword();
    writeDatabaseFile(path_, true, rolePassword_, false);
}

std::unique_ptr<platform::db::Connection> TemporaryDatabase::open() const
{
    return platform::db::openConnection(path_);
}

std::unique_ptr<platform::db::Connection> TemporaryDatabase::login(double company) const
{
    std::unique_ptr<platform::db::Connection> connection = open();
    erpdb::login(*connection, company, rolePassword_);
    return connection;
}

} // namespace erpdb
