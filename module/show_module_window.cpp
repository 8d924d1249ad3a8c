/*
 * Shows a window in one of two ways. A modeless call shows it and returns at once, leaving its
 * lifetime to others. A modal call takes ownership, compares the server's clock with the
 * workstation's, and then either blocks until the window is closed or warns and destroys it
 * unshown.
 */
#include "module/show_module_window.h"

#include "framework/shared_routines.h"
#include "platform/ui/services.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <memory>

std::function<platform::DateTime()> workstationClock = platform::DateTime::now;

namespace {

// 0.125 day (three hours), compared in whole milliseconds so a difference of exactly three hours
// passes whatever rounding the two day counts carry.
constexpr qint64 kClockToleranceMs = 3 * 60 * 60 * 1000;

bool clocksAgree(double serverDays, double localDays)
{
    // The absolute value lets either clock be ahead: 0.125 day is 10800000 ms and passes, 0.126
    // day is 10886400 ms and fails.
    return std::llabs(std::llround((serverDays - localDays) * 86400000.0)) <= kClockToleranceMs;
}

void showModal(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window)) {
        dialog->exec();
        return;
    }
    QEventLoop loop;
    QPointer<QWidget> guard(window);
    // The caller's unique_ptr deletes the window, so closing it must not delete it as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowModality(Qt::ApplicationModal);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->installEventFilter(&loop);
    window->show();
    // The guard turns null if an event handler destroys the window, so isVisible() is not called
    // on a dead object.
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

void ShowModuleWindow(QWidget *window, bool modal)
{
    const double server = ServerClock().days();
    const double local = workstationClock().days();
    if (!modal) {
        window->show();
        return;
    }
    std::unique_ptr<QWidget> destroyAfterwards(window);
    if (!clocksAgree(server, local)) {
        platform::ui::services().messageBox(platform::ui::MessageKind::Warning,
                                            QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                            QString(), platform::ui::ButtonOk);
        return;
    }
    showModal(window);
}
