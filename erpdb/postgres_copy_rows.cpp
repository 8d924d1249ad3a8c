// COPY ... FROM STDIN for the demo generator: a table's rows in COPY's text form, sent a batch at
// a time (one COPY at a time on a connection, while the generator writes many tables in turn).
#include "erpdb/bulk_insert.h"
#include "erpdb/postgres_database.h"
#include "platform/core/errors.h"

#include <libpq-fe.h>

#include <charconv>

namespace erpdb::postgres {
namespace {

// Field calls append one row's values to a text buffer, endRow() closes the row, and finish()
// sends what has gathered as one complete COPY, from the command to its final result. Between
// batches the connection is free for other commands, so several sinks can take turns on it.
// endRow() calls finish() itself once the buffer reaches 4 << 20 = 4194304 bytes. Rows below that
// size wait in memory, so the caller ends each table with its own finish(). A failure at any step
// of the COPY surfaces as DatabaseError carrying the COPY command and the server's or libpq's
// message.
constexpr std::size_t kBatchBytes = 4 << 20;

// Where `table`'s rows live: its schema's owner-only twin holds it once the database is set up
// (accessScript), and COPY writes no view.
QString storedTable(PGconn *connection, const QString &table)
{
    // The name must come as schema.table: the suffix goes in just before the first dot, so
    // quarv_ven.romaneio is looked up as quarv_ven_dados.romaneio.
    const QString name = table.toLower();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString stored = name.left(dot) + QStringLiteral("_dados") + name.mid(dot);
    const QByteArray storedName = stored.toUtf8();
    const char *values[] = {storedName.constData()};
    // to_regclass yields null for a name that does not exist, where a direct reference would raise
    // an error and abort the transaction the caller may have open. A failed query counts as "not
    // moved", and the COPY that follows then reports the trouble.
    PGresult *result =
        PQexecParams(connection, "SELECT to_regclass($1) IS NOT NULL", 1, nullptr, values, nullptr, nullptr, 0);
    const bool moved = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1
                       && PQgetvalue(result, 0, 0)[0] == 't';
    // The value has to be read before this, since PQgetvalue points into the result's own memory.
    PQclear(result);
    return moved ? stored : name;
}

// Values arrive by position: between two endRow() calls the caller gives one value for each
// column, in the order of the constructor's list, with null() for a missing one. Nothing here
// counts them; the server rejects a row with too many or too few.
class CopyRows final : public demo::RowSink {
public:
    CopyRows(PGconn *connection, const QString &table, std::initializer_list<const char *> columns)
        : connection_(connection)
    {
        QString names;
        for (const char *column : columns)
            names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(column).toLower();
        // The target is settled once, here, and stays the same for the sink's life. During
        // createDemoDatabase the twins do not exist yet, so the rows go to the plain name; on a
        // database already set up they go to the twin.
        command_ = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(storedTable(connection, table), names).toUtf8();
    }

    // Written through field(), which does not escape. A text value that happens to be \N goes
    // through text() and leaves as \\N, so the two stay distinct on the server.
    void null() override { field("\\N"); }
    void integer(std::int64_t value) override { number(value); }
    // The shortest text that reads back as the same double: the value SQLite stores.
    void real(double value) override { number(value); }
    void text(std::string_view value) override
    {
        // Called even for an empty text, so that the value still takes its place in the row: an
        // empty string between two tabs is an empty string to COPY, not a null.
        separate();
        for (const char c : value) {
            switch (c) {
            // Tab and newline separate fields and rows in COPY's text form, and the backslash
            // starts an escape, so inside a value each must be written as an escape. A bare
            // carriage return would be taken for a line ending. The text a, tab, b leaves as a\tb
            // and stays one field.
            case '\\': buffer_ += "\\\\"; break;
            case '\t': buffer_ += "\\t"; break;
            case '\n': buffer_ += "\\n"; break;
            case '\r': buffer_ += "\\r"; break;
            default: buffer_ += c;
            }
        }
    }
    void endRow() override
    {
        buffer_ += '\n';
        // Without this the next row would begin with a tab, which the server reads as an extra
        // empty first field.
        rowStarted_ = false;
        // Tested only between rows, so a row is never split over two COPY commands; a batch can
        // exceed the limit by at most the last row's length.
        if (buffer_.size() >= kBatchBytes)
            finish();
    }
    void finish() override
    {
        // With no rows waiting, no command is sent, so a finish() right after a full batch, or on
        // a table without rows, costs nothing.
        if (buffer_.empty())
            return;
        // Returns as soon as the server is ready to take data. Any other status, such as an
        // unknown table or column, means that no COPY is open and nothing may be sent.
        PGresult *started = PQexec(connection_, command_.constData());
        const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
        PQclear(started);
        if (!copying)
            fail();
        // The null pointer ends the COPY normally; a text there would make the server abort it.
        // Success here only means that libpq took the data: whether the rows were accepted shows
        // in the results read below.
        if (PQputCopyData(connection_, buffer_.data(), int(buffer_.size())) != 1 || PQputCopyEnd(connection_, nullptr) != 1)
            fail();
        bool failed = false;
        // libpq takes no new command until PQgetResult has returned null, so the loop reads to the
        // end even after a failure and the exception waits until afterwards. The first failed
        // result supplies the message; later ones do not replace it.
        while (PGresult *result = PQgetResult(connection_)) {
            failed = failed || PQresultStatus(result) != PGRES_COMMAND_OK;
            if (failed && message_.isEmpty())
                message_ = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
            PQclear(result);
        }
        if (failed)
            throw platform::DatabaseError(QString::fromUtf8(command_) + QStringLiteral(": ") + message_);
        buffer_.clear();
    }

private:
    void separate()
    {
        // The tab goes before each value except the row's first, so three values give two tabs and
        // none trails at the end of the row.
        if (rowStarted_)
            buffer_ += '\t';
        rowStarted_ = true;
    }
    void field(std::string_view text)
    {
        separate();
        buffer_ += text;
    }
    template <class Number>
    void number(Number value)
    {
        // Wide enough for the types used, so the error code of to_chars is not looked at: the
        // longest 64-bit integer, -9223372036854775808, takes 20 characters, and the shortest form
        // of a double at most 24.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        // to_chars writes no terminating zero, so the length comes from the end pointer. Digits,
        // signs, points and exponents need no escaping, which is why field() will do.
        field(std::string_view(digits, std::size_t(end - digits)));
    }
    // For failures that libpq reports on the connection itself, before the final results are read.
    // Its message ends with a newline, hence the trimming.
    [[noreturn]] void fail()
    {
        throw platform::DatabaseError(QString::fromUtf8(command_) + QStringLiteral(": ")
                                      + QString::fromUtf8(PQerrorMessage(connection_)).trimmed());
    }

    // Borrowed, never closed here: it must stay open as long as the sink is in use.
    PGconn *connection_;
    QByteArray command_;
    std::string buffer_;
    // True once the current row holds a value; separate() sets it and endRow() clears it.
    bool rowStarted_ = false;
    QString message_;
};

} // namespace

// The column names are read during this call, so the list need not outlive it; the connection is
// kept as a pointer and must.
std::unique_ptr<demo::RowSink> copyRows(pg_conn *connection, const QString &table,
                                        std::initializer_list<const char *> columns)
{
    return std::make_unique<CopyRows>(connection, table, columns);
}

} // namespace erpdb::postgres
