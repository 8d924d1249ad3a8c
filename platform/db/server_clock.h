#pragma once
// The clock SYSDATE reads: the workstation's local time unless a test moves it. Process-wide;
// main (UI) thread only. Both engines read it: the embedded one for SYSDATE, the server one for
// the value it binds in SYSDATE's place.
#include "platform/core/datetime.h"

#include <functional>

namespace platform::db {

using Clock = std::function<DateTime()>;
void setClock(Clock clock);  // an empty function restores the local clock
DateTime sysdate();           // the current value, to the second

} // namespace platform::db
