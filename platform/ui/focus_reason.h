#pragma once
// Whether a focus change moves the focus between controls of a window (entering or leaving a
// control) or only follows the window itself being activated, deactivated or overlaid by a pop-up,
// which neither enters nor leaves the control.
#include <Qt>

namespace platform::ui {

inline bool isWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

} // namespace platform::ui
