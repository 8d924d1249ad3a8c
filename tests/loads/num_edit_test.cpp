// The numeric edit: real key presses on a real control, the unfocused drawing, the event order the
// shipped-loads window relies on, and the character filter alone under random input.
#include "loads/num_edit.h"
#include "loads/num_edit_filter.h"
#include "tests/support/recording_services.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

using testing_support::services;

// A window with the edit and a plain line edit to move the focus to.
struct EditWindow {
    // Declared first because both edits take it as parent while they are initialised; as their
    // parent it also deletes them, so the raw pointers need no cleanup.
    QWidget window;
    TNumEdit *edit = new TNumEdit(&window);
    QLineEdit *other = new QLineEdit(&window);

    EditWindow()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setMinimumWidth(200);
        // The edit must start unfocused, otherwise enter() would change nothing and no focus event
        // would reach it. The focus is set again below, once the window is active.
        other->setFocus();
        window.show();
        QApplication::setActiveWindow(&window);
        // hasFocus() is true only in the active window, so every focus check in these tests
        // depends on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::OtherFocusReason);
    }

    // Both moves give Tab as the reason, on which a line edit selects its whole text; a test can
    // then type over the shown value straight away.
    void enter() { edit->setFocus(Qt::TabFocusReason); }
    void leave() { other->setFocus(Qt::TabFocusReason); }
};

// Backspace has to go out as a key code; other characters are sent as Latin-1, so the key strings
// in the table must stay within that set.
void press(QWidget *w, QChar key)
{
    if (key == QChar(8))
        QTest::keyClick(w, Qt::Key_Backspace);
    else
        QTest::keyClick(w, key.toLatin1());
}

// One row of the key table: how the edit is set up, what is typed, and the state expected
// afterwards. Fields ending in an underscore are expectations, checked once after the last key and
// the optional leave.
struct KeyCase {
    const char *name;
    int decimals;
    // Both 0 means no range, as the last row shows with 99. A minimum of 1 with a maximum of 0
    // still counts as a range, and 5 fails it.
    double minValue, maxValue;
    std::optional<QString> text;  // set after entering; nullopt keeps what entering shows
    // With a text set, selStart alone places the caret; a positive selLength selects from there
    // instead. Without a text and with -1, selStart is not used.
    int selStart, selLength;      // selLength -1: keep what entering selected
    QString keys;                 // '\b' is Backspace
    bool leaveAfter;
    // Expected.
    QString text_;
    int caret_;  // -1: not checked
    int beeps_;
    double value_;
    // Focus after the optional leave: true together with leaveAfter means that the edit refused to
    // let go.
    bool focused_;
    int exits_;
};

const QString bs(QChar(8));

// The caret counts characters from the left. In "12,5" with the caret at 1, the comma key moves it
// to 3, behind the separator, and 7 then gives "12,75" with the caret at 4. In "1234" with the
// caret at 1, the comma splits the text into 1 and 234, and two decimals leave "1,23". Refused
// keys leave the text alone and beep once each, so ",." without decimals expects 2 beeps. A lone
// "-" is a valid text in between and reads as 0.
const KeyCase kKeyCases[] = {
    {"no decimals takes digits", 0, 0, 0, std::nullopt, 0, -1, "123", false, "123", 3, 0, 123, true, 0},
    {"no decimals refuses comma and full stop", 0, 0, 0, QString("123"), 3, 0, ",.", false, "123", 3, 2, 123, true, 0},
    {"last decimal at the end refuses", 2, 0, 0, QString("12,34"), 5, 0, "5", false, "12,34", 5, 1, 12.34, true, 0},
    {"digit between decimals takes the last one's place", 2, 0, 0, QString("12,34"), 4, 0, "5", false, "12,35", 5, 0, 12.35, true, 0},
    {"backspace between decimals deletes only one", 2, 0, 0, QString("12,34"), 4, 0, bs, false, "12,4", 3, 0, 12.4, true, 0},
    {"comma moves behind the separator", 2, 0, 0, QString("12,5"), 1, 0, ",", false, "12,5", 3, 0, 12.5, true, 0},
    {"comma then digit types after the separator", 2, 0, 0, QString("12,5"), 1, 0, ",7", false, "12,75", 4, 0, 12.75, true, 0},
    {"comma cuts the digits beyond the decimals", 2, 0, 0, QString("1234"), 1, 0, ",", false, "1,23", 2, 0, 1.23, true, 0},
    {"full stop is the decimal separator too", 2, 0, 0, QString("1234"), 1, 0, ".", false, "1,23", 2, 0, 1.23, true, 0},
    {"minus toggles the sign", 0, 0, 0, QString("15"), 1, 0, "-", false, "-15", 2, 0, -15, true, 0},
    {"minus twice restores", 0, 0, 0, QString("15"), 2, 0, "--", false, "15", 2, 0, 15, true, 0},
    {"minus replaces a full selection", 0, 0, 0, QString("15"), 0, 2, "-", false, "-", 1, 0, 0, true, 0},
    {"minus on entry replaces the selected text", 0, 0, 0, std::nullopt, 0, -1, "-", false, "-", 1, 0, 0, true, 0},
    {"lone minus then a digit", 0, 0, 0, QString(""), 0, 0, "-7", false, "-7", 2, 0, -7, true, 0},
    {"nothing in front of the sign", 0, 0, 0, QString("-15"), 0, 0, "3", false, "-15", 0, 1, -15, true, 0},
    {"nothing in front of a lone sign", 0, 0, 0, QString("-"), 0, 0, "3", false, "-", 0, 1, 0, true, 0},
    {"nothing in front of a sign that reads 0", 2, 0, 0, QString("-0,0"), 0, 0, "3", false, "-0,0", 0, 1, 0, true, 0},
    {"comma on a selected sign that would cut the text", 1, 0, 0, QString("-905"), 0, 1, ",", false, "-905", -1, 1, -905, true, 0},
    {"letters are refused", 2, 0, 0, QString("1"), 1, 0, "a ", false, "1", 1, 2, 1, true, 0},
    {"out of range keeps the focus and skips the exit", 0, 1, 10, std::nullopt, 0, -1, "11", true, "11", -1, 1, 11, true, 0},
    {"upper bound passes", 0, 1, 10, std::nullopt, 0, -1, "10", true, "10", -1, 0, 10, false, 1},
    {"lone lower bound rejects positives", 0, 1, 0, std::nullopt, 0, -1, "5", true, "5", -1, 1, 5, true, 0},
    {"no range always leaves", 0, 0, 0, std::nullopt, 0, -1, "99", true, "99", -1, 0, 99, false, 1},
};

TEST(TNumEdit, KeysOnTheControl)
{
    for (const KeyCase &c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // The beep counter is shared by all windows, so it starts from zero for each row.
        services().reset();
        EditWindow w;
        w.edit->setDecimals(quint8(c.decimals));
        w.edit->setMinValue(c.minValue);
        w.edit->setMaxValue(c.maxValue);
        int exits = 0;
        double valueAtExit = -1;
        // The value is read inside the handler because callers use it there; checking it only
        // afterwards would miss an exit signalled before the value is ready.
        QObject::connect(w.edit, &TNumEdit::exited, [&] {
            ++exits;
            valueAtExit = w.edit->value();
        });
        w.enter();
        ASSERT_TRUE(w.edit->hasFocus());
        // Set only after entering, since entering rewrites the text, as EventOrderCallersRelyOn
        // shows with "0042abc". Set earlier, the exact start text would not be certain.
        if (c.text) {
            w.edit->setText(*c.text);
            w.edit->setCursorPosition(c.selStart);
        }
        // Comes after the caret placement because it replaces it: start 0 and length 2 select all
        // of "15", so that the minus key leaves just "-".
        if (c.selLength > 0)
            w.edit->setSelection(c.selStart, c.selLength);
        // Keys go in one by one, each acting on the text and caret the previous one left; "--" on
        // "15" passes through "-15" and returns to "15".
        for (QChar key : c.keys)
            press(w.edit, key);
        if (c.leaveAfter)
            w.leave();

        EXPECT_EQ(w.edit->text(), c.text_);
        if (c.caret_ >= 0) {
            EXPECT_EQ(w.edit->cursorPosition(), c.caret_);
        }
        EXPECT_EQ(services().beeps, c.beeps_);
        EXPECT_DOUBLE_EQ(w.edit->value(), c.value_);
        EXPECT_EQ(w.edit->hasFocus(), c.focused_);
        EXPECT_EQ(exits, c.exits_);
        if (c.exits_ > 0) {
            EXPECT_DOUBLE_EQ(valueAtExit, c.value_);
        }
        if (c.leaveAfter && c.focused_) {
            EXPECT_EQ(w.edit->selectedText(), c.text_);  // refused: all selected again
        }
    }
}

TEST(TNumEdit, OutOfRangeHandlerReplacesTheBeep)
{
    EditWindow w;
    w.edit->setDecimals(0);
    w.edit->setMinValue(1);
    w.edit->setMaxValue(10);
    int calls = 0;
    // Connecting a handler is the only difference from the table's out-of-range rows, which expect
    // a beep. Here 0 lies below the minimum of 1, so the handler runs once, nothing beeps and the
    // focus still stays.
    QObject::connect(w.edit, &TNumEdit::outOfRange, [&] { ++calls; });
    w.enter();
    QTest::keyClicks(w.edit, QStringLiteral("0"));
    w.leave();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(services().beeps, 0);
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_FALSE(w.other->hasFocus());
}

TEST(TNumEdit, DrawsTheValueFormattedOnlyWhileUnfocused)
{
    EditWindow w;
    w.edit->setDecimals(0);
    w.edit->clear();
    EXPECT_EQ(w.edit->formattedText(), QStringLiteral("0"));  // empty field
    w.edit->setValue(1234567);
    EXPECT_EQ(w.edit->formattedText(), QStringLiteral("1.234.567"));
    w.edit->setShowSeparator(false);
    EXPECT_EQ(w.edit->formattedText(), QStringLiteral("1234567"));
    w.edit->setShowSeparator(true);
    // Entering brings back the bare digits for editing, and leaving makes the control draw the
    // formatted text again. The decimals are then changed while it is unfocused, and the drawing
    // must follow at once.
    w.enter();
    EXPECT_EQ(w.edit->text(), QStringLiteral("1234567"));
    w.leave();
    w.edit->setDecimals(2);
    EXPECT_EQ(w.edit->formattedText(), QStringLiteral("1.234.567,00"));

    // The unfocused control paints the formatted text where a line edit holding it would.
    for (Qt::Alignment alignment : {Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter}) {
        w.edit->setAlignment(alignment);
        // Same size, alignment and text as the edit. It is never shown, so it has no focus and
        // draws no caret, like the unfocused edit.
        QLineEdit reference;
        reference.resize(w.edit->size());
        reference.setAlignment(w.edit->alignment());
        reference.setText(QStringLiteral("1.234.567,00"));
        // Both images are brought to one pixel format so that their pixels can be compared
        // directly.
        const QImage drawn = w.edit->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                differing += drawn.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << int(alignment);
    }
}

TEST(TNumEdit, EventOrderCallersRelyOn)
{
    EditWindow w;
    w.edit->setDecimals(0);
    // Set while unfocused, with leading zeros and letters. When entered fires, the text must
    // already be cleaned to "42" and the value readable, so the handler records both at that
    // moment.
    w.edit->setText(QStringLiteral("0042abc"));
    double valueAtEnter = -1;
    QString textAtEnter;
    QObject::connect(w.edit, &TNumEdit::entered, [&] {
        valueAtEnter = w.edit->value();
        textAtEnter = w.edit->text();
    });
    QList<int> keysDown;
    // The key arrives by reference and is noted before F3 is cleared, so the list holds the
    // original codes even for keys a handler changes or drops.
    QObject::connect(w.edit, &TNumEdit::keyDown, [&](int &key, Qt::KeyboardModifiers) {
        keysDown << key;
        if (key == Qt::Key_F3)
            key = 0;
    });
    QObject::connect(w.edit, &TNumEdit::keyPressed, [&](QChar &key) {
        if (key == QLatin1Char('x'))
            key = QLatin1Char('9');  // the filter then sees the replacement
        if (key == QLatin1Char('q'))
            key = QChar();  // cleared: nothing happens, no beep
    });
    w.enter();
    EXPECT_DOUBLE_EQ(valueAtEnter, 42);
    EXPECT_EQ(textAtEnter, QStringLiteral("42"));
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("42"));

    QTest::keyClick(w.edit, Qt::Key_F3);
    QTest::keyClick(w.edit, 'x');
    QTest::keyClick(w.edit, 'q');
    EXPECT_EQ(keysDown, (QList<int>{Qt::Key_F3, Qt::Key_X, Qt::Key_Q}));
    // The "42" selected on entering is still selected when x arrives, so the 9 that replaces x
    // overwrites it. F3 and q leave no trace in the text.
    EXPECT_EQ(w.edit->text(), QStringLiteral("9"));
    EXPECT_EQ(services().beeps, 0);
}

TEST(TNumEdit, ClickThatBringsTheFocusSelectsAll)
{
    EditWindow w;
    w.edit->setDecimals(0);
    w.edit->setValue(1234);
    // A click near the left edge would normally just place the caret there; as it also brings the
    // focus, the whole text must end up selected.
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(5, w.edit->height() / 2));
    EXPECT_TRUE(w.edit->hasFocus());
    EXPECT_EQ(w.edit->selectedText(), QStringLiteral("1234"));
    // With the focus already there, the click works as in a plain line edit and drops the
    // selection.
    QTest::mouseClick(w.edit, Qt::LeftButton, {}, QPoint(w.edit->width() - 4, w.edit->height() / 2));
    EXPECT_FALSE(w.edit->hasSelectedText());
}

TEST(NumEditFilter, TextToNumber)
{
    // Full stops are skipped, so "-1.234,5" gives -1234.5. A minus counts only in front, which
    // makes "12-3" 123, and a second separator is ignored, which makes "1,2,3" 1.23. Text without
    // digits gives 0.
    const struct {
        const char *text;
        double value;
    } cases[] = {{"", 0}, {"-", 0}, {"abc", 0}, {"-1.234,5", -1234.5}, {"12-3", 123}, {"-7", -7},
                 {"1,2,3", 1.23}, {",5", 0.5}, {"-0", 0}, {" 12", 12}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(num_edit::textToNumber(QString::fromUtf8(c.text), QLatin1Char(',')), c.value) << c.text;
    // 2.5 is exact in binary, so this pins the rounding of halves: rounding to the even neighbour
    // would give 2. The next line checks that missing decimals are filled with zeros.
    EXPECT_EQ(num_edit::numberToText(2.5, 0, QLatin1Char(',')), QStringLiteral("3"));
    EXPECT_EQ(num_edit::numberToText(-2.5, 2, QLatin1Char(',')), QStringLiteral("-2,50"));
}

// Random keys on random texts: the filter never lets in a second separator, characters outside the
// accepted set, or more decimals than allowed, and keeps the caret inside the text.
TEST(NumEditFilter, RandomKeysKeepTheTextWellFormed)
{
    // The fixed seed gives the same keys on every run, so a failure can be repeated.
    QRandomGenerator random(20240501);
    const QString keys = QStringLiteral("0123456789-,.a ") + QChar(8) + QChar(3) + QChar(22) + QChar(24) + QChar(1);
    for (int round = 0; round < 20000; ++round) {
        const int decimals = random.bounded(4);
        num_edit::EditState state;
        for (int step = 0; step < 30; ++step) {
            if (random.bounded(8) == 0) {  // the user selects some text
                // bounded(n) stays below n, so the selection may start right behind the last
                // character but cannot reach past the end: with 5 characters and start 3, the
                // length is 0 to 2.
                state.selStart = random.bounded(int(state.text.size()) + 1);
                state.selLength = random.bounded(int(state.text.size()) - state.selStart + 1);
            }
            const QChar key = keys.at(random.bounded(int(keys.size())));
            const num_edit::KeyResult r = num_edit::filterKey(key, state, decimals, QLatin1Char(','));
            // The filter may have edited the text itself, so its state is taken over for every
            // outcome. Only Type leaves a character to insert, and typeKey does here what the line
            // edit does in the control. It gets r.key, not the pressed key.
            state = r.state;
            if (r.outcome == num_edit::KeyOutcome::Type)
                state = num_edit::typeKey(r.key, state);
            // Without decimals, not even one separator may get in.
            ASSERT_LE(state.text.count(QLatin1Char(',')), decimals > 0 ? 1 : 0) << state.text.toStdString();
            for (QChar c : state.text)
                ASSERT_TRUE(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(',')) << state.text.toStdString();
            // lastIndexOf gives -1 without a minus and 0 for one in front, so this rules out both
            // a second minus and one further along.
            ASSERT_LE(state.text.lastIndexOf(QLatin1Char('-')), 0) << state.text.toStdString();
            const qsizetype separator = state.text.indexOf(QLatin1Char(','));
            if (separator >= 0) {
                // For "12,34" this is 5 - 2 - 1 = 2 decimals.
                ASSERT_LE(state.text.size() - separator - 1, decimals) << state.text.toStdString();
            }
            ASSERT_GE(state.selStart, 0);
            // Checked after every step because the next one feeds this selection back into the
            // filter.
            ASSERT_LE(state.selStart + state.selLength, state.text.size());
            ASSERT_TRUE(std::isfinite(num_edit::textToNumber(state.text, QLatin1Char(','))));
        }
    }
}

} // namespace
