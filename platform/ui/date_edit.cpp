/*
 * Edits a date as masked text and stores no value beside it: date() parses whatever the field
 * holds, and text that is no real date reads as day 0. Typing, the calendar and setDate() all
 * change that same text, while lastValid_ holds the date to fall back on. Losing focus to another
 * control either takes the text over into lastValid_ or puts lastValid_ back.
 */
#include "platform/ui/date_edit.h"

#include "platform/ui/error_hook.h"
#include "platform/ui/focus_reason.h"
#include "platform/ui/services.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

namespace platform::ui {
namespace {

const QString kMask = QStringLiteral("99/99/9999;_");
const QString kFormat = QStringLiteral("dd/MM/yyyy");

// With the mask set, an empty field still returns its separators ("//") from text(), so only the
// absence of digits tells that it is empty.
bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (c.isDigit())
            return false;
    }
    return true;
}

} // namespace

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(kMask);
    QAction *drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(drop, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Half-typed or impossible dates such as 31/02/2024 raise nothing; only an emptied field
        // or a complete date counts as a change.
        if (isBlank(text()) || parse(text()).days() > 0)
            emitGuarded(&DateEdit::dateChanged);
    });
}

DateTime DateEdit::parse(const QString &text)
{
    if (isBlank(text))
        return DateTime();
    const QDate date = QDate::fromString(text, kFormat);
    return date.isValid() ? DateTime::fromQDate(date) : DateTime();
}

DateTime DateEdit::date() const { return parse(text()); }

void DateEdit::setDate(DateTime date)
{
    lastValid_ = date.days() > 0 ? date.datePart() : DateTime();
    const QString shown = lastValid_.days() > 0 ? lastValid_.toQDate().toString(kFormat) : QString();
    // Masked blank text is compared as an empty string, so clearing an already empty field raises
    // no dateChanged.
    if (shown == (isBlank(text()) ? QString() : text()))
        return;
    setText(shown);
    // setText() does not emit textEdited, so the change has to be announced here.
    emitGuarded(&DateEdit::dateChanged);
}

void DateEdit::showCalendar()
{
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate &picked) {
            calendar_->hide();
            setDate(DateTime::fromQDate(picked));
            setFocus(Qt::PopupFocusReason);
        });
    }
    const DateTime current = date();
    calendar_->setSelectedDate(current.days() > 0 ? current.toQDate() : QDate::currentDate());
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}

void DateEdit::emitGuarded(void (DateEdit::*signal)())
{
    guardedCall([&] { emit(this->*signal)(); });
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // entered_ stays true while another window is active, so coming back neither raises entered()
    // again nor disturbs the selection.
    if (entered_ && isWindowSwitch(event->reason()))
        return;  // back from another window
    entered_ = true;
    emitGuarded(&DateEdit::entered);
    // Selecting waits for the event loop, because the mouse press that gave the focus would
    // otherwise clear the selection; by then the focus may have moved on.
    if (autoSelect_)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                selectAll();
        });
    else
        deselect();
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (isWindowSwitch(event->reason()) || !entered_)
        return;
    entered_ = false;
    const DateTime typed = parse(text());
    if (!isBlank(text()) && typed.days() <= 0) {
        // Neither empty nor a date: back to the last good one.
        services().beep();
        setText(lastValid_.days() > 0 ? lastValid_.toQDate().toString(kFormat) : QString());
    } else {
        // Blank text arrives here as day 0, so a field emptied on purpose stays empty at the next
        // fallback.
        lastValid_ = typed;
    }
    emitGuarded(&DateEdit::exited);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace platform::ui
