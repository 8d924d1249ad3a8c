/*
 * Shows the rows of a DataSetModel as a table and keeps its columns and current cell in step with
 * the model. Persistent columns go from the grid to the model as column specs; default columns
 * come the other way, rebuilt from the query's fields at each model reset. The current row travels
 * both ways: currentChanged() passes a move in the view on to the model, and
 * syncCurrentFromDataSet() brings the query's own moves back, with syncing_ keeping the second
 * from setting off the first.
 */
#include "platform/ui/db_grid.h"

#include "platform/db/data_source.h"
#include "platform/ui/data_set_model.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/row_indicator_header.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

namespace platform::ui {
namespace {

constexpr int kMinimumColumnWidth = 64;

} // namespace

// ---- DBGridColumn ------------------------------------------------------------------------------

DBGridColumn::DBGridColumn(DBGrid &grid, const QString &fieldName, const QString &title)
    : grid_(&grid), fieldName_(fieldName), title_(title)
{
}

int DBGridColumn::index() const { return grid_->indexOf(this); }

QString DBGridColumn::title() const
{
    if (!title_.isEmpty())
        return title_;
    if (db::Field *f = field())
        return f->displayLabel();
    return fieldName_;
}

void DBGridColumn::setTitle(const QString &title)
{
    title_ = title;
    // Only persistent columns are handed to the model; specs for default columns would end its
    // mode of one column per field.
    if (grid_->persistent_)
        grid_->applyColumnSpecs();
}

// Looked up by name at each call rather than kept, so the result follows the data set as it closes
// and reopens.
db::Field *DBGridColumn::field() const
{
    db::Query *q = grid_->model_->dataSet();
    return q ? q->findField(fieldName_) : nullptr;
}

// ---- DBGrid ------------------------------------------------------------------------------------

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), model_(new DataSetModel(this))
{
    setVerticalHeader(new RowIndicatorHeader(this));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);  // Tab leaves the grid, as it leaves any other control
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(8);
    const int rowHeight = fontMetrics().height() + 4;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setMinimumSectionSize(rowHeight);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // The check keeps a header section that has no column object from indexing past the end of
        // columns_.
        if (section >= 0 && section < columnCount())
            emit titleClick(*columns_[std::size_t(section)]);
    });
    // Default columns must be rebuilt before the loop, which reads their widths. Widths are set
    // again at every reset, so one dragged by the user lasts until then.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (!persistent_)
            rebuildDefaultColumns();
        for (int i = 0; i < model_->columnCount() && i < columnCount(); ++i) {
            int width = columns_[std::size_t(i)]->width_;
            // A negative width fits the caption plus 12 pixels, but never under the minimum: a
            // caption of 40 pixels gives 64, one of 100 gives 112. A given width is used as it is.
            if (width < 0)
                width = qMax(kMinimumColumnWidth, horizontalHeader()->fontMetrics().horizontalAdvance(model_->caption(i)) + 12);
            setColumnWidth(i, width);
        }
    });
    connect(model_, &DataSetModel::currentRowChanged, this, &DBGrid::syncCurrentFromDataSet);
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(db::DataSource *source) { model_->setDataSource(source); }

db::DataSource *DBGrid::dataSource() const { return model_->dataSource(); }

DBGridColumn &DBGrid::addColumn(const QString &fieldName, const QString &title, int width)
{
    // The first persistent column drops all the default ones, so references to those end here.
    if (!persistent_) {
        columns_.clear();
        persistent_ = true;
    }
    // Columns are held by pointer, so the reference returned stays valid when later additions make
    // the vector grow.
    columns_.push_back(std::make_unique<DBGridColumn>(*this, fieldName, title));
    // The width must be in place before the specs are applied, since a model reset reads it.
    columns_.back()->width_ = width;
    applyColumnSpecs();
    return *columns_.back();
}

int DBGrid::indexOf(const DBGridColumn *column) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].get() == column)
            return int(i);
    }
    return -1;
}

// Passes the whole list in the order of columns_, so that model column i is always described by
// columns_[i]; the reset handler and titleClick depend on that match.
void DBGrid::applyColumnSpecs()
{
    std::vector<ColumnSpec> specs;
    for (const auto &column : columns_) {
        ColumnSpec spec;
        spec.binding = FieldBinding::byName(column->fieldName());
        // The raw title is passed, not title(): left empty, it lets the model take the label of
        // the field in the data set open at the time.
        spec.caption = column->title_;
        specs.push_back(spec);
    }
    model_->setColumns(std::move(specs));
}

// Destroys and recreates the column objects, so a pointer to a default column is good only until
// the next model reset. With no open data set the grid has no columns.
void DBGrid::rebuildDefaultColumns()
{
    columns_.clear();
    db::Query *q = model_->dataSet();
    const int n = q ? q->fieldCount() : 0;
    for (int i = 0; i < n; ++i)
        columns_.push_back(std::make_unique<DBGridColumn>(*this, q->field(i).fieldName(), QString()));
}

int DBGrid::selectedIndex() const
{
    const QModelIndex current = currentIndex();
    // Without a current cell, as in an empty list, the column last asked for answers instead.
    return current.isValid() ? current.column() : selectedColumn_;
}

void DBGrid::setSelectedIndex(int index)
{
    if (index < 0 || index >= columnCount())
        return;
    // Kept also while the list is empty, for when rows come.
    selectedColumn_ = index;
    // With no current cell row() is -1, which becomes row 0.
    const int row = qMax(0, currentIndex().row());
    if (row >= model_->rowCount() || index >= model_->columnCount())
        return;
    // The selected column moves; the selection of rows stays as it is.
    selectionModel()->setCurrentIndex(model_->index(row, index),
                                      multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

void DBGrid::setReadOnly(bool on) { readOnly_ = on; }

// isHidden() tells whether the header itself was switched off; isVisible() would also be false
// while the grid is not yet on screen.
bool DBGrid::rowIndicator() const { return !verticalHeader()->isHidden(); }

void DBGrid::setRowIndicator(bool on) { verticalHeader()->setVisible(on); }

void DBGrid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<db::Query::Bookmark> DBGrid::selectedRows() const
{
    // Works on data rows, not view rows. Group rows give -1, and separate ranges can touch the
    // same row, hence the removal of duplicates. View rows standing for data rows 5, -1 and 2 sort
    // to -1, 2, 5 and yield the bookmarks of 2 and 5.
    std::vector<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(model_->dataRow(row));
    }
    // The list's own order: the data set's rows, not the order of selecting nor the view's sort.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<db::Query::Bookmark> bookmarks;
    db::Query *q = model_->dataSet();
    if (!q)
        return bookmarks;
    for (int row : rows) {
        if (row >= 0)
            bookmarks.push_back(q->bookmarkAt(row));
    }
    return bookmarks;
}

bool DBGrid::isRowSelected(int row) const { return selectionModel()->isRowSelected(row, QModelIndex()); }

void DBGrid::selectRow(int row, bool selected)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    // Adds or removes this one row and leaves the rest of the selection alone. The current cell
    // does not move, so neither does the query.
    selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                         QItemSelectionModel::Rows);
}

void DBGrid::clearSelectedRows() { selectionModel()->clearSelection(); }

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A double click on the empty area beside or below the cells hits no index and raises nothing.
    if (indexAt(event->position().toPoint()).isValid())
        emit dblClick();
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    verticalHeader()->viewport()->update();
    // Only a change of row concerns the query: moving between columns of a row is not passed on,
    // nor is losing the current cell. Moving the query runs its events, hence the guarded call.
    if (!syncing_ && current.isValid() && current.row() != previous.row())
        guardedCall([&] { model_->setCurrentRow(current.row()); });
}

void DBGrid::syncCurrentFromDataSet(int row)
{
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    // Also ends the round trip of a move begun in the view, whose current cell is already on this
    // row.
    if (current.isValid() && current.row() == row)
        return;
    // While this is set, currentChanged() does not send the move back to the query it came from.
    syncing_ = true;
    // Keeps the current column, or the remembered one if there is no current cell, limited to the
    // columns present: a remembered 5 among 3 columns becomes 2. If that column is hidden, the
    // first visible one is taken.
    int column = qBound(0, current.isValid() ? current.column() : selectedColumn_, model_->columnCount() - 1);
    // Keys move from a visible cell only.
    for (int c = 0; isColumnHidden(column) && c < model_->columnCount(); ++c)
        column = c;
    // With multi-selection the rows already marked must survive the query moving, so only the
    // current cell changes; otherwise the selection follows it.
    selectionModel()->setCurrentIndex(model_->index(row, column),
                                      multiSelect_ ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
    scrollTo(currentIndex());
}

} // namespace platform::ui
