#pragma once
// Where the module's windows open. Main (UI) thread only.
class QWidget;

namespace platform::ui {

// Places a window about to show in the middle of the available area of its screen (the primary one
// until it is on one), whatever its owner; a maximized window stays as it is.
void centreWindowOnScreen(QWidget &window);

} // namespace platform::ui
