#pragma once
// The engine's side of one SQLite connection: its server state and the installation of the
// Oracle built-ins, the routine dispatcher and the connection settings the dialect needs.
#include "platform/sqlite/server_routines.h"

#include <QHash>
#include <sqlite3.h>
#include <utility>

namespace platform::sqlite {

class StatementCache;

class ConnectionState final : public ServerSession {
public:
    explicit ConnectionState(sqlite3 *db) : db_(db) {}

    // While a statement runs, the statements of the server routines it calls are prepared in the
    // cache it runs from (a routine called once per row would otherwise prepare its statement
    // each time).
    class StatementsInUse {
    public:
        StatementsInUse(ConnectionState &state, StatementCache *cache)
            : state_(state), previous_(std::exchange(state.statements_, cache))
        {
        }
        ~StatementsInUse() { state_.statements_ = previous_; }
        StatementsInUse(const StatementsInUse &) = delete;
        StatementsInUse &operator=(const StatementsInUse &) = delete;

    private:
        ConnectionState &state_;
        StatementCache *previous_;
    };

    sqlite3 *db() const override { return db_; }
    platform::db::ResultSet run(const QString &sql, const platform::db::Bindings &bindings = {}) override;

    QString dateLanguage() const override { return dateLanguage_; }
    void setDateLanguage(const QString &language) override { dateLanguage_ = language.toUpper(); }
    bool portugueseDates() const { return dateLanguage_ == QLatin1String("BRAZILIAN PORTUGUESE"); }

    QStringList enabledRoles() const override { return roles_; }
    bool roleEnabled(const QString &role) const override { return roles_.contains(role, Qt::CaseInsensitive); }
    void setEnabledRoles(const QStringList &roles) override;

    Variant value(const QString &name) const override { return values_.value(name.toUpper()); }
    void setValue(const QString &name, const Variant &value) override { values_.insert(name.toUpper(), value); }

private:
    sqlite3 *db_;
    QString dateLanguage_ = QStringLiteral("AMERICAN");
    QStringList roles_;
    QHash<QString, Variant> values_;
    StatementCache *statements_ = nullptr;
};

// Installs the engine on a connection once (later calls return the same state). The state lives
// until the connection closes. Raises DatabaseError when SQLite refuses a registration.
ConnectionState &installEngine(sqlite3 *db);
// The state of a connection the engine was installed on; nullptr otherwise.
ConnectionState *findConnectionState(sqlite3 *db);

// Registers the built-in functions (builtins.cpp).
void registerBuiltins(sqlite3 *db, ConnectionState *state);

} // namespace platform::sqlite
