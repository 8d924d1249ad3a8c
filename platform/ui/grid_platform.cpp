#include "platform/ui/grid_platform.h"

#include "platform/i18n/localizer.h"

namespace platform::ui {

void initializeGridPlatform()
{
    // Qt's controls need no deferred start-up; the step keeps its place in the module's order.
}

void finalizeGridPlatform() { platform::i18n::localizer().clear(); }

} // namespace platform::ui
