#pragma once
// A query as the windows use it: statement text as a list of lines, named parameters, open /
// execute / close, events, a current row, fields by name, display formats, bookmarks and cached
// updates (edits kept in memory, never written back). Rows are fetched completely on open.
// Main (UI) thread only.
#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

class DataSource;
class Database;
class Query;

enum class FieldType { Unknown, Integer, Float, Text, DateTime };

class Field {
public:
    Field(Query &query, int index, const QString &name);

    const QString &fieldName() const { return name_; }
    int index() const { return index_; }
    Query &dataSet() const { return query_; }
    // The type of the column's first non-null value; Unknown when every value is null.
    FieldType dataType() const;

    // The value on the current row (null when the data set is closed or empty).
    Variant value() const;
    bool isNull() const { return value().isNull(); }
    double asFloat() const { return value().asFloat(); }
    std::int64_t asInteger() const { return value().asInteger(); }
    QString asString() const { return value().asText(); }
    DateTime asDateTime() const { return value().asDateTime(); }
    // Only while the query edits a row (cached updates).
    void setValue(const Variant &value);

    // Display format: a FormatFloat mask for numbers, a FormatDateTime mask for dates.
    const QString &displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString &mask) { displayFormat_ = mask; }
    // The value as the screen shows it: numbers through the display format (plain with the
    // decimal separator without one), dates through it or the short date format, null as "".
    QString displayText() const;
    QString displayTextOf(const Variant &value) const;

    const QString &displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString &label) { displayLabel_ = label; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

private:
    Query &query_;
    int index_;
    QString name_;
    QString displayFormat_;
    QString displayLabel_;
    bool visible_ = true;
};

class Param {
public:
    explicit Param(const QString &name) : name_(name) {}
    const QString &name() const { return name_; }
    void setFloat(double v) { set(Variant(v)); }
    void setInteger(std::int64_t v) { set(Variant(v)); }
    void setText(const QString &v) { set(Variant(v)); }
    void setDateTime(DateTime v) { set(Variant(v)); }
    void setNull() { set(Variant()); }
    void setValue(const Variant &v) { set(v); }
    const Variant &value() const { return value_; }
    bool bound() const { return bound_; }
    void clear() { value_ = Variant(); bound_ = false; }

private:
    void set(const Variant &v) { value_ = v; bound_ = true; }
    QString name_;
    Variant value_;
    bool bound_ = false;
};

class Query {
public:
    using Bookmark = std::int64_t;  // stays valid for its row until the query closes
    using Event = std::function<void(Query &)>;

    explicit Query(const QString &databaseName = QStringLiteral("Data_Base"));
    ~Query();  // closes; releases on every path
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    const QString &databaseName() const { return databaseName_; }
    void setDatabaseName(const QString &name);  // closes the query

    // Statement text. Replacing it closes the query and clears its parameters, which are then
    // taken anew from the text (":name", ":1"; names without regard to case, each name once).
    const QStringList &sql() const { return sql_; }
    QString sqlText() const;  // lines joined by "\n"
    void setSql(const QStringList &lines);
    void setSql(const QString &text);
    void addSql(const QString &line);
    void clearSql();

    int paramCount() const { return int(params_.size()); }
    Param &param(int index);
    // Raises Error("Parâmetro '<name>' não encontrado") for a name the statement does not hold.
    Param &paramByName(const QString &name);

    // Runs the statement and fetches every row; beforeOpen runs first, afterOpen last. Does nothing
    // when already open. A failure leaves the query closed.
    void open();
    // Runs the statement through `run` (which may hand it to a worker thread, see
    // background_statement.h) and only then replaces the rows: beforeOpen runs first; when `run`
    // raises, the query stays as it was, open on its previous rows or closed.
    using StatementRunner = std::function<ResultSet(Connection &, const QString &sql, const Bindings &)>;
    void reopen(const StatementRunner &run);
    // Runs a statement that returns no rows.
    void execSql();
    void close();
    bool active() const { return active_; }
    int rowsAffected() const { return rowsAffected_; }

    Event beforeOpen;
    Event afterOpen;
    Event afterClose;
    Event afterScroll;

    // Navigation over the fetched rows.
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void next();
    void prior();
    void last();
    int recNo() const { return current_; }  // 0-based current row, -1 when empty or closed
    void moveTo(int row);

    int fieldCount() const { return int(fields_.size()); }
    Field &field(int index);
    // Raises Error("Campo '<name>' não encontrado") when missing; names without regard to case.
    Field &fieldByName(const QString &name);
    Field *findField(const QString &name);

    // Direct row access for views (no current-row move).
    const Variant &valueAt(int row, int column) const;
    Bookmark bookmarkAt(int row) const;
    int rowOfBookmark(Bookmark bookmark) const;  // -1 when it leads to no row

    Bookmark bookmark() const;
    // Raises Error("Registro não encontrado") when the bookmark leads to no row.
    void gotoBookmark(Bookmark bookmark);
    bool bookmarkValid(Bookmark bookmark) const { return rowOfBookmark(bookmark) >= 0; }

    // Cached updates: edit and post change the fetched rows only; nothing is written back.
    bool cachedUpdates() const { return cachedUpdates_; }
    void setCachedUpdates(bool on) { cachedUpdates_ = on; }
    void edit();
    void post();
    void cancel();
    bool editing() const { return editing_; }
    void setValueAt(int row, int column, const Variant &value);  // cached updates only

    // Data sources bound to this query are told what changed.
    void addDataSource(DataSource *source);
    void removeDataSource(DataSource *source);

private:
    friend class Field;
    friend class Database;
    void parseParams();
    void install(Database &db, ResultSet result);
    void setCurrent(int row);
    void notifyDataSetChanged();
    Database &database() const;
    Bindings bindings() const;
    void notifyRecordChanged(int row);

    // Display settings of fields, kept by name across a reopen of the same statement.
    struct FieldLook { QString name, displayFormat, displayLabel; bool visible = true; };
    std::vector<FieldLook> looks_;

    QString databaseName_;
    QStringList sql_;
    std::vector<std::unique_ptr<Param>> params_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<std::vector<Variant>> rows_;
    Bookmark bookmarkBase_ = 0;  // bookmarks of one opening are base + row + 1; each opening moves it
    std::vector<Variant> editBuffer_;
    Database *openOn_ = nullptr;
    std::vector<DataSource *> dataSources_;
    int current_ = -1;
    int rowsAffected_ = 0;
    bool active_ = false;
    bool eof_ = true;
    bool bof_ = true;
    bool editing_ = false;
    bool cachedUpdates_ = false;
};

} // namespace platform::db
