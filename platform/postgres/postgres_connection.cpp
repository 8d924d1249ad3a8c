// The server engine behind platform::db: connections of its own (a connection string) and
// connections adopted from a host's PGconn.
#include "platform/core/errors.h"
#include "platform/core/event_wait.h"
#include "platform/db/server_clock.h"
#include "platform/postgres/dialect_adapter.h"
#include "platform/postgres/pg_values.h"
#include "platform/postgres/postgres_engine.h"

#include <QHash>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <atomic>
#include <mutex>

namespace platform::postgres {

using platform::db::Bindings;
using platform::db::ResultSet;

namespace {

// Prepared statements of one connection are few in practice; past this many, start afresh.
constexpr qsizetype kStatementCacheLimit = 128;

// Names of prepared statements, unique in the process: a host's connection adopted again still
// holds the statements an earlier adoption prepared.
QByteArray nextStatementName()
{
    static std::atomic<quint64> count{0};
    return "cargas_" + QByteArray::number(++count);
}

// A prepared statement the server no longer has (a host's DISCARD ALL) or whose result changed
// shape (a table created again): prepared afresh and run once more.
bool preparedStatementStale(const DatabaseError &error, PGconn *conn)
{
    return PQtransactionStatus(conn) == PQTRANS_IDLE
        && (error.message().startsWith(QStringLiteral("prepared statement \"cargas_"))
            || error.message() == QStringLiteral("cached plan must not change result type"));
}

struct ResultDeleter {
    void operator()(PGresult *result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString primaryMessage(const PGresult *result, PGconn *conn)
{
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

int oracleCode(const QString &message)
{
    static const QRegularExpression code(QStringLiteral("^(?:ORA|PLS)-(\\d+)"));
    const auto match = code.match(message);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The DatabaseError for a failed command: the server's primary message, with Oracle's number when
// a routine raised "ORA-nnnnn: text"; lock waits, cancels and a lost connection get messages of
// their own, the same as the embedded engine's.
[[noreturn]] void raiseServerError(const PGresult *result, PGconn *conn)
{
    // libpq may report a server that went away before it marks the connection bad, which it does
    // on its next read: a failure that carries no code of the server's is checked with one.
    if (!(result && PQresultErrorField(result, PG_DIAG_SQLSTATE)) && PQstatus(conn) == CONNECTION_OK)
        PQconsumeInput(conn);
    if (PQstatus(conn) == CONNECTION_BAD)
        throw DatabaseError(QStringLiteral("A conexão com o servidor de banco de dados foi perdida (%1).")
                                .arg(primaryMessage(result, conn)));
    const QString message = primaryMessage(result, conn);
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray sqlState = state ? QByteArray(state) : QByteArray();
    if (sqlState == "55P03")  // lock_not_available: lock_timeout ran out
        platform::db::raiseLockedByAnotherConnection(message, 54);
    if (sqlState == "57014") {  // query_canceled: a cancel request, or the server's statement_timeout
        if (message.contains(QLatin1String("statement timeout")))
            throw DatabaseError(QStringLiteral("O comando excedeu o tempo máximo que o servidor de banco de dados "
                                               "permite (statement_timeout) e foi interrompido."));
        throw DatabaseError(QStringLiteral("interrupted"), 1013);
    }
    throw DatabaseError(message, oracleCode(message));
}

const Variant *findBinding(const Bindings &bindings, const QString &name)
{
    for (const auto &[key, value] : bindings) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

// Statements that end or shape the transaction themselves run outside any savepoint of ours.
bool controlsTransaction(const QString &text)
{
    static const QRegularExpression words(QStringLiteral("^\\s*(COMMIT|ROLLBACK|BEGIN|START|SAVEPOINT|RELEASE|END)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(text).hasMatch();
}

class PostgresConnection final : public platform::db::Connection {
public:
    // `source` is the host's handle of an adopted connection (null for an own one): the host clears
    // its native pointer before it closes the connection, which is checked before every statement.
    PostgresConnection(PGconn *conn, const cargas_db_handle *source, std::chrono::milliseconds lockTimeout)
        : conn_(conn), source_(source), lockTimeout_(lockTimeout)
    {
        configureSession();
    }
    ~PostgresConnection() override
    {
        setCancel(nullptr);
        if (!source_)
            PQfinish(conn_);
    }

    ResultSet run(const QString &sql, const Bindings &bindings) override
    {
        // While a statement waits for the server (handling events, or on another thread), anything
        // else that reaches this connection (another window, a timer) is refused, never interleaved.
        if (running_.exchange(true))
            platform::db::raiseConnectionBusy();
        struct Done {
            std::atomic<bool> &running;
            ~Done() { running = false; }
        } done{running_};
        if (source_ && source_->native != conn_)
            platform::db::raiseClosedByHost();
        if (PQstatus(conn_) == CONNECTION_BAD)
            raiseServerError(nullptr, conn_);
        const std::shared_ptr<const Translation> t = translate(sql);
        if (t->kind == Translation::Kind::Empty)
            return {};
        if (t->kind == Translation::Kind::Statement && controlsTransaction(t->statements[0].text))
            return runOne(t->statements[0], *t, bindings);
        return runAtomically(*t, bindings);
    }

    cargas_db_handle handle() const override
    {
        return cargas_db_handle{CARGAS_DB_HANDLE_MAGIC, CARGAS_DB_HANDLE_VERSION, CARGAS_ENGINE_POSTGRES, conn_};
    }

    bool waitsHandlingEvents() const override { return true; }
    bool lost() const override { return !source_ && PQstatus(conn_) == CONNECTION_BAD; }

    // A cancel request travels on a connection of its own; the statement then fails as interrupted.
    void interrupt() override
    {
        const std::lock_guard lock(cancelMutex_);
        if (!cancel_ || (source_ && source_->native != conn_))
            return;
        char error[256];
        PQcancel(cancel_, error, sizeof error);
    }

private:
    void configureSession()
    {
        // Dates are read in ISO form; a host's connection keeps its other settings.
        const char *dateStyle = PQparameterStatus(conn_, "DateStyle");
        if (!dateStyle || !QByteArray(dateStyle).startsWith("ISO"))
            exec("SET datestyle = 'ISO, YMD'");
        if (!source_) {
            exec(QByteArray("SET lock_timeout = ") + QByteArray::number(qlonglong(lockTimeout_.count())));
            // A session whose client vanished (killed, its machine off) ends at the server's next
            // check instead of running its statement to the end.
            if (PQserverVersion(conn_) >= 140000)
                exec("SET client_connection_check_interval = '2s'");
        }
        setCancel(PQgetCancel(conn_));
    }

    void setCancel(PGcancel *cancel)
    {
        const std::lock_guard lock(cancelMutex_);
        if (cancel_)
            PQfreeCancel(cancel_);
        cancel_ = cancel;
    }

    void exec(const QByteArray &sql) { command(PQsendQuery(conn_, sql.constData())); }
    // Tidying up after a failure, or what may be gone already: its own failure changes nothing the
    // next statement would not find out.
    void tidy(const QByteArray &sql)
    {
        try {
            exec(sql);
        } catch (const DatabaseError &) {
        }
    }

    // The result of the command just sent (`sent`: what PQsend... returned). Under a busy panel the
    // wait handles this thread's events (waitForReadable), so the connection never leaves this
    // thread; a host command meanwhile either fails in libpq ("another command is already in
    // progress") or waits for ours and takes its result, which is told here. Otherwise libpq waits.
    Result command(int sent)
    {
        if (!sent)
            raiseServerError(nullptr, conn_);
        Result failed;
        Result last;
        bool any = false;
        for (;;) {
            while (platform::waitsHandleEvents() && PQisBusy(conn_)) {
                const int socket = PQsocket(conn_);
                if (socket < 0)
                    raiseServerError(nullptr, conn_);
                platform::waitForReadable(socket);
                if (!PQconsumeInput(conn_))
                    raiseServerError(nullptr, conn_);
            }
            Result next(PQgetResult(conn_));
            if (!next)
                break;
            any = true;
            const ExecStatusType status = PQresultStatus(next.get());
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !failed)
                failed = std::move(next);
            else
                last = std::move(next);
        }
        if (failed)
            raiseServerError(failed.get(), conn_);
        if (!any)
            throw DatabaseError(QStringLiteral("A conexão com o banco de dados foi usada por outra parte do sistema durante "
                                               "o comando, cujo resultado se perdeu; tente novamente."));
        return last;
    }

    // One statement or a block, all or none: inside the caller's transaction through a savepoint
    // (a failed statement then leaves the transaction usable, as on Oracle).
    ResultSet runAtomically(const Translation &t, const Bindings &bindings)
    {
        const PGTransactionStatusType status = PQtransactionStatus(conn_);
        const bool inTransaction = status == PQTRANS_INTRANS;
        const bool ownTransaction = status == PQTRANS_IDLE && t.statements.size() > 1;
        if (!inTransaction && !ownTransaction)
            return runOne(t.statements[0], t, bindings);
        exec(inTransaction ? "SAVEPOINT cargas_statement" : "BEGIN");
        ResultSet last;
        int affected = 0;
        try {
            for (const Statement &statement : t.statements) {
                last = runOne(statement, t, bindings);
                affected += last.rowsAffected;
            }
        } catch (...) {
            tidy(inTransaction ? "ROLLBACK TO SAVEPOINT cargas_statement; RELEASE SAVEPOINT cargas_statement"
                               : "ROLLBACK");
            throw;
        }
        exec(inTransaction ? "RELEASE SAVEPOINT cargas_statement" : "COMMIT");
        if (t.kind == Translation::Kind::Block)
            last = {};  // a block shows only what it changed
        last.rowsAffected = affected;
        return last;
    }

    ResultSet runOne(const Statement &statement, const Translation &t, const Bindings &bindings)
    {
        std::vector<Variant> values;
        values.reserve(std::size_t(statement.parameters.size()));
        for (const QString &name : statement.parameters) {
            if (name == kSysdateParameter) {
                values.emplace_back(platform::db::sysdate());
                continue;
            }
            const Variant *value = findBinding(t.values, name);
            if (!value)
                value = findBinding(bindings, name);
            if (!value)
                throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(name), 1008);
            values.push_back(*value);
        }
        const ParameterValues parameters(values);
        try {
            return resultSet(execute(statement.text, parameters).get(), t);
        } catch (const DatabaseError &e) {
            if (!preparedStatementStale(e, conn_))
                throw;
            prepared_.clear();
            return resultSet(execute(statement.text, parameters).get(), t);
        }
    }

    Result execute(const QString &text, const ParameterValues &parameters)
    {
        const QByteArray name = prepare(text, parameters);
        return command(PQsendQueryPrepared(conn_, name.constData(), parameters.count(), parameters.texts(), nullptr,
                                           nullptr, 0));
    }

    // The name of the prepared statement for this text and these parameter types.
    QByteArray prepare(const QString &text, const ParameterValues &parameters)
    {
        const QByteArray key = parameters.typeKey() + ';' + text.toUtf8();
        if (const auto found = prepared_.constFind(key); found != prepared_.constEnd())
            return *found;
        if (prepared_.size() >= kStatementCacheLimit) {
            // Only our own: a host's connection keeps its prepared statements.
            const QHash<QByteArray, QByteArray> old = std::exchange(prepared_, {});
            for (const QByteArray &statement : old)
                tidy("DEALLOCATE " + statement);
        }
        const QByteArray name = nextStatementName();
        command(PQsendPrepare(conn_, name.constData(), key.constData() + key.indexOf(';') + 1, parameters.count(),
                              parameters.types()));
        prepared_.insert(key, name);
        return name;
    }

    static ResultSet resultSet(const PGresult *result, const Translation &t)
    {
        ResultSet out;
        const int columns = PQnfields(result);
        for (int c = 0; c < columns; ++c) {
            const QString name = QString::fromUtf8(PQfname(result, c));
            out.columns << (t.quotedNames.contains(name) ? name : name.toUpper());
        }
        const int rows = PQntuples(result);
        out.rows.reserve(std::size_t(rows));
        for (int r = 0; r < rows; ++r) {
            std::vector<Variant> row;
            row.reserve(std::size_t(columns));
            for (int c = 0; c < columns; ++c)
                row.push_back(resultValue(result, r, c));
            out.rows.push_back(std::move(row));
        }
        const char *affected = PQcmdTuples(const_cast<PGresult *>(result));
        out.rowsAffected = affected && *affected && columns == 0 ? QByteArray(affected).toInt() : 0;
        return out;
    }

    PGconn *conn_;
    const cargas_db_handle *source_;
    std::chrono::milliseconds lockTimeout_;
    std::atomic<bool> running_{false};
    std::mutex cancelMutex_;
    PGcancel *cancel_ = nullptr;
    QHash<QByteArray, QByteArray> prepared_;  // parameter types and text -> statement name
};

} // namespace

bool isConnectionString(const QString &serverName)
{
    static const QRegularExpression form(QStringLiteral("^(postgres(ql)?://|\\s*\\w+\\s*=)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(serverName).hasMatch();
}

QString withoutPassword(const QString &connectionString)
{
    static const QRegularExpression userInfo(QStringLiteral("^(postgres(?:ql)?://[^:@/?]*):[^@/?]*@"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression uriParameter(QStringLiteral("([?&]password=)[^&]*"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyValue(QStringLiteral("(\\bpassword\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'|\\S*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString out = connectionString;
    out.replace(userInfo, QStringLiteral("\\1:***@"));
    out.replace(uriParameter, QStringLiteral("\\1***"));
    if (!out.contains(QStringLiteral("://")))
        out.replace(keyValue, QStringLiteral("\\1***"));
    return out;
}

std::unique_ptr<platform::db::Connection> openConnection(const QString &connectionString,
                                                         const platform::db::OpenOptions &options)
{
    const QByteArray conninfo = connectionString.toUtf8();
    const char *const keywords[] = {"dbname", "client_encoding", "fallback_application_name", nullptr};
    const char *const values[] = {conninfo.constData(), "UTF8", "cargas", nullptr};
    PGconn *conn = PQconnectdbParams(keywords, values, 1);
    if (!conn)
        throw DatabaseError(QStringLiteral("Cannot open database '%1': out of memory").arg(withoutPassword(connectionString)));
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = withoutPassword(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
        PQfinish(conn);
        throw DatabaseError(QStringLiteral("Cannot open database '%1': %2").arg(withoutPassword(connectionString), message));
    }
    // The server's notices (a long column name shortened, ...) are no message for the user.
    PQsetNoticeProcessor(conn, [](void *, const char *) {}, nullptr);
    try {
        return std::make_unique<PostgresConnection>(conn, nullptr, options.lockTimeout);
    } catch (...) {
        PQfinish(conn);
        throw;
    }
}

std::unique_ptr<platform::db::Connection> adoptConnection(const cargas_db_handle *handle)
{
    auto *conn = static_cast<PGconn *>(handle->native);
    if (PQstatus(conn) != CONNECTION_OK)
        throw DatabaseError(QStringLiteral("Invalid database handle: the connection is not open"));
    return std::make_unique<PostgresConnection>(conn, handle, std::chrono::milliseconds(0));
}

} // namespace platform::postgres
