/*
 * Runs a statement and keeps its whole result in memory, with a current row, an edit buffer for
 * that row and a set of data sources told of changes. Opening goes from the hooks and bound
 * parameters through the connection to install(), which builds the fields and resets the position;
 * close() undoes this but keeps how the fields looked for the next opening. Fields hold no values:
 * they read and write through the query by column index. Edits go from the row to the buffer and
 * back on post(), and moving to another row posts first. Changed values stay in memory; no
 * statement is sent for them here.
 */
#include "platform/db/query.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/sql_lexer.h"

#include <algorithm>

namespace platform::db {
namespace {

// valueAt() returns a reference, so a position outside the table needs a null that outlives the
// call.
const Variant kNull;

// Bookmarks of successive openings never meet: each opening gets its own block of numbers.
constexpr Query::Bookmark kBookmarkBlock = Query::Bookmark(1) << 32;

} // namespace

// ---- Field -------------------------------------------------------------------------------------

Field::Field(Query &query, int index, const QString &name) : query_(query), index_(index), name_(name) {}

// The type comes from the first non-null value of the column, since the result carries only column
// names. A column with no rows or only nulls is Unknown, and booleans count as Integer.
FieldType Field::dataType() const
{
    for (const auto &row : query_.rows_) {
        switch (row[std::size_t(index_)].type()) {
        case Variant::Type::Null: continue;
        case Variant::Type::Integer:
        case Variant::Type::Boolean: return FieldType::Integer;
        case Variant::Type::Float: return FieldType::Float;
        case Variant::Type::Text: return FieldType::Text;
        case Variant::Type::DateTime: return FieldType::DateTime;
        }
    }
    return FieldType::Unknown;
}

Variant Field::value() const
{
    if (!query_.active_ || query_.current_ < 0)
        return Variant();
    return query_.valueAt(query_.current_, index_);
}

// Writes only to the edit buffer; the stored row changes at post(), and cancel() forgets the
// value.
void Field::setValue(const Variant &value)
{
    if (!query_.editing_)
        throw Error(QStringLiteral("A consulta não está em modo de edição"));
    query_.editBuffer_[std::size_t(index_)] = value;
    query_.notifyRecordChanged(query_.current_);
}

QString Field::displayText() const { return displayTextOf(value()); }

// The display format applies to numbers and dates only; text and nulls fall through to FormatValue
// even when a format is set.
QString Field::displayTextOf(const Variant &value) const
{
    if (!displayFormat_.isEmpty()) {
        if (value.isNumeric())
            return FormatFloat(displayFormat_, value.asFloat());
        if (value.type() == Variant::Type::DateTime)
            return FormatDateTime(displayFormat_, value.asDateTime());
    }
    return FormatValue(value);
}

// ---- Query: statement and parameters -----------------------------------------------------------

Query::Query(const QString &databaseName) : databaseName_(databaseName) {}

// Closing comes first, so the sources are told of the destruction when the rows are already gone.
// The loop walks a copy because a source may remove itself from the list while it is notified.
Query::~Query()
{
    close();
    for (DataSource *source : std::vector<DataSource *>(dataSources_))
        source->notifyDataSetDestroyed();
}

void Query::setDatabaseName(const QString &name)
{
    close();
    databaseName_ = name;
}

QString Query::sqlText() const { return sql_.join(QLatin1Char('\n')); }

void Query::setSql(const QStringList &lines)
{
    close();
    sql_ = lines;
    // Must follow close(), which saves the looks of the old statement's fields; cleared earlier,
    // they would come back and be applied to the new statement's columns.
    looks_.clear();
    parseParams();
}

void Query::setSql(const QString &text) { setSql(text.split(QLatin1Char('\n'))); }

// Goes through setSql(), so each added line closes the query and rebuilds the parameters: bind
// values after the last line is added.
void Query::addSql(const QString &line)
{
    QStringList lines = sql_;
    lines.append(line);
    setSql(lines);
}

void Query::clearSql() { setSql(QStringList()); }

// Replaces every Param object, so values bound earlier are lost and references from param() or
// paramByName() no longer hold.
void Query::parseParams()
{
    params_.clear();
    for (const QString &name : parameterNames(sqlText()))
        params_.push_back(std::make_unique<Param>(name));
}

Param &Query::param(int index)
{
    if (index < 0 || index >= paramCount())
        throw Error(QStringLiteral("Índice de parâmetro fora do intervalo: %1").arg(index));
    return *params_[std::size_t(index)];
}

Param &Query::paramByName(const QString &name)
{
    QString wanted = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
    for (auto &param : params_) {
        if (param->name().compare(wanted, Qt::CaseInsensitive) == 0)
            return *param;
    }
    throw Error(QStringLiteral("Parâmetro '%1' não encontrado").arg(name));
}

Bindings Query::bindings() const
{
    // Only bound parameters travel: the engine reports one left without a value by its name.
    Bindings result;
    for (const auto &param : params_) {
        if (param->bound())
            result.emplace_back(param->name(), param->value());
    }
    return result;
}

Database &Query::database() const { return Session::defaultSession().database(databaseName_); }

// ---- Query: open, execute, close ---------------------------------------------------------------

void Query::open()
{
    if (active_)
        return;
    if (beforeOpen)
        beforeOpen(*this);
    Database &db = database();
    install(db, db.connection().run(sqlText(), bindings()));
}

// Runs the statement before closing, so if it fails the rows already open stay in place. The text
// and bindings are read after beforeOpen, which can therefore still change them.
void Query::reopen(const StatementRunner &run)
{
    if (beforeOpen)
        beforeOpen(*this);
    Database &db = database();
    ResultSet result = run(db.connection(), sqlText(), bindings());
    close();
    install(db, std::move(result));
}

void Query::install(Database &db, ResultSet result)
{
    fields_.clear();
    for (int i = 0; i < result.columns.size(); ++i) {
        auto field = std::make_unique<Field>(*this, i, result.columns[i]);
        for (const FieldLook &look : looks_) {
            if (look.name.compare(field->fieldName(), Qt::CaseInsensitive) == 0) {
                field->setDisplayFormat(look.displayFormat);
                field->setDisplayLabel(look.displayLabel);
                field->setVisible(look.visible);
            }
        }
        fields_.push_back(std::move(field));
    }
    rows_ = std::move(result.rows);
    rowsAffected_ = result.rowsAffected;
    // With a base of B, row 2 has bookmark B + 3; the next opening starts 4294967296 higher, so
    // that old bookmark gives a negative offset and is refused.
    bookmarkBase_ += kBookmarkBlock;
    active_ = true;
    // Remembered so that close() unregisters from the same database that registered the query.
    openOn_ = &db;
    db.registerDataSet(this);
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notifyDataSetChanged();
    try {
        if (afterOpen)
            afterOpen(*this);
        if (afterScroll)
            afterScroll(*this);
    } catch (...) {
        // A hook that throws leaves the query closed, not open with its opening half done.
        close();
        throw;
    }
}

// Any open result is closed first and the query stays closed afterwards; only the affected row
// count is kept.
void Query::execSql()
{
    close();
    const ResultSet result = database().connection().run(sqlText(), bindings());
    rowsAffected_ = result.rowsAffected;
}

void Query::close()
{
    if (!active_)
        return;
    // An edit in progress is dropped here, not posted.
    editing_ = false;
    editBuffer_.clear();
    // The looks are taken from the fields before these are destroyed; install() matches them to
    // the new columns by name. A label equal to the column name is saved as empty.
    looks_.clear();
    for (const auto &field : fields_) {
        looks_.push_back(FieldLook{field->fieldName(), field->displayFormat(),
                                   field->displayLabel() == field->fieldName() ? QString() : field->displayLabel(),
                                   field->visible()});
    }
    fields_.clear();
    rows_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    active_ = false;
    if (openOn_)
        openOn_->unregisterDataSet(this);
    openOn_ = nullptr;
    // Sent once the state is fully reset, so sources that read the query now find it closed and
    // without rows.
    notifyDataSetChanged();
    if (afterClose)
        afterClose(*this);
}

// ---- Query: navigation -------------------------------------------------------------------------

void Query::setCurrent(int row)
{
    // Must run before current_ changes: post() writes the buffer to the current row, and would
    // otherwise overwrite the row being moved to.
    post();
    const bool moved = row != current_;
    current_ = row;
    if (moved) {
        for (DataSource *source : dataSources_)
            source->notifyCurrentChanged(row);
    }
    // Runs even when the row stays the same, while the sources hear only of real moves.
    if (afterScroll)
        afterScroll(*this);
}

void Query::first()
{
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    setCurrent(0);
    bof_ = true;
    eof_ = false;
}

// The end is reached by a step past the last row, not by arriving on it. With 3 rows, two calls
// from row 0 lead to row 2 and the third sets eof_, so a loop until eof_ handles the last row too.
void Query::next()
{
    if (current_ + 1 < recordCount()) {
        setCurrent(current_ + 1);
        bof_ = eof_ = false;
    } else {
        post();
        eof_ = true;
        if (!rows_.empty())
            bof_ = false;
    }
}

void Query::prior()
{
    if (current_ > 0) {
        setCurrent(current_ - 1);
        bof_ = eof_ = false;
    } else {
        post();
        bof_ = true;
    }
}

// Unlike next(), sets eof_ as soon as it lands on the last row.
void Query::last()
{
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    setCurrent(recordCount() - 1);
    eof_ = true;
    bof_ = false;
}

void Query::moveTo(int row)
{
    if (rows_.empty())
        return;
    // A row out of range goes to the nearest end: with 3 rows, 10 becomes 2 and -4 becomes 0.
    setCurrent(std::clamp(row, 0, recordCount() - 1));
    bof_ = eof_ = false;
}

// ---- Query: fields and rows --------------------------------------------------------------------

Field &Query::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Índice de campo fora do intervalo: %1").arg(index));
    return *fields_[std::size_t(index)];
}

// Ignores case; when two columns share a name, the first one wins. Returns null for an unknown
// name, where fieldByName() throws.
Field *Query::findField(const QString &name)
{
    for (auto &field : fields_) {
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    }
    return nullptr;
}

Field &Query::fieldByName(const QString &name)
{
    if (Field *field = findField(name))
        return *field;
    throw Error(QStringLiteral("Campo '%1' não encontrado").arg(name));
}

const Variant &Query::valueAt(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        return kNull;
    // The row being edited is read from the buffer, so fields and sources see values not yet
    // posted.
    if (editing_ && row == current_)
        return editBuffer_[std::size_t(column)];
    return rows_[std::size_t(row)][std::size_t(column)];
}

// ---- Query: bookmarks --------------------------------------------------------------------------

Query::Bookmark Query::bookmarkAt(int row) const
{
    if (row < 0 || row >= recordCount())
        return 0;
    // The added 1 keeps the first row's bookmark apart from the base itself; 0 stands for no
    // record.
    return bookmarkBase_ + row + 1;
}

int Query::rowOfBookmark(Bookmark bookmark) const
{
    const Bookmark offset = bookmark - bookmarkBase_ - 1;
    if (!active_ || offset < 0 || offset >= recordCount())
        return -1;
    return int(offset);
}

Query::Bookmark Query::bookmark() const { return bookmarkAt(current_); }

void Query::gotoBookmark(Bookmark bookmark)
{
    const int row = rowOfBookmark(bookmark);
    if (row < 0)
        throw Error(QStringLiteral("Registro não encontrado"));
    setCurrent(row);
    bof_ = eof_ = false;
}

// ---- Query: cached updates ---------------------------------------------------------------------

void Query::edit()
{
    if (editing_)
        return;
    if (!active_ || current_ < 0)
        throw Error(QStringLiteral("Não há registro para editar"));
    if (!cachedUpdates_)
        throw Error(QStringLiteral("A consulta não permite alterações"));
    // Edits work on a copy, so cancel() only has to discard it to bring the old values back.
    editBuffer_ = rows_[std::size_t(current_)];
    editing_ = true;
}

void Query::post()
{
    if (!editing_)
        return;
    rows_[std::size_t(current_)] = std::move(editBuffer_);
    editBuffer_.clear();
    // Cleared before the notification, so that sources reading the row get the stored values and
    // not the emptied buffer.
    editing_ = false;
    notifyRecordChanged(current_);
}

void Query::cancel()
{
    if (!editing_)
        return;
    editBuffer_.clear();
    editing_ = false;
    notifyRecordChanged(current_);
}

void Query::setValueAt(int row, int column, const Variant &value)
{
    if (!cachedUpdates_)
        throw Error(QStringLiteral("A consulta não permite alterações"));
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        throw Error(QStringLiteral("Registro não encontrado"));
    // For the row being edited the value must go to the buffer: written to the stored row, it
    // would be overwritten by post().
    if (editing_ && row == current_)
        editBuffer_[std::size_t(column)] = value;
    else
        rows_[std::size_t(row)][std::size_t(column)] = value;
    notifyRecordChanged(row);
}

// ---- Query: data sources -----------------------------------------------------------------------

void Query::addDataSource(DataSource *source)
{
    if (!source)
        return;
    // The source is listed before setDataSet() is called, and both steps are skipped when already
    // done, so a call back from the source ends here and adds no duplicate.
    if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end())
        dataSources_.push_back(source);
    if (source->dataSet() != this)
        source->setDataSet(this);
}

void Query::removeDataSource(DataSource *source)
{
    // Unlisted first, so a call back from setDataSet() finds nothing more to remove.
    dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source), dataSources_.end());
    if (source && source->dataSet() == this)
        source->setDataSet(nullptr);
}

void Query::notifyDataSetChanged()
{
    // Walks a copy, since a source may attach or detach while it reacts.
    for (DataSource *source : std::vector<DataSource *>(dataSources_))
        source->notifyDataSetChanged();
}

void Query::notifyRecordChanged(int row)
{
    for (DataSource *source : std::vector<DataSource *>(dataSources_))
        source->notifyRecordChanged(row);
}

} // namespace platform::db
