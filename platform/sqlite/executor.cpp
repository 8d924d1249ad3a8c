/*
 * Runs one dialect statement on a connection: the text is translated, then either executed by
 * SQLite or applied to the session state. A statement to execute is borrowed from the cache or
 * prepared for this run, bound by name, stepped to its end with the rows copied into the result,
 * and then reset or finalised. Blocks run their statements inside a savepoint, so a failure undoes
 * the whole block. Failures reach the caller as exceptions, with the Oracle number when the
 * message carries one.
 */
#include "platform/sqlite/executor.h"

#include "platform/core/errors.h"
#include "platform/sqlite/connection_state.h"
#include "platform/sqlite/dialect_adapter.h"
#include "platform/sqlite/sqlite_values.h"

#include <QRegularExpression>

namespace platform::sqlite {

using platform::db::Bindings;
using platform::db::ResultSet;

namespace {

// Prepared statements of one connection are few in practice; past this many, start afresh.
constexpr qsizetype kStatementCacheLimit = 128;

// "ORA-01979: ..." gives 1979 and "PLS-00201: ..." gives 201. A message without such a prefix
// gives 0, which raiseEngineError takes as no Oracle code.
int oracleCode(const QString &message)
{
    static const QRegularExpression code(QStringLiteral("^(?:ORA|PLS)-(\\d+)"));
    const auto match = code.match(message);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Leaves a statement as the next use expects it: reset and unbound when cached, finalised otherwise.
class StatementUse {
public:
    StatementUse(sqlite3_stmt *statement, bool owned) : statement_(statement), owned_(owned) {}
    ~StatementUse()
    {
        if (owned_) {
            sqlite3_finalize(statement_);
        } else {
            // A statement left unreset would still count as busy, so the cache would not hand it
            // out again. Resetting keeps the bound values, hence the separate call to clear them.
            // This also runs when binding or stepping throws.
            sqlite3_reset(statement_);
            sqlite3_clear_bindings(statement_);
        }
    }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;

private:
    sqlite3_stmt *statement_;
    bool owned_;
};

// The translation puts parameter names in upper case while callers may spell them otherwise, so
// case is ignored. If two keys differ only in case, the first one wins. The pointer leads into
// bindings and lives no longer than they do.
const platform::Variant *findBinding(const Bindings &bindings, QStringView name)
{
    for (const auto &[key, value] : bindings) {
        if (QStringView(key).compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

} // namespace

sqlite3_stmt *prepareStatement(sqlite3 *db, const QString &sql, unsigned flags)
{
    sqlite3_stmt *statement = nullptr;
    // tail will point into this buffer, so it has to stay alive until the rest has been examined.
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), flags, &statement, &tail) != SQLITE_OK)
        raiseEngineError(db);
    // One statement per call: a second one after a ';' would silently not run.
    const bool rest = tail && !QByteArray(tail).trimmed().isEmpty();
    // "SELECT 1; SELECT 2" leaves a tail and gives 911, while text with nothing to compile gives
    // 900. A single closing ';' leaves no tail and is accepted. Finalising a null statement does
    // nothing.
    if (!statement || rest) {
        sqlite3_finalize(statement);
        throw DatabaseError(statement ? QStringLiteral("ORA-00911: invalid character")
                                      : QStringLiteral("ORA-00900: invalid SQL statement"),
                            statement ? 911 : 900);
    }
    return statement;
}

namespace {

void bindAll(sqlite3_stmt *statement, const Bindings &bindings)
{
    const int count = sqlite3_bind_parameter_count(statement);
    // SQLite numbers parameters from 1. Its names include the leading ':', which is skipped, and a
    // nameless one is looked up by its number, such as "1". Bindings the statement does not
    // mention are ignored, so a block can pass the same set to each of its statements.
    for (int i = 1; i <= count; ++i) {
        const char *rawName = sqlite3_bind_parameter_name(statement, i);
        const QString name = rawName ? QString::fromUtf8(rawName + 1) : QString::number(i);
        const platform::Variant *value = findBinding(bindings, name);
        if (!value)
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name), 1008);
        bindVariant(statement, i, *value);
    }
}

ResultSet runOne(sqlite3 *db, const QString &sql, const Bindings &bindings, StatementCache *cache)
{
    // The cache answers null when this statement is already running further up, for instance in a
    // routine that calls itself. A private copy is then prepared, and use finalises it at the end.
    sqlite3_stmt *cached = cache ? cache->prepare(db, sql) : nullptr;
    sqlite3_stmt *statement = cached ? cached : prepareStatement(db, sql, 0);
    StatementUse use(statement, cached == nullptr);
    bindAll(statement, bindings);
    ResultSet result;
    const int columns = sqlite3_column_count(statement);
    result.columns.reserve(columns);
    for (int c = 0; c < columns; ++c)
        result.columns << QString::fromUtf8(sqlite3_column_name(statement, c));
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            std::vector<platform::Variant> row;
            row.reserve(std::size_t(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(columnVariant(statement, c));
            result.rows.push_back(std::move(row));
        } else if (rc == SQLITE_DONE) {
            break;
        } else {
            raiseEngineError(db);
        }
    }
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE, so without this test a
    // SELECT would report the rows of an earlier statement.
    if (!sqlite3_stmt_readonly(statement))
        result.rowsAffected = sqlite3_changes(db);
    return result;
}

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        raiseEngineError(db);
}

ResultSet runBlock(sqlite3 *db, const QStringList &statements, const Bindings &bindings, StatementCache *cache)
{
    // A savepoint works both inside an open transaction and outside one, where BEGIN would fail in
    // the first case. Counts are added up, so statements changing 2 and 3 rows report 5; rows read
    // by the block are not returned.
    exec(db, "SAVEPOINT ORA_BLOCK");
    ResultSet total;
    try {
        for (const QString &sql : statements)
            total.rowsAffected += runOne(db, sql, bindings, cache).rowsAffected;
    } catch (...) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so it must be released as
        // well. The results are ignored so that the original error is the one passed on.
        sqlite3_exec(db, "ROLLBACK TO ORA_BLOCK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE ORA_BLOCK", nullptr, nullptr, nullptr);
        throw;
    }
    exec(db, "RELEASE ORA_BLOCK");
    return total;
}

RolePasswordCheck &roleCheck();

// Oracle commits or rolls back an empty transaction without complaint; SQLite refuses.
bool endsNoTransaction(sqlite3 *db, const QString &sql)
{
    static const QStringList ends = {QStringLiteral("COMMIT"), QStringLiteral("COMMIT WORK"), QStringLiteral("ROLLBACK"),
                                     QStringLiteral("ROLLBACK WORK")};
    // Autocommit is on exactly when no transaction is open. The comparison is exact and relies on
    // the translated text having its words in upper case.
    return sqlite3_get_autocommit(db) && ends.contains(sql);
}

void setRole(ConnectionState &state, const Translation &t)
{
    if (t.role.isEmpty()) {
        state.setEnabledRoles({});
        return;
    }
    // With no check installed a role counts as unknown, so the request is refused. A granted role
    // replaces the enabled ones instead of joining them.
    const RolePasswordCheck &check = roleCheck();
    const RoleCheck answer = check ? check(state, t.role, t.password) : RoleCheck::UnknownRole;
    switch (answer) {
    case RoleCheck::Granted: state.setEnabledRoles({t.role}); return;
    case RoleCheck::WrongPassword:
        throw DatabaseError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(t.role), 1979);
    case RoleCheck::UnknownRole:
        throw DatabaseError(QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(t.role), 1924);
    }
}

void alterSession(ConnectionState &state, const Translation &t)
{
    // The date language has its own setter and is also stored with the other settings, so it can
    // be read back by name. Settings apply in order, so the last value for a repeated name wins.
    for (const auto &[name, value] : t.settings) {
        if (name == QLatin1String("NLS_DATE_LANGUAGE"))
            state.setDateLanguage(value);
        state.setValue(name, value);
    }
}

RolePasswordCheck &roleCheck()
{
    static RolePasswordCheck check;
    return check;
}

} // namespace

void setRolePasswordCheck(RolePasswordCheck check) { roleCheck() = std::move(check); }

StatementCache::~StatementCache()
{
    // SQLite will not close a connection with sqlite3_close while statements are left on it, so
    // the cache has to go before its connection.
    for (sqlite3_stmt *statement : std::as_const(statements_))
        sqlite3_finalize(statement);
}

sqlite3_stmt *StatementCache::prepare(sqlite3 *db, const QString &sql)
{
    // The cache keeps ownership of what it returns; callers reset it but must not finalise it.
    // Entries are found by text alone, so a cache must serve a single connection.
    if (sqlite3_stmt *found = statements_.value(sql))
        return sqlite3_stmt_busy(found) ? nullptr : found;
    sqlite3_stmt *statement = prepareStatement(db, sql, SQLITE_PREPARE_PERSISTENT);
    // The new statement is prepared before anything is evicted, so a text that fails to compile
    // costs no entries. It is inserted after the loop and cannot be evicted by it. If the old ones
    // are all busy, the cache grows past the limit.
    if (statements_.size() >= kStatementCacheLimit) {
        // Statements running further up (a routine's caller) stay.
        for (auto old = statements_.begin(); old != statements_.end();) {
            if (sqlite3_stmt_busy(*old)) {
                ++old;
                continue;
            }
            sqlite3_finalize(*old);
            old = statements_.erase(old);
        }
    }
    statements_.insert(sql, statement);
    return statement;
}

void raiseEngineError(sqlite3 *db)
{
    // Message and code describe the latest call on the connection, so both are read before any
    // other SQLite call can replace them.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const int engineCode = sqlite3_extended_errcode(db);
    // The low byte holds the primary code: SQLITE_BUSY_SNAPSHOT, 517, reduces to SQLITE_BUSY, 5.
    // The moved-file test below needs the full code, because other read-only errors share its low
    // byte.
    switch (engineCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        platform::db::raiseLockedByAnotherConnection(message, engineCode);
    default: break;
    }
    if (engineCode == SQLITE_READONLY_DBMOVED)
        raiseFileMoved(engineCode);
    // Errors raised in Oracle's wording come back through SQLite as message text, so the number is
    // recovered from there; otherwise SQLite's own code is reported.
    const int code = oracleCode(message);
    throw DatabaseError(message, code ? code : engineCode);
}

void raiseFileMoved(int code)
{
    throw DatabaseError(QStringLiteral("O arquivo do banco de dados foi removido ou movido; nada foi gravado. "
                                       "Feche o sistema e entre novamente."),
                        code);
}

ResultSet execute(ConnectionState &state, const QString &sql, const Bindings &bindings, StatementCache *cache)
{
    // Lives until execute returns, so routines called by the statement share this cache; a nested
    // execute puts the outer one back when it ends.
    const ConnectionState::StatementsInUse routinesUse(state, cache);
    // Holding the shared pointer keeps the translation alive even if the translation cache is
    // cleared while the statement runs.
    const std::shared_ptr<const Translation> t = translate(sql);
    switch (t->kind) {
    case Translation::Kind::Empty: return {};
    case Translation::Kind::Statement:
        if (endsNoTransaction(state.db(), t->statements[0]))
            return {};
        return runOne(state.db(), t->statements[0], bindings, cache);
    case Translation::Kind::Block: return runBlock(state.db(), t->statements, bindings, cache);
    case Translation::Kind::SetRole: setRole(state, *t); return {};
    case Translation::Kind::AlterSession: alterSession(state, *t); return {};
    }
    return {};
}

} // namespace platform::sqlite
