/*
 * Polls a condition every 5 ms from the event loop, so the caller has to go on processing events.
 * Timer and clock live on the heap because the call returns at once; the tick that ends the wait
 * releases them before it runs the action or reports the failure.
 */
#include "tests/loads/busy_wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace loads_testing {

void whenReady(std::function<bool()> ready, std::function<void()> action)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        // A condition that turns true only after 10000 ms still counts as timed out.
        const bool timedOut = clock->elapsed() > 10000;
        if (!ready() && !timedOut)
            return;
        poll->deleteLater();
        delete clock;
        if (!timedOut) {
            action();
            return;
        }
        ADD_FAILURE() << "the awaited state never came";
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (platform::ui::BusyPanel *panel : window->findChildren<platform::ui::BusyPanel *>())
                panel->cancel();
        }
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    poll->start(5);
}

} // namespace loads_testing
