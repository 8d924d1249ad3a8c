// Long statements never freeze the inquiry: while one runs the window shows that it is busy and
// can cancel it (click or Esc); a cancel leaves the window as it was before, closing a window
// while its statement runs ends it at once, and the host may use its connection meanwhile.
#include "loads/TF_ConsultaCargasExpedidasDetalhe.h"
#include "platform/ui/busy_panel.h"
#include "platform/ui/grid_view.h"
#include "tests/loads/busy_wait.h"
#include "tests/loads/inquiry_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <sqlite3.h>
#include <utility>

namespace {

using platform::ui::BusyPanel;
using loads_testing::panelOf;
using loads_testing::showsBusy;
using loads_testing::whenReady;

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

TEST_F(InquiryCancel, ACancelledSearchKeepsThePreviousRowsAndTheWindowUsable)
{
    const int loads = window->Qr_Romaneio.recordCount();
    ASSERT_GT(loads, 0);
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Cancelar");
        makeEndless("QUARV_VEN.ROMANEIO");
        bool sawBusy = false;
        whenReady([&] { return showsBusy(window.get()); }, [&] {
            sawBusy = true;
            BusyPanel *panel = panelOf(window.get());
            EXPECT_TRUE(panel->elapsedLabel()->text().startsWith(QStringLiteral("Tempo decorrido: ")));
            EXPECT_EQ(panel->cancelButton()->text(), QStringLiteral("Cancelar"));
            EXPECT_FALSE(window->Pn_Top->isEnabled());
            EXPECT_FALSE(window->B_Localiza->isEnabled());
            EXPECT_FALSE(window->View_Romaneio->isEnabled());
            EXPECT_EQ(window->Qr_Romaneio.recordCount(), loads) << "the previous rows stay on screen meanwhile";
            if (byEsc)
                QTest::keyClick(panel->cancelButton(), Qt::Key_Escape);
            else
                QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        });
        window->B_Localiza->click();

        EXPECT_TRUE(sawBusy);
        EXPECT_TRUE(window->isVisible()) << "Esc cancels the search instead of closing the window";
        ASSERT_TRUE(window->Qr_Romaneio.active());
        EXPECT_EQ(window->Qr_Romaneio.recordCount(), loads);
        EXPECT_TRUE(window->Pn_Top->isEnabled());
        EXPECT_TRUE(window->B_Localiza->isEnabled());
        EXPECT_TRUE(window->View_Romaneio->isEnabled());
        EXPECT_FALSE(showsBusy(window.get()));
        EXPECT_TRUE(messages().isEmpty());

        endNoMore();  // a new search runs as usual
        window->Qr_Romaneio.close();
        window->B_Localiza->click();
        ASSERT_TRUE(window->Qr_Romaneio.active());
        EXPECT_EQ(window->Qr_Romaneio.recordCount(), loads);
    }
    // Esc closes the window again once nothing runs.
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
