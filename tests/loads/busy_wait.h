#pragma once
// Waiting for a window's busy state in tests of long statements.
#include "platform/ui/busy_panel.h"

#include <QWidget>
#include <functional>

namespace loads_testing {

// Runs `action` once `ready()` holds, checked as the application handles events. After ten seconds
// the test fails, every busy window is cancelled and modal windows closed, so a broken wait never
// hangs the run.
void whenReady(std::function<bool()> ready, std::function<void()> action);

inline platform::ui::BusyPanel *panelOf(QWidget *window)
{
    return window ? window->findChild<platform::ui::BusyPanel *>() : nullptr;
}
inline bool showsBusy(QWidget *window) { return panelOf(window) && panelOf(window)->isVisible(); }

} // namespace loads_testing
