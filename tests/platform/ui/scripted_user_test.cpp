#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using testing_support::ScriptedUser;

TEST(ScriptedUser, DrivesNestedModalDialogs)
{
    QDialog outer;
    QLineEdit edit(&outer);
    QString innerResult;
    ScriptedUser user;
    // Actions are queued before exec(), which blocks until its dialog closes. This one opens a
    // second dialog, so it is still running when the next action closes the inner one.
    user.onNextModal([&](QWidget *modal) {
        EXPECT_EQ(modal, &outer);
        QTest::keyClicks(&edit, QStringLiteral("abc"));
        QDialog inner(&outer);
        inner.exec();  // the next action runs inside this loop
        innerResult = edit.text();
        outer.accept();
    });
    user.onNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
    EXPECT_EQ(outer.exec(), QDialog::Accepted);
    EXPECT_EQ(innerResult, QStringLiteral("abc"));
    EXPECT_EQ(user.pendingActions(), 0);
}

TEST(ScriptedUser, WatchdogClosesAForgottenModalAndReportsIt)
{
    // Declared outside the block so that it outlives the user, whose callback writes to it.
    QStringList failures;
    QDialog forgotten;
    {
        ScriptedUser user(std::chrono::milliseconds(200), [&](const QString &why) { failures << why; });
        user.onNextModal([](QWidget *) { /* the user does nothing */ });
        EXPECT_EQ(forgotten.exec(), QDialog::Rejected);
        EXPECT_TRUE(user.watchdogFired());
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("stalled")));
}

TEST(RecordingServices, AnswersFromTheScript)
{
    using namespace platform::ui;
    auto &s = testing_support::services();
    s.messageAnswers.push_back(ButtonNo);
    EXPECT_EQ(services().messageBox(MessageKind::Confirmation, QStringLiteral("Sobrescrever?"), QString(), ButtonYes | ButtonNo), ButtonNo);
    // The single scripted answer was meant for the first box; with nothing scripted, this one is
    // expected to yield Ok.
    EXPECT_EQ(services().messageBox(MessageKind::Warning, QStringLiteral("Aviso"), QString(), ButtonOk), ButtonOk);
    ASSERT_EQ(s.messages.size(), 2);
    EXPECT_EQ(s.messages[1].text, QStringLiteral("Aviso"));
    { BusyCursor busy; EXPECT_EQ(s.busyDepth, 1); }
    EXPECT_EQ(s.busyDepth, 0);
}
