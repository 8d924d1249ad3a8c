/*
 * Drives the shipped-loads inquiry through key presses, clicks and direct handler calls, then
 * checks its fields, list, grid and messages. A test starts with the fixture's window already
 * shown and its list already open for today, so a test about opening or closing first brings the
 * list into the opposite state. Data runs from the filter fields through B_LocalizaClick into
 * Qr_Romaneio, and from there to the grid, its footers, the workbook and the detail window. Modal
 * windows block their caller, so the reaction to one is queued on a ScriptedUser before the step
 * that opens it. Expected figures are recomputed from the rows or the database, while the grid
 * designs are pinned in tables read by expectColumns.
 */
#include "loads/TF_ConsultaCargasExpedidas.h"
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"
#include "loads/num_edit.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/db/query.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/db_text.h"
#include "platform/ui/grid_view.h"
#include "platform/core/format.h"
#include "platform/core/decimal.h"
#include "tests/loads/inquiry_fixture.h"
#include "tests/platform/export/export_test_support.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <tuple>

namespace {

using platform::DateTime;
using testing_support::services;

using loads_testing::InquiryWindow;

// No inquiry is started here: the list must have been opened by showing the window in the fixture.
TEST_F(InquiryWindow, StartsOnTodaysLoadsOfTheCurrentCompany)
{
    // The time of day is cut off because the date fields hold plain dates. DATA is cut the same
    // way in the loop below, so a load stamped in the afternoon still counts as today's.
    const DateTime today = DateTime::now().datePart();
    EXPECT_EQ(window->cmbEmpresa->keyValue().asInteger(), 1);
    EXPECT_EQ(window->EdtDataInicial->date(), today);
    EXPECT_EQ(window->EdtDataFinal->date(), today);
    EXPECT_EQ(window->Lbl_Transportadora->text(), QStringLiteral("<Todas>"));
    EXPECT_EQ(window->Lbl_Veiculo->text(), QStringLiteral("<Todos>"));
    ASSERT_TRUE(window->Qr_Romaneio.active());
    // Stops the test when there are no rows, as the loop below would then pass without comparing
    // anything.
    ASSERT_GT(window->Qr_Romaneio.recordCount(), 0) << "the demo data has loads dated today";
    EXPECT_TRUE(window->b_detalhe->isEnabled());
    for (window->Qr_Romaneio.first(); !window->Qr_Romaneio.eof(); window->Qr_Romaneio.next())
        EXPECT_EQ(window->Qr_Romaneio.fieldByName(QStringLiteral("DATA")).asDateTime().datePart(), today);
    EXPECT_TRUE(messages().isEmpty());
}

// Covers both sides of leaving a field: a new value closes the list, since its rows no longer
// match the filter, and an unchanged value leaves it open.
TEST_F(InquiryWindow, LeavingACodeFieldClosesTheListOnlyOnAChange)
{
    // The smallest code is taken because it surely exists, whatever codes the demo data hands out.
    const double carrier = firstValue(QStringLiteral("select min(sequencial_transportadora) from quarv_ven.transportadora"));
    const QString name = hostRun(QStringLiteral("select razao_social from quarv_ven.transportadora where sequencial_transportadora = :c"),
                                 {{QStringLiteral("c"), carrier}}).rows[0][0].asText();
    // The field goes from 0 to an existing code, so leaving it must both fill the label and close
    // the list that the window opened with.
    typeCode(window->Edt_Transportadora, QString::number(carrier));
    EXPECT_EQ(window->Lbl_Transportadora->text(), name);
    EXPECT_FALSE(window->Qr_Romaneio.active());

    // Runs the inquiry again with the carrier set, because the checks that follow need an open
    // list that could be closed by mistake.
    window->B_LocalizaClick();
    ASSERT_TRUE(window->Qr_Romaneio.active());
    window->Edt_Transportadora->setFocus();
    QTest::keyClick(window->Edt_Transportadora, Qt::Key_Tab);  // same value
    EXPECT_TRUE(window->Qr_Romaneio.active());
    // The same rule for a date field: passing through with Tab, without editing, is no change.
    window->EdtDataInicial->setFocus();
    QTest::keyClick(window->EdtDataInicial, Qt::Key_Tab);
    EXPECT_TRUE(window->Qr_Romaneio.active());
    EXPECT_TRUE(messages().isEmpty());
}

// Both code fields run through the same steps. They differ in wording, grammatical gender of the
// label and kind of message, which the table holds.
TEST_F(InquiryWindow, UnknownCodesWarnKeepTheCodeAndListNothing)
{
    // Pointers to members let one loop reach either field and label; they are resolved against the
    // window with ->* in each pass.
    const struct {
        TNumEdit *TF_ConsultaCargasExpedidas::*edit;
        QLabel *TF_ConsultaCargasExpedidas::*label;
        // Compared character for character, so punctuation and the trailing space of the carrier
        // text count.
        const char *message;
        platform::ui::MessageKind kind;
        const char *unknown;
    } cases[] = {
        {&TF_ConsultaCargasExpedidas::Edt_Transportadora, &TF_ConsultaCargasExpedidas::Lbl_Transportadora,
         "Atenção! Transportadora inválida ou não cadastrada.! ", platform::ui::MessageKind::Error, "<Não cadastrada>"},
        {&TF_ConsultaCargasExpedidas::Edt_Veiculo, &TF_ConsultaCargasExpedidas::Lbl_Veiculo,
         "Veículo inválido ou não cadastrado.", platform::ui::MessageKind::Warning, "<Não cadastrado>"},
    };
    for (const auto &c : cases) {
        // Clears what the previous pass recorded, including anything from its closing Tab, so that
        // the size of 1 below counts this field's message alone.
        services().reset();
        TNumEdit *edit = window.get()->*c.edit;
        typeCode(edit, QStringLiteral("98765"));
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages()[0].kind, c.kind);
        EXPECT_EQ((window.get()->*c.label)->text(), QString::fromUtf8(c.unknown));
        // Tab would have moved on to the next field; the focus must be back on the one with the
        // unknown code.
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->value(), 98765);
        // The unknown code stays in force as a filter. The inquiry therefore opens a list with 0
        // rows, which is different from a list that stays closed.
        window->B_LocalizaClick();
        EXPECT_TRUE(window->Qr_Romaneio.active());
        EXPECT_EQ(window->Qr_Romaneio.recordCount(), 0);
        // Returns the field to 0, meaning no filter, and leaves it with Tab so that the window
        // takes notice. Otherwise the unknown carrier would still narrow the list while the
        // vehicle is tested.
        edit->setValue(0);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Tab);
    }
}

// The range is the wrong way round by a single day, the smallest step that must be refused; equal
// dates are allowed, as the message text says.
TEST_F(InquiryWindow, EndDateBeforeStartDateWarnsAndLeavesTheGridEmpty)
{
    window->EdtDataInicial->setDate(DateTime::fromDate(2024, 5, 11));
    window->EdtDataFinal->setDate(DateTime::fromDate(2024, 5, 10));
    // The handler is called directly instead of through a button event, so the call is wrapped in
    // guardedCall here; the warning is then read from the recorded messages.
    platform::ui::guardedCall([&] { window->B_LocalizaClick(); });
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text, QStringLiteral("ATENÇÃO: A data final deve ser maior ou igual a data inicial."));
    EXPECT_EQ(QApplication::focusWidget(), window->EdtDataInicial);
    // The list was open when the test began, so a refused inquiry must not leave the earlier rows
    // on screen under the new dates.
    EXPECT_FALSE(window->Qr_Romaneio.active());
    EXPECT_EQ(window->View_Romaneio->rowCount(), 0);
}

// Both handlers are called directly, so the check holds for the handlers themselves and does not
// lean on a disabled button.
TEST_F(InquiryWindow, DetailsAndExportDoNothingOnAClosedList)
{
    window->Qr_Romaneio.close();
    testing_support::ScriptedUser user;  // no window may open
    window->b_detalheClick();
    window->SpB_ExcelClick();
    // An empty request list shows that the export stopped before asking for a file name, not
    // merely that no file was written.
    EXPECT_TRUE(services().saveRequests.isEmpty());
    EXPECT_TRUE(F_ConsultaCargasExpedidasDetalhe.isNull());
}

// Cancelling must leave three things alone: the value 0, the open list and, with them, the filter
// the rows were read with.
TEST_F(InquiryWindow, F3OpensTheLookupAndCancellingChangesNothing)
{
    for (TNumEdit *edit : {window->Edt_Transportadora, window->Edt_Veiculo}) {
        // Stays empty if no modal window appears, so the comparison after the key press also
        // proves that the lookup opened.
        QString shown;
        testing_support::ScriptedUser user;
        // Queued before F3 is pressed, because the key press returns only once the lookup has
        // closed. The class name is copied inside the callback, while the modal window is certain
        // to exist.
        user.onNextModal([&](QWidget *modal) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            testing_support::closeModal(modal);
        });
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_F3);
        EXPECT_EQ(shown, QStringLiteral("TF_PesquisaGlobal5"));
        EXPECT_EQ(edit->value(), 0);
        EXPECT_TRUE(window->Qr_Romaneio.active());
    }
}

// The detail window must take its load from the list's current row and its ordering caption from
// the configuration read at the time of opening.
TEST_F(InquiryWindow, DetailHeaderFollowsTheSelectedLoadAndTheOrderingSetting)
{
    ASSERT_GT(window->Qr_Romaneio.recordCount(), 0);
    // Moves away from the first row, so that a detail window which simply took the first load of a
    // longer list would show the wrong number.
    window->Qr_Romaneio.last();
    const QString load = window->Qr_Romaneio.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asString();
    // Setting 1 expects \"Ordem Carregamento\" at width 100, setting 0 expects \"Ordem Embarque\"
    // at 70. Each pass updates the configuration before opening the details, so a caption kept
    // from the first pass would fail in the second.
    for (const auto &[setting, caption, width] : {std::tuple{1, "Ordem Carregamento", 100}, std::tuple{0, "Ordem Embarque", 70}}) {
        hostRun(QStringLiteral("update quarv.config_quarv set ordem_carregamento_romaneio = :v"), {{QStringLiteral("v"), setting}});
        QString header, columnCaption;
        // The starting values cannot pass the checks after the click, so a callback that never ran
        // is noticed.
        int columnWidth = 0, rows = -1;
        testing_support::ScriptedUser user;
        user.onNextModal([&](QWidget *modal) {
            auto *details = qobject_cast<TF_ConsultaCargasExpedidasDetalhe *>(modal);
            ASSERT_NE(details, nullptr);
            header = details->DBTxt_Romaneio->text();
            auto *ordering = details->View_NotaSaida->columnByName(QStringLiteral("View_NotaSaidaORDEM_CARREGAMENTO"));
            columnCaption = ordering->caption();
            columnWidth = ordering->width();
            rows = details->Qr_NotaSaida.recordCount();
            testing_support::closeModal(modal);
        });
        window->b_detalheClick();
        EXPECT_EQ(header, load);
        EXPECT_EQ(columnCaption, QString::fromUtf8(caption));
        EXPECT_EQ(columnWidth, width);
        EXPECT_GT(rows, 0);
        // The global pointer must be empty again after closing, so that the next pass starts
        // without an old detail window.
        EXPECT_TRUE(F_ConsultaCargasExpedidasDetalhe.isNull());
    }
}

// ---- labels, lists and the bottom panel -----------------------------------------------------------

TEST_F(InquiryWindow, CodeLabelsAlwaysDescribeTheCodeShown)
{
    // nameSql fetches the expected label straight from the database. For a vehicle that is the
    // first 30 characters of the description, then \" - \" and the plate.
    const struct {
        TNumEdit *TF_ConsultaCargasExpedidas::*edit;
        QLabel *TF_ConsultaCargasExpedidas::*label;
        const char *nameSql;
        const char *unknown;
        const char *all;
    } cases[] = {
        {&TF_ConsultaCargasExpedidas::Edt_Transportadora, &TF_ConsultaCargasExpedidas::Lbl_Transportadora,
         "select razao_social from quarv_ven.transportadora where sequencial_transportadora = :c", "<Não cadastrada>",
         "<Todas>"},
        {&TF_ConsultaCargasExpedidas::Edt_Veiculo, &TF_ConsultaCargasExpedidas::Lbl_Veiculo,
         "select substr(quarv_fro.descricao_equipamento(codigo_equipamento), 1, 30) || ' - ' || numero_placa "
         "from quarv_fro.equipamento where codigo_equipamento = :c",
         "<Não cadastrado>", "<Todos>"},
    };
    // Each field goes through its three label states in turn: unknown code, code picked in the
    // lookup, and emptied field.
    for (const auto &c : cases) {
        TNumEdit *edit = window.get()->*c.edit;
        QLabel *label = window.get()->*c.label;
        typeCode(edit, QStringLiteral("98765"));
        EXPECT_EQ(label->text(), QString::fromUtf8(c.unknown));

        // A pick in the lookup (the first row) replaces the unknown code and its label at once.
        testing_support::ScriptedUser user;
        // Accepts the first row of the lookup, standing in for the user's choice. It must be
        // queued before F3, which waits until the lookup closes.
        user.onNextModal([](QWidget *) {
            F_PesquisaGlobal5->Query.first();
            F_PesquisaGlobal5->B_OK->click();
        });
        QTest::keyClick(edit, Qt::Key_F3);
        QApplication::setActiveWindow(window.get());  // back from the lookup, as the desktop does
        // If the pick had not reached the field, the name query below would look for the unknown
        // code and find no row.
        ASSERT_NE(edit->value(), 98765);
        const auto name = hostRun(QString::fromUtf8(c.nameSql), {{QStringLiteral("c"), edit->value()}});
        // Exactly one row is needed before rows[0] is read.
        ASSERT_EQ(name.rows.size(), 1u);
        EXPECT_EQ(label->text(), name.rows[0][0].asText());

        // Selecting the text and pressing Backspace empties the field instead of typing a 0. An
        // empty field must still read as 0 and bring back the label for all.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(edit->value(), 0);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.all));
    }
}

// Esc has two meanings, closing an open drop-down list or closing the window, and one key press
// must never do both.
TEST_F(InquiryWindow, EscClosesAnOpenListOnlyAndClosingTheCompanyListRunsTheInquiry)
{
    // Closed on purpose: when the list is found open further down, only the closing of the company
    // drop-down can have run the inquiry.
    window->Qr_Romaneio.close();
    window->cmbEmpresa->setFocus();
    window->cmbEmpresa->showPopup();
    QWidget *list = window->cmbEmpresa->view();
    ASSERT_TRUE(list->isVisible());
    // The key is sent to whichever widget has the focus, because an open drop-down list may hold
    // it in place of the combo box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Lets pending events run, so that work posted by the closing drop-down is done before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Qr_Romaneio.active());

    // The field list of a lookup: Esc closes the list, the next Esc the lookup, never this window.
    bool lookupStayed = false;
    // The order inside the callback matters. The first Esc may close only the field list,
    // lookupStayed is taken at that moment, and the second Esc closes the lookup so that the F3
    // key press below can return.
    testing_support::ScriptedUser user;
    user.onNextModal([&](QWidget *modal) {
        QApplication::setActiveWindow(modal);
        QComboBox *fields = F_PesquisaGlobal5->ComboBox1;
        fields->setFocus();
        fields->showPopup();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        lookupStayed = modal->isVisible() && !fields->view()->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    window->Edt_Transportadora->setFocus();
    QTest::keyClick(window->Edt_Transportadora, Qt::Key_F3);
    // No action left over means that the lookup really opened and the callback ran.
    EXPECT_EQ(user.pendingActions(), 0);
    EXPECT_TRUE(lookupStayed);
    EXPECT_TRUE(window->isVisible());
    // The lookup was made the active window in the callback, so the activation is handed back
    // before more keys are sent.
    QApplication::setActiveWindow(window.get());

    // With no list open Esc closes the window.
    QTest::keyClick(window->cmbEmpresa, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// Both date fields are tested separately, each starting from a freshly opened list.
TEST_F(InquiryWindow, AChangedDateClosesTheList)
{
    for (platform::ui::DateEdit *edit : {window->EdtDataInicial, window->EdtDataFinal}) {
        // Needed in each pass, because the date change of the first pass closed the list.
        window->B_LocalizaClick();
        ASSERT_TRUE(window->Qr_Romaneio.active());
        edit->setFocus();
        // DateTime counts in days, so subtracting 1 gives the day before. The date is set from
        // code, and the Tab then leaves the field as a user would.
        edit->setDate(DateTime(edit->date().days() - 1));
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(window->Qr_Romaneio.active());
        // Puts today back so that the second pass again starts with today in both fields. In that
        // pass the end date lies for a moment before the start date, but no inquiry runs until it
        // is restored.
        edit->setDate(DateTime::now().datePart());
    }
}

// Three states have their own text: rows found, an open list without rows, and a closed list.
TEST_F(InquiryWindow, TheBottomPanelSaysHowManyLoadsWereFound)
{
    // The option is set on a window already showing its list, so the label must appear and be
    // filled without a new inquiry.
    window->setOptions({.loadCount = true});
    EXPECT_FALSE(window->loadCountLabel->isHidden());
    const int found = window->Qr_Romaneio.recordCount();
    // More than one load is required because the expected text is the plural form.
    ASSERT_GT(found, 1);
    EXPECT_EQ(window->loadCountLabel->text(), QStringLiteral("%1 cargas").arg(found));

    // A single day long before the demo loads gives an inquiry that succeeds with no rows.
    window->EdtDataInicial->setDate(DateTime::fromDate(2001, 1, 1));
    window->EdtDataFinal->setDate(DateTime::fromDate(2001, 1, 1));
    window->B_LocalizaClick();
    EXPECT_EQ(window->loadCountLabel->text(), QStringLiteral("Nenhuma carga encontrada"));
    EXPECT_FALSE(window->b_detalhe->isEnabled());
    window->Qr_Romaneio.close();  // a closed list counts nothing
    EXPECT_EQ(window->loadCountLabel->text(), QString());
}

// ---- the grid -----------------------------------------------------------------------------------

TEST_F(InquiryWindow, SortingKeepsTheColumnsInViewAndTheCurrentLoad)
{
    platform::ui::GridView *view = window->View_Romaneio;
    QScrollBar *columns = view->table()->horizontalScrollBar();
    // Without room to scroll, the position checks in the loop would hold trivially.
    ASSERT_GT(columns->maximum(), 0) << "the grid is wider than the window";
    ASSERT_GT(window->Qr_Romaneio.recordCount(), 3);
    // Leaves the first row, so that a sort which jumped back to the top would change the current
    // load and be caught.
    window->Qr_Romaneio.moveTo(2);
    const auto load = [&] { return window->Qr_Romaneio.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asString(); };
    const QString current = load();
    // Scrolls fully to the right, where the cost per ton stands as the last column; its header can
    // then be clicked and a jump back to the left would show.
    columns->setValue(columns->maximum());

    QHeaderView *header = view->table()->horizontalHeader();
    const int cost = view->columnByName(QStringLiteral("View_RomaneioCUSTO_FRETE_TON"))->index();
    for (int click = 0; click < 2; ++click) {  // ascending, then descending
        // The click lands 10 pixels inside the section and 5 above the lower edge of the header,
        // clear of the section border and low in the header area. The section position is read
        // again in each pass.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(cost) + 10, header->height() - 5));
        EXPECT_EQ(view->dataModel()->sortColumn(), cost);
        EXPECT_EQ(columns->value(), columns->maximum());
        EXPECT_EQ(load(), current);
        // Three views of the current load must agree after the sort: the row selected in the
        // table, the row the grid calls current, and the load number displayed in that row.
        EXPECT_EQ(view->table()->currentIndex().row(), view->currentRow());
        EXPECT_EQ(view->displayText(view->currentRow(), 0), current);
    }
}

// Only when the installation asks: with the key the next window opens as the user left the grid;
// without it every window opens as designed, also over a layout kept earlier.
TEST_F(InquiryWindow, TheGridLayoutIsRememberedForTheNextWindowOnlyWithItsKey)
{
    platform::ui::GridView *view = window->View_Romaneio;
    const auto column = [](platform::ui::GridView *grid, const char *name) {
        return grid->columnByName(QLatin1String(name));
    };
    // Taken before anything is moved, as the reference for the window that must ignore the kept
    // layout.
    const std::vector<int> designed = view->columnOrder();
    window->setOptions({.userLayout = true});
    column(view, "View_RomaneioPLACA_VEICULO")->setVisible(false);
    column(view, "View_RomaneioUNIDADE_ORIGEM")->setWidth(250);
    std::vector<int> order = designed;
    std::swap(order[1], order[2]);  // "Data Entrega" before "Data"
    ASSERT_TRUE(view->setColumnOrder(order));
    view->sortByColumn(column(view, "View_RomaneioMES_ANO")->index(), Qt::DescendingOrder);
    // Closing is the last step on this window before new ones are made, so the layout must have
    // been stored by then, without waiting for the window to be destroyed.
    window->close();

    // The order matters: the pass without the key runs second, while a stored layout exists, and
    // so proves that it is ignored and not just absent.
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "with the key" : "without it");
        TF_ConsultaCargasExpedidas next;
        // The option is given before show(), so that the layout can be applied when the window
        // first appears.
        next.setOptions({.userLayout = kept});
        next.show();
        platform::ui::GridView *restored = next.View_Romaneio;
        EXPECT_EQ(column(restored, "View_RomaneioPLACA_VEICULO")->visible(), !kept);
        EXPECT_EQ(column(restored, "View_RomaneioUNIDADE_ORIGEM")->width(), kept ? 250 : 190);
        EXPECT_EQ(restored->columnOrder(), kept ? order : designed);
        // A sort column of -1 stands for an unsorted grid, the state a window has as designed.
        EXPECT_EQ(restored->dataModel()->sortColumn(), kept ? column(restored, "View_RomaneioMES_ANO")->index() : -1);
        if (kept) {
            EXPECT_EQ(restored->dataModel()->sortOrder(), Qt::DescendingOrder);
        }
        // The filter starts as always.
        EXPECT_EQ(next.EdtDataInicial->date(), DateTime::now().datePart());
        EXPECT_EQ(next.Lbl_Transportadora->text(), QStringLiteral("<Todas>"));
        EXPECT_TRUE(next.Qr_Romaneio.active());
    }
}

// The footers are weighted: parts are summed first and divided once, so a heavy load counts for
// more than a light one. Averaging or adding the loads' own ratios would give other figures.
TEST_F(InquiryWindow, RatioFootersAreTheWeightedFiguresOfTheListInScreenAndWorkbook)
{
    window->setOptions({.percentFooters = true});
    // Widens the range from today alone to all dates since 2000, to have loads of differing weight
    // and freight in the sums.
    window->EdtDataInicial->setDate(DateTime::fromDate(2000, 1, 1));
    window->B_LocalizaClick();
    platform::db::Query &list = window->Qr_Romaneio;
    ASSERT_GT(list.recordCount(), 10);
    // Reads by row number through valueAt, which leaves the list's current row out of the
    // calculation.
    const auto total = [&](const char *field) {
        double sum = 0;
        for (int r = 0; r < list.recordCount(); ++r)
            sum += list.valueAt(r, list.fieldByName(QLatin1String(field)).index()).asFloat();
        return sum;
    };
    // Over the loads whose own ratio is defined: both parts greater than 0.
    const auto ratio = [&](const char *numerator, const char *denominator) {
        const int n = list.fieldByName(QLatin1String(numerator)).index();
        const int d = list.fieldByName(QLatin1String(denominator)).index();
        double above = 0, below = 0;
        for (int r = 0; r < list.recordCount(); ++r) {
            // A load with either part missing is left out of both sums. With loads of 200/1000,
            // 0/500 and 50/0 the result is 200/1000 = 0.2, not 250/1500 = 0.1667.
            if (list.valueAt(r, n).asFloat() > 0 && list.valueAt(r, d).asFloat() > 0) {
                above += list.valueAt(r, n).asFloat();
                below += list.valueAt(r, d).asFloat();
            }
        }
        // Rounding comes before the factor 100 or 1000 is applied by the callers. A quotient of
        // 0.12346 becomes 0.1235 and then 12.35 percent or 123.5 per ton; rounding afterwards
        // would give different last digits.
        return platform::roundDecimal(above / below, 4);
    };
    const struct {
        const char *column;
        double expected;
        const char *format;
    } cases[] = {
        {"View_RomaneioPERCENTUAL_OCUPACAO", ratio("PESO_BRUTO", "CAPACIDADE_CARGA") * 100, " ,0.00%;- ,0.00%"},
        {"View_RomaneioPERCENTUAL_FRETE", ratio("VALOR_FRETE", "VALOR_CARGA") * 100, " ,0.00%;- ,0.00%"},
        {"View_RomaneioCUSTO_FRETE", ratio("VALOR_FRETE", "PESO_BRUTO"), "###,###,##0.000"},
        {"View_RomaneioCUSTO_FRETE_TON", ratio("VALOR_FRETE", "PESO_BRUTO") * 1000, "###,###,##0.000"},
    };
    const platform::ui::GridView *view = window->View_Romaneio;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const int index = view->columnByName(QLatin1String(c.column))->index();
        // Guards against a comparison in which both sides are merely zero.
        EXPECT_GT(c.expected, 0);
        EXPECT_DOUBLE_EQ(view->dataModel()->summaryValue(index).asFloat(), c.expected);
        EXPECT_EQ(view->dataModel()->summaryText(index), platform::FormatFloat(QLatin1String(c.format), c.expected));
    }
    // Far below the sum of the loads' costs, which is what the footer used to add up.
    EXPECT_LT(ratio("VALOR_FRETE", "PESO_BRUTO"), total("CUSTO_FRETE") / 2);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cargas.xlsx"));
    // The answer to the file question is queued before the export starts, since the export asks
    // for the name while it runs.
    services().saveAnswers.push_back(file);
    window->SpB_ExcelClick();
    const QJsonObject sheet = export_testing::sheetAt(export_testing::readWorkbook(file), 0);
    // Rows count from 0. With 50 loads the headings take rows 0 and 1, the loads 2 to 51 and the
    // footer 52, so the sheet has 53 rows.
    const int footerRow = 2 + list.recordCount();  // band row, caption row, the loads
    ASSERT_EQ(sheet[QStringLiteral("nrows")].toInt(), footerRow + 1);
    EXPECT_EQ(export_testing::cellAt(sheet, footerRow, 0)[QStringLiteral("v")].toString(), QStringLiteral("Total"));
    for (const auto &c : cases) {
        // The grid's column index is used directly as the sheet's column, so both must keep the
        // same column order.
        const int index = view->columnByName(QLatin1String(c.column))->index();
        EXPECT_DOUBLE_EQ(export_testing::cellAt(sheet, footerRow, index)[QStringLiteral("v")].toDouble(), c.expected)
            << c.column;
    }
}

// With no weight, no load qualifies for the ratio and the divisor is 0. The footers must show a
// formatted zero instead of an empty text or an invalid number.
TEST_F(InquiryWindow, WithoutAnyWeightTheCostFootersShowZero)
{
    window->setOptions({.percentFooters = true});
    // The weight is removed from the order items as well as from the products; the loop below
    // confirms that no load is left with any.
    hostRun(QStringLiteral("update quarv_ven.item_pedido set quantidade_peso = null"));
    hostRun(QStringLiteral("update quarv_ven.produto set peso_bruto = 0, peso_liquido = 0"));
    window->B_LocalizaClick();
    platform::db::Query &list = window->Qr_Romaneio;
    ASSERT_GT(list.recordCount(), 0);
    double freight = 0;
    for (list.first(); !list.eof(); list.next()) {
        EXPECT_EQ(list.fieldByName(QStringLiteral("PESO_BRUTO")).asFloat(), 0);
        freight += list.fieldByName(QStringLiteral("VALOR_FRETE")).asFloat();
    }
    // Freight must remain, so that the zero in the footers comes from the missing weight and not
    // from a missing numerator.
    ASSERT_GT(freight, 0);
    const platform::ui::GridView *view = window->View_Romaneio;
    const auto footer = [&](const char *name) {
        return view->dataModel()->summaryText(view->columnByName(QLatin1String(name))->index());
    };
    // The expected texts have a decimal comma although the format strings are written with a
    // point. The percent text also keeps the leading space of its format.
    EXPECT_EQ(footer("View_RomaneioCUSTO_FRETE"), QStringLiteral("0,000"));
    EXPECT_EQ(footer("View_RomaneioCUSTO_FRETE_TON"), QStringLiteral("0,000"));
    EXPECT_EQ(footer("View_RomaneioPERCENTUAL_OCUPACAO"), QStringLiteral(" 0,00%"));
}

// ---- the grids as designed ------------------------------------------------------------------------

// A footer as one line: "sum [FIELD] [format]", "count ...", "NUMERATOR/DENOMINATOR xFACTOR format".
QString footerOf(const platform::ui::FooterSummary &footer)
{
    // Parts are collected in a fixed order and empty ones dropped at the end, so a sum without
    // field or format becomes just \"sum\". A ratio with factor 1000 becomes
    // \"VALOR_FRETE/PESO_BRUTO x1000\" followed by its format.
    QStringList parts;
    switch (footer.kind) {
    // Returns at once, so that a format left on a column without a footer does not appear in the
    // line.
    case platform::ui::SummaryKind::None: return QString();
    case platform::ui::SummaryKind::Sum: parts << QStringLiteral("sum") << footer.fieldName; break;
    case platform::ui::SummaryKind::Count: parts << QStringLiteral("count") << footer.fieldName; break;
    case platform::ui::SummaryKind::Ratio:
        parts << footer.fieldName + QLatin1Char('/') + footer.denominatorField
              << QStringLiteral("x%1").arg(footer.factor);
        break;
    }
    parts << footer.format;
    // Without this, a missing field name would leave two spaces in the joined text and never match
    // a pin.
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

// The expected design of one grid column, compared property by property in expectColumns. The
// texts are UTF-8 literals, and the position in the table is the expected position in the grid.
struct ColumnPin {
    const char *band;
    const char *caption;
    const char *field;
    int width;
    const char *format;  // the column's or else its field's; "dd/mm/yyyy": every date shows so
    const char *footer;  // as footerOf writes it
};

// Anchored at both ends: 05/03/2024 matches, while the same date followed by a time does not. It
// checks the shape only, not whether the day exists.
const QRegularExpression kDayMonthYear(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));

// Every column in design order, as open on its rows.
void expectColumns(const platform::ui::GridView &view, const std::vector<ColumnPin> &pins)
{
    // Must stop the function on a mismatch, because pins is indexed by the grid's column number in
    // the loop.
    ASSERT_EQ(view.columnCount(), int(pins.size()));
    for (int c = 0; c < view.columnCount(); ++c) {
        const platform::ui::GridColumn &column = view.column(c);
        const ColumnPin &pin = pins[std::size_t(c)];
        SCOPED_TRACE(pin.field);
        EXPECT_EQ(view.band(column.band()).caption, QString::fromUtf8(pin.band));
        EXPECT_EQ(column.caption(), QString::fromUtf8(pin.caption));
        EXPECT_EQ(column.binding().fieldName, QLatin1String(pin.field));
        EXPECT_EQ(column.width(), pin.width);
        // Hidden columns are excused from the centred heading, since nobody sees it.
        EXPECT_TRUE(!column.visible() || column.headerAlignment() == Qt::AlignCenter);
        // Date columns are judged by the text of their rows and not by a format string, so it does
        // not matter where the format was set. Empty text is accepted for rows without a date.
        if (qstrcmp(pin.format, "dd/mm/yyyy") == 0) {
            for (int r = 0; r < view.rowCount(); ++r) {
                const QString text = view.displayText(r, c);
                EXPECT_TRUE(text.isEmpty() || kDayMonthYear.match(text).hasMatch()) << text.toStdString();
            }
        } else {
            // The column's own format wins over that of its field. A column may have no field
            // object, hence the test before its format is read.
            const QString format = !column.displayFormat().isEmpty() ? column.displayFormat()
                                   : column.field()                  ? column.field()->displayFormat()
                                                                     : QString();
            EXPECT_EQ(format, QLatin1String(pin.format));
        }
        EXPECT_EQ(footerOf(column.summary()), QString::fromUtf8(pin.footer));
    }
}

// No options are set here, so the two percent columns carry no footer; the ratio tests switch
// theirs on with percentFooters. The two cost columns have a ratio footer in either case.
TEST_F(InquiryWindow, TheLoadGridIsAsDesigned)
{
    // The percent format has two sections, separated by a semicolon: the first for positive values
    // and zero, the second for negative ones.
    const char *money = "#,###,###,##0.00", *cost = "#,###,###,##0.000", *percent = " ,0.00%;- ,0.00%";
    expectColumns(*window->View_Romaneio,
                  {
                      {"Romaneio", "Romaneio", "SEQUENCIAL_ROMANEIO", 71, "", ""},
                      {"Romaneio", "Data", "DATA", 95, "dd/mm/yyyy", ""},
                      {"Romaneio", "Data Entrega", "DATA_ENTREGA", 105, "dd/mm/yyyy", ""},
                      {"Romaneio", "Mês/Ano", "MES_ANO_EXTENSO", 68, "", ""},
                      {"Romaneio", "Unidade Origem", "UNIDADE_ORIGEM", 190, "", ""},
                      {"Romaneio", "Destino/Região de Venda", "DESTINO_REGIAO_VENDA", 220, "", ""},
                      {"Romaneio", "UF", "UF_DO_CLIENTE", 35, "", ""},
                      {"Romaneio", "Transporte", "DESCRICAO_TIPO_TRANSPORTE", 85, "", ""},
                      {"Romaneio", "Código", "SEQUENCIAL_TRANSPORTADORA", 60, "", ""},
                      {"Romaneio", "Transportadora", "RAZAO_SOCIAL_TRANSPORTADORA", 183, "", ""},
                      {"Veículo", "Placa", "PLACA_VEICULO", 90, "", ""},
                      {"Veículo", "Tipo", "DESCRICAO_VEICULO", 100, "", ""},
                      {"Carga", "Capacidade Carga Veículo", "CAPACIDADE_CARGA", 173, money, "sum ###,###,##0.00"},
                      {"Carga", "Peso Carga", "PESO_BRUTO", 91, money, "sum ###,###,##0.00"},
                      {"Carga", "%Ocupação", "PERCENTUAL_OCUPACAO", 96, percent, ""},
                      {"Carga", "Total Entregas", "TOTAL_ENTREGA", 114, "", "sum"},
                      {"Carga", "Km Rota", "KM_RODADO", 59, "", "sum"},
                      {"Carga", "Valor Carga", "VALOR_CARGA", 116, money, "sum ###,###,##0.00"},
                      {"Frete", "Valor Frete ou Custo Veículo", "VALOR_FRETE", 185, money, "sum ###,###,##0.00"},
                      {"Frete", "Frete Pago", "VALOR_PAGO_CTE", 125, money, "sum ###,###,##0.00"},
                      {"Frete", "Diferença", "DIFERENCA", 100, money, "sum ###,###,##0.00"},
                      {"Frete", "% Frete s/ NF", "PERCENTUAL_FRETE", 115, percent, ""},
                      {"Frete", "Custo Frete R$/Kg", "CUSTO_FRETE", 145, cost, "VALOR_FRETE/PESO_BRUTO x1 ###,###,##0.000"},
                      {"Frete", "Custo Frete R$/Ton", "CUSTO_FRETE_TON", 145, cost,
                       "VALOR_FRETE/PESO_BRUTO x1000 ###,###,##0.000"},
                  });
    // The column displays the month as text but sorts by the delivery date. Sorting by the text
    // itself would put the months in alphabetical order.
    EXPECT_EQ(window->View_Romaneio->columnByName(QStringLiteral("View_RomaneioMES_ANO"))->sortField(),
              QStringLiteral("DATA_ENTREGA"));
}

// Needs a particular load: one where a transport document covers two or more invoices. On another
// load, counting per row and per document would give the same total and prove nothing.
TEST_F(InquiryWindow, TheDocumentGridIsAsDesigned)
{
    // A load with a transport document over several of its invoices, so the CT-e footer must count
    // the document once.
    const auto shared = hostRun(QStringLiteral(
        "select ns.sequencial_romaneio from quarv_mat.nota_entrada_documentos nd, quarv_mat.nota_saida ns "
        "where nd.nota_saida_relacionada = ns.sequencial_nota_saida "
        "group by ns.sequencial_romaneio, nd.sequencial_nota_entrada having count(*) > 1"));
    // The query returns one row for each pair of load and shared document, so a load can come back
    // several times; the set keeps it once.
    QSet<qint64> loads;
    for (const auto &row : shared.rows)
        loads.insert(row[0].asInteger());
    // Fixes the ordering setting at 0, which the first pin relies on with \"Ordem Embarque\" and
    // width 70.
    hostRun(QStringLiteral("update quarv.config_quarv set ordem_carregamento_romaneio = 0"));
    window->EdtDataInicial->setDate(DateTime::fromDate(2000, 1, 1));
    window->B_LocalizaClick();
    platform::db::Query &list = window->Qr_Romaneio;
    // Stops with the list standing on the first suitable load, because the detail window opens for
    // the current row. If none is found the loop runs to the end, which the next check catches.
    for (list.first(); !list.eof(); list.next())
        if (loads.contains(list.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asInteger()))
            break;
    ASSERT_FALSE(list.eof()) << "the demo data has a transport document over several invoices of a load";

    const char *money = "#,###,###,##0.00";
    // The two totals take their sums from fields other than the ones they display:
    // VALOR_TOTAL_NOTA and CTE_VALOR_TOTAL. The latter is also the last, hidden column, whose
    // caption is still its field name.
    const std::vector<ColumnPin> pins = {
        {"Nota Saída", "Ordem Embarque", "ORDEM_CARREGAMENTO", 70, "", ""},
        {"Nota Saída", "Emp", "CODIGO_EMPRESA", 40, "", ""},
        {"Nota Saída", "Mod", "MODELO_DOCUMENTO", 37, "", ""},
        {"Nota Saída", "Esp.", "ESPECIE", 52, "", ""},
        {"Nota Saída", "Série", "SERIE", 57, "", ""},
        {"Nota Saída", "Documento", "DOCUMENTO", 114, "", ""},
        {"Nota Saída", "Situação", "DESC_SITUACAO", 124, "", ""},
        {"Nota Saída", "Categoria", "SEQUENCIAL_CATEGORIA_PEDIDO", 69, "", ""},
        {"Nota Saída", "Destinatário", "CODIGO_DESTINATARIO", 112, "", ""},
        {"Nota Saída", "Razão Social", "RAZAO_SOCIAL_DESTINATARIO", 335, "", ""},
        {"Nota Saída", "Emissão", "DATA_EMISSAO", 80, "dd/mm/yyyy", ""},
        {"Nota Saída", "Saída", "DATA_SAIDA", 80, "dd/mm/yyyy", ""},
        {"Nota Saída", "Valor Total", "VALOR_TOTAL", 154, money, "sum VALOR_TOTAL_NOTA ##,###,##0.00"},
        {"CTe", "Mod", "CODIGO_MODELO_DOCUMENTO", 66, "", ""},
        {"CTe", "Esp.", "ESPECIE_CTE", 65, "", ""},
        {"CTe", "Série", "SERIE_CTE", 53, "", ""},
        {"CTe", "Documento", "NUMERO_DOCUMENTO", 108, "", ""},
        {"CTe", "Emissão", "DATA_EMISSAO_CTE", 147, "dd/mm/yyyy", ""},
        {"CTe", "Valor Total", "VALOR_TOTAL_CTE", 173, money, "sum CTE_VALOR_TOTAL ##,###,##0.00"},
        {"CTe", "CTE_VALOR_TOTAL", "CTE_VALOR_TOTAL", 64, money, ""},
    };
    // The design checks all sit in the callback, so this flag makes the test fail if the detail
    // window never opens.
    bool shown = false;
    testing_support::ScriptedUser user;
    user.onNextModal([&](QWidget *modal) {
        shown = true;
        const platform::ui::GridView &view = *qobject_cast<TF_ConsultaCargasExpedidasDetalhe *>(modal)->View_NotaSaida;
        expectColumns(view, pins);
        // The helper column must be hidden and also closed to customizing, so that a user cannot
        // bring it into view.
        const platform::ui::GridColumn &hidden = view.column(view.columnCount() - 1);
        EXPECT_FALSE(hidden.visible());
        EXPECT_FALSE(hidden.customizable());

        // The CT-e total counts each document once, and stands right-aligned as the numbers do.
        const int total = view.columnByName(QStringLiteral("View_NotaSaidaVALOR_TOTAL_CTE"))->index();
        const int number = view.columnByName(QStringLiteral("View_NotaSaidaNUMERO_DOCUMENTO"))->index();
        // Keyed by document number, so a repeated document overwrites its own entry. Document 10
        // of 500 on three invoices and document 11 of 200 on one give 1700 over the rows but 700
        // over the documents.
        QHash<QString, double> perDocument;
        double everyRow = 0;
        for (int r = 0; r < view.rowCount(); ++r) {
            const platform::Variant value = view.dataModel()->value(r, total);
            everyRow += value.asFloat();
            // Invoices without a transport document have no value and must not create an entry.
            if (!value.isNull())
                perDocument.insert(view.dataModel()->value(r, number).asText(), value.asFloat());
            const int alignment = view.dataModel()->data(view.dataModel()->index(r, total), Qt::TextAlignmentRole).toInt();
            EXPECT_TRUE(alignment & Qt::AlignRight) << r;
        }
        double documents = 0;
        for (double value : perDocument)
            documents += value;
        // Strictly less, which confirms that the chosen load really repeats a document; only then
        // does the equality below tell the two ways of counting apart.
        EXPECT_LT(documents, everyRow);
        EXPECT_DOUBLE_EQ(view.dataModel()->summaryValue(total).asFloat(), documents);
        // Closes the window at the end of the callback, so that the call to b_detalheClick can
        // return.
        testing_support::closeModal(modal);
    });
    window->b_detalheClick();
    EXPECT_TRUE(shown);
}

} // namespace
