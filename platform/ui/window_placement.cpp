#include "platform/ui/window_placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::ui {

void centreWindowOnScreen(QWidget &window)
{
    const QScreen *shownOn = window.screen();
    if (!shownOn || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The size is final here: the layout has been applied before the window is shown.
    const QRect available = shownOn->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveCenter(available.center());
    // A window larger than the screen keeps its title bar in reach.
    window.move(std::max(frame.left(), available.left()), std::max(frame.top(), available.top()));
}

} // namespace platform::ui
