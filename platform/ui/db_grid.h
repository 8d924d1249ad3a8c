#pragma once
// The classic data grid: a read-only table over a DataSource with a row indicator, clickable column
// titles, an optional multi-row selection and a selected column.
//
// Columns are persistent when added with addColumn(); otherwise the grid shows one column per field
// of the open data set, rebuilt each time it opens. Rows are not widgets: the grid paints only the
// rows in view, so a list of any length opens and scrolls at the same cost.
// Main (UI) thread only.
#include "platform/db/query.h"

#include <QTableView>
#include <memory>
#include <vector>

namespace platform::db {
class DataSource;
}

namespace platform::ui {

class DataSetModel;
class DBGrid;

class DBGridColumn {
public:
    DBGridColumn(DBGrid &grid, const QString &fieldName, const QString &title);

    DBGrid *grid() const { return grid_; }
    // Position among the grid's columns, from 0.
    int index() const;
    const QString &fieldName() const { return fieldName_; }
    // The caption: the given title, else the field's display label, else the field name.
    QString title() const;
    void setTitle(const QString &title);
    // The field on the open data set, or null.
    db::Field *field() const;
    // Width in pixels; -1: fitted to the title.
    int width() const { return width_; }

private:
    friend class DBGrid;
    DBGrid *grid_;
    QString fieldName_;
    QString title_;
    int width_ = -1;
};

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    DataSetModel *dataModel() const { return model_; }

    // A persistent column (the grid then shows only its persistent columns). width -1: default.
    DBGridColumn &addColumn(const QString &fieldName, const QString &title = QString(), int width = -1);
    int columnCount() const { return int(columns_.size()); }
    DBGridColumn &column(int index) const { return *columns_.at(std::size_t(index)); }
    int indexOf(const DBGridColumn *column) const;

    // The selected column (the current cell's column); setting it keeps the current row.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    bool rowIndicator() const;
    void setRowIndicator(bool on);
    bool multiSelect() const { return multiSelect_; }
    void setMultiSelect(bool on);

    // Bookmarks of the selected rows, in the list's own row order whatever the order of selecting.
    std::vector<db::Query::Bookmark> selectedRows() const;
    bool isRowSelected(int row) const;
    void selectRow(int row, bool selected);
    void clearSelectedRows();

signals:
    // A column title was clicked.
    void titleClick(platform::ui::DBGridColumn &column);
    // A double click on a row.
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class DBGridColumn;
    void rebuildDefaultColumns();
    void syncCurrentFromDataSet(int row);
    void applyColumnSpecs();

    DataSetModel *model_;
    std::vector<std::unique_ptr<DBGridColumn>> columns_;
    bool persistent_ = false;
    bool readOnly_ = true;
    bool multiSelect_ = false;
    bool syncing_ = false;
    int selectedColumn_ = 0;
};

} // namespace platform::ui
