#pragma once
// Server routines of the embedded engine: the procedures and functions statements call under their
// dotted Oracle names, the per-connection server state they work with, the application errors they
// raise and the role password check behind SET ROLE.
//
// Registration is process-wide and may happen at any time, before or after connections open:
// routines live in one registry of the process and every connection looks them up when a
// statement calls them. So `registerFunction` / `registerProcedure` can be called once at start-up
// (for example from the ERP database's own initialiser); no per-connection hook is needed. A
// statement already translated before a routine was registered is translated again.
//
// How a statement reaches a routine: the dialect adapter recognises every registered dotted name
// ("QUARV.PKG_QUARV.GET_EMPRESA", "quarv_ven.valor_pedido"; without regard to case), with or
// without parentheses, in queries and as the statements of an anonymous block
// ("BEGIN QUARV.SET_NLS_PARAMETERS; QUARV.PKG_QUARV.SET_EMPRESA(:empresa); END;"), and calls it with
// the evaluated arguments on the connection that runs the statement.
//
// Every connection the engine opens or adopts, and every other SQLite connection of the process
// (the platform library installs the engine as an sqlite3_auto_extension when it loads), carries
// the Oracle built-ins and the routine dispatcher. Main (UI) thread only, like the rest of the
// engine.
#include "platform/core/errors.h"
#include "platform/core/variant.h"
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct sqlite3;

namespace platform::sqlite {

// The server state of one connection, as an Oracle server session keeps it. Owned by the
// connection: it lives until the SQLite connection closes.
class ServerSession {
public:
    virtual ~ServerSession() = default;

    // The native connection (owned by whoever opened it).
    virtual sqlite3 *db() const = 0;

    // Runs one statement of the dialect on this same connection (an anonymous block counts as
    // one). Usable from inside a routine. Raises DatabaseError on failure.
    virtual platform::db::ResultSet run(const QString &sql, const platform::db::Bindings &bindings = {}) = 0;

    // NLS date language: "AMERICAN" (the default) or "BRAZILIAN PORTUGUESE"; TO_CHAR's month names
    // follow it. Also set by "ALTER SESSION SET NLS_DATE_LANGUAGE = '...'".
    virtual QString dateLanguage() const = 0;
    virtual void setDateLanguage(const QString &language) = 0;

    // Roles enabled by SET ROLE (upper case). SET ROLE replaces the whole set, as Oracle does.
    virtual QStringList enabledRoles() const = 0;
    virtual bool roleEnabled(const QString &role) const = 0;
    virtual void setEnabledRoles(const QStringList &roles) = 0;

    // A store of named values for server objects (e.g. "EMPRESA", the current company). Names
    // match without regard to case; a missing name reads as null.
    virtual Variant value(const QString &name) const = 0;
    virtual void setValue(const QString &name, const Variant &value) = 0;
};

// The server state of a connection (the engine is installed on it first if it is not yet).
ServerSession &serverSession(sqlite3 *db);

// Routines. Arguments arrive as Variants (dates as DateTime values, '' as null). A function's
// result goes back to the statement; a procedure's is ignored.
using Arguments = std::vector<Variant>;
using ServerFunction = std::function<Variant(ServerSession &session, const Arguments &args)>;
using ServerProcedure = std::function<void(ServerSession &session, const Arguments &args)>;

// Registers (or replaces) a routine under its dotted name, e.g. "QUARV.PKG_QUARV.SET_EMPRESA".
// `argCount` is the number of arguments it takes, -1 for any number; a call with another count
// fails with an Oracle-style error (PLS-00306). Names match without regard to case.
void registerFunction(const QString &dottedName, int argCount, ServerFunction function);
void registerProcedure(const QString &dottedName, int argCount, ServerProcedure procedure);
void unregisterRoutine(const QString &dottedName);
bool isRoutine(const QString &dottedName);

// Raised from a routine: the statement that called it fails with DatabaseError whose message is
// "ORA-<code>: <text>" and whose code() is `code` (20000..20999 for application errors). Any
// platform::Error escaping a routine fails the statement with that error's message.
class ApplicationError : public platform::DatabaseError {
public:
    ApplicationError(int code, const QString &text);
};
[[noreturn]] void raiseApplicationError(int code, const QString &text);

// SET ROLE <role> IDENTIFIED BY <password>: the engine asks this check, which the ERP database
// answers from its own role settings. Without a check every role is unknown.
enum class RoleCheck { Granted, WrongPassword, UnknownRole };
using RolePasswordCheck = std::function<RoleCheck(ServerSession &session, const QString &role, const QString &password)>;
void setRolePasswordCheck(RolePasswordCheck check);  // an empty function removes it

} // namespace platform::sqlite
