// Long statements never freeze the inquiry: while one runs the window shows that it is busy and
// can cancel it (click or Esc); a cancelled search leaves the grid empty, closing a window while
// its statement runs ends it at once, and the host may use its connection meanwhile.
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"
#include "platform/ui/busy_panel.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/grid_view.h"
#include "tests/loads/busy_wait.h"
#include "tests/loads/inquiry_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <sqlite3.h>
#include <utility>

namespace {

using platform::ui::BusyPanel;
using loads_testing::panelOf;
using loads_testing::showsBusy;
using loads_testing::whenReady;
using testing_support::services;

class InquiryCancel : public loads_testing::InquiryWindow {
protected:
    // Shadows an ERP table with a view whose rows never come: every statement reading the table
    // runs until it is interrupted, or until it has counted to `upTo`.
    void makeEndless(const char *table, const QString &upTo = {})
    {
        const QString name = storedName(QLatin1String(table));
        const QString until = upTo.isEmpty() ? QString() : QStringLiteral(" where i < ") + upTo;
        exec(QStringLiteral("create temp view \"%1\" as with recursive n(i) as (select 1 union all select i + 1 from n%2) "
                            "select t.* from (select max(i) from n) cross join main.\"%1\" t")
                 .arg(name, until));
        shadowed << name;
    }
    void TearDown() override
    {
        for (const QString &name : shadowed)
            exec(QStringLiteral("drop view temp.\"%1\"").arg(name));
        InquiryWindow::TearDown();
    }
    void endNoMore()
    {
        for (const QString &name : std::exchange(shadowed, {}))
            exec(QStringLiteral("drop view temp.\"%1\"").arg(name));
    }

    QStringList shadowed;

    sqlite3 *db() const { return static_cast<sqlite3 *>(handle.native); }
    void exec(const QString &sql)
    {
        ASSERT_EQ(sqlite3_exec(db(), sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db());
    }

private:
    QString storedName(const QString &table)
    {
        const auto rows = hostRun(QStringLiteral("select name from sqlite_master where type = 'table' and lower(name) = :n"),
                                  {{QStringLiteral("n"), platform::Variant(table.toLower())}})
                              .rows;
        return rows.empty() ? table : rows[0][0].asText();
    }
};

// A search starts by emptying the grid: a cancelled one leaves nothing of the previous filters'
// result on screen, in the footers, the count, the export or the printout.
TEST_F(InquiryCancel, ACancelledSearchLeavesAnEmptyGridAndTheWindowUsable)
{
    window->setOptions({.analysis = true, .loadCount = true, .percentFooters = true});
    const double carrier = firstValue(QStringLiteral("select min(sequencial_transportadora) from quarv_ven.transportadora"));
    ASSERT_GT(carrier, 0);
    const platform::Variant company = window->cmbEmpresa->keyValue();
    const platform::Variant otherCompany(company.asFloat() == 1 ? 2.0 : 1.0);
    const struct {
        const char *name;
        std::function<void()> search;  // changes a filter and starts the search as the user does
    } cases[] = {
        {"company",
         [&] {
             window->cmbEmpresa->setKeyValue(otherCompany);
             emit window->cmbEmpresa->closeUp();
         }},
        {"period",
         [&] {
             window->EdtDataInicial->setDate(platform::DateTime::fromDate(2000, 1, 1));
             window->B_Localiza->click();
         }},
        {"carrier",
         [&] {
             window->Edt_Transportadora->setValue(carrier);
             window->B_Localiza->click();
         }},
    };
    platform::ui::GridView *grid = window->View_Romaneio;
    const int freight = grid->columnByName(QStringLiteral("View_RomaneioVALOR_FRETE"))->index();
    const int occupancy = grid->columnByName(QStringLiteral("View_RomaneioPERCENTUAL_OCUPACAO"))->index();
    for (const auto &c : cases) {
        for (const bool byEsc : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byEsc ? ", Esc" : ", Cancelar"));
            // Back to the first search, with its rows on screen.
            endNoMore();
            window->cmbEmpresa->setKeyValue(company);
            window->EdtDataInicial->setDate(window->EdtDataFinal->date());
            window->Edt_Transportadora->setValue(0);
            window->B_Localiza->click();
            ASSERT_GT(window->Qr_Romaneio.recordCount(), 0);
            ASSERT_FALSE(grid->dataModel()->summaryText(freight).isEmpty());

            makeEndless("QUARV_VEN.ROMANEIO");
            bool sawBusy = false;
            whenReady([&] { return showsBusy(window.get()); }, [&] {
                sawBusy = true;
                BusyPanel *panel = panelOf(window.get());
                EXPECT_TRUE(panel->elapsedLabel()->text().startsWith(QStringLiteral("Tempo decorrido: ")));
                EXPECT_EQ(panel->cancelButton()->text(), QStringLiteral("Cancelar"));
                EXPECT_FALSE(window->Pn_Top->isEnabled());
                EXPECT_FALSE(window->B_Localiza->isEnabled());
                EXPECT_EQ(grid->rowCount(), 0) << "the previous rows are gone once the search starts";
                if (byEsc)
                    QTest::keyClick(panel->cancelButton(), Qt::Key_Escape);
                else
                    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
            });
            c.search();

            EXPECT_TRUE(sawBusy);
            EXPECT_TRUE(window->isVisible()) << "Esc cancels the search instead of closing the window";
            EXPECT_FALSE(window->Qr_Romaneio.active());
            EXPECT_EQ(grid->rowCount(), 0);
            EXPECT_EQ(grid->dataModel()->summaryText(freight), QString());
            EXPECT_EQ(grid->dataModel()->summaryText(occupancy), QString());
            EXPECT_EQ(window->loadCountLabel->text(), QString());
            services().saveAnswers.push_back(QStringLiteral("/nonexistent/cargas.xlsx"));
            window->SpB_Excel->click();
            window->b_imprime->click();
            EXPECT_TRUE(services().saveRequests.isEmpty()) << "nothing to export";
            EXPECT_EQ(services().printDialogs, 0) << "nothing to print";
            services().saveAnswers.clear();
            EXPECT_TRUE(window->Pn_Top->isEnabled());
            EXPECT_TRUE(window->B_Localiza->isEnabled());
            EXPECT_TRUE(window->View_Romaneio->isEnabled());
            EXPECT_FALSE(showsBusy(window.get()));
            EXPECT_TRUE(messages().isEmpty());
        }
    }
    // A new search runs as usual, and Esc closes the window again once nothing runs.
    endNoMore();
    window->B_Localiza->click();
    EXPECT_TRUE(window->Qr_Romaneio.active());
    QTest::keyClick(window->Edt_Veiculo, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

// The host goes on using its connection from a timer while the inquiry's statement runs on the
// worker: the connection is in SQLite's serialized mode, so each host statement waits for the step
// in progress; all of them succeed and the inquiry brings its rows.
TEST_F(InquiryCancel, TheHostsStatementsFromATimerWaitForTheInquiryAndBothSucceed)
{
    const int loads = window->Qr_Romaneio.recordCount();
    exec(QStringLiteral("create temp table host_log (n integer)"));
    makeEndless("QUARV_VEN.ROMANEIO", QStringLiteral("300000"));
    int hostStatements = 0;
    int whileBusy = 0;
    QStringList failures;
    QTimer hostTimer;
    QObject::connect(&hostTimer, &QTimer::timeout, [&] {
        BusyPanel *panel = panelOf(window.get());
        whileBusy += panel && panel->busy();
        ++hostStatements;
        if (sqlite3_exec(db(), "insert into host_log values (1)", nullptr, nullptr, nullptr) != SQLITE_OK)
            failures << QString::fromUtf8(sqlite3_errmsg(db()));
    });
    hostTimer.start(5);
    window->B_Localiza->click();
    hostTimer.stop();

    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(whileBusy, 1);
    EXPECT_EQ(window->Qr_Romaneio.recordCount(), loads);
    EXPECT_TRUE(messages().isEmpty());
    sqlite3_stmt *count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db(), "select count(*) from host_log", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), hostStatements);
    sqlite3_finalize(count);
}

TEST_F(InquiryCancel, TheDetailWindowCancelsItsStatementOnEscAndEndsWhenClosedMeanwhile)
{
    for (const bool escFirst : {true, false}) {
        SCOPED_TRACE(escFirst ? "Esc, then close" : "closed while running");
        makeEndless("QUARV_MAT.NOTA_SAIDA");
        bool sawBusy = false;
        whenReady([] { return showsBusy(F_ConsultaCargasExpedidasDetalhe); }, [&] {
            sawBusy = true;
            TF_ConsultaCargasExpedidasDetalhe *details = F_ConsultaCargasExpedidasDetalhe;
            if (!escFirst) {
                details->close();
                return;
            }
            QTest::keyClick(panelOf(details)->cancelButton(), Qt::Key_Escape);
            whenReady([details] { return !panelOf(details)->busy(); }, [details] {
                EXPECT_TRUE(details->isVisible()) << "Esc cancelled the statement, it did not close the window";
                EXPECT_FALSE(details->Qr_NotaSaida.active());
                details->close();
            });
        });
        window->b_detalhe->click();  // returns once the modal window has ended

        EXPECT_TRUE(sawBusy);
        EXPECT_TRUE(F_ConsultaCargasExpedidasDetalhe.isNull()) << "released by its creator";
        EXPECT_TRUE(messages().isEmpty());
        endNoMore();
    }
    // The inquiry is untouched and searches again.
    window->B_Localiza->click();
    EXPECT_TRUE(window->Qr_Romaneio.active());
    EXPECT_GT(window->Qr_Romaneio.recordCount(), 0);
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
