#pragma once
// The design both match-mode lookup dialogs share: the caller's statement wrapped between marker
// lines, a search panel (column, operator, letter case, value), a read-only grid whose title click
// sorts, and the value of one column of the confirmed row as the result.
#include "lookup/lookup_form.h"
#include "lookup/pg_style.h"
#include "lookup/search_panel.h"
#include "platform/core/variant.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace platform::ui {
class DBGrid;
class DBGridColumn;
}

namespace lookup {

class MatchModeLookup : public LookupForm {
    Q_OBJECT
public:
    MatchModeLookup(const QStringList &operators, SearchPanel::CaseButtons placement, QWidget *parent = nullptr);

    SearchPanel *Panel1;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    platform::ui::DBGrid *DBGrid1;
    QMenu *PopupMenu1;  // the window's and the grid's

    // Title click: sorts ascending by the clicked column; the filter line stays.
    void DBGrid1TitleClick(platform::ui::DBGridColumn &column);

protected:
    // Open's steps: wraps and opens the statement, fills the lists (pgWordSearch), shows the window
    // modally and returns column `resultField` of the confirmed row, or null. The query is closed
    // on every way out.
    platform::Variant run(const QStringList &statement, int resultField, int defaultField, int defaultOperator,
                          pgStyle style, bool dropRowId);
    // Shows or hides what belongs to searching (pgWordSearch or pgSingle).
    virtual void showSearch(bool on) = 0;
    // Writes the filter line the panel describes after the WHERE marker and opens the query.
    void applyFilter();
};

} // namespace lookup
