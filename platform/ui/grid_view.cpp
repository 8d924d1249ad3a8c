/*
 * Shows a data set model in a table whose header, footer and cells are painted by small inner
 * classes that call back into the view. A model reset runs columnsChanged, which hides columns,
 * then applyOrder, applyWidths and relayout, each ending in the next. The current row travels both
 * ways: a move in the table goes to the model, and a change in the model goes to the table. Three
 * flags, movingSections_, applyingWidths_ and syncing_, mark changes the view makes itself, so
 * that the signals they raise are not taken for the user's.
 */
#include "platform/ui/grid_view.h"

#include "platform/db/data_source.h"
#include "platform/i18n/localizer.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/group_by_box.h"
#include "platform/ui/row_indicator_header.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace platform::ui {
namespace {

// Used for painting and for measuring alike: applyBestFit and columnHeaderHeight count it on both
// sides of a text, so the painted text rectangles and the measured widths must go on sharing it.
constexpr int kCellPadding = 3;
constexpr int kMinimumWidth = 8;

// Centres the style's check box in the cell. Painting and the click test both use this rectangle,
// so the area that reacts is the one drawn; applyBestFit passes an empty cell because it needs the
// size alone.
QRect checkIndicatorRect(const QWidget *widget, const QRect &cell)
{
    QStyleOptionButton option;
    const QRect indicator = widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget);
    QRect rect(QPoint(0, 0), indicator.size());
    rect.moveCenter(cell.center());
    return rect;
}

// Lays one style over another: a value set in `from` wins, an unset one leaves what `into` had.
// Starting from a complete style, the result stays complete however many layers follow.
void merge(GridStyle &into, const GridStyle &from)
{
    if (from.color)
        into.color = from.color;
    if (from.textColor)
        into.textColor = from.textColor;
    if (from.font)
        into.font = from.font;
}

} // namespace

// ---- parts -------------------------------------------------------------------------------------

class GridView::Table final : public QTableView {
public:
    explicit Table(GridView *view) : QTableView(view), view_(view) {}
    // Opens the protected updateGeometries to the view. The table reads the header's size hint
    // there, so a new header height takes effect without waiting for a resize.
    void relayout() { updateGeometries(); }

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        // The base class goes first, so the table has dealt with its own current cell before the
        // view passes the row on to the model.
        QTableView::currentChanged(current, previous);
        view_->onCurrentChangedInTable(current, previous);
    }
    // A click on a group row opens or closes it; a double click is two clicks there.
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press on a group row does not reach the base class; toggleGroup makes that row current
        // itself.
        if (!toggledGroup(event))
            QTableView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Qt sends a press first and then the double click, so a group row toggles twice and ends
        // as it began. It emits no dblClick, which is kept for the other rows.
        if (toggledGroup(event))
            return;
        QTableView::mouseDoubleClickEvent(event);
        emit view_->dblClick();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const int row = currentIndex().row();
        const bool onGroup = view_->dataModel()->groupAt(row) >= 0;
        const int key = event->key();
        if (onGroup && (key == Qt::Key_Left || key == Qt::Key_Minus || key == Qt::Key_Right || key == Qt::Key_Plus)) {
            // The state is given, not flipped: Right or Plus on an open group leaves it open, Left
            // or Minus on a closed one leaves it closed. On other rows these keys keep their usual
            // meaning in the table.
            view_->toggleGroup(row, key == Qt::Key_Right || key == Qt::Key_Plus);
            return;
        }
        QTableView::keyPressEvent(event);
    }
    // The selected row shows in another style while the view has not the focus.
    void focusInEvent(QFocusEvent *event) override
    {
        QTableView::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QTableView::focusOutEvent(event);
        viewport()->update();
    }

private:
    bool toggledGroup(QMouseEvent *event)
    {
        const int row = rowAt(int(event->position().y()));
        if (event->button() != Qt::LeftButton || view_->dataModel()->groupAt(row) < 0)
            return false;
        view_->toggleGroup(row);
        return true;
    }

    GridView *view_;
};

class GridView::Header final : public QHeaderView {
public:
    // Sections must be clickable for sectionClicked, which sorts, to be emitted. Moving starts
    // switched off and is turned on through setColumnsMovable.
    explicit Header(GridView *view) : QHeaderView(Qt::Horizontal), view_(view)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setSectionsMovable(false);
        setMinimumSectionSize(kMinimumWidth);
        setDefaultAlignment(Qt::AlignCenter);
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

    QSize sizeHint() const override
    {
        // The header holds two strips, bands above and captions below. Both heights are computed
        // by the view from fonts and widths, so whatever changes one of them has to end in
        // relayout.
        return QSize(length(), view_->bandHeaderHeight() + view_->columnHeaderHeight());
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        // The header counts the model's columns and the view its own list. The two can differ for
        // a moment while columns are being added, and column() must not be asked beyond the list.
        if (logicalIndex < 0 || logicalIndex >= view_->columnCount())
            return;
        const GridStyleSheet &sheet = view_->styles();
        // The band strip at the top is left out of the cell. With a band strip of 20 pixels and a
        // header of 40, the caption gets the lower 20; paintEvent fills the rest.
        const QRect cell = rect.adjusted(0, view_->bandHeaderHeight(), 0, 0);
        painter->save();
        painter->setClipRect(cell);
        painter->fillRect(cell, sheet.header.color.value_or(palette().button().color()));
        painter->setPen(palette().light().color());
        painter->drawLine(cell.topLeft(), cell.topRight());
        painter->drawLine(cell.topLeft(), cell.bottomLeft());
        painter->setPen(palette().dark().color());
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        painter->drawLine(cell.topRight(), cell.bottomRight());

        QRect textRect = cell.adjusted(kCellPadding, 1, -kCellPadding, -1);
        const DataSetModel *model = view_->dataModel();
        if (model->sortColumn() == logicalIndex) {
            const int side = 7;
            // The sort mark takes the right end of the caption area and the text gives way to it.
            // With the area's right edge at 96, the mark starts at 89 and the text ends at 87, so
            // the caption is elided or wrapped before the triangle.
            const QRect mark(textRect.right() - side, cell.center().y() - side / 2, side, side);
            QPolygon triangle;
            if (model->sortOrder() == Qt::AscendingOrder)
                triangle << QPoint(mark.left(), mark.bottom()) << QPoint(mark.right(), mark.bottom())
                         << QPoint(mark.center().x(), mark.top());
            else
                triangle << QPoint(mark.left(), mark.top()) << QPoint(mark.right(), mark.top())
                         << QPoint(mark.center().x(), mark.bottom());
            painter->setBrush(palette().dark());
            painter->setPen(Qt::NoPen);
            painter->drawPolygon(triangle);
            textRect.setRight(mark.left() - 2);
        }
        painter->setFont(sheet.header.font.value_or(font()));
        painter->setPen(sheet.header.textColor.value_or(palette().buttonText().color()));
        const GridColumn &column = view_->column(logicalIndex);
        // With automatic height the whole caption wraps, since columnHeaderHeight made room for it
        // with the same flags. Otherwise it stays on one line and is elided.
        const int flags = int(column.headerAlignment()) | (view_->headerAutoHeight() ? int(Qt::TextWordWrap) : 0);
        const QString caption = view_->headerAutoHeight()
                                    ? column.caption()
                                    : painter->fontMetrics().elidedText(column.caption(), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, flags, caption);
        painter->restore();
    }

    void paintEvent(QPaintEvent *event) override
    {
        // The sections are painted first, then the bands over the strip that paintSection left
        // free.
        QHeaderView::paintEvent(event);
        const int bandHeight = view_->bandHeaderHeight();
        if (bandHeight <= 0)
            return;
        QPainter painter(viewport());
        const GridStyleSheet &sheet = view_->styles();
        painter.setFont(sheet.bandHeader.font.value_or(font()));
        // Each run of neighbouring visible columns of one band is one band cell.
        int runBand = -2;
        int runLeft = 0;
        int runRight = 0;
        auto flush = [&] {
            // A run of -2 means that none has begun, so there is nothing to paint. A run of -1 is
            // made of columns without a band: it gets the background and the edges, but no
            // caption, because there is no band to read it from.
            if (runBand < -1 || runRight <= runLeft)
                return;
            const QRect cell(runLeft, 0, runRight - runLeft, bandHeight);
            painter.fillRect(cell, sheet.bandHeader.color.value_or(palette().button().color()));
            painter.setPen(palette().light().color());
            painter.drawLine(cell.topLeft(), cell.topRight());
            painter.drawLine(cell.topLeft(), cell.bottomLeft());
            painter.setPen(palette().dark().color());
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
            if (runBand >= 0) {
                painter.setPen(sheet.bandHeader.textColor.value_or(palette().buttonText().color()));
                painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0), Qt::AlignCenter,
                                 view_->band(runBand).caption);
            }
        };
        // Walks the columns as they stand on screen and closes a run when the band changes.
        // Columns of bands 0, 0, 1 with widths 100, 50, 80 give one cell from 0 to 150 and another
        // from 150 to 230. Hidden columns are passed over and do not split a run.
        for (int visual = 0; visual < count(); ++visual) {
            const int logical = logicalIndex(visual);
            if (isSectionHidden(logical) || logical >= view_->columnCount())
                continue;
            const int band = view_->column(logical).band();
            const int left = sectionViewportPosition(logical);
            if (band != runBand) {
                flush();
                runBand = band;
                runLeft = left;
            }
            runRight = left + sectionSize(logical);
        }
        // The loop paints a run only when the next one begins, so the last run is still open here.
        flush();
    }

    // The logical column under the last press, or -1 when no press is pending. It is kept because
    // at the release the mouse may be outside the header, over the group-by box.
    int pressed_ = -1;

    // The band row is no part of any column: it neither sorts nor resizes.
    bool inBandRow(const QMouseEvent *event) const { return event->position().y() < view_->bandHeaderHeight(); }
    // A header dropped on the group-by box groups by its column, which goes back where it was.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (inBandRow(event)) {
            event->accept();
            return;
        }
        pressed_ = logicalIndexAt(event->position().toPoint());
        QHeaderView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const int pressed = pressed_;
        pressed_ = -1;
        const QWidget *box = view_->groupByBox();
        // The release arrives here even over the box, since the widget pressed keeps the mouse;
        // the position is therefore mapped through global coordinates. A hidden box takes no
        // drops.
        const bool onBox = pressed >= 0 && box->isVisible() &&
                           box->rect().contains(box->mapFromGlobal(event->globalPosition().toPoint()));
        if (!onBox) {
            QHeaderView::mouseReleaseEvent(event);
            return;
        }
        {
            // Dropped on the box: neither a click (a sort) nor a move of the column.
            const QSignalBlocker quiet(this);
            // The base class must still see the release to end its own press or drag. With the
            // signals blocked, neither headerClicked nor sectionMoved runs, so order_ still holds
            // the order from before the drag.
            QHeaderView::mouseReleaseEvent(event);
        }
        // Applies the unchanged order again, which puts back a section the base class may have
        // moved.
        view_->setColumnOrder(view_->columnOrder());
        guardedCall([&] { view_->groupByColumn(pressed); });
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (inBandRow(event))
            event->accept();
        else
            QHeaderView::mouseDoubleClickEvent(event);
    }

private:
    GridView *view_;
};

class GridView::Footer final : public QWidget {
public:
    explicit Footer(GridView *view) : QWidget(view), view_(view) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Left edge of the table's viewport in footer coordinates: with the viewport at 18 and the
        // footer at 1 within the view, the offset is 17. It grows when the row indicators show,
        // and keeps the summaries under their columns.
        const int xOffset = view_->table()->viewport()->mapTo(view_, QPoint(0, 0)).x() - x();
        view_->paintFooter(&painter, xOffset);
    }

private:
    GridView *view_;
};

class GridView::CellDelegate final : public QStyledItemDelegate {
public:
    explicit CellDelegate(GridView *view) : QStyledItemDelegate(view), view_(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view paints the whole cell and the base delegate is not called, so nothing of the
        // standard item drawing appears unless paintCell draws it.
        view_->paintCell(painter, option.rect, index, option.state & QStyle::State_Selected);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (!(model->flags(index) & Qt::ItemIsUserCheckable))
            return false;
        const QEvent::Type type = event->type();
        // The type is checked before the cast below, because other events, such as key presses,
        // come through here too and are not mouse events.
        if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton ||
            !checkIndicatorRect(view_->table(), option.rect).contains(mouse->position().toPoint()))
            return false;
        // Press and double click on the box are consumed without effect and only the release
        // changes the value, so one click makes one change. A double click has two releases and
        // therefore brings the value back.
        if (type == QEvent::MouseButtonRelease) {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        return true;
    }

private:
    GridView *view_;
};

// ---- GridColumn --------------------------------------------------------------------------------

GridColumn::GridColumn(GridView &view, int index, const QString &name, int band)
    : view_(&view), index_(index), name_(name), band_(band)
{
}

// index_ is the column's place in the model and in the view's list, not its place on screen, so
// moving columns does not affect it. The setters below read this spec, change their own part and
// write it all back, which keeps the other settings.
ColumnSpec GridColumn::spec() const { return view_->model_->columns().at(std::size_t(index_)); }

void GridColumn::setSpec(const ColumnSpec &spec) { view_->model_->setColumn(index_, spec); }

QString GridColumn::caption() const { return view_->model_->caption(index_); }

void GridColumn::setCaption(const QString &caption)
{
    ColumnSpec s = spec();
    s.caption = caption;
    setSpec(s);
    // A new caption may wrap into more or fewer lines when the header height is automatic, so the
    // header is measured again.
    view_->relayout();
}

void GridColumn::setWidth(int width)
{
    // This is the width asked for. What shows may differ: applyWidths scales it when widths are
    // automatic, and may stretch the last column of a band.
    width_ = qMax(kMinimumWidth, width);
    view_->applyWidths();
}

void GridColumn::setVisible(bool visible)
{
    // Holds the column's own setting only. columnsChanged combines it with the band's, so a column
    // set visible in a hidden band stays hidden until the band shows.
    visible_ = visible;
    view_->columnsChanged();
}

void GridColumn::setHeaderAlignment(Qt::Alignment alignment)
{
    headerAlignment_ = alignment;
    view_->header_->viewport()->update();
}

const FieldBinding &GridColumn::binding() const { return view_->model_->columns().at(std::size_t(index_)).binding; }

void GridColumn::setBinding(const FieldBinding &binding)
{
    ColumnSpec s = spec();
    s.binding = binding;
    setSpec(s);
}

QString GridColumn::displayFormat() const { return spec().displayFormat; }

void GridColumn::setDisplayFormat(const QString &mask)
{
    ColumnSpec s = spec();
    s.displayFormat = mask;
    setSpec(s);
}

void GridColumn::setCheckBox(const QString &checkedValue, const QString &uncheckedValue, bool editable)
{
    ColumnSpec s = spec();
    s.checkBox = true;
    s.checkedValue = checkedValue;
    s.uncheckedValue = uncheckedValue;
    s.editable = editable;
    setSpec(s);
}

bool GridColumn::isCheckBox() const { return spec().checkBox; }

const FooterSummary &GridColumn::summary() const { return view_->model_->columns().at(std::size_t(index_)).summary; }

void GridColumn::setSummary(SummaryKind kind, const QString &format, const QString &fieldName)
{
    // FooterSummary takes the field name before the format, the reverse of this method's
    // parameters.
    setSummary(FooterSummary{kind, fieldName, format});
}

void GridColumn::setSummary(const FooterSummary &summary)
{
    ColumnSpec s = spec();
    s.summary = summary;
    setSpec(s);
}

QString GridColumn::sortField() const { return spec().sortField; }

void GridColumn::setSortField(const QString &fieldName)
{
    ColumnSpec s = spec();
    s.sortField = fieldName;
    setSpec(s);
}

db::Field *GridColumn::field() const { return view_->model_->field(index_); }

// ---- GridView ----------------------------------------------------------------------------------

GridView::GridView(QWidget *parent)
    : QFrame(parent), model_(new DataSetModel(this)), table_(new Table(this)), header_(new Header(this)),
      footer_(new Footer(this)), hbar_(new QScrollBar(Qt::Horizontal, this)), groupByBox_(new GroupByBox(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    // The margins keep the child widgets inside the frame, which they would otherwise cover.
    layout->setContentsMargins(frameWidth(), frameWidth(), frameWidth(), frameWidth());
    layout->setSpacing(0);
    layout->addWidget(groupByBox_);
    layout->addWidget(table_, 1);
    groupByBox_->hide();
    connect(groupByBox_, &GroupByBox::ungroupClicked, this, [this] { guardedCall([this] { groupByColumn(-1); }); });
    layout->addWidget(footer_);
    layout->addWidget(hbar_);
    footer_->hide();
    hbar_->hide();
    setFocusProxy(table_);

    table_->setFrameShape(QFrame::NoFrame);
    table_->setHorizontalHeader(header_);
    // setStyles casts the vertical header to RowIndicatorHeader without a check, so no other kind
    // of header may be installed here.
    table_->setVerticalHeader(new RowIndicatorHeader(table_));
    table_->verticalHeader()->hide();
    table_->setModel(model_);
    table_->setItemDelegate(new CellDelegate(this));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);  // Tab leaves the grid, as it leaves any other control
    table_->setWordWrap(false);
    table_->setCornerButtonEnabled(false);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The table's own horizontal bar stays hidden; ours sits below the footer and mirrors it.
    QScrollBar *inner = table_->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        // The inner bar is never shown but still computes the range, page and steps, so all of
        // them are copied. The visible bar appears only when there is something to scroll.
        hbar_->setRange(min, max);
        hbar_->setPageStep(inner->pageStep());
        hbar_->setSingleStep(inner->singleStep());
        hbar_->setVisible(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, hbar_, &QScrollBar::setValue);
    // The two bars drive each other. This does not loop, because a scroll bar that is set to the
    // value it already has emits nothing.
    connect(hbar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    // The footer paints its cells from the header's scrolled positions, so it has to follow each
    // scroll.
    connect(inner, &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));

    connect(header_, &QHeaderView::sectionClicked, this, &GridView::headerClicked);
    connect(header_, &QHeaderView::sectionMoved, this, &GridView::sectionMoved);
    connect(header_, &QWidget::customContextMenuRequested, this, &GridView::showColumnList);
    connect(header_, &QHeaderView::sectionResized, this, [this](int logical, int, int newSize) {
        // A section being hidden shrinks to nothing: the column keeps its width for when it shows
        // again (a shown section is never narrower than the minimum width).
        if (!applyingWidths_ && !columnAutoWidth_ && logical >= 0 && logical < columnCount() && newSize > 0)
            columns_[std::size_t(logical)]->width_ = newSize;
        // While applyWidths runs, each section it resizes comes through here; the layout is then
        // left to the single relayout at its end.
        if (!applyingWidths_) {
            relayout();
        }
        footer_->update();
    });
    // Connected after setModel, so the header has already handled the reset when columnsChanged
    // runs, as Qt calls slots in the order of connection. The other way round, the header's reset
    // would undo what columnsChanged sets.
    connect(model_, &QAbstractItemModel::modelReset, this, &GridView::columnsChanged);
    connect(model_, &DataSetModel::summariesChanged, footer_, qOverload<>(&QWidget::update));
    connect(model_, &DataSetModel::currentRowChanged, this, &GridView::syncCurrentFromDataSet);
    table_->viewport()->installEventFilter(this);
    // Comes last because it reaches into the group-by box, the table, its vertical header and the
    // footer, all of which must be in place. An empty sheet leaves the palette and fonts of the
    // widgets.
    setStyles(GridStyleSheet());
}

GridView::~GridView()
{
    // A view that is a window of its own would otherwise be closed by QWidget's destructor, when
    // the header and footer that call back into this view are still shown but the view is gone.
    hide();
}

QTableView *GridView::table() const { return table_; }

void GridView::setDataSource(db::DataSource *source) { model_->setDataSource(source); }

db::DataSource *GridView::dataSource() const { return model_->dataSource(); }

int GridView::addBand(const QString &caption, int width)
{
    // The band is visible from the start, so the header gains its band strip even before a column
    // belongs to it. Its index is its place in the list, and that is what addColumn takes as
    // `band`.
    bands_.push_back(GridBand{caption, width, true});
    columnsChanged();
    return bandCount() - 1;
}

void GridView::setBandWidth(int index, int width)
{
    bands_.at(std::size_t(index)).width = width;
    applyWidths();
}

GridColumn &GridView::addColumn(const QString &name, const FieldBinding &binding, const QString &caption, int width,
                                int band)
{
    // The view's own lists grow before the model's: setColumns resets the model, and
    // columnsChanged then walks columns_ and order_, which must already hold the new column. With
    // two columns present the new one gets index 2, in all three lists. The reference returned
    // stays good when more columns are added, since the list holds pointers and the columns
    // themselves do not move.
    columns_.push_back(std::make_unique<GridColumn>(*this, columnCount(), name, band));
    columns_.back()->width_ = qMax(kMinimumWidth, width);
    order_.push_back(columnCount() - 1);
    std::vector<ColumnSpec> specs = model_->columns();
    ColumnSpec spec;
    spec.binding = binding;
    spec.caption = caption;
    specs.push_back(spec);
    model_->setColumns(std::move(specs));  // resets the model, which lays the columns out again
    return *columns_.back();
}

// Letter case is ignored and the first match wins; null when no column has the name.
GridColumn *GridView::columnByName(const QString &name) const
{
    for (const auto &column : columns_) {
        if (column->name().compare(name, Qt::CaseInsensitive) == 0)
            return column.get();
    }
    return nullptr;
}

// Logical indexes of the shown columns, from left to right on screen. The first entry is thus the
// leftmost shown column, which the selection code relies on; the list is empty when all are
// hidden.
std::vector<int> GridView::visibleColumns() const
{
    std::vector<int> shown;
    for (int visual = 0; visual < header_->count(); ++visual) {
        const int logical = header_->logicalIndex(visual);
        if (logical >= 0 && logical < columnCount() && !header_->isSectionHidden(logical))
            shown.push_back(logical);
    }
    return shown;
}

bool GridView::setColumnOrder(const std::vector<int> &order)
{
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> every(columns_.size());
    std::iota(every.begin(), every.end(), 0);
    // The order must name each column exactly once: of three columns, {2, 0, 1} passes and {0, 0,
    // 2} does not. This test comes first because keepsBandsTogether looks up each index given. A
    // refused order changes nothing.
    if (sorted != every || !keepsBandsTogether(order))
        return false;
    order_ = order;
    applyOrder();
    return true;
}

// A band may not come back once another has followed it: 0, 0, 1 passes, 0, 1, 0 fails. Columns
// without a band share -1 and count as one band here, so they have to stand together as well.
bool GridView::keepsBandsTogether(const std::vector<int> &order) const
{
    std::vector<int> bandsSeen;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int band = column(order[i]).band();
        if (i > 0 && column(order[i - 1]).band() == band)
            continue;
        if (std::find(bandsSeen.begin(), bandsSeen.end(), band) != bandsSeen.end())
            return false;
        bandsSeen.push_back(band);
    }
    return true;
}

bool GridView::columnsMovable() const { return header_->sectionsMovable(); }

void GridView::setColumnsMovable(bool on) { header_->setSectionsMovable(on); }

void GridView::applyOrder()
{
    // Keeps sectionMoved from taking each step below for a drag by the user, which would store a
    // half-finished order.
    movingSections_ = true;
    for (int visual = 0; visual < int(order_.size()) && visual < header_->count(); ++visual) {
        // Places the sections from left to right, so those already placed are not disturbed. To
        // reach {2, 0, 1} from 0, 1, 2, section 2 moves to the front and the other two are then
        // already right.
        const int from = header_->visualIndex(order_[std::size_t(visual)]);
        if (from != visual)
            header_->moveSection(from, visual);
    }
    movingSections_ = false;
    applyWidths();
}

// A column dragged out of its band goes back where it was.
void GridView::sectionMoved()
{
    if (movingSections_)
        return;
    std::vector<int> order;
    for (int visual = 0; visual < header_->count(); ++visual)
        order.push_back(header_->logicalIndex(visual));
    // The dragged order is taken over only if the bands stay whole. applyOrder runs in both cases:
    // after a refusal order_ is the old order, and applying it moves the section back.
    if (int(order.size()) == columnCount() && keepsBandsTogether(order))
        order_ = std::move(order);
    applyOrder();
}

int GridView::shownWidth(int column) const
{
    // A hidden or unknown column counts as width 0, so callers need not check first.
    if (column < 0 || column >= header_->count() || header_->isSectionHidden(column))
        return 0;
    return header_->sectionSize(column);
}

void GridView::setFooterVisible(bool on)
{
    footerVisible_ = on;
    footer_->setVisible(on);
    footer_->setFixedHeight(footerHeight());
}

void GridView::setHeaderAutoHeight(bool on)
{
    headerAutoHeight_ = on;
    relayout();
}

void GridView::setColumnAutoWidth(bool on)
{
    columnAutoWidth_ = on;
    applyWidths();
}

void GridView::applyBestFit()
{
    const QFontMetrics cellMetrics(styles_.content.font.value_or(table_->font()));
    const QFontMetrics headerMetrics(styles_.header.font.value_or(header_->font()));
    const int rows = model_->rowCount();
    for (int c = 0; c < columnCount(); ++c) {
        // Room for the caption plus padding on both sides and 12 pixels more: a caption of 40
        // pixels needs 58. A cell text of 70 needs 77, and the largest need wins, here 77.
        int width = headerMetrics.horizontalAdvance(column(c).caption()) + 2 * kCellPadding + 12;
        if (column(c).isCheckBox()) {
            width = qMax(width, checkIndicatorRect(table_, QRect()).width() + 2 * kCellPadding);
        } else {
            // Each row's text is fetched and measured, so the time taken grows with the number of
            // rows.
            for (int r = 0; r < rows; ++r)
                width = qMax(width, cellMetrics.horizontalAdvance(model_->displayText(r, c)) + 2 * kCellPadding + 1);
        }
        // Written directly, since setWidth would lay out the whole grid again for each column.
        columns_[std::size_t(c)]->width_ = width;
    }
    // Automatic widths would scale the measured widths to the viewport, so they are switched off
    // before the widths are applied.
    columnAutoWidth_ = false;
    applyWidths();
}

// Asks whether the header was hidden on purpose, not whether it is on screen, so the answer is
// also right before the window is shown.
bool GridView::indicatorVisible() const { return !table_->verticalHeader()->isHidden(); }

void GridView::setIndicatorVisible(bool on) { table_->verticalHeader()->setVisible(on); }

void GridView::setStyles(const GridStyleSheet &sheet)
{
    styles_ = sheet;
    groupByBox_->setStyle(styles_.groupByBox);
    const QFont content = styles_.content.font.value_or(font());
    // Rows follow the content font: a font 13 pixels high gives rows of 18. Fonts set for even,
    // odd or selected rows are not measured, so a taller one there does not make its rows higher.
    const int rowHeight = QFontMetrics(content).height() + 5;
    table_->verticalHeader()->setMinimumSectionSize(rowHeight);
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    static_cast<RowIndicatorHeader *>(table_->verticalHeader())->setColors(styles_.indicator.color, styles_.indicator.textColor);
    if (styles_.background.color) {
        QPalette pal = table_->palette();
        pal.setColor(QPalette::Base, *styles_.background.color);
        table_->setPalette(pal);
    }
    footer_->setFixedHeight(footerHeight());
    relayout();
    table_->viewport()->update();
    footer_->update();
}

int GridView::rowCount() const { return model_->rowCount(); }

int GridView::currentRow() const { return model_->currentRow(); }

void GridView::setCurrentRow(int row) { model_->setCurrentRow(row); }

QString GridView::displayText(int row, int column) const { return model_->displayText(row, column); }

void GridView::sortByColumn(int column, Qt::SortOrder order)
{
    model_->sort(column, order);
    header_->viewport()->update();
    // The current record stays current and comes into view; the columns in view stay as they were
    // (the current cell may stand in a column scrolled out to the left).
    if (table_->currentIndex().isValid()) {
        QScrollBar *columns = table_->horizontalScrollBar();
        // scrollTo may scroll sideways as well as up and down; putting the old value back leaves
        // only the vertical move.
        const int scrolled = columns->value();
        table_->scrollTo(table_->currentIndex());
        columns->setValue(scrolled);
    }
}

int GridView::bandHeaderHeight() const
{
    // One visible band is enough for the strip. The result 0 removes it everywhere, since the
    // header's size, its caption cells and its mouse handling all use this height.
    const bool any = std::any_of(bands_.begin(), bands_.end(), [](const GridBand &b) { return b.visible; });
    if (!any)
        return 0;
    return QFontMetrics(styles_.bandHeader.font.value_or(header_->font())).height() + 6;
}

int GridView::columnHeaderHeight() const
{
    const QFontMetrics metrics(styles_.header.font.value_or(header_->font()));
    int height = metrics.height();
    if (headerAutoHeight_) {
        for (int c : visibleColumns()) {
            // Measures each shown caption at its present width less the padding, so a narrower
            // column can raise the header for all. The width is held to at least 1, and the height
            // of 100000 serves as no limit. A caption of three 13-pixel lines makes the header 39
            // + 6 = 45 high.
            const int width = qMax(1, shownWidth(c) - 2 * kCellPadding);
            const QRect needed = metrics.boundingRect(QRect(0, 0, width, 100000),
                                                      int(column(c).headerAlignment()) | Qt::TextWordWrap, column(c).caption());
            height = qMax(height, needed.height());
        }
    }
    return height + 6;
}

int GridView::footerHeight() const
{
    return QFontMetrics(styles_.footer.font.value_or(font())).height() + 10;
}

void GridView::paintFooter(QPainter *painter, int xOffset) const
{
    const QRect area(0, 0, footer_->width(), footer_->height());
    painter->fillRect(area, styles_.footer.color.value_or(palette().button().color()));
    // Header positions are relative to the viewport and go negative for columns scrolled out to
    // the left. The clip keeps those from painting into the space under the row indicators.
    painter->setClipRect(QRect(xOffset, 0, table_->viewport()->width(), area.height()));
    painter->setFont(styles_.footer.font.value_or(font()));
    for (int c : visibleColumns()) {
        const QString text = model_->summaryText(c);
        if (text.isEmpty())
            continue;
        const QRect cell(xOffset + header_->sectionViewportPosition(c), 0, header_->sectionSize(c), area.height());
        const QRect box = cell.adjusted(1, 2, -2, -3);
        // Dark above and left, light below and right: the box looks sunken, where the header
        // cells, drawn the other way round, look raised.
        painter->setPen(palette().dark().color());
        painter->drawLine(box.topLeft(), box.topRight());
        painter->drawLine(box.topLeft(), box.bottomLeft());
        painter->setPen(palette().light().color());
        painter->drawLine(box.bottomLeft(), box.bottomRight());
        painter->drawLine(box.topRight(), box.bottomRight());
        painter->setPen(styles_.footer.textColor.value_or(palette().windowText().color()));
        const Qt::Alignment align = model_->summaryAlignment(c);
        const QRect textRect = box.adjusted(kCellPadding, 0, -kCellPadding, 0);
        painter->drawText(textRect, int(align), painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

GridStyle GridView::cellStyle(int row, bool selected) const
{
    // All three values are filled from the table first, so callers may read them without a check.
    // The content style, then the even or odd row style, is laid over them.
    GridStyle style{table_->palette().base().color(), table_->palette().text().color(), table_->font()};
    merge(style, styles_.content);
    merge(style, row % 2 == 0 ? styles_.contentEven : styles_.contentOdd);
    if (selected) {
        const bool active = table_->hasFocus();
        const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
        // The highlight colours replace those of the row, while its font remains. The sheet's
        // selection or inactive style comes last and can override each of them.
        style.color = table_->palette().color(group, QPalette::Highlight);
        style.textColor = table_->palette().color(group, QPalette::HighlightedText);
        merge(style, active ? styles_.selection : styles_.inactive);
    }
    return style;
}

void GridView::paintCell(QPainter *painter, const QRect &rect, const QModelIndex &index, bool selected) const
{
    const int row = index.row();
    const int col = index.column();
    if (model_->groupAt(row) >= 0) {
        // Group rows branch off before the custom draw handler, which therefore sees data cells
        // only.
        paintGroupCell(painter, rect, row, col, selected);
        return;
    }
    const GridStyle style = cellStyle(row, selected);
    const bool checkBox = col < columnCount() && model_->columns()[std::size_t(col)].checkBox;
    // Everything the default painting needs is gathered here first, so a handler can change
    // colours, font, text or alignment and leave the drawing to the code below, or draw the cell
    // itself and set `done`. For a check box only the background is used from it.
    GridCellDraw draw{painter,
                      rect,
                      row,
                      col,
                      selected,
                      *style.color,
                      *style.textColor,
                      *style.font,
                      checkBox ? QString() : model_->displayText(row, col),
                      Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()),
                      this};
    if (onCustomDrawCell) {
        // Painting must not open windows: a failing handler is reported once, after the paint.
        painter->save();
        try {
            onCustomDrawCell(draw);
        } catch (...) {
            // A handler may have set `done` before it failed; clearing it lets the cell get its
            // default painting.
            draw.done = false;
            reportDrawError(std::current_exception());
        }
        // Undoes whatever pen, font or clip the handler left on the painter, also after a failure.
        painter->restore();
    }
    if (draw.done)
        return;
    painter->save();
    painter->fillRect(rect, draw.background);
    if (checkBox) {
        QStyleOptionButton option;
        option.rect = checkIndicatorRect(table_, rect);
        option.state = QStyle::State_Enabled | (model_->isChecked(row, col) ? QStyle::State_On : QStyle::State_Off);
        table_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, table_);
    } else {
        painter->setFont(draw.font);
        painter->setPen(draw.textColor);
        const QRect textRect = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        painter->drawText(textRect, int(draw.alignment),
                          painter->fontMetrics().elidedText(draw.text, Qt::ElideRight, textRect.width()));
    }
    painter->restore();
}

// The label runs from the row's left edge over the columns before the first summed one, each cell
// painting its part of it; the summed columns show their group's summary.
void GridView::paintGroupCell(QPainter *painter, const QRect &rect, int row, int column, bool selected) const
{
    GridStyle style = cellStyle(row, selected);
    // On a selected row the group style is left out, as it would cover the selection colours.
    if (!selected)
        merge(style, styles_.group);
    painter->save();
    painter->fillRect(rect, *style.color);
    QFont font = *style.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(*style.textColor);
    const int group = model_->groupAt(row);
    const QString summary = model_->groupSummaryText(group, column);
    // A summed column with a text for this group shows that and nothing of the label.
    if (!summary.isEmpty()) {
        const QRect textRect = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        painter->drawText(textRect, int(model_->summaryAlignment(column)),
                          painter->fontMetrics().elidedText(summary, Qt::ElideRight, textRect.width()));
        painter->restore();
        return;
    }
    int labelLeft = -1;
    int labelRight = -1;
    for (const int c : visibleColumns()) {
        // Only the columns left of the first summed one carry the label. With widths 100, 80 and
        // 60 and a summary on the third, it spans 0 to 180.
        if (model_->columns()[std::size_t(c)].summary.kind != SummaryKind::None)
            break;
        const int left = header_->sectionViewportPosition(c);
        labelLeft = labelLeft < 0 ? left : qMin(labelLeft, left);
        labelRight = qMax(labelRight, left + header_->sectionSize(c));
    }
    // Scrolled to the right, the label keeps to the left edge of the rows for as long as its
    // columns show.
    labelLeft = std::max(labelLeft, 0);
    if (rect.right() >= labelLeft && rect.left() < labelRight) {
        // Each cell draws the whole label at the same place but clips it to its own part, so the
        // pieces join into one text across the cell borders.
        painter->setClipRect(rect.intersected(QRect(labelLeft, rect.top(), labelRight - labelLeft, rect.height())));
        const int side = 7;
        const QRect mark(labelLeft + kCellPadding, rect.center().y() - side / 2, side, side);
        QPolygon triangle;
        // The triangle points down for an open group and to the right for a closed one.
        if (model_->isExpanded(group))
            triangle << mark.topLeft() << mark.topRight() << QPoint(mark.center().x(), mark.bottom());
        else
            triangle << mark.topLeft() << mark.bottomLeft() << QPoint(mark.right(), mark.center().y());
        painter->setBrush(*style.textColor);
        painter->drawPolygon(triangle);
        const QRect label(mark.right() + kCellPadding, rect.top(), labelRight - mark.right() - 2 * kCellPadding, rect.height());
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(model_->groupLabel(group), Qt::ElideRight, label.width()));
    }
    painter->restore();
}

void GridView::toggleGroup(int row, std::optional<bool> expand)
{
    const int group = model_->groupAt(row);
    if (group < 0)
        return;
    // Without a value given the state flips; with one it is set, so repeating the call changes
    // nothing more.
    model_->setExpanded(group, expand.value_or(!model_->isExpanded(group)));
    // The groups are the same after a toggle: the group keeps its place in the list.
    for (int r = 0; r < model_->rowCount(); ++r) {
        // Rows shift when a group opens or closes, so its row is looked up again by the group's
        // number and not reused from before.
        if (model_->groupAt(r) == group) {
            const std::vector<int> shown = visibleColumns();
            // The group row becomes current in the table only: with syncing_ set,
            // onCurrentChangedInTable does not hand the row to the model.
            syncing_ = true;
            table_->selectionModel()->setCurrentIndex(model_->index(r, shown.empty() ? 0 : shown.front()),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            syncing_ = false;
            table_->scrollTo(table_->currentIndex());
            break;
        }
    }
}

bool GridView::groupByBoxVisible() const { return !groupByBox_->isHidden(); }

void GridView::setGroupByBoxVisible(bool on) { groupByBox_->setVisible(on); }

void GridView::groupByColumn(int column)
{
    // -1 means no grouping and goes on. A column past the end, or one without a group key, is
    // ignored and the present grouping stays.
    if (column >= 0 && (column >= columnCount() || !this->column(column).groupKey().isSet()))
        return;
    groupedColumn_ = column;
    // An empty key ungroups, and its caption passed to the box clears the grouping shown there
    // along the same path.
    const GroupKey key = column >= 0 ? this->column(column).groupKey() : GroupKey();
    groupByBox_->showGrouping(key.caption);
    model_->setGrouping(key);
    emit groupingChanged(column);
}

std::unique_ptr<QMenu> GridView::headerMenu(int column)
{
    auto menu = std::make_unique<QMenu>(this);
    // Clicking beside the columns gives -1, which drops only this entry. The column already
    // grouped by does not offer itself again.
    if (column >= 0 && column < columnCount() && this->column(column).groupKey().isSet() && column != groupedColumn_) {
        connect(menu->addAction(QStringLiteral("Agrupar por esta coluna")), &QAction::triggered, this,
                [this, column] { guardedCall([&] { groupByColumn(column); }); });
    }
    if (groupedColumn_ >= 0) {
        connect(menu->addAction(QStringLiteral("Desagrupar")), &QAction::triggered, this,
                [this] { guardedCall([&] { groupByColumn(-1); }); });
    }
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->setTitle(i18n::localizer().text(QStringLiteral("GridColumnList"), QStringLiteral("Colunas")));
    for (int c = 0; c < columnCount(); ++c) {
        GridColumn &col = this->column(c);
        if (!col.customizable())
            continue;
        QAction *action = menu->addAction(col.caption());
        action->setCheckable(true);
        action->setChecked(col.visible());
        // The reference to the column outlives the loop because the view holds its columns by
        // pointer. The change applies as soon as the entry is toggled.
        connect(action, &QAction::toggled, this, [&col](bool on) { col.setVisible(on); });
    }
    return menu;
}

void GridView::reportDrawError(std::exception_ptr error) const
{
    // One report is enough, since a failing handler would fail again for each cell and each
    // repaint. The flag is cleared in columnsChanged, so a new set of columns or data can report
    // again.
    if (drawErrorReported_)
        return;
    drawErrorReported_ = true;
    // Runs from the event loop once painting is over. The lambda keeps the exception alive until
    // then, and with the view as context Qt drops the call if the view is destroyed first.
    QTimer::singleShot(0, this, [error] {
        guardedCall([error] { std::rethrow_exception(error); });
    });
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport can change size while the view does not, for instance when the vertical scroll
    // bar appears, so the view's own resizeEvent is not enough for automatic widths.
    if (watched == table_->viewport() && event->type() == QEvent::Resize && columnAutoWidth_)
        applyWidths();
    return QFrame::eventFilter(watched, event);
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (columnAutoWidth_)
        applyWidths();
}

void GridView::columnsChanged()
{
    drawErrorReported_ = false;
    // After a reset the header forgets hidden sections and sizes: set them again.
    for (int c = 0; c < columnCount() && c < header_->count(); ++c) {
        const GridColumn &col = column(c);
        // A column shows only if both it and its band are visible. One without a band, or with a
        // band index that does not exist, depends on its own setting alone.
        const bool bandShown = col.band() < 0 || col.band() >= bandCount() || band(col.band()).visible;
        table_->setColumnHidden(c, !(col.visible() && bandShown));
    }
    // Carries on to the widths and the layout; it follows the hiding because both count the shown
    // columns only.
    applyOrder();
    footer_->update();
    // A reset clears the table's current cell, so the row the model holds as current is selected
    // again.
    syncCurrentFromDataSet(model_->currentRow());
}

void GridView::applyWidths()
{
    // Resizing sections raises signals that can lead back here; a nested call returns at once and
    // the outer one finishes the work.
    if (applyingWidths_)
        return;
    applyingWidths_ = true;
    const std::vector<int> shown = visibleColumns();
    // Worked out on a copy: width_ keeps the width asked for, so neither the scaling nor the
    // stretching below adds up from call to call.
    std::vector<int> widths(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c)
        widths[c] = columns_[c]->width_;
    if (columnAutoWidth_ && !shown.empty()) {
        const int available = table_->viewport()->width();
        long long total = 0;
        for (int c : shown)
            total += widths[std::size_t(c)];
        int used = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::size_t c = std::size_t(shown[i]);
            // Shares the viewport in proportion to the widths asked for, and the last column takes
            // what is left, so rounding leaves no gap. Widths 100, 100 and 200 in 600 pixels
            // become 150, 150 and 300. No column goes below the minimum, so in a very narrow view
            // the sum may exceed the viewport and the bar appears.
            const int w = i + 1 == shown.size() ? available - used : int(widths[c] * available / qMax(1LL, total));
            widths[c] = qMax(kMinimumWidth, w);
            used += widths[c];
        }
    } else {
        for (int b = 0; b < bandCount(); ++b) {
            // A band of width 0 or less sets no width of its own and is just as wide as its
            // columns.
            if (bands_[std::size_t(b)].width <= 0)
                continue;
            int sum = 0;
            int last = -1;
            for (int c : shown) {
                if (column(c).band() == b) {
                    sum += widths[std::size_t(c)];
                    last = c;
                }
            }
            // A band wider than its shown columns stretches the last of them: 50 and 60 in a band
            // of 150 become 50 and 100. Columns wider than their band are left as they are.
            if (last >= 0 && sum < bands_[std::size_t(b)].width)
                widths[std::size_t(last)] += bands_[std::size_t(b)].width - sum;
        }
    }
    for (int c : shown) {
        if (c < header_->count())
            header_->resizeSection(c, widths[std::size_t(c)]);
    }
    // Cleared before relayout, so that a viewport resized by the new layout can have its widths
    // fitted again.
    applyingWidths_ = false;
    relayout();
}

void GridView::relayout()
{
    // The heights depend on fonts, captions and widths, so they are renewed before the table lays
    // itself out by them; the repaints come last.
    footer_->setFixedHeight(footerHeight());
    header_->updateGeometry();
    table_->relayout();
    header_->viewport()->update();
    footer_->update();
}

void GridView::headerClicked(int section)
{
    if (!sortingAllowed_ || section < 0 || section >= columnCount())
        return;
    // The first click on a column sorts ascending, the next descending, and so on in turn. Moving
    // to another column begins with ascending again.
    const bool ascendingNow = model_->sortColumn() == section && model_->sortOrder() == Qt::AscendingOrder;
    sortByColumn(section, ascendingNow ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void GridView::showColumnList(const QPoint &pos)
{
    const std::unique_ptr<QMenu> menu = headerMenu(header_->logicalIndexAt(pos));
    // exec returns when the menu closes, so the menu can be destroyed at the end of this method.
    if (!menu->isEmpty())
        menu->exec(header_->mapToGlobal(pos));
}

void GridView::onCurrentChangedInTable(const QModelIndex &current, const QModelIndex &previous)
{
    table_->verticalHeader()->viewport()->update();
    // Moving sideways within a row is no change of record and is not passed on. Moves made by the
    // view itself carry syncing_, without which the model's own change would be sent back to it.
    if (!syncing_ && current.isValid() && current.row() != previous.row())
        guardedCall([&] { model_->setCurrentRow(current.row()); });
}

void GridView::syncCurrentFromDataSet(int row)
{
    // With no current row, or a row the model does not have, the table keeps the cell it has.
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0)
        return;
    const QModelIndex current = table_->currentIndex();
    // Already on that row in a visible column: returning here keeps the user's scroll position,
    // which scrollTo below could change.
    if (current.isValid() && current.row() == row && !table_->isColumnHidden(current.column()))
        return;
    syncing_ = true;
    // The current cell stands in a visible column: the keys move from there (a hidden one would
    // keep the table from moving at all).
    int column = current.isValid() ? current.column() : 0;
    // The column the user was in is kept if it still shows; otherwise the leftmost shown column
    // takes over, or column 0 when none shows.
    if (column >= model_->columnCount() || table_->isColumnHidden(column)) {
        const std::vector<int> shown = visibleColumns();
        column = shown.empty() ? 0 : shown.front();
    }
    table_->selectionModel()->setCurrentIndex(model_->index(row, column),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    syncing_ = false;
    table_->scrollTo(table_->currentIndex());
}

} // namespace platform::ui
