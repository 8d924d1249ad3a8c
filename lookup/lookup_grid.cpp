/*
 * Builds the read-only grid, links the search box to a list by keyboard, and reads names and
 * results from a query. The grid follows the data source, so opening the query is what fills it.
 * The keyboard link is an event filter that hands Down from the box to the list.
 */
#include "lookup/lookup_grid.h"

#include "platform/core/errors.h"
#include "platform/db/query.h"
#include "platform/ui/db_grid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace lookup {
namespace {

// Owned by the box, so the filter lives exactly as long as the widget it watches; the list may go
// earlier, which the QPointer detects.
class DownIntoList : public QObject {
public:
    DownIntoList(QLineEdit *box, QAbstractItemView *list) : QObject(box), list_(list) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !list_)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is ignored so that the keypad's arrow works too; Shift+Down or
        // Ctrl+Down stays with the box.
        if (key->key() != Qt::Key_Down || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        list_->setFocus(Qt::OtherFocusReason);
        // The original event belongs to the box, so the list gets its own copy; sendEvent delivers
        // it before returning, which makes a local object sufficient.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, key->modifiers());
        QCoreApplication::sendEvent(list_, &down);
        return true;
    }

private:
    QPointer<QAbstractItemView> list_;
};

} // namespace

platform::ui::DBGrid *makeLookupGrid(platform::db::DataSource &source, QWidget *parent)
{
    auto *grid = new platform::ui::DBGrid(parent);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setDataSource(&source);
    grid->setReadOnly(true);
    grid->setRowIndicator(true);
    grid->setShowGrid(true);
    QHeaderView *titles = grid->horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(true);  // hot-tracked
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    return grid;
}

void moveIntoListOnDown(QLineEdit *box, QAbstractItemView *list) { new DownIntoList(box, list); }

QStringList fieldNames(platform::db::Query &query)
{
    QStringList names;
    for (int i = 0; i < query.fieldCount(); ++i)
        names << query.field(i).fieldName();
    return names;
}

platform::Variant resultValue(platform::db::Query &query, int resultField)
{
    // Tested before the range, so a bad column number raises no error while there is no row to
    // read.
    if (!query.active() || query.isEmpty())
        return platform::Variant();
    if (resultField < 1 || resultField > query.fieldCount())
        throw platform::Error(QStringLiteral("Coluna de resultado %1 inexistente na pesquisa.").arg(resultField));
    return query.field(resultField - 1).value();
}

} // namespace lookup
