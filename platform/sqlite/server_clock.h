#pragma once
// The clock SYSDATE reads: the workstation's local time unless a test moves it. Process-wide;
// main (UI) thread only, like the rest of the engine.
#include "platform/core/datetime.h"

#include <functional>

namespace platform::sqlite {

using Clock = std::function<DateTime()>;
void setClock(Clock clock);  // an empty function restores the local clock
DateTime sysdate();           // the current value, to the second

} // namespace platform::sqlite
