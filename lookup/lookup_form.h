#pragma once
// What the lookup dialogs share: a modal form centred on the screen with a toolbar holding "&OK"
// and "&Cancela", the query on Data_Base with its data source, and confirmation. Each dialog adds
// its search panel, grid and menus. Main (UI) thread only.
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"
#include "platform/ui/tool_bar.h"

#include <QKeySequence>
#include <functional>

class QAction;
class QMenu;
class QVBoxLayout;

namespace lookup {

class LookupForm : public platform::ui::Form {
    Q_OBJECT
public:
    explicit LookupForm(QWidget *parent = nullptr);
    ~LookupForm() override;

    platform::ui::ToolBar *ToolBar1;
    platform::ui::ToolButton *B_OK;
    platform::ui::ToolButton *B_Cancela;
    platform::db::Query Query;
    platform::db::DataSource DataSource1;

    // Confirm and cancel: end the modal run with OK or Cancel. A confirmation that comes while the
    // window is still being shown (a search of the show step) takes effect once the modal run has
    // started.
    void B_OKClick();
    void B_CancelaClick();

protected:
    // What a search that confirms by itself does once its list is open: exactly one row confirms
    // it; several make the first row current and return false, so that the action that started
    // the search goes no further; none returns true.
    bool settleSearch();
    // The window's body below the toolbar.
    QVBoxLayout *body() const { return body_; }
    // A menu item running `handler` inside the error guard, with its shortcuts working anywhere in
    // the window (when added to the window's pop-up menu).
    QAction *addItem(QMenu *menu, const QString &caption, const QList<QKeySequence> &keys, std::function<void()> handler);

    void setVisible(bool visible) override;

    // Closes the query on every way out of a modal run.
    struct QueryCloser {
        platform::db::Query &query;
        ~QueryCloser() { query.close(); }
    };

private:
    QVBoxLayout *body_;
    bool showing_ = false;
};

} // namespace lookup
