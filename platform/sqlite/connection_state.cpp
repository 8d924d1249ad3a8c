/*
 * Gives each SQLite connection one ConnectionState and lets SQL statements reach the routines
 * through it. installEngine creates the state, enters it in a process-wide map, registers the
 * dispatcher and then the built-ins; on a connection that has a state it just returns that one. A
 * hook run by SQLite on opening does this for new connections. When a statement calls the
 * dispatcher, it converts the arguments, has callRoutine find and run the routine, and hands the
 * value or the error back to SQLite.
 */
#include "platform/sqlite/connection_state.h"

#include "platform/core/errors.h"
#include "platform/sqlite/executor.h"
#include "platform/sqlite/routine_registry.h"
#include "platform/sqlite/sqlite_values.h"

#include <unordered_map>

namespace platform::sqlite {
namespace {

std::unordered_map<sqlite3 *, ConnectionState *> &states()
{
    // A local static is built on first use, so the map is ready even if a connection opens during
    // static initialisation.
    static std::unordered_map<sqlite3 *, ConnectionState *> map;
    return map;
}

// The state belongs to the connection through the dispatcher's registration: SQLite calls this
// when the connection closes.
void destroyState(void *data)
{
    auto *state = static_cast<ConnectionState *>(data);
    // The map entry goes first, because its key is read from the state that is deleted next.
    states().erase(state->db());
    delete state;
}

Variant callRoutine(ConnectionState &state, const QString &name, const Arguments &args)
{
    const std::shared_ptr<const Routine> routine = findRoutine(name);
    if (!routine)
        throw DatabaseError(QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name), 201);
    // A negative argCount means the routine takes any number of arguments.
    if (routine->argCount >= 0 && routine->argCount != int(args.size()))
        throw DatabaseError(
            QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'").arg(name), 306);
    if (routine->function)
        return routine->function(state, args);
    // A routine without a function is run as a procedure, and the empty Variant stands for its
    // missing result.
    routine->procedure(state, args);
    return Variant();
}

// ORA_CALL('NAME', args...): the statements' way into a routine.
void dispatch(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *state = static_cast<ConnectionState *>(sqlite3_user_data(context));
    try {
        if (argc < 1)
            throw DatabaseError(QStringLiteral("PLS-00201: identifier must be declared"), 201);
        Arguments args;
        args.reserve(std::size_t(argc - 1));
        for (int i = 1; i < argc; ++i) {
            // Dates are looked for first, since in SQLite they are held as text and would
            // otherwise reach the routine as plain text.
            const std::optional<DateTime> date = dateOf(argv[i]);
            args.push_back(date ? Variant(*date) : variantOf(argv[i]));
        }
        resultVariant(context, callRoutine(*state, textOf(argv[0]), args));
    } catch (const Error &e) {
        const QByteArray message = e.message().toUtf8();
        sqlite3_result_error(context, message.constData(), int(message.size()));
    } catch (const std::exception &e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

int autoInstall(sqlite3 *db, const char **error, const sqlite3_api_routines *)
{
    // No exception may pass through SQLite's C code. The message is copied with sqlite3_mprintf
    // because SQLite frees it, and the error code makes opening the connection fail.
    try {
        installEngine(db);
        return SQLITE_OK;
    } catch (const Error &e) {
        *error = sqlite3_mprintf("%s", e.message().toUtf8().constData());
        return SQLITE_ERROR;
    }
}

// Every SQLite connection of the process gets the engine, also one a host opens itself.
const bool autoInstalled = [] {
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(autoInstall));
    return true;
}();

} // namespace

platform::db::ResultSet ConnectionState::run(const QString &sql, const platform::db::Bindings &bindings)
{
    return execute(*this, sql, bindings, statements_);
}

void ConnectionState::setEnabledRoles(const QStringList &roles)
{
    roles_.clear();
    for (const QString &role : roles)
        roles_ << role.toUpper();
}

ConnectionState *findConnectionState(sqlite3 *db)
{
    const auto found = states().find(db);
    return found == states().end() ? nullptr : found->second;
}

ConnectionState &installEngine(sqlite3 *db)
{
    (void)autoInstalled;
    if (!db)
        throw DatabaseError(QStringLiteral("No database connection"));
    // Makes repeated calls harmless, which is needed because the opening hook has usually
    // installed the engine before a caller asks for it.
    if (ConnectionState *state = findConnectionState(db))
        return *state;
    auto *state = new ConnectionState(db);
    // The entry must exist before the registration, which takes over ownership: if that fails,
    // destroyState both removes the entry and deletes the state.
    states()[db] = state;
    if (sqlite3_create_function_v2(db, kCallFunction, -1, SQLITE_UTF8, state, dispatch, nullptr, nullptr, destroyState)
        != SQLITE_OK) {
        // SQLite has called destroyState already.
        throw DatabaseError(QStringLiteral("Cannot install the Oracle dialect on the connection"));
    }
    // An unknown double-quoted name is an error, never a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // LIKE tells letter case apart, as Oracle's does.
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    registerBuiltins(db, state);
    return *state;
}

ServerSession &serverSession(sqlite3 *db) { return installEngine(db); }

} // namespace platform::sqlite
