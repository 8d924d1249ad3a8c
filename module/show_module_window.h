#pragma once
// Shows a window an entry point created: modally after checking the server clock against the
// workstation's (and destroys it afterwards), or modelessly.
#include "platform/core/datetime.h"

#include <functional>

class QWidget;

void ShowModuleWindow(QWidget *window, bool modal);

// The workstation clock the check reads; tests move it.
extern std::function<platform::DateTime()> workstationClock;
