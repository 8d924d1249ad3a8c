/*
 * Shows the active query behind a data source as a Qt table, with sorting, filtering, grouping and
 * summaries laid over it while the query's own row order stays untouched. A view row is a position
 * on screen, a data row is the query's number, and an entry is either a data row or, when
 * negative, a group row. applySort() builds order_ (view row to entry) and inverse_ (data row to
 * view row); without sort, filter or grouping both stay empty and the numbers coincide. reset()
 * rebuilds columns and rows, relist() only rows. Summaries are computed on demand and cached until
 * data or layout changes.
 */
#include "platform/ui/data_set_model.h"

#include "platform/core/format.h"
#include "platform/db/data_source.h"
#include "platform/core/decimal.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/row_groups.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>

namespace platform::ui {
namespace {

// Orders values of different types within one column: nulls come first when ascending, and
// booleans, integers and floats share a rank so that they compare by number.
int typeRank(Variant::Type type)
{
    switch (type) {
    case Variant::Type::Null: return 0;
    case Variant::Type::Boolean:
    case Variant::Type::Integer:
    case Variant::Type::Float: return 1;
    case Variant::Type::DateTime: return 2;
    case Variant::Type::Text: return 3;
    }
    return 4;
}

} // namespace

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() = default;

void DataSetModel::setDataSource(db::DataSource *source)
{
    // Only the connections made here are dropped, and before the new ones are made, or the
    // previous source would go on resetting this model.
    for (const auto &connection : connections_)
        disconnect(connection);
    connections_.clear();
    source_ = source;
    if (source) {
        connections_ << connect(source, &db::DataSource::dataSetChanged, this, &DataSetModel::reset)
                     << connect(source, &db::DataSource::recordChanged, this, &DataSetModel::onRecordChanged)
                     << connect(source, &db::DataSource::currentChanged, this, &DataSetModel::onCurrentChanged)
                     << connect(source, &QObject::destroyed, this, &DataSetModel::reset);
    }
    reset();
}

// An inactive query counts as none, so the readers below need a single null check for no source,
// no query and a closed query.
db::Query *DataSetModel::query() const
{
    if (!source_)
        return nullptr;
    db::Query *q = source_->dataSet();
    return q && q->active() ? q : nullptr;
}

db::Query *DataSetModel::dataSet() const { return query(); }

// An empty list is meaningful: resolveColumns() then makes a column of each field of the query.
void DataSetModel::setColumns(std::vector<ColumnSpec> columns)
{
    specs_ = std::move(columns);
    reset();
}

void DataSetModel::setColumn(int column, const ColumnSpec &spec)
{
    if (column < 0 || column >= int(specs_.size()))
        return;
    // The field lookup depends on the binding, so a change there needs a full reset. Other
    // changes, such as a caption or a format, only repaint the column, and the views keep their
    // selection and scroll position.
    const bool rebind = !(specs_[std::size_t(column)].binding == spec.binding) ||
                        specs_[std::size_t(column)].checkBox != spec.checkBox;
    specs_[std::size_t(column)] = spec;
    if (rebind) {
        reset();
        return;
    }
    summaryCache_.clear();
    emit headerDataChanged(Qt::Horizontal, column, column);
    groupCache_.clear();
    // Without rows the last index would be row -1, which is no valid range to announce.
    if (rowCount_ > 0)
        emit dataChanged(index(0, column), index(rowCount_ - 1, column));
    emit summariesChanged();
}

// The columns are resolved first because the row count depends on them, and applySort() needs both
// the field lookup and dataCount_. The last two signals wait for endResetModel(), so that
// listeners read a finished model. The sort column and the collapsed groups are kept.
void DataSetModel::reset()
{
    beginResetModel();
    summaryCache_.clear();
    resolveColumns();
    db::Query *q = query();
    // A table without columns reports no rows either.
    dataCount_ = q && columnCount_ > 0 ? q->recordCount() : 0;
    groupCache_.clear();
    applySort();
    endResetModel();
    emit summariesChanged();
    emit currentRowChanged(currentRow());
}

// Fills fieldOfColumn_ and numeric_, one element per column. A spec whose field is missing keeps
// its column with field -1, which reads as empty, so column numbers go on matching specs_.
void DataSetModel::resolveColumns()
{
    db::Query *q = query();
    fieldOfColumn_.clear();
    numeric_.clear();
    if (specs_.empty()) {
        const int n = q ? q->fieldCount() : 0;
        for (int i = 0; i < n; ++i)
            fieldOfColumn_.push_back(i);
    } else {
        for (const ColumnSpec &spec : specs_) {
            int fieldIndex = -1;
            // A name takes precedence over a position, and a name that is not found does not fall
            // back to the position.
            if (q && !spec.binding.fieldName.isEmpty()) {
                if (db::Field *f = q->findField(spec.binding.fieldName))
                    fieldIndex = f->index();
            } else if (q && spec.binding.position >= 0 && spec.binding.position < q->fieldCount()) {
                fieldIndex = spec.binding.position;
            }
            fieldOfColumn_.push_back(fieldIndex);
        }
    }
    columnCount_ = int(fieldOfColumn_.size());
    for (int fieldIndex : fieldOfColumn_) {
        bool numeric = false;
        if (q && fieldIndex >= 0) {
            const db::FieldType type = q->field(fieldIndex).dataType();
            numeric = type == db::FieldType::Integer || type == db::FieldType::Float;
        }
        numeric_.push_back(numeric);
    }
}

int DataSetModel::fieldIndex(int column) const
{
    return column >= 0 && column < columnCount_ ? fieldOfColumn_[std::size_t(column)] : -1;
}

db::Field *DataSetModel::field(int column) const
{
    db::Query *q = query();
    const int f = fieldIndex(column);
    return q && f >= 0 ? &q->field(f) : nullptr;
}

bool DataSetModel::isNumeric(int column) const
{
    return column >= 0 && column < columnCount_ && numeric_[std::size_t(column)];
}

// The spec's caption wins, then the field's label; the bound field name is the last resort while
// no field is resolved, for instance with the query closed.
QString DataSetModel::caption(int column) const
{
    if (column >= 0 && column < int(specs_.size()) && !specs_[std::size_t(column)].caption.isEmpty())
        return specs_[std::size_t(column)].caption;
    if (db::Field *f = field(column))
        return f->displayLabel();
    if (column >= 0 && column < int(specs_.size()))
        return specs_[std::size_t(column)].binding.fieldName;
    return QString();
}

int DataSetModel::dataRow(int row) const
{
    if (row < 0 || row >= rowCount_)
        return -1;
    // A group row is negative in order_, for example -3 for group 2, and is flattened to -1 here:
    // callers learn that there is no data row, and use groupAt() for the group.
    return order_.empty() ? row : std::max(order_[std::size_t(row)], -1);
}

// Returns -1 for a row that exists but is not shown, because the filter refused it or its group is
// collapsed.
int DataSetModel::viewRow(int dataRow) const
{
    if (dataRow < 0 || dataRow >= dataCount_)
        return -1;
    return inverse_.empty() ? dataRow : inverse_[std::size_t(dataRow)];
}

int DataSetModel::groupAt(int row) const
{
    const std::optional<int> entry = entryAt(row);
    // Group g is stored as -(g + 1), so -1 is group 0 and -3 is group 2; the offset keeps group 0
    // apart from data row 0.
    return entry && *entry < 0 ? -*entry - 1 : -1;
}

// Optional because each int may be a valid entry: negative ones are groups, so -1 cannot mean "no
// such row" here.
std::optional<int> DataSetModel::entryAt(int row) const
{
    if (row < 0 || row >= rowCount_)
        return std::nullopt;
    return order_.empty() ? row : order_[std::size_t(row)];
}

Variant DataSetModel::value(int row, int column) const
{
    const std::optional<int> entry = entryAt(row);
    return entry ? entryValue(*entry, column) : Variant();
}

// Takes an entry and not a view row, so it also reads the rows of collapsed groups as listed by
// entriesExpanded().
Variant DataSetModel::entryValue(int entry, int column) const
{
    if (entry < 0)
        return groupSummaryValue(-entry - 1, column);
    db::Query *q = query();
    const int f = fieldIndex(column);
    if (!q || f < 0 || entry >= dataCount_)
        return Variant();
    return q->valueAt(entry, f);
}

QString DataSetModel::displayText(int row, int column) const
{
    const std::optional<int> entry = entryAt(row);
    return entry ? entryText(*entry, column) : QString();
}

QString DataSetModel::entryText(int entry, int column) const
{
    if (entry < 0)
        return groupSummaryText(-entry - 1, column);
    db::Query *q = query();
    const int f = fieldIndex(column);
    const int r = entry;
    if (!q || f < 0 || r >= dataCount_)
        return QString();
    const Variant &v = q->valueAt(r, f);
    // Without specs the columns come straight from the query and have no format of their own. A
    // format applies to numbers only; other values, nulls included, use the field's own text.
    if (column < int(specs_.size())) {
        const QString &format = specs_[std::size_t(column)].displayFormat;
        if (!format.isEmpty() && v.isNumeric())
            return FormatFloat(format, v.asFloat());
    }
    return q->field(f).displayTextOf(v);
}

Qt::Alignment DataSetModel::summaryAlignment(int column) const
{
    // A text column can carry a numeric summary, such as a count, which still aligns right.
    const bool numeric = isNumeric(column) || summaryValue(column).isNumeric();
    return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

bool DataSetModel::isChecked(int row, int column) const
{
    if (column < 0 || column >= int(specs_.size()))
        return false;
    const Variant v = value(row, column);
    // Compared as text, so one spec serves numeric and text flags. Null is never checked, even
    // when checkedValue is empty.
    return !v.isNull() && v.asText() == specs_[std::size_t(column)].checkedValue;
}

void DataSetModel::setChecked(int row, int column, bool checked)
{
    db::Query *q = query();
    const int f = fieldIndex(column);
    const int r = dataRow(row);
    // A group row has no data row and is ignored; a negative column is stopped by its field index
    // of -1.
    if (!q || f < 0 || r < 0 || column >= int(specs_.size()))
        return;
    const ColumnSpec &spec = specs_[std::size_t(column)];
    const QString text = checked ? spec.checkedValue : spec.uncheckedValue;
    // Keep the column's own type: a numeric flag stays a number.
    Variant v(text);
    bool isInteger = false;
    const qlonglong number = text.toLongLong(&isInteger);
    // With a checkedValue of "1", a cell holding the number 0 receives the number 1, while a cell
    // holding the text "0" receives the text "1". A null cell shows no type and takes the number.
    if (isInteger && (q->valueAt(r, f).isNumeric() || q->valueAt(r, f).isNull()))
        v = Variant(std::int64_t(number));
    q->setValueAt(r, f, v);
}

// Gives -1 when the current record is hidden by the filter or a collapsed group.
int DataSetModel::currentRow() const
{
    db::Query *q = query();
    return q ? viewRow(q->recNo()) : -1;
}

void DataSetModel::setCurrentRow(int row)
{
    db::Query *q = query();
    const int r = dataRow(row);
    // Skipping the move to the record already current stops the echo between a view that follows
    // currentRowChanged and the query. A group row leaves the current record alone.
    if (q && r >= 0 && r != q->recNo())
        q->moveTo(r);
}

void DataSetModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount_)
        column = -1;
    // Returns early only when the model is unsorted and stays so. Asking again for the same sorted
    // column does sort again, which puts edited values in their place.
    if (column == sortColumn_ && order == sortOrder_ && column < 0)
        return;
    const QModelIndexList persistent = persistentIndexList();
    // Data row numbers survive applySort() and view rows do not, so the position of each listed
    // index is held as a data row and translated back afterwards.
    std::vector<int> persistentDataRows;
    persistentDataRows.reserve(std::size_t(persistent.size()));
    for (const QModelIndex &index : persistent)
        persistentDataRows.push_back(dataRow(index.row()));

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    sortColumn_ = column;
    sortOrder_ = order;
    applySort();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (qsizetype i = 0; i < persistent.size(); ++i)
        moved << index(viewRow(persistentDataRows[std::size_t(i)]), persistent[i].column());
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// A column may sort by a field other than the one it shows. If that named field is missing the
// result is -1, which means no sorting, and not a fall back to the shown field.
int DataSetModel::sortFieldIndex(int column) const
{
    if (column < 0 || column >= int(specs_.size()) || specs_[std::size_t(column)].sortField.isEmpty())
        return fieldIndex(column);
    db::Field *f = query() ? query()->findField(specs_[std::size_t(column)].sortField) : nullptr;
    return f ? f->index() : -1;
}

// Rebuilds everything derived from the row layout. It emits nothing itself, so callers must wrap
// it in a model reset or a layout change.
void DataSetModel::applySort()
{
    order_.clear();
    inverse_.clear();
    shownRows_.clear();
    filtered_ = false;
    db::Query *q = query();
    if (!q || dataCount_ == 0) {
        groups_.clear();
        rowCount_ = 0;
        return;
    }
    // rowFilter_ is called once per layout with the query and returns the test applied to each
    // data row; an empty test means no filtering this time.
    const std::function<bool(int)> accepts = rowFilter_ ? rowFilter_(*q) : nullptr;
    const bool filtered = bool(accepts);
    std::vector<int> rows;
    rows.reserve(std::size_t(dataCount_));
    for (int r = 0; r < dataCount_; ++r) {
        if (!filtered || accepts(r))
            rows.push_back(r);
    }
    // Sorting precedes grouping because layOutGroups() deals the rows out in the order it gets
    // them.
    sortRows(rows);
    const bool sorted = sortFieldIndex(sortColumn_) >= 0;
    filtered_ = filtered;
    if (filtered) {
        // Kept in data order whatever the sort, and including rows of collapsed groups, so
        // summaries over it do not depend on what is expanded.
        shownRows_ = rows;
        std::sort(shownRows_.begin(), shownRows_.end());
    }
    if (grouping_.isSet()) {
        layOutGroups(rows);
    } else if (filtered || sorted) {
        order_ = std::move(rows);
    }
    rowCount_ = order_.empty() ? dataCount_ : int(order_.size());
    if (order_.empty())
        return;
    // Rows left at -1 are the hidden ones. Group entries are skipped because they have no data row
    // to index by.
    inverse_.assign(std::size_t(dataCount_), -1);
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (order_[i] >= 0)
            inverse_[std::size_t(order_[i])] = int(i);
    }
}

void DataSetModel::sortRows(std::vector<int> &rows) const
{
    db::Query *q = query();
    const int f = sortFieldIndex(sortColumn_);
    if (f < 0)
        return;
    // Text compares as the user's locale sorts, ignoring letter case; keys are built once per row.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Indexed by data row, as the comparison receives data rows; only text values among the rows
    // to sort get a key.
    std::vector<std::optional<QCollatorSortKey>> keys(static_cast<std::size_t>(dataCount_));
    for (const int r : rows) {
        const Variant &v = q->valueAt(r, f);
        if (v.type() == Variant::Type::Text)
            keys[std::size_t(r)] = collator.sortKey(v.asText());
    }
    auto less = [&](int a, int b) {
        const Variant &va = q->valueAt(a, f);
        const Variant &vb = q->valueAt(b, f);
        const int ra = typeRank(va.type());
        const int rb = typeRank(vb.type());
        // Different types are settled by rank alone, so the cases below compare like with like and
        // the text case can count on both keys being present.
        if (ra != rb)
            return ra < rb;
        switch (ra) {
        case 1: return va.asFloat() < vb.asFloat();
        case 2: return va.asDateTime() < vb.asDateTime();
        case 3: return keys[std::size_t(a)]->compare(*keys[std::size_t(b)]) < 0;
        // Nulls are equal to each other and keep the query's order.
        default: return false;
        }
    };
    // Descending swaps the arguments instead of negating the result: negation would call equal
    // rows less than each other, which std::stable_sort does not allow. If rows 4 and 7 tie, they
    // stay 4, 7 in both directions.
    if (sortOrder_ == Qt::AscendingOrder)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(b, a); });
}

// Each group's shown rows keep the order of `rows` (sorted, filtered); a group left without rows
// goes. A group row is written into order_ as -(group + 1).
void DataSetModel::layOutGroups(const std::vector<int> &rows)
{
    // Groups are formed over the whole query and then refilled from `rows`. With groups {0, 2} and
    // {1, 3} and sorted rows 3, 2, 1, the groups become {2} and {3, 1}, and order_ becomes -1, 2,
    // -2, 3, 1. Each data row must belong to a group, since groupOf is used as an index without a
    // check.
    groups_ = groupRows(*query(), grouping_);
    std::vector<int> groupOf(std::size_t(dataCount_), -1);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        for (const int r : groups_[g].rows)
            groupOf[std::size_t(r)] = int(g);
        groups_[g].rows.clear();
    }
    for (const int r : rows)
        groups_[std::size_t(groupOf[std::size_t(r)])].rows.push_back(r);
    // Must come before the numbering below, or the negative entries would point at the wrong
    // groups.
    std::erase_if(groups_, [](const RowGroup &group) { return group.rows.empty(); });
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        order_.push_back(-int(g) - 1);
        // Collapsing is remembered by the group's text, which stays the same when a filter
        // renumbers the groups. A collapsed group keeps its rows in groups_, where its summary and
        // label still count them.
        if (!collapsed_.contains(groups_[g].text))
            order_.insert(order_.end(), groups_[g].rows.begin(), groups_[g].rows.end());
    }
}

// Grouping, filtering and expanding change which rows there are: the views start over.
void DataSetModel::relist()
{
    // Unlike reset(), this leaves the columns alone. groupCache_ is keyed by group number, so it
    // cannot outlive a new layout.
    beginResetModel();
    summaryCache_.clear();
    groupCache_.clear();
    applySort();
    endResetModel();
    emit summariesChanged();
    emit currentRowChanged(currentRow());
}

void DataSetModel::setGrouping(const GroupKey &key)
{
    if (key == grouping_)
        return;
    grouping_ = key;
    // The remembered texts belong to the old key and could match unrelated groups of the new one.
    collapsed_.clear();
    relist();
}

// Lays the rows out again on each call, as two filters cannot be compared; an empty function
// removes the filter.
void DataSetModel::setRowFilter(RowFilter filter)
{
    rowFilter_ = std::move(filter);
    relist();
}

bool DataSetModel::isExpanded(int group) const
{
    return group >= 0 && group < int(groups_.size()) && !collapsed_.contains(groups_[std::size_t(group)].text);
}

void DataSetModel::setExpanded(int group, bool expanded)
{
    if (group < 0 || group >= int(groups_.size()) || isExpanded(group) == expanded)
        return;
    if (expanded)
        collapsed_.remove(groups_[std::size_t(group)].text);
    else
        collapsed_.insert(groups_[std::size_t(group)].text);
    relist();
}

// The number in parentheses counts the group's rows that pass the filter, whether or not the group
// is expanded.
QString DataSetModel::groupLabel(int group) const
{
    if (group < 0 || group >= int(groups_.size()))
        return QString();
    const RowGroup &g = groups_[std::size_t(group)];
    const QString text = g.text.isEmpty() ? QStringLiteral("(em branco)") : g.text;
    return QStringLiteral("%1: %2 (%3)").arg(grouping_.caption, text).arg(g.rows.size());
}

// Lists what the table would show with each group open, leaving the collapsed state as it is. The
// results are entries for entryValue() and entryText(), with a group's own entry ahead of its
// rows.
std::vector<int> DataSetModel::entriesExpanded() const
{
    if (!grouping_.isSet()) {
        std::vector<int> entries;
        entries.reserve(std::size_t(rowCount_));
        for (int r = 0; r < rowCount_; ++r)
            entries.push_back(dataRow(r));
        return entries;
    }
    std::vector<int> entries;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        entries.push_back(-int(g) - 1);
        entries.insert(entries.end(), groups_[g].rows.begin(), groups_[g].rows.end());
    }
    return entries;
}

Variant DataSetModel::groupSummaryValue(int group, int column) const
{
    if (group < 0 || group >= int(groups_.size()))
        return Variant();
    // Numbers the cells of the group rows consecutively: with 5 columns, group 2 and column 3 give
    // 13. The product is taken in 64 bits so that many groups cannot overflow it.
    const qint64 key = qint64(group) * columnCount_ + column;
    if (auto cached = groupCache_.constFind(key); cached != groupCache_.constEnd())
        return *cached;
    const Variant result = summaryOver(column, groups_[std::size_t(group)].rows);
    groupCache_.insert(key, result);
    return result;
}

// Applies the column's summary to whichever data rows the caller names, without caching; a row
// listed twice counts twice.
Variant DataSetModel::summaryOver(int column, const std::vector<int> &dataRows) const
{
    if (!query() || column < 0 || column >= int(specs_.size()) || specs_[std::size_t(column)].summary.kind == SummaryKind::None)
        return Variant();
    return computeSummary(specs_[std::size_t(column)].summary, column, &dataRows);
}

// Returns data rows in the query's order, regardless of sorting and of collapsed groups.
std::vector<int> DataSetModel::acceptedRows() const
{
    if (filtered_)
        return shownRows_;
    std::vector<int> rows(std::size_t(query() ? dataCount_ : 0));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

QString DataSetModel::groupSummaryText(int group, int column) const
{
    return summaryTextOf(column, groupSummaryValue(group, column));
}

Variant DataSetModel::summaryValue(int column) const
{
    if (!query() || column < 0 || column >= int(specs_.size()))
        return Variant();
    const FooterSummary &summary = specs_[std::size_t(column)].summary;
    if (summary.kind == SummaryKind::None)
        return Variant();
    // Looked up by iterator because Null is a valid cached result and must not cause a new
    // computation each time.
    if (auto cached = summaryCache_.constFind(column); cached != summaryCache_.constEnd())
        return *cached;
    const Variant result = computeSummary(summary, column, filtered_ ? &shownRows_ : nullptr);
    summaryCache_.insert(column, result);
    return result;
}

// The field a summary reads: the named one, or the column's own when no name is given.
int DataSetModel::summaryField(const QString &name, int column) const
{
    if (name.isEmpty())
        return fieldIndex(column);
    db::Field *named = query()->findField(name);
    return named ? named->index() : -1;
}

// `only` lists the data rows to read, and null means all of the query's rows. The callers have
// checked that a query is active; here it is used unchecked.
Variant DataSetModel::computeSummary(const FooterSummary &summary, int column, const std::vector<int> *only) const
{
    db::Query *q = query();
    const int count = only ? int(only->size()) : q->recordCount();
    auto rowAt = [only](int i) { return only ? (*only)[std::size_t(i)] : i; };
    // The sum of a field's numbers; Null when it holds none.
    auto sumOf = [&](int f) {
        double sum = 0;
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const Variant &v = q->valueAt(rowAt(i), f);
            if (v.isNumeric()) {
                sum += v.asFloat();
                any = true;
            }
        }
        return any ? Variant(sum) : Variant();
    };
    const int f = summaryField(summary.fieldName, column);
    if (f < 0)
        return Variant();
    switch (summary.kind) {
    // Counts the values that are not null, so it can be lower than the number of rows.
    case SummaryKind::Count: {
        std::int64_t nonNull = 0;
        for (int i = 0; i < count; ++i)
            nonNull += q->valueAt(rowAt(i), f).isNull() ? 0 : 1;
        return Variant(nonNull);
    }
    // Divides the two sums and does not average the rows' ratios. Rounding comes before the
    // factor: 1 over 3 with 4 decimals and a factor of 100 gives 0.3333 and then 33.33.
    case SummaryKind::Ratio: {
        // Column -1 has no field, so a ratio without a named denominator ends as Null and does not
        // divide the column by itself.
        const int d = summaryField(summary.denominatorField, -1);
        if (d < 0)
            return Variant();
        // Only the rows whose own ratio is defined weigh: a load without capacity or freight without
        // weight would add one part and not the other.
        double numerator = 0;
        double denominator = 0;
        for (int i = 0; i < count; ++i) {
            const Variant &n = q->valueAt(rowAt(i), f);
            const Variant &m = q->valueAt(rowAt(i), d);
            // Rows of 100/50, 30/0 and 60/30 give 160/80 = 2; counting the 30 as well would give
            // 190/80.
            if (n.isNumeric() && m.isNumeric() && n.asFloat() > 0 && m.asFloat() > 0) {
                numerator += n.asFloat();
                denominator += m.asFloat();
            }
        }
        // With no row to weigh the result is zero and not Null, so a number is displayed where
        // Null would leave a blank.
        if (!(numerator > 0 && denominator > 0))
            return Variant(0.0);
        // The statement's ROUND: half away from zero on the decimal digits.
        return Variant(roundDecimal(numerator / denominator, summary.decimals) * summary.factor);
    }
    case SummaryKind::Sum: return sumOf(f);
    case SummaryKind::None: break;
    }
    return Variant();
}

QString DataSetModel::summaryText(int column) const { return summaryTextOf(column, summaryValue(column)); }

// The summary's own format comes first. A count then prints as a plain integer before the field is
// asked, because a count over a date or money field is neither. The final fallback serves a column
// without a field whose summary reads another one.
QString DataSetModel::summaryTextOf(int column, const Variant &v) const
{
    if (v.isNull() || column < 0 || column >= int(specs_.size()))
        return QString();
    const FooterSummary &summary = specs_[std::size_t(column)].summary;
    if (!summary.format.isEmpty())
        return FormatFloat(summary.format, v.asFloat());
    if (summary.kind == SummaryKind::Count)
        return QString::number(v.asInteger());
    if (db::Field *f = field(column))
        return f->displayTextOf(v);
    return FormatFloat(QString(), v.asFloat());
}

// A table has no children, so a valid parent has neither rows nor columns.
int DataSetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rowCount_; }

int DataSetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int column = index.column();
    const bool checkBox = column < int(specs_.size()) && specs_[std::size_t(column)].checkBox;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A check box column gives no text, so that only the box is drawn; its state comes from
        // the role below.
        if (checkBox)
            return QVariant();
        return displayText(index.row(), column);
    case Qt::CheckStateRole:
        if (!checkBox)
            return QVariant();
        return isChecked(index.row(), column) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        // An explicit alignment in the spec wins over the centring of check boxes and over the
        // right alignment of numbers.
        if (column < int(specs_.size()) && specs_[std::size_t(column)].alignment)
            return QVariant::fromValue(*specs_[std::size_t(column)].alignment);
        if (checkBox)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant::fromValue(Qt::Alignment((isNumeric(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default: return QVariant();
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check state can be edited, and only where flags() offers it, so the rule for
    // editable columns lives in one place.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // No dataChanged is emitted here: the cell is announced by onRecordChanged() when the source
    // reports the record.
    return guardedCall([&] { setChecked(index.row(), index.column(), checked); });
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int column = index.column();
    // A check box column that is not editable still shows its box but does not react to clicks.
    if (column < int(specs_.size()) && specs_[std::size_t(column)].checkBox && specs_[std::size_t(column)].editable)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount_)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return caption(section);
    // The first click on a header sorts ascending.
    case Qt::InitialSortOrderRole: return int(Qt::AscendingOrder);
    default: return QVariant();
    }
}

void DataSetModel::onRecordChanged(int dataRow)
{
    // One changed value can alter a total that reads its field from another column, so both caches
    // go entirely. The row keeps its place even if the new value would sort or filter differently,
    // until the next layout.
    summaryCache_.clear();
    groupCache_.clear();
    const int row = viewRow(dataRow);
    // A hidden row has no cells to repaint, but it may still count in the summaries, which are
    // announced either way.
    if (row >= 0 && columnCount_ > 0)
        emit dataChanged(index(row, 0), index(row, columnCount_ - 1));
    emit summariesChanged();
}

// Listeners receive a view row, which is -1 when the new current record is not shown.
void DataSetModel::onCurrentChanged(int dataRow) { emit currentRowChanged(viewRow(dataRow)); }

} // namespace platform::ui
