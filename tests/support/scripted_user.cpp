/*
 * Watches the application for modal windows being shown and hands each one to the next queued
 * action. An event filter notices the window, a zero timer defers the action to the window's own
 * event loop, and a busy window is polled until it is ready. A watchdog, restarted when an action
 * is queued or run, reports a stall and closes what is still open.
 */
#include "tests/support/scripted_user.h"

#include "platform/ui/busy_panel.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <gtest/gtest.h>

namespace testing_support {

ScriptedUser::ScriptedUser(std::chrono::milliseconds stall, FailureReporter onFailure)
    : onFailure_(std::move(onFailure))
{
    if (!onFailure_)
        onFailure_ = [](const QString &why) { ADD_FAILURE() << why.toStdString(); };
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(stall);
    connect(&watchdog_, &QTimer::timeout, this, &ScriptedUser::stalled);
    // Started with no action queued yet, so a modal window nobody scripted is also closed if it is
    // open when the interval ends.
    watchdog_.start();
    qApp->installEventFilter(this);
}

ScriptedUser::~ScriptedUser()
{
    qApp->removeEventFilter(this);
    if (!actions_.empty() && !fired_)
        onFailure_(QStringLiteral("%1 scripted action(s) never ran: no modal window was shown").arg(actions_.size()));
}

ScriptedUser &ScriptedUser::onNextModal(Action action)
{
    actions_.push_back(std::move(action));
    watchdog_.start();
    return *this;
}

ScriptedUser &ScriptedUser::closeNextModal() { return onNextModal(closeModal); }

bool ScriptedUser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow() && widget->isModal() && !actions_.empty()) {
            // Run once the window's own event loop is going.
            QPointer<QWidget> modal(widget);
            // With this object as context, the call is dropped if the user is destroyed first.
            QTimer::singleShot(0, this, [this, modal] { runNext(modal); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void ScriptedUser::runNext(QPointer<QWidget> modal)
{
    // A window that is gone before its turn leaves the action queued for the next one.
    if (!modal || actions_.empty())
        return;
    // A window still busy with the statement it started on showing gets the user once it is done,
    // as a person would wait for the window to fill.
    if (const auto *panel = modal->findChild<platform::ui::BusyPanel *>(); panel && panel->busy()) {
        // Polling does not restart the watchdog, so a panel that stays busy still ends in
        // stalled().
        QTimer::singleShot(5, this, [this, modal] { runNext(modal); });
        return;
    }
    // Taken off the queue before it runs, because the action may open another modal window whose
    // nested loop enters runNext() again.
    Action action = std::move(actions_.front());
    actions_.pop_front();
    watchdog_.start();
    action(modal);
}

void ScriptedUser::stalled()
{
    const QWidget *open = QApplication::activeModalWidget();
    if (!open && actions_.empty())
        return;
    fired_ = true;
    onFailure_(QStringLiteral("scripted user stalled: %1 action(s) left, modal window %2 still open")
                   .arg(actions_.size())
                   .arg(open ? open->metaObject()->className() : "none"));
    // Emptied first, so that windows shown while closing the others do not trigger leftover
    // actions.
    actions_.clear();
    // Close every modal window so the test returns instead of hanging.
    for (int guard = 0; guard < 50; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        closeModal(modal);
        QCoreApplication::processEvents();
    }
}

void closeModal(QWidget *modal)
{
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace testing_support
