/*
 * Drives the error window with scripted users and checks both routes through Translate. An
 * ordinary error is shown with the text the server has for it, or raw if the lookup fails; an
 * accounting error has its inconsistencies recorded, listed in a second window and cleared. The
 * first fixture calls Translate directly on a probed window. The second goes through the module's
 * own error hook, to see what happens when an accounting step fails while an error is already
 * being handled.
 */
#include "errors/TF_Erro.h"
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "module/module_startup.h"
#include "platform/core/errors.h"
#include "platform/sqlite/server_routines.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/grid_view.h"
#include "tests/errors/error_fixture.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QAction>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using platform::DatabaseError;
using platform::DateTime;
using testing_support::ScriptedUser;

// The error window with a probe on the creation of the inconsistency window.
class ProbedErrorWindow : public TF_Erro {
public:
    using TF_Erro::TF_Erro;
    // Counts attempts, including those that failCreation turns into an exception.
    int windowsCreated = 0;
    bool failCreation = false;

protected:
    TF_ProcessarContabilizacaoInconsistencia *createInconsistencyWindow() override
    {
        // Counted before the throw, which is why the failing "window" case below still expects one
        // window.
        ++windowsCreated;
        if (failCreation)
            throw platform::Error(QStringLiteral("falha ao criar a janela"));
        return TF_Erro::createInconsistencyWindow();
    }
};

// Prefers the QString message of the platform's own errors, which needs no decoding; what() of any
// other exception is read in the local 8-bit encoding.
QString messageOf(const std::exception &error)
{
    const auto *ours = dynamic_cast<const platform::Error *>(&error);
    return ours ? ours->message() : QString::fromLocal8Bit(error.what());
}

// The upper-case CTB_ONLINE sends this error down the accounting branch. The same number with the
// token in lower case is treated as an ordinary error.
const DatabaseError kAccountingError(QStringLiteral("ORA-20900: CTB_ONLINE - A contabilização on-line encontrou inconsistências."));

// Each test gets a fresh error window under a plain parent widget. User actions have to be queued
// before Translate is called, because Translate doesn't return until the modal window is closed.
class ErrorWindow : public testing_support::ErrorFixture {
protected:
    void SetUp() override
    {
        ErrorFixture::SetUp();
        owner = std::make_unique<QWidget>();
        window = new ProbedErrorWindow(owner.get());
    }

    void TearDown() override
    {
        // Deleting the parent deletes the error window too. Windows that were only marked for
        // deletion go with the next call, while the database they were bound to is still set up.
        owner.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ErrorFixture::TearDown();
    }

    // Shows `error` and runs `user` on the window it opens.
    void translate(const std::exception &error, std::function<void(QWidget *)> user)
    {
        ScriptedUser script;
        // The action runs inside the modal window and has to close it. A count of zero afterwards
        // proves that a window did open; without that check a silent Translate would pass.
        script.onNextModal(std::move(user));
        window->Translate(error);
        EXPECT_EQ(script.pendingActions(), 0);
    }

    // Runs `error` through the accounting branch expecting no window at all.
    void translateWithoutWindow(const std::exception &error)
    {
        ScriptedUser script(std::chrono::seconds(2));  // fails the test if any window shows
        window->Translate(error);
        EXPECT_FALSE(script.watchdogFired());
    }

    void countCleanUps()
    {
        replaceProcedure("zera_inconsistencia", [this] { ++cleanUps; });
    }

    // Also the parent that the inconsistency window is expected to get.
    std::unique_ptr<QWidget> owner;
    ProbedErrorWindow *window = nullptr;  // owned by `owner`
    int cleanUps = 0;
};

TEST_F(ErrorWindow, ShowsTheServerTextAndClosesByOkFecharAndEnterButNotByEsc)
{
    addErrorText(QStringLiteral("ORA-01400"), QStringLiteral("Campo obrigatório não informado."));
    const struct {
        const char *way;
        std::function<void(TF_Erro &)> close;
    } ways[] = {
        {"OK button", [](TF_Erro &w) { QTest::mouseClick(w.SpeedButton1, Qt::LeftButton); }},
        {"Fechar item", [](TF_Erro &w) { w.Fechar1->trigger(); }},
        {"Enter", [](TF_Erro &w) { QTest::keyClick(w.Memo1, Qt::Key_Return); }},
        {"keypad Enter", [](TF_Erro &w) { QTest::keyClick(w.Memo1, Qt::Key_Enter, Qt::KeypadModifier); }},
    };
    // The same window is opened four times, so each way of closing must also leave it fit to be
    // shown again.
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        translate(DatabaseError(QStringLiteral("ORA-01400: cannot insert NULL")), [&](QWidget *modal) {
            ASSERT_EQ(modal, window);
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Mensagem"));
            EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("Campo obrigatório não informado."));
            // The memo is the only control that takes the focus.
            EXPECT_EQ(window->focusWidget(), window->Memo1);
            EXPECT_EQ(window->SpeedButton1->focusPolicy(), Qt::NoFocus);
            // Events are processed before the check, so that a close merely queued by Esc would be
            // noticed.
            QTest::keyClick(window->Memo1, Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_TRUE(window->isVisible()) << "Esc closed the window";
            way.close(*window);
        });
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->modalResult(), platform::ui::ModalResult::Ok);
        // The memo shows the server's text, while the technical message keeps the raw error.
        EXPECT_EQ(window->technicalMessage(), QStringLiteral("ORA-01400: cannot insert NULL"));
    }
}

TEST_F(ErrorWindow, TwoErrorsInARowAndWhatTheCopyHolds)
{
    addErrorText(QStringLiteral("ORA-20001"), QStringLiteral("Primeira linha\r\nSegunda linha"));
    addErrorText(QStringLiteral("ORA-20002"), QStringLiteral("Outro texto"));
    auto &services = testing_support::services();
    // Filled beforehand, so a copy that did nothing would leave this text and fail the comparison.
    services.clipboard = QStringLiteral("o que havia antes");

    translate(DatabaseError(QStringLiteral("ORA-20001: detalhe técnico\nna linha 3")), [&](QWidget *) {
        // The server's CR LF reads back from the memo as a single LF, since a plain text edit
        // returns its lines joined by LF.
        EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("Primeira linha\nSegunda linha"));
        window->Copiarinformaestcnicas1->trigger();
        window->SpeedButton1Click();
    });
    // Displayed lines are written with CR LF each, so the two-line text gives two CR LF endings
    // and a blank line follows. The technical message is copied as it came: the bare LF before "na
    // linha 3" stays, and only its end gets CR LF.
    EXPECT_EQ(services.clipboard, QStringLiteral("****** Mensagem Exibida ******\r\n"
                                                 "Primeira linha\r\n"
                                                 "Segunda linha\r\n"
                                                 "\r\n"
                                                 "****** Mensagem Técnica ******\r\n"
                                                 "ORA-20001: detalhe técnico\nna linha 3\r\n"));

    // Not a database error, yet its text goes through the same lookup and finds the ORA-20002
    // entry.
    translate(std::runtime_error("ORA-20002: outro"), [&](QWidget *) {
        EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("Outro texto"));
        window->Copiarinformaestcnicas1->trigger();
        window->SpeedButton1Click();
    });
    // Nothing of the first error may remain, neither in the displayed part nor in the technical
    // one.
    EXPECT_EQ(services.clipboard, QStringLiteral("****** Mensagem Exibida ******\r\nOutro texto\r\n\r\n"
                                                 "****** Mensagem Técnica ******\r\nORA-20002: outro\r\n"));
}

TEST_F(ErrorWindow, AFailingLookupShowsTheRawMessage)
{
    // Makes the lookup itself fail. That second error must not replace the first or reach the
    // hook, which would fail the test.
    platform::sqlite::registerFunction(QStringLiteral("QUARV.PKG_ERRO.MENSAGEM_ERRO"), 1,
                                       [](platform::sqlite::ServerSession &, const platform::sqlite::Arguments &) -> platform::Variant {
                                           throw platform::Error(QStringLiteral("pacote inválido"));
                                       });
    translate(DatabaseError(QStringLiteral("ORA-00942: table or view does not exist")), [&](QWidget *) {
        EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("ORA-00942: table or view does not exist"));
        window->SpeedButton1Click();
    });
    EXPECT_EQ(window->technicalMessage(), QStringLiteral("ORA-00942: table or view does not exist"));
}

TEST_F(ErrorWindow, TheTokenInLowerCaseGoesThroughTheLookup)
{
    addErrorText(QStringLiteral("ctb_online"), QStringLiteral("Texto do servidor"));
    // Gives the accounting branch something to work on, so taking it by mistake would change the
    // pending count.
    noteInconsistency(1, DateTime::fromDate(2024, 5, 10), 1, QStringLiteral("NF-e"), QStringLiteral("1"), QStringLiteral("x"));
    translate(DatabaseError(QStringLiteral("ORA-20900: ctb_online - falhou")), [&](QWidget *modal) {
        EXPECT_EQ(modal, window);
        EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("Texto do servidor"));
        window->SpeedButton1Click();
    });
    EXPECT_EQ(window->windowsCreated, 0);
    EXPECT_EQ(pendingCount(), 1);  // nothing was recorded nor cleared
}

TEST_F(ErrorWindow, AnAccountingErrorListsTheInconsistenciesAndClearsThem)
{
    // An ordinary error comes first to put known texts in the error window; the end of the test
    // checks that the accounting error left them alone.
    addErrorText(QStringLiteral("ORA-20001"), QStringLiteral("Erro anterior"));
    translate(DatabaseError(QStringLiteral("ORA-20001: anterior")), [&](QWidget *) { window->SpeedButton1Click(); });

    // Longer than the 250 characters the grid displays, to make the cut visible.
    const QString longText = QString(600, QLatin1Char('d'));
    // Noted out of order on purpose. Sorted by date and then kind they become 100 (9 May, CT-e),
    // 200 (10 May, Ajuste) and 300 (10 May, NF-e), whatever their keys or companies.
    noteInconsistency(1, DateTime::fromDate(2024, 5, 10), 30, QStringLiteral("NF-e"), QStringLiteral("300"), QStringLiteral("c"));
    noteInconsistency(1, DateTime::fromDate(2024, 5, 9), 10, QStringLiteral("CT-e"), QStringLiteral("100"), longText);
    noteInconsistency(2, DateTime::fromDate(2024, 5, 10), 20, QStringLiteral("Ajuste"), QStringLiteral("200"), QStringLiteral("b"));

    // A QPointer turns null when its object is destroyed, which lets the test tell a closed window
    // from a deleted one.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> shown;
    translate(kAccountingError, [&](QWidget *modal) {
        // Gives null if the modal window is the error window, so the next check also proves which
        // window opened.
        shown = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(modal);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown.data(), F_ProcessarContabilizacaoInconsistencia);
        EXPECT_EQ(shown->parentWidget(), owner.get());
        const platform::ui::GridView &grid = *shown->cxGrid1DBTableView1;
        ASSERT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(grid.displayText(0, 4), QStringLiteral("100"));  // by date, then kind
        EXPECT_EQ(grid.displayText(1, 4), QStringLiteral("200"));
        EXPECT_EQ(grid.displayText(2, 4), QStringLiteral("300"));
        EXPECT_EQ(grid.displayText(0, 5), longText.left(250));
        shown->B_Sair->click();
    });
    // The global pointer is already null here, although the window object itself still exists
    // until its deferred deletion.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    // Recording moved the rows out of the pending table and the clean-up emptied the recorded one,
    // so both counts are zero.
    EXPECT_EQ(recordedCount(), 0);
    EXPECT_EQ(pendingCount(), 0);
    // The error window keeps the previous error's texts.
    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("Erro anterior"));
    EXPECT_EQ(window->technicalMessage(), QStringLiteral("ORA-20001: anterior"));
    // The window goes once control is back in the event loop.
    ASSERT_FALSE(shown.isNull());
    // Deferred deletions are delivered explicitly, because the test doesn't return to an event
    // loop that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(ErrorWindow, AnAccountingErrorWithNothingRecordedShowsNothingAndStillClears)
{
    countCleanUps();
    translateWithoutWindow(kAccountingError);
    // The window is created even for an empty list, but not shown, and the global pointer is reset
    // all the same.
    EXPECT_EQ(window->windowsCreated, 1);
    EXPECT_EQ(cleanUps, 1);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

// Makes one accounting step fail per case and checks how far the others get: recording, window,
// clean-up, in that order. Translate must let the failure out to its caller.
TEST_F(ErrorWindow, FailuresOfTheAccountingSteps)
{
    const struct {
        const char *name;
        bool failRecording, failWindow, failCleanUp;
        const char *raised;
        int windows, cleanUps;
    } cases[] = {
        // Recording fails: no window and no clean-up.
        {"recording", true, false, false, "falha ao gravar", 0, 0},
        // The window fails: the clean-up runs, then the error goes on.
        {"window", false, true, false, "falha ao criar a janela", 1, 1},
        {"clean-up", false, false, true, "falha ao limpar", 1, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's window and counter serve all cases, so each starts again from zero.
        cleanUps = 0;
        window->windowsCreated = 0;
        window->failCreation = c.failWindow;
        // This replacement records nothing even when it succeeds. The list is therefore empty, and
        // in the clean-up case a window is created but none shows.
        replaceProcedure("grava_inconsistencia", [&] {
            if (c.failRecording)
                throw platform::Error(QStringLiteral("falha ao gravar"));
        });
        replaceProcedure("zera_inconsistencia", [&] {
            // Counted before the throw, so a clean-up that fails still counts as one attempt.
            ++cleanUps;
            if (c.failCleanUp)
                throw platform::Error(QStringLiteral("falha ao limpar"));
        });
        ScriptedUser script(std::chrono::seconds(2));  // no window may show
        try {
            window->Translate(kAccountingError);
            ADD_FAILURE() << "no error raised";
        } catch (const std::exception &error) {
            // Looks for the text inside the message, so anything the database layer may put around
            // it doesn't matter.
            EXPECT_TRUE(messageOf(error).contains(QLatin1String(c.raised))) << messageOf(error).toStdString();
        }
        EXPECT_FALSE(script.watchdogFired());
        EXPECT_EQ(window->windowsCreated, c.windows);
        EXPECT_EQ(cleanUps, c.cleanUps);
        EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    }
}

// The module's own hook, as DBSync installs it, reached by an exception escaping a window's
// handler: a failing accounting step is shown in the error window, once.
class ModuleErrorHook : public testing_support::ErrorFixture {
protected:
    void SetUp() override
    {
        ErrorFixture::SetUp();
        bind();  // puts DBSync's hook back in place of the fixture's
        // The guarded wrapper hands the exception to the error hook, as an exception must not
        // travel through Qt's signal dispatch.
        QObject::connect(&button, &QToolButton::clicked, platform::ui::guarded([] { throw kAccountingError; }));
    }

    QToolButton button;  // a window's control whose handler meets the accounting error
};

// The click raises the accounting error, and the step then fails with ORA-04068. That second error
// lacks the CTB_ONLINE token, so it goes through the lookup and the window opens with the server's
// text.
TEST_F(ModuleErrorHook, AFailingAccountingStepIsShownInTheErrorWindow)
{
    addErrorText(QStringLiteral("ORA-04068"), QStringLiteral("A contabilização foi alterada; repita a operação."));
    for (const char *step : {"grava_inconsistencia", "zera_inconsistencia"}) {
        SCOPED_TRACE(step);
        // Drops what the previous step left, since the last check expects no message at all.
        testing_support::services().reset();
        erpdb::registerServerObjects();  // only this step fails
        replaceProcedure(step, [] { throw DatabaseError(QStringLiteral("ORA-04068: estado do pacote descartado")); });
        ScriptedUser script;
        // Queued before the click, which blocks until the error window is closed.
        script.onNextModal([](QWidget *modal) {
            EXPECT_EQ(modal, F_Erro);
            EXPECT_EQ(F_Erro->Memo1->toPlainText(), QStringLiteral("A contabilização foi alterada; repita a operação."));
            F_Erro->SpeedButton1Click();
        });
        button.click();
        EXPECT_EQ(script.pendingActions(), 0) << "the error window did not open";
        EXPECT_EQ(F_Erro->technicalMessage(), QStringLiteral("ORA-04068: estado do pacote descartado"));
        EXPECT_TRUE(testing_support::services().messages.isEmpty()) << "a plain box showed the raw error";
    }
}

// Here the failure of the recording is itself an accounting error, so handling it leads back to
// the same failing step. The test checks that this ends after one repetition and not in a loop.
TEST_F(ModuleErrorHook, AnAccountingStepThatKeepsFailingIsShownOnceInAPlainBox)
{
    int recordings = 0;
    replaceProcedure("grava_inconsistencia", [&] {
        // The number tells the attempts apart, so the text in the box shows which failure was
        // reported.
        throw DatabaseError(QStringLiteral("ORA-20900: CTB_ONLINE - falha ao gravar %1").arg(++recordings));
    });
    ScriptedUser script(std::chrono::seconds(2));  // no window may show
    button.click();
    EXPECT_FALSE(script.watchdogFired());
    // The click's error causes the first recording; its failure, "gravar 1", is translated in turn
    // and causes the second. When that fails too, a plain box shows "gravar 1", not the later
    // "gravar 2".
    EXPECT_EQ(recordings, 2);
    const auto &messages = testing_support::services().messages;
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("ORA-20900: CTB_ONLINE - falha ao gravar 1"));
}

} // namespace
