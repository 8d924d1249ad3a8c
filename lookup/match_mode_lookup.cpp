/*
 * Takes a lookup from the caller's statement to one value of the confirmed row. run() opens the
 * query and blocks in the modal window; meanwhile title clicks and filters read the text back from
 * Query, change their own part and reopen it, so each keeps what the other wrote. PlaceFilter
 * needs both markers, so the statement given to run() must already hold them.
 */
#include "lookup/match_mode_lookup.h"

#include "lookup/lookup_grid.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/services.h"

#include <QMenu>
#include <QVBoxLayout>

namespace lookup {

// Panel1 must stay declared before the pointers copied from it, since members initialise in
// declaration order. The copies point at the panel's own widgets.
MatchModeLookup::MatchModeLookup(const QStringList &operators, SearchPanel::CaseButtons placement, QWidget *parent)
    : LookupForm(parent),
      Panel1(new SearchPanel(operators, placement, this)),
      ComboBox1(Panel1->ComboBox1),
      ComboBox2(Panel1->ComboBox2),
      Word_Search(Panel1->Word_Search),
      RadioMaiuscula(Panel1->RadioMaiuscula),
      RadioMinuscula(Panel1->RadioMinuscula),
      RadioIdentico(Panel1->RadioIdentico),
      DBGrid1(makeLookupGrid(DataSource1, this)),
      PopupMenu1(new QMenu(this))
{
    body()->addWidget(Panel1);
    body()->addWidget(DBGrid1, 1);
    setPopupMenu(PopupMenu1);
    moveIntoListOnDown(Word_Search, DBGrid1);
    connect(DBGrid1, &platform::ui::DBGrid::titleClick, this,
            platform::ui::guarded([this](platform::ui::DBGridColumn &column) { DBGrid1TitleClick(column); }));
    connect(DBGrid1, &platform::ui::DBGrid::dblClick, this, platform::ui::guarded([this] { B_OKClick(); }));
}

void MatchModeLookup::DBGrid1TitleClick(platform::ui::DBGridColumn &column)
{
    platform::ui::BusyCursor busy;
    QStringList lines = Query.sql();
    PlaceOrder(lines, column.fieldName());
    Query.setSql(lines);
    Query.open();
}

void MatchModeLookup::applyFilter()
{
    platform::ui::BusyCursor busy;
    QStringList lines = Query.sql();
    // FilterLine raises when no column is chosen, before Query is touched, so the open list stays
    // as it was.
    PlaceFilter(lines, FilterLine(Panel1->filter()));
    Query.setSql(lines);
    Query.open();
}

platform::Variant MatchModeLookup::run(const QStringList &statement, int resultField, int defaultField,
                                       int defaultOperator, pgStyle style, bool dropRowId)
{
    QueryCloser closer{Query};
    Query.close();
    Query.setSql(statement);
    Query.open();
    const bool search = style == pgWordSearch;
    showSearch(search);
    if (search) {
        const ColumnChoices choices = ColumnChoicesFor(fieldNames(Query), defaultField, dropRowId);
        Panel1->setColumns(choices.entries, choices.selected);
        // defaultOperator counts from 1: 1 picks entry 0, while 0 becomes -1 and selects none.
        Panel1->selectOperator(defaultOperator - 1);
    }
    if (showModal() != platform::ui::ModalResult::Ok)
        return platform::Variant();
    // The value is read before closer is destroyed, so the query is still open here.
    return resultValue(Query, resultField);
}

} // namespace lookup
