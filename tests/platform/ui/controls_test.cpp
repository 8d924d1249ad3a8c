// The error guard and hook, the form's modal results, the date edit, the lookup combo box and the
// data-bound text.
#include "platform/core/errors.h"
#include "platform/ui/date_edit.h"
#include "platform/ui/db_lookup_combo_box.h"
#include "platform/ui/db_text.h"
#include "platform/ui/error_hook.h"
#include "platform/ui/form.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/recording_services.h"
#include "tests/support/scripted_user.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using platform::DateTime;
using platform::Variant;
using testing_support::services;

namespace {

// Puts the default display back when the test's scope ends, also when a failed ASSERT returns
// early. The hooks set below hold references to a local list, so none may stay installed for the
// next test.
struct HookReset {
    ~HookReset() { platform::ui::setErrorHook({}); }
};

TEST(ErrorGuard, AbortIsSilentOtherErrorsReachTheHook)
{
    HookReset reset;
    // Default display: a message box with the error's text.
    EXPECT_FALSE(platform::ui::guardedCall([] { throw platform::Error(QStringLiteral("Falhou")); }));
    // ASSERT rather than EXPECT, because the next lines index the first message and must not run
    // on an empty list.
    ASSERT_EQ(services().messages.size(), 1);
    EXPECT_EQ(services().messages[0].text, QStringLiteral("Falhou"));
    EXPECT_EQ(services().messages[0].kind, platform::ui::MessageKind::Error);

    QStringList seen;
    platform::ui::setErrorHook([&](const std::exception &e) { seen << QString::fromUtf8(e.what()); });
    EXPECT_FALSE(platform::ui::guardedCall([] { throw platform::Abort(); }));
    EXPECT_TRUE(platform::ui::guardedCall([] {}));
    // guarded wraps a callable and passes its arguments on: handler(1) returns normally, and
    // handler(2) throws inside the wrapper and ends up in the hook.
    auto handler = platform::ui::guarded([](int n) {
        if (n > 1)
            throw platform::DatabaseError(QStringLiteral("ORA-20001: x"));
    });
    handler(1);
    handler(2);
    // An int is no std::exception, so the hook receives the general text "Erro inesperado." in its
    // place.
    platform::ui::guardedCall([] { throw 42; });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ORA-20001: x"), QStringLiteral("Erro inesperado.")}));
    // Still the single message from before the hook was set: a working hook replaces the message
    // box.
    EXPECT_EQ(services().messages.size(), 1);

    // A hook that fails gets its own failure once more; failing on that too, the default display
    // shows that failure, not the original error.
    seen.clear();
    // The first call gets "Original" and throws "hook 1"; the second gets "hook 1" and throws
    // "hook 2". The box then shows "hook 1", the error handed to the second call, and "hook 2" is
    // dropped.
    platform::ui::setErrorHook([&](const std::exception &e) {
        seen << QString::fromUtf8(e.what());
        throw std::runtime_error("hook " + std::to_string(seen.size()));
    });
    platform::ui::guardedCall([] { throw platform::Error(QStringLiteral("Original")); });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Original"), QStringLiteral("hook 1")}));
    ASSERT_EQ(services().messages.size(), 2);
    EXPECT_EQ(services().messages[1].text, QStringLiteral("hook 1"));
}

TEST(FormTest, ModalResults)
{
    platform::ui::Form form;
    testing_support::ScriptedUser user;
    // The action is queued before showModal, which returns only after the form has a result or is
    // closed.
    user.onNextModal([&](QWidget *) { form.setModalResult(platform::ui::ModalResult::Ok); });
    EXPECT_EQ(form.showModal(), platform::ui::ModalResult::Ok);
    // Closing without a result reads as Cancel. The form is reused here, so this also shows that
    // the earlier Ok does not carry over.
    user.onNextModal([&](QWidget *) { form.close(); });
    EXPECT_EQ(form.showModal(), platform::ui::ModalResult::Cancel);
    // Esc alone does not close a form: only a menu item that has it as shortcut does.
    user.onNextModal([&](QWidget *) {
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        form.setModalResult(platform::ui::ModalResult::No);
    });
    EXPECT_EQ(form.showModal(), platform::ui::ModalResult::No);
}

// A window with the date edit and a second field, so that focus can enter the edit and leave it
// again. Both fields are children of the window, which deletes them; window must stay declared
// before them.
struct DateWindow {
    QWidget window;
    platform::ui::DateEdit *edit = new platform::ui::DateEdit(&window);
    QLineEdit *other = new QLineEdit(&window);
    DateWindow()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(edit);
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus events need an active window; without this wait the entered and exited signals
        // might not come.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus starts outside the edit, so that the test's first setFocus on it counts as an
        // entry.
        other->setFocus();
    }
};

TEST(DateEditTest, EmptyReadsZeroTypedDatesReadBackInvalidOnesAreUndone)
{
    DateWindow w;
    EXPECT_EQ(w.edit->date().days(), 0);
    w.edit->setDate(DateTime::fromDate(2024, 5, 10) );
    EXPECT_EQ(w.edit->text(), QStringLiteral("10/05/2024"));
    w.edit->setDate(DateTime(DateTime::fromDate(2024, 5, 11).days() + 0.75));  // the time is dropped
    EXPECT_EQ(w.edit->date(), DateTime::fromDate(2024, 5, 11));

    int entries = 0, exits = 0;
    QObject::connect(w.edit, &platform::ui::DateEdit::entered, [&] { ++entries; });
    QObject::connect(w.edit, &platform::ui::DateEdit::exited, [&] { ++exits; });
    w.edit->setFocus(Qt::TabFocusReason);
    // With the old text selected, the typed digits replace it. They come without separators:
    // 31122023 reads as 31/12/2023, even before the edit loses focus.
    w.edit->selectAll();
    QTest::keyClicks(w.edit, QStringLiteral("31122023"));
    EXPECT_EQ(w.edit->date(), DateTime::fromDate(2023, 12, 31));
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(exits, 1);

    w.edit->setFocus(Qt::TabFocusReason);
    w.edit->selectAll();
    QTest::keyClicks(w.edit, QStringLiteral("3102"));  // incomplete
    // While the text is incomplete the edit reads as day 0, the same as when empty. Leaving it
    // brings back the last valid date, 31/12/2023, with one beep.
    EXPECT_EQ(w.edit->date().days(), 0);
    w.other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.edit->date(), DateTime::fromDate(2023, 12, 31));
    EXPECT_EQ(services().beeps, 1);

    w.edit->setDate(DateTime());
    EXPECT_EQ(w.edit->date().days(), 0);
}

using LookupComboTest = ui_testing::LoadsFixture;

TEST_F(LookupComboTest, KeyValueSurvivesAReopenAndCloseUpFollowsThePick)
{
    platform::ui::DBLookupComboBox combo;
    combo.setListSource(&source);
    combo.setKeyField(QStringLiteral("SEQ"));
    combo.setListField(QStringLiteral("PLACA"));
    combo.show();
    openLoads();
    // The key is matched by value, not by type: 4.0 selects the row whose SEQ is 4.
    combo.setKeyValue(Variant(4.0));  // a float finds an integer key
    EXPECT_EQ(combo.currentText(), QStringLiteral("Bcd2222"));
    query.close();
    // Closing empties the list but not the wanted key, which is looked up again when the rows
    // return.
    EXPECT_EQ(combo.currentIndex(), -1);
    openLoads();
    EXPECT_EQ(combo.currentText(), QStringLiteral("Bcd2222"));
    EXPECT_EQ(combo.keyValue().asInteger(), 4);

    // Copied inside the handler, to prove that the key has already changed when closeUp is
    // emitted.
    Variant keyAtCloseUp;
    int closeUps = 0;
    QObject::connect(&combo, &platform::ui::DBLookupComboBox::closeUp, [&] {
        ++closeUps;
        keyAtCloseUp = combo.keyValue();
    });
    combo.showPopup();
    QAbstractItemView *list = combo.view();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(closeUps, 1);
    EXPECT_EQ(keyAtCloseUp.asInteger(), 1);
    // Lets queued events run, so that a second, delayed close-up for the same pick would be
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(closeUps, 1);
    combo.showPopup();
    combo.hidePopup();  // closed without a change: still a close-up
    QCoreApplication::processEvents();
    EXPECT_EQ(closeUps, 2);
    // A key that is in no row leaves the combo without a selection instead of keeping the former
    // one.
    combo.setKeyValue(Variant(99));
    EXPECT_EQ(combo.currentIndex(), -1);
}

using DBTextTest = ui_testing::LoadsFixture;

TEST_F(DBTextTest, ShowsTheCurrentRowsField)
{
    platform::ui::DBText text;
    text.setDataSource(&source);
    // The field is found without regard to case. The text is empty while the query is closed and
    // follows the current row as it moves.
    text.setDataField(QStringLiteral("data"));
    EXPECT_EQ(text.text(), QString());
    openLoads();
    EXPECT_EQ(text.text(), QStringLiteral("02/05/2024"));
    query.next();
    EXPECT_EQ(text.text(), QStringLiteral("01/05/2024"));
    query.close();
    EXPECT_EQ(text.text(), QString());
}

} // namespace
