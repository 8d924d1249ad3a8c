#pragma once
// The table view of the data grid, with optional bands: columns bound to fields by name or by
// position, captions over bands, footer summaries, display formats, check-box columns edited in
// memory, styles from a style sheet, custom cell drawing, in-memory sorting by header click and
// whole-row selection.
//
// The view is a frame holding the table itself (table()), the footer and the horizontal scroll bar
// (below the footer). Rows are never widgets: only the rows in view are painted, row heights are
// fixed, and nothing walks the rows except sorting, best fit and the (cached) footer summaries.
// Main (UI) thread only.
#include "platform/ui/data_set_model.h"
#include "platform/ui/grid_styles.h"
#include "platform/ui/row_groups.h"

#include <QFrame>
#include <exception>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QMenu;
class QPainter;
class QScrollBar;
class QTableView;

namespace platform::db {
class DataSource;
}

namespace platform::ui {

class GridView;
class GroupByBox;

struct GridBand {
    QString caption;
    // Shown at least this wide: the band's last visible column takes what its columns leave.
    int width = 0;
    bool visible = true;
};

class GridColumn {
public:
    GridColumn(GridView &view, int index, const QString &name, int band);

    GridView &view() const { return *view_; }
    int index() const { return index_; }
    // The component name ("View_RomaneioDATA").
    const QString &name() const { return name_; }
    int band() const { return band_; }

    QString caption() const;
    void setCaption(const QString &caption);
    // The designed width; the width shown can differ (bands, automatic widths).
    int width() const { return width_; }
    void setWidth(int width);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Offered in the header's column list, where the user shows and hides columns.
    bool customizable() const { return customizable_; }
    void setCustomizable(bool on) { customizable_ = on; }
    Qt::Alignment headerAlignment() const { return headerAlignment_; }
    void setHeaderAlignment(Qt::Alignment alignment);

    const FieldBinding &binding() const;
    void setBinding(const FieldBinding &binding);
    // FormatFloat mask for numbers; empty: the field's display format.
    QString displayFormat() const;
    void setDisplayFormat(const QString &mask);
    void setCheckBox(const QString &checkedValue = QStringLiteral("1"), const QString &uncheckedValue = QStringLiteral("0"),
                     bool editable = true);
    bool isCheckBox() const;
    const FooterSummary &summary() const;
    void setSummary(SummaryKind kind, const QString &format = QString(), const QString &fieldName = QString());
    void setSummary(const FooterSummary &summary);
    // The field whose values order the column on a header click; empty: the column's own.
    QString sortField() const;
    void setSortField(const QString &fieldName);
    // The field on the open data set, or null.
    db::Field *field() const;
    // How the rows group when the user groups by this column; unset: the column does not group.
    const GroupKey &groupKey() const { return groupKey_; }
    void setGroupKey(const GroupKey &key) { groupKey_ = key; }

private:
    friend class GridView;
    ColumnSpec spec() const;
    void setSpec(const ColumnSpec &spec);

    GridView *view_;
    int index_;
    QString name_;
    int band_;
    int width_ = 64;
    bool visible_ = true;
    bool customizable_ = true;
    Qt::Alignment headerAlignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    GroupKey groupKey_;
};

// What a custom cell drawing handler receives. It may change the colours, font and text and let the
// view paint the cell, or paint the cell itself and set `done`.
struct GridCellDraw {
    QPainter *painter;
    QRect rect;
    int row;     // view order
    int column;  // view column
    bool selected;
    QColor background;
    QColor textColor;
    QFont font;
    QString text;
    Qt::Alignment alignment;
    const GridView *view;
    bool done = false;
};

class GridView : public QFrame {
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const;
    DataSetModel *dataModel() const { return model_; }
    QTableView *table() const;

    int addBand(const QString &caption, int width = 0);
    int bandCount() const { return int(bands_.size()); }
    const GridBand &band(int index) const { return bands_.at(std::size_t(index)); }
    void setBandWidth(int index, int width);

    // band -1: no band (for views without bands).
    GridColumn &addColumn(const QString &name, const FieldBinding &binding, const QString &caption = QString(),
                          int width = 64, int band = -1);
    int columnCount() const { return int(columns_.size()); }
    GridColumn &column(int index) const { return *columns_.at(std::size_t(index)); }
    GridColumn *columnByName(const QString &name) const;
    // Visible columns, left to right.
    std::vector<int> visibleColumns() const;
    // Every column, hidden ones included, left to right.
    const std::vector<int> &columnOrder() const { return order_; }
    // Puts the columns in this order. Refused (false, nothing changes) unless it names every column
    // once and keeps the columns of each band side by side.
    bool setColumnOrder(const std::vector<int> &order);
    // On: the user drags a column by its header to another place within its band.
    bool columnsMovable() const;
    void setColumnsMovable(bool on);
    // The width a column takes on the screen (0 when hidden).
    int shownWidth(int column) const;

    // Options.
    bool footerVisible() const { return footerVisible_; }
    void setFooterVisible(bool on);
    bool headerAutoHeight() const { return headerAutoHeight_; }
    void setHeaderAutoHeight(bool on);
    bool columnAutoWidth() const { return columnAutoWidth_; }
    // On: the visible columns share the view's width in proportion to their widths.
    void setColumnAutoWidth(bool on);
    // Sizes every visible column to its caption and its widest cell (reads every row); switches
    // automatic widths off.
    void applyBestFit();
    bool sortingAllowed() const { return sortingAllowed_; }
    void setSortingAllowed(bool on) { sortingAllowed_ = on; }
    bool indicatorVisible() const;
    void setIndicatorVisible(bool on);

    const GridStyleSheet &styles() const { return styles_; }
    void setStyles(const GridStyleSheet &sheet);

    // Rows in view order.
    int rowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);
    QString displayText(int row, int column) const;
    // Sorts by a column (view order changes, the data set's does not); -1 clears.
    void sortByColumn(int column, Qt::SortOrder order);

    // Grouping. The group-by box above the headers takes a column header dropped on it; the
    // header's context menu groups by its column too. Only columns with a group key group. A group
    // row shows its key and count across the columns before the first summed one, and each
    // column's summary over the group; a click on it (or Left / Right on it) collapses or expands it.
    bool groupByBoxVisible() const;
    void setGroupByBoxVisible(bool on);
    GroupByBox *groupByBox() const { return groupByBox_; }
    // -1: no grouping.
    int groupedColumn() const { return groupedColumn_; }
    void groupByColumn(int column);
    // The header's context menu for a column (-1: outside any column): group by it, ungroup, and
    // the columns to show or hide. The caller owns it.
    std::unique_ptr<QMenu> headerMenu(int column);

    // Custom drawing of data cells; runs guarded inside painting.
    std::function<void(GridCellDraw &)> onCustomDrawCell;

    // Used by the view's parts.
    void paintCell(QPainter *painter, const QRect &rect, const QModelIndex &index, bool selected) const;
    int bandHeaderHeight() const;
    int columnHeaderHeight() const;
    int footerHeight() const;
    void paintFooter(QPainter *painter, int xOffset) const;

signals:
    // A double click on the rows area (not on a group row).
    void dblClick();
    // The grouping changed (by the user or by groupByColumn).
    void groupingChanged(int column);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GridColumn;
    class Table;
    class Header;
    class Footer;
    class CellDelegate;

    void columnsChanged();
    void applyOrder();
    void sectionMoved();
    bool keepsBandsTogether(const std::vector<int> &order) const;
    void applyWidths();
    void relayout();
    void headerClicked(int section);
    void showColumnList(const QPoint &pos);
    void paintGroupCell(QPainter *painter, const QRect &rect, int row, int column, bool selected) const;
    // Collapses or expands the group shown at `row`, which stays current and in view.
    void toggleGroup(int row, std::optional<bool> expand = std::nullopt);
    void onCurrentChangedInTable(const QModelIndex &current, const QModelIndex &previous);
    void syncCurrentFromDataSet(int row);
    GridStyle cellStyle(int row, bool selected) const;
    void reportDrawError(std::exception_ptr error) const;

    DataSetModel *model_;
    Table *table_;
    Header *header_;
    Footer *footer_;
    QScrollBar *hbar_;
    GroupByBox *groupByBox_;
    int groupedColumn_ = -1;
    std::vector<GridBand> bands_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    std::vector<int> order_;  // columns left to right; the header shows this order
    GridStyleSheet styles_;
    bool footerVisible_ = false;
    bool headerAutoHeight_ = false;
    bool columnAutoWidth_ = false;
    bool sortingAllowed_ = true;
    bool applyingWidths_ = false;
    bool movingSections_ = false;
    bool syncing_ = false;
    mutable bool drawErrorReported_ = false;
};

} // namespace platform::ui
