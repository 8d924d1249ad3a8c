// The base windows: centred on the screen, Esc and the close button, Enter moving the focus (and what grids and memos do
// with it), the inquiry toolbar and its search step, and title-click sorting of a query's statement.
#include "framework/consult_form5.h"
#include "framework/single_form5.h"
#include "platform/core/errors.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/sqlite/script.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/db_grid.h"
#include "platform/ui/error_hook.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using platform::ui::ModalResult;
using testing_support::ScriptedUser;
using testing_support::services;

namespace {

// A single-form window with a few controls in its client area.
class SampleWindow : public TF_Single_Form5 {
public:
    // The member initialisers below have already run when this body starts, so the four controls
    // exist and only need placing. The three columns give the grid test a wrap to check: index 0,
    // 1, 2 and back to 0.
    SampleWindow()
    {
        auto *layout = new QVBoxLayout(clientArea());
        for (QWidget *w : std::initializer_list<QWidget *>{first, grid, memo, last})
            layout->addWidget(w);
        grid->addColumn(QStringLiteral("A"));
        grid->addColumn(QStringLiteral("B"));
        grid->addColumn(QStringLiteral("C"));
        resize(400, 400);
    }

    // Focus in Qt belongs to the active window, so without this step setFocus() would be followed
    // by hasFocus() returning false and the key tests would fail for the wrong reason.
    void activate()
    {
        show();
        QApplication::setActiveWindow(this);
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    }

    // Declaration order is creation order, which Qt takes as the default tab order: first, grid,
    // memo, last. The Enter tests depend on it, since Enter in first must land on the grid and
    // Enter in last must come back to first. The client area is their parent, so Qt deletes them
    // with the window.
    QLineEdit *first = new QLineEdit(clientArea());
    platform::ui::DBGrid *grid = new platform::ui::DBGrid(clientArea());
    QPlainTextEdit *memo = new QPlainTextEdit(clientArea());
    QLineEdit *last = new QLineEdit(clientArea());
};

// Counts the Enter keys a widget receives.
class EnterCounter : public QObject {
public:
    int count = 0;
    // Returning false lets the event go on to the watched widget, so counting does not change what
    // is being tested. Only the press is counted; QTest::keyClick also sends a release, which
    // would otherwise double the number.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            ++count;
        return false;
    }
};

// The modal window becomes the active one, as it does on a desktop (offscreen it is not by itself).
void activate(QWidget *modal)
{
    QApplication::setActiveWindow(modal);
    EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
}

// Where a window appears when its owner is a hidden window in the corner, as the module's are.
QRect shownFrame(QSize size)
{
    QWidget owner(nullptr, Qt::Window);
    owner.setAttribute(Qt::WA_DontShowOnScreen);
    TF_Single_Form5 window(&owner);
    window.resize(size);
    QRect frame;
    ScriptedUser user;
    // The callback has to be queued before showModal(), which blocks until the window closes. The
    // frame is read while the window is still showing, and closing it there is what lets
    // showModal() return.
    user.onNextModal([&](QWidget *modal) {
        frame = modal->frameGeometry();
        testing_support::closeModal(modal);
    });
    window.showModal();
    return frame;
}

TEST(GlobalForm, OpensCentredOnTheScreenWhateverItsOwner)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The 400 x 210 window must fit with room to spare, otherwise the check for oversized windows
    // below would apply to both sizes.
    ASSERT_GE(screen.width(), 640);
    // The whole frame is compared, not just the client area. On a screen 800 wide starting at 0, a
    // frame 400 wide starts at 200, and both centres come out at 399 in QRect's integer
    // arithmetic.
    EXPECT_EQ(shownFrame({400, 210}).center(), screen.center());
    // Larger than the screen: the title bar stays in reach.
    EXPECT_EQ(shownFrame(screen.size() * 2).topLeft(), screen.topLeft());
}

TEST(SingleForm, EscFromAnEditEndsTheModalShowingWithCancel)
{
    SampleWindow window;
    ScriptedUser user;
    // Runs inside showModal(), once the window is up. The typed text is there to show that Esc
    // ends the showing without clearing or restoring the edit, which is checked after the return.
    user.onNextModal([&](QWidget *modal) {
        activate(modal);
        window.first->setFocus();
        ASSERT_TRUE(window.first->hasFocus());
        QTest::keyClicks(window.first, QStringLiteral("abc"));
        QTest::keyClick(window.first, Qt::Key_Escape);
    });
    EXPECT_EQ(window.showModal(), ModalResult::Cancel);
    EXPECT_EQ(window.first->text(), QStringLiteral("abc"));

    // Esc does what the close button currently does.
    int clicks = 0;
    // Connected only after the first showing, so the count of 1 below belongs to the second Esc
    // alone. It proves that Esc goes through the button's click, so whatever is attached to that
    // click also runs for the key.
    QObject::connect(window.B_Sair, &QToolButton::clicked, [&] { ++clicks; });
    user.onNextModal([&](QWidget *modal) {
        activate(modal);
        window.last->setFocus();
        QTest::keyClick(window.last, Qt::Key_Escape);
    });
    EXPECT_EQ(window.showModal(), ModalResult::Cancel);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(window.B_Sair->toolTip(), QStringLiteral("Fechar a tela"));
    // The shortcut sits on the Sair1 action, while the click is counted on B_Sair; the two must
    // stay tied together for Esc and the button to act alike.
    EXPECT_EQ(window.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
}

TEST(SingleForm, EnterMovesTheFocusOnAndWrapsFromTheLastControl)
{
    SampleWindow window;
    window.activate();
    EnterCounter firstEnters;
    // The counter sits on the edit itself, so a count of 0 means the key was taken before it was
    // delivered there, not merely ignored by the edit.
    window.first->installEventFilter(&firstEnters);
    window.first->setFocus();
    QTest::keyClick(window.first, Qt::Key_Return);
    EXPECT_TRUE(window.grid->hasFocus());
    EXPECT_EQ(firstEnters.count, 0);  // the edit never saw the key
    // The focus is put on the last control by hand, because going there by Enter would pass
    // through the grid and the memo, which both keep the focus on that key.
    window.last->setFocus();
    QTest::keyClick(window.last, Qt::Key_Return);
    EXPECT_TRUE(window.first->hasFocus());
    // Other keys pass unchanged.
    QTest::keyClick(window.first, 'x');
    EXPECT_EQ(window.first->text(), QStringLiteral("x"));
}

TEST(SingleForm, EnterInAClassicGridMovesItsSelectedColumnAndReachesTheGrid)
{
    SampleWindow window;
    window.activate();
    EnterCounter gridEnters;
    // Unlike the edit, the grid must receive each Enter as well as have its column moved, so this
    // counter is expected to reach 3 where the edit's stays at 0.
    window.grid->installEventFilter(&gridEnters);
    window.grid->setFocus();
    // The starting column is asserted because the steps that follow are relative to it: 0 to 1, 1
    // to 2, then 2 wraps to 0 instead of passing the focus to the memo.
    ASSERT_EQ(window.grid->selectedIndex(), 0);
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->selectedIndex(), 1);
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->selectedIndex(), 2);
    QTest::keyClick(window.grid, Qt::Key_Return);
    EXPECT_EQ(window.grid->selectedIndex(), 0);  // wrapped from the last column
    EXPECT_TRUE(window.grid->hasFocus());
    EXPECT_EQ(gridEnters.count, 3);
}

// The line break between the two letters shows that Enter was inserted as text exactly once, and
// the focus check shows that it did not also act as a move to the next control.
TEST(SingleForm, AMemoKeepsEnter)
{
    SampleWindow window;
    window.activate();
    window.memo->setFocus();
    QTest::keyClicks(window.memo, QStringLiteral("a"));
    QTest::keyClick(window.memo, Qt::Key_Return);
    QTest::keyClicks(window.memo, QStringLiteral("b"));
    EXPECT_EQ(window.memo->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_TRUE(window.memo->hasFocus());
}

// An inquiry window that writes down the order of two things: the date edit being left and the
// search step having run. Both go to one list, so a single comparison checks the order as well as
// the number of times each happened.
class SampleInquiry : public TF_Consult_Form5 {
public:
    SampleInquiry()
    {
        auto *layout = new QVBoxLayout(clientArea());
        layout->addWidget(date);
        layout->addWidget(grid);
        QObject::connect(date, &platform::ui::DateEdit::exited, [this] { events << QStringLiteral("exit"); });
        resize(500, 400);
    }
    // The base step runs first and the entry is added after it, so an exit raised by the click or
    // by the base step itself is listed ahead of "search".
    void B_LocalizaClick() override
    {
        TF_Consult_Form5::B_LocalizaClick();
        events << QStringLiteral("search");
    }

    platform::ui::DateEdit *date = new platform::ui::DateEdit(clientArea());
    platform::ui::DBGrid *grid = new platform::ui::DBGrid(clientArea());
    QStringList events;
};

TEST(ConsultForm, ToolbarAndTheSearchStepRunningTheExitFirst)
{
    SampleInquiry window;
    // The order the toolbar must report its controls in. The hidden b_grafico is part of it,
    // because a hidden button still counts as a control.
    const QList<QWidget *> expected{window.Panel_Separator_1, window.B_Sair, window.ToolButton1, window.B_Localiza,
                                    window.b_detalhe,         window.b_imprime, window.b_grafico};
    // An assertion that stops the test, since the loop below indexes the toolbar by the length of
    // the expected list.
    ASSERT_EQ(window.ToolBar1->controlCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(window.ToolBar1->control(i), expected[i]) << i;
    // The window has not been shown yet, so isVisible() would be false for all of these buttons.
    // isHidden() is true before showing only for a child that was hidden explicitly.
    EXPECT_TRUE(window.b_grafico->isHidden());
    EXPECT_EQ(window.B_Sair->toolTip(), QStringLiteral("Fechar a janela"));
    EXPECT_EQ(window.B_Localiza->text(), QStringLiteral("&Localizar"));

    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The date edit must hold the focus before the click, otherwise there would be nothing to
    // leave and no exit to record.
    window.date->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(window.events, (QStringList{QStringLiteral("exit"), QStringLiteral("search")}));
    EXPECT_FALSE(window.date->hasFocus());
}

// The statement is cut at its last sort marker line and a fresh marker and ORDER BY line are put
// there. With no usable marker, both markers are appended first, so a statement of 2 lines grows
// to 5.
TEST(CliqueTituloStatement, RewritesTheSortPartOnly)
{
    const QString where = QStringLiteral("/* Clausula WHERE */");
    const QString order = QStringLiteral("/* Clausula ORDER BY */");
    const QStringList base{QStringLiteral("select codigo, nome"), QStringLiteral("from t")};
    // In the filter case everything after the sort marker goes, including "-- tail", while the
    // WHERE line stays. With two sort markers, the earlier one and its "ORDER BY 1" are kept as
    // ordinary text; the later line loses its " again" and becomes the bare marker. No WHERE
    // marker is added there, as a sort marker was found.
    const struct {
        const char *name;
        QStringList statement;
        QString field;
        QStringList expected;
    } cases[] = {
        {"no markers", base, QStringLiteral("NOME"), base + QStringList{where, order, QStringLiteral("ORDER BY \"NOME\"")}},
        {"second click replaces the sort part",
         base + QStringList{where, order, QStringLiteral("ORDER BY \"NOME\"")},
         QStringLiteral("CODIGO"),
         base + QStringList{where, order, QStringLiteral("ORDER BY \"CODIGO\"")}},
        {"a filter line stays",
         base + QStringList{where, QStringLiteral("WHERE x = 1"), order, QStringLiteral("ORDER BY \"A\""), QStringLiteral("-- tail")},
         QStringLiteral("B"),
         base + QStringList{where, QStringLiteral("WHERE x = 1"), order, QStringLiteral("ORDER BY \"B\"")}},
        {"a marker only on line 0 counts as none",
         QStringList{order + QStringLiteral(" select 1 from dual")},
         QStringLiteral("X"),
         QStringList{order + QStringLiteral(" select 1 from dual"), where, order, QStringLiteral("ORDER BY \"X\"")}},
        {"the last marker line is the one",
         QStringList{QStringLiteral("select 1"), order, QStringLiteral("ORDER BY 1"), order + QStringLiteral(" again")},
         QStringLiteral("Y"),
         QStringList{QStringLiteral("select 1"), order, QStringLiteral("ORDER BY 1"), order, QStringLiteral("ORDER BY \"Y\"")}},
        {"a double quote is doubled", base, QStringLiteral("A\"B"), base + QStringList{where, order, QStringLiteral("ORDER BY \"A\"\"B\"")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sortedByColumnStatement(c.statement, c.field), c.expected) << c.name;
}

// Wires a real query to the inquiry's grid over an in-memory database, so that a title click can
// be followed from the rewritten statement to the order of the rows.
class CliqueTituloTest : public testing::Test {
protected:
    void SetUp() override
    {
        database.setParams({QStringLiteral("SERVER NAME=:memory:")});
        // Aaron is the one customer outside SP and would come first by name. If a reopen lost the
        // bound uf or the filter, he would turn up in the results at once.
        platform::sqlite::runScript(database.connection(), QStringLiteral(R"(
            create table quarv_ven.cliente (codigo number(5), nome varchar2(30), uf varchar2(2));
            insert into quarv_ven.cliente values (1, 'Carlos', 'SP');
            insert into quarv_ven.cliente values (2, 'Ana', 'SP');
            insert into quarv_ven.cliente values (3, 'Bruno', 'SP');
            insert into quarv_ven.cliente values (4, 'Aaron', 'RJ');
        )"));
        // The links are made from query to source to grid before open(), and the parameter gets
        // its value before open() too, because the statement cannot select its rows without it.
        source.setDataSet(&query);
        window.grid->setDataSource(&source);
        query.setSql(QStringList{QStringLiteral("select c.codigo, c.nome, upper(c.nome) from quarv_ven.cliente c"),
                                 QStringLiteral("where c.uf = :uf")});
        query.paramByName(QStringLiteral("uf")).setText(QStringLiteral("SP"));
        query.open();
    }
    // The hook is global and one test installs a lambda that refers to a local list, so it must be
    // gone before the next test runs.
    void TearDown() override { platform::ui::setErrorHook({}); }

    // Reads the names in cursor order by walking the query from its first row, which leaves the
    // cursor at the end.
    QStringList names()
    {
        QStringList out;
        for (query.first(); !query.eof(); query.next())
            out << query.fieldByName(QStringLiteral("NOME")).asString();
        return out;
    }

    // Members are destroyed in reverse order: the window with its grid goes first, then the
    // source, the query and last the database, so nothing outlives what it is linked to.
    platform::db::Database database{QStringLiteral("Data_Base")};
    platform::db::Query query;
    platform::db::DataSource source;
    SampleInquiry window;
};

TEST_F(CliqueTituloTest, SortsByTheClickedColumnKeepingTheBoundParameters)
{
    // No column was added by hand here, so these three come from the open query. That makes
    // column(1) the name and column(0) the code.
    ASSERT_EQ(window.grid->columnCount(), 3);
    window.CliqueTitulo(window.grid->column(1));
    EXPECT_TRUE(query.active());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Carlos")}));
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY \"NOME\""));
    window.CliqueTitulo(window.grid->column(0));
    // Ordered by code 1, 2, 3. The names are out of alphabetical order, which shows that the first
    // sort was replaced and not merely extended.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Carlos"), QStringLiteral("Ana"), QStringLiteral("Bruno")}));
    // The 2 original lines, the two markers and one ORDER BY. A second click that appended instead
    // of replacing would give more.
    EXPECT_EQ(query.sql().size(), 5);
    // Depth back at 0 means each busy cursor was released; the count of at least 2 means that each
    // click did show one.
    EXPECT_EQ(services().busyDepth, 0);
    EXPECT_GE(services().busyCount, 2);
}

TEST_F(CliqueTituloTest, AFailingReopenLeavesTheQueryClosedAndTheCursorRestored)
{
    QStringList reported;
    // Collects what the guarded slot reports, so an error raised under a mouse click can be
    // checked after the event has been handled.
    platform::ui::setErrorHook([&](const std::exception &e) { reported << QString::fromUtf8(e.what()); });
    // A grid column whose field the statement does not have: no valid sort term.
    window.grid->addColumn(QStringLiteral("CODIGO"));
    window.grid->addColumn(QStringLiteral("NOME"));
    window.grid->addColumn(QStringLiteral("SEM_CAMPO"));
    // guarded() passes the exception to the error hook. Without it the exception would leave a
    // slot called from Qt's event handling, which Qt does not support.
    QObject::connect(window.grid, &platform::ui::DBGrid::titleClick, &window,
                     platform::ui::guarded([this](platform::ui::DBGridColumn &column) { window.CliqueTitulo(column); }));
    window.show();
    // A point 5 pixels inside the third section, measured in the header's viewport, which is also
    // the widget that receives the click.
    const int x = window.grid->horizontalHeader()->sectionViewportPosition(2) + 5;
    QTest::mouseClick(window.grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_FALSE(query.active());
    EXPECT_EQ(reported.size(), 1);
    // The statement keeps the sort term that failed. It is not rolled back, and the next click
    // finds the same marker and replaces the term.
    EXPECT_EQ(query.sql().last(), QStringLiteral("ORDER BY \"SEM_CAMPO\""));
    EXPECT_EQ(services().busyDepth, 0);
    // Called directly, with no guard around it, so the error reaches the caller. The busy cursor
    // must be released on this path as well.
    EXPECT_THROW(window.CliqueTitulo(window.grid->column(2)), platform::DatabaseError);
    EXPECT_EQ(services().busyDepth, 0);
    // Another title sorts again.
    window.CliqueTitulo(window.grid->column(1));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Carlos")}));
}

} // namespace
