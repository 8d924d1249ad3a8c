#pragma once
// The item model of every data-aware grid: the rows of the query behind a DataSource, one model
// column per grid column. Display text, alignment, check states, footer summaries and the in-memory
// sort live here, so that the screen and the export read the same values.
//
// Cost: data() reads one value and formats it; nothing in the model walks the rows except opening
// (one pass to find each column's type), sorting (n log n) and a summary (one pass, cached until the
// data changes). Main (UI) thread only.
#include "platform/core/variant.h"
#include "platform/db/query.h"
#include "platform/db/data_source.h"
#include "platform/ui/row_groups.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {

// How a grid column finds its field: by name (without regard to case) or by 0-based position in the
// data set's field list.
struct FieldBinding {
    QString fieldName;
    int position = -1;

    static FieldBinding byName(const QString &name) { return {name, -1}; }
    static FieldBinding byPosition(int position) { return {QString(), position}; }
    bool isSet() const { return !fieldName.isEmpty() || position >= 0; }
    bool operator==(const FieldBinding &) const = default;
};

enum class SummaryKind { None, Sum, Count, Ratio };

// A footer summary over every row: the sum or the count (of non-null values) of a field, the
// column's own unless named; or the ratio of two sums, sum(fieldName) / sum(denominatorField), over
// the rows where both are greater than 0 (whose own ratio is defined): what a column of per-row
// ratios totals to. Rounded as the rows' ratios are, half away from zero at `decimals`, then
// multiplied by `factor` (1000 for a cost per tonne, 100 for a percentage); 0 unless both sums are
// greater than 0, so an all-zero period shows 0 instead of a division by zero.
// `format` is a FormatFloat mask; without one a sum or ratio shows as the field shows a number, a
// count as a plain integer.
struct FooterSummary {
    SummaryKind kind = SummaryKind::None;
    QString fieldName;
    QString format;
    QString denominatorField = {};
    int decimals = 4;
    double factor = 1;
};

// How one grid column shows and edits its cells.
struct ColumnSpec {
    FieldBinding binding;
    QString caption;        // empty: the field's display label
    QString displayFormat;  // for numbers: overrides the field's display format
    bool checkBox = false;  // shows a check box; ticked when the value's text is checkedValue
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    bool editable = false;  // only check boxes are edited, in memory (the query's cached updates)
    std::optional<Qt::Alignment> alignment;
    FooterSummary summary;
    QString sortField;      // the field that orders the column ("Jan/2024" sorts by its date); empty: its own
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return source_; }
    // The open query behind the source, or null.
    db::Query *dataSet() const;

    // With no column specs every field is a column, in field order (the grid's default columns).
    void setColumns(std::vector<ColumnSpec> columns);
    const std::vector<ColumnSpec> &columns() const { return specs_; }
    bool hasDefaultColumns() const { return specs_.empty(); }
    void setColumn(int column, const ColumnSpec &spec);

    // Index of the column's field in the data set, -1 when unbound.
    int fieldIndex(int column) const;
    db::Field *field(int column) const;
    bool isNumeric(int column) const;
    QString caption(int column) const;

    // Rows in view order (after the filter, the in-memory sort and the grouping). dataRow is -1 for
    // a row outside the list and for a group row; viewRow is -1 for a data row not shown (filtered
    // out, or in a collapsed group).
    int dataRow(int row) const;
    int viewRow(int dataRow) const;
    // A data row's value; a group row's value is its group's summary of the column.
    Variant value(int row, int column) const;
    QString displayText(int row, int column) const;
    bool isChecked(int row, int column) const;
    // Ticks or unticks a check-box cell in memory; raises what the query raises.
    void setChecked(int row, int column, bool checked);

    // The query's current row, in view order; moving it moves the query (running its events).
    int currentRow() const;
    void setCurrentRow(int row);

    // Sorts the rows in memory, stable; column -1 restores the query's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // Only the rows a filter accepts are shown and summed (none: every row). The filter is asked once
    // per listing for the test of the open data set's rows (so it looks its fields up once), and
    // the test is then asked for each data row.
    using RowFilter = std::function<std::function<bool(int dataRow)>(db::Query &)>;
    void setRowFilter(RowFilter filter);
    // The data rows the filter keeps, in data order (every row without a filter).
    std::vector<int> acceptedRows() const;

    // Grouping: a group row before the rows of each group, groups in the key's order (row_groups.h),
    // rows inside a group in the sort's order. A group row shows each column's summary over its
    // group, computed as the footer's is. Groups start expanded; a group keeps its state (by key)
    // while the grouping stays, also when the data set reopens.
    const GroupKey &grouping() const { return grouping_; }
    void setGrouping(const GroupKey &key);
    const std::vector<RowGroup> &groups() const { return groups_; }
    // The group shown at `row`, or -1 for a data row.
    int groupAt(int row) const;
    bool isExpanded(int group) const;
    void setExpanded(int group, bool expanded);
    // "Transportadora: 7 - Rodofrio Logística e Transportes Ltda (12)".
    QString groupLabel(int group) const;
    Variant groupSummaryValue(int group, int column) const;
    // The column's summary over the data rows `dataRows`, computed as the footer's is.
    Variant summaryOver(int column, const std::vector<int> &dataRows) const;
    QString groupSummaryText(int group, int column) const;
    // Every shown row as it shows with all groups expanded, each a data row or -(group + 1), and
    // the value of such an entry: what an export or a printout lists.
    std::vector<int> entriesExpanded() const;
    Variant entryValue(int entry, int column) const;
    QString entryText(int entry, int column) const;

    // The summary's value over every shown row (null while the data set is closed or the field
    // unbound).
    Variant summaryValue(int column) const;
    QString summaryText(int column) const;
    // A summary value of the column as its footer writes it.
    QString summaryTextOf(int column, const Variant &value) const;
    // A summary that is a number is right-aligned, as numeric cells are, also under a column that
    // holds no value (a sum of another field).
    Qt::Alignment summaryAlignment(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The query's current row moved (view order; -1 when none).
    void currentRowChanged(int row);
    // Summaries must be shown anew.
    void summariesChanged();

private:
    void reset();
    void resolveColumns();
    void onRecordChanged(int dataRow);
    void onCurrentChanged(int dataRow);
    // What the view shows at `row`: a data row, or -(group + 1); nullopt outside the rows.
    std::optional<int> entryAt(int row) const;
    void applySort();
    void sortRows(std::vector<int> &rows) const;
    void layOutGroups(const std::vector<int> &rows);
    void relist();
    db::Query *query() const;
    int summaryField(const QString &name, int column) const;
    int sortFieldIndex(int column) const;
    // Over the data rows `only` (null: every row).
    Variant computeSummary(const FooterSummary &summary, int column, const std::vector<int> *only) const;

    QPointer<db::DataSource> source_;
    std::vector<ColumnSpec> specs_;
    std::vector<int> fieldOfColumn_;  // model column -> field index
    std::vector<bool> numeric_;       // model column -> numeric field
    int columnCount_ = 0;
    int dataCount_ = 0;         // rows of the data set
    int rowCount_ = 0;          // rows in view, group rows included
    std::vector<int> order_;    // view row -> data row, or -(group + 1); empty: the query's order
    std::vector<int> inverse_;  // data row -> view row, -1 when not shown
    std::vector<int> shownRows_;  // with a filter: the rows it accepts, in data order
    RowFilter rowFilter_;
    bool filtered_ = false;
    GroupKey grouping_;
    std::vector<RowGroup> groups_;
    QSet<QString> collapsed_;  // keys of the collapsed groups
    mutable QHash<qint64, Variant> groupCache_;  // group * columns + column -> its summary
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    mutable QHash<int, Variant> summaryCache_;  // model column -> its summary
    QList<QMetaObject::Connection> connections_;
};

} // namespace platform::ui
